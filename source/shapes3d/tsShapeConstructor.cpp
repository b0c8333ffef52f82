/*
 * Carries a base shape name and a list of sequence files from console fields, through the bit
 * stream, to preload, which imports the files into the loaded shape. packData and unpackData must
 * read and write the same items in the same order and widths. The shape is a shared resource, so
 * the record that its sequences were added is kept on the shape and not on the datablock.
 */
#include "shapes3d/tsShapeConstructor.h"

#include "console/consoleObject.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "core/stream.h"
#include "platform/platformString.h"

ImplementConsoleClass(TSShapeConstructor);

namespace
{
   bool isBlank(char c)
   {
      return c == ' ' || c == '\t';
   }

   bool isFilled(StringTableEntry entry)
   {
      return entry != nullptr && *entry != '\0';
   }
}

TSShapeConstructor::TSShapeConstructor()
{
   // Interned empty strings mark unused entries, so the fields hold a valid text from the start.
   mBaseShape = StringTable::insert("");
   for (StringTableEntry& sequence : mSequences)
   {
      sequence = StringTable::insert("");
   }
}

void TSShapeConstructor::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Media");
   addField("baseShape", TypeFilename, Offset(mBaseShape, TSShapeConstructor));
   endGroup("Media");
   addGroup("Sequences");
   for (U32 i = 0; i < MaxSequences; i++)
   {
      // Each field addresses one array element: sequence2 lies two entries past the start of
      // mSequences.
      addField(StringTable::insert(strFormatTemp("sequence%i", S32(i))), TypeFilename,
               U32(Offset(mSequences, TSShapeConstructor) + i * sizeof(StringTableEntry)));
   }
   endGroup("Sequences");
}

void TSShapeConstructor::packData(BitStream* stream)
{
   Parent::packData(stream);
   stream->writeString(mBaseShape);
   U32 count = 0;
   for (StringTableEntry sequence : mSequences)
   {
      count += isFilled(sequence) ? 1 : 0;
   }
   // Seven bits hold 0 to 127, exactly MaxSequences; a larger maximum needs a wider count here and
   // in unpackData. Gaps are dropped, so entries 0, 1 and 3 arrive as 0, 1 and 2.
   stream->writeInt(count, 7);
   for (StringTableEntry sequence : mSequences)
   {
      if (isFilled(sequence))
      {
         stream->writeString(sequence);
      }
   }
}

void TSShapeConstructor::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   char buffer[256];
   stream->readString(buffer);
   mBaseShape = StringTable::insert(buffer);
   const U32 count = stream->readInt(7);
   // Runs over all entries, not just count, so that those past the received ones are reset to
   // empty.
   for (U32 i = 0; i < MaxSequences; i++)
   {
      if (i < count)
      {
         stream->readString(buffer);
      }
      mSequences[i] = StringTable::insert(i < count ? buffer : "");
   }
}

bool TSShapeConstructor::preload(bool server, char errorBuffer[256])
{
   Parent::preload(server, errorBuffer);
   mShape = Resource<TSShape>(gResourceManager->load(mBaseShape));
   if (mShape.isNull())
   {
      return false;
   }
   TSShape* shape = mShape.getPointer();
   // A later preload on the same shape resource, even from another datablock, succeeds here
   // without opening a sequence file.
   if (shape->sequencesAdded)
   {
      return true;
   }
   bool failed = false;
   // The first empty entry ends the list.
   for (U32 i = 0; i < MaxSequences && isFilled(mSequences[i]); i++)
   {
      const char* entry = mSequences[i];
      char fileName[256];
      U32 length = 0;
      while (entry[length] != '\0' && !isBlank(entry[length]) && length + 1 < sizeof(fileName))
      {
         fileName[length] = entry[length];
         length++;
      }
      fileName[length] = '\0';
      Stream* stream = gResourceManager->openStream(fileName);
      if (stream == nullptr || stream->getStatus() != Stream::Ok)
      {
         // A stream can be returned in a failed state and must still be closed.
         if (stream != nullptr)
         {
            gResourceManager->closeStream(stream);
         }
         strFormat(errorBuffer, 256, "Missing sequence %s for %s", entry, mBaseShape);
         // A missing file does not stop the loop: the remaining entries are still imported, but
         // the result is false and errorBuffer keeps the latest message.
         failed = true;
         continue;
      }
      const bool imported = shape->importSequences(*stream) && stream->getStatus() == Stream::Ok;
      gResourceManager->closeStream(stream);
      if (!imported)
      {
         strFormat(errorBuffer, 256, "Load sequence %s failed for %s", entry, mBaseShape);
         return false;
      }
      // The name follows the later of the first blank and the first tab.
      const char* blank = strFindChar(entry, ' ');
      const char* tab = strFindChar(entry, '\t');
      // For "a.dsq", a space, a tab and "run", the space is at 5 and the tab at 6; the tab is
      // taken and the loop below steps on to "run".
      const char* name = blank == nullptr ? tab : tab == nullptr ? blank : blank > tab ? blank : tab;
      if (name == nullptr || shape->sequences.empty())
      {
         continue;
      }
      while (isBlank(*name))
      {
         name++;
      }
      bool added = false;
      // Only the last sequence is renamed, and this must follow the import, which may have changed
      // which one is last.
      shape->sequences.last().nameIndex = shape->addName(name, &added);
   }
   if (!failed)
   {
      shape->sequencesAdded = true;
   }
   return !failed;
}

void registerShapeClasses()
{
   ConsoleDeclareClass(TSShapeConstructor);
}
