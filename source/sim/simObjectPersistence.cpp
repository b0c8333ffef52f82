// Saving objects: the text form (script new statements) in files whose other lines stay, and the
// object stream with its field filter.

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "console/escapeString.h"
#include "console/pathExpansion.h"
#include "core/fileObject.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/scratchAllocator.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "sim/dynamicFieldDictionary.h"
#include "sim/simManager.h"
#include "sim/simObjectTextForm.h"
#include "sim/simPersistence.h"
#include "sim/simSet.h"

namespace
{
   // Saves objects and restores them, in two separate forms. The text form writes nested script
   // new statements, and saveToFile places them between two marker lines while keeping the text
   // around them. The object stream holds a class name, the object name, a counted list of field
   // pairs and, for sets, a counted list of members in the same layout. Writing and reading it
   // recurse between the Sim functions and the virtual writeObject and readObject, so both sides
   // must keep the same order. A restored object gets its name and fields first and is registered
   // afterwards.
   constexpr U32 OpeningLineSize = 1024;
   constexpr U32 FileNameBufferSize = 1024;
   // The largest length that the single length byte of a stored text can hold.
   constexpr U32 MaxStreamText = 255;
   // The smallest stored pair (two empty strings) and member (class name, name, field count).
   constexpr U32 MinPairBytes = 2;
   // One length byte for each of the two names plus four bytes for the field count: 1 + 1 + 4.
   constexpr U32 MinMemberBytes = 6;

   // saveToFile compares whole lines with these, so a line with extra spaces is not a marker.
   const char* const BeginMarker = "//--- OBJECT WRITE BEGIN ---";
   const char* const EndMarker = "//--- OBJECT WRITE END ---";

   typedef AbstractClassRep::Field Field;

   // Nesting of sets in the stream being restored; restores run on the main thread only.
   U32 gRestoreDepth = 0;

   // Writes one field pair of the object stream, cutting the value to the string format's limit.
   void writePair(Stream* stream, const char* name, const char* value)
   {
      if (strLength(value) > MaxStreamText)
      {
         Con::warn("SimObject::writeObject - The value of field \"%s\" is cut to %u characters.", name,
                   MaxStreamText);
      }
      stream->writeString(name);
      stream->writeString(value);
   }

   // A length byte and its characters, interned; false when the stream ends first.
   bool readText(Stream* stream, bool caseSensitive, StringTableEntry* text)
   {
      // The length byte can be at most 255, so the characters and the terminator at buffer[255]
      // fit without a further check.
      char buffer[MaxStreamText + 1];
      U8 length = 0;
      // An empty text is the length byte alone, so nothing more is read for it.
      if (!stream->readU8(&length) || (length != 0 && !stream->read(length, buffer)))
      {
         return false;
      }
      buffer[length] = '\0';
      *text = StringTable::insert(buffer, caseSensitive);
      return true;
   }

   // Whether count items of at least itemBytes each can still follow in the stream.
   bool countFits(Stream* stream, U32 count, U32 itemBytes)
   {
      // Without a position the remaining size is unknown, so the count is accepted and a wrong one
      // shows up when a later read fails.
      if (!stream->hasCapability(Stream::StreamPosition))
      {
         return true;
      }
      const U32 size = stream->getStreamSize();
      const U32 position = stream->getPosition();
      // A position beyond the size counts as nothing left; plain subtraction would wrap to a huge
      // number.
      const U32 left = position < size ? size - position : 0;
      // The product needs 64 bits: a damaged count of 2147483648 pairs of 2 bytes would be 0 in 32
      // bits and seem to fit.
      return U64(count) * itemBytes <= left;
   }

   void reportDamage(SimObject* object)
   {
      Con::error("Sim::restoreObjectStream - The stream of an object of class \"%s\" is damaged.",
                 object->getClassName());
   }
}

// ---- Text form ------------------------------------------------------------------------------------

namespace SimObjectTextForm
{
   void writeText(Stream& stream, const char* text)
   {
      // The length leaves out the terminator, so no zero byte reaches the file.
      stream.write(U32(strLength(text)), text);
   }

   void writeTabs(Stream& stream, U32 tabStop)
   {
      for (U32 i = 0; i < tabStop; i++)
      {
         writeText(stream, "   ");
      }
   }

   void writeOpeningLine(Stream& stream, SimObject* object, U32 tabStop)
   {
      char line[OpeningLineSize];
      // An object without a name gets empty parentheses, as in "new SimObject() {".
      strFormat(line, sizeof(line), "new %s(%s) {\r\n", object->getClassName(),
                object->getName() ? object->getName() : "");
      writeTabs(stream, tabStop);
      writeText(stream, line);
   }

   void writeClosingLine(Stream& stream, U32 tabStop)
   {
      writeTabs(stream, tabStop);
      writeText(stream, "};\r\n");
   }
}

using namespace SimObjectTextForm;

// An object that is not selected writes nothing at all under SelectedOnly. SimSet overrides this,
// since its members may be selected even when the set is not.
void SimObject::write(Stream& stream, U32 tabStop, U32 flags)
{
   if ((flags & SelectedOnly) && !isSelected())
   {
      return;
   }
   writeOpeningLine(stream, this, tabStop);
   writeFields(stream, tabStop + 1);
   writeClosingLine(stream, tabStop);
}

namespace
{
   // "name = "value";" or "name[index] = "value";" at tabStop, the value escaped.
   void writeFieldLine(Stream& stream, U32 tabStop, StringTableEntry name, S32 index, const char* value)
   {
      const ScratchMark mark;
      // Four bytes per character leave room for escapes, plus one for the terminator.
      char* escaped = static_cast<char*>(ScratchAllocator::alloc(U32(strLength(value)) * 4 + 1));
      Con::expandEscapeString(escaped, value);
      char head[OpeningLineSize];
      if (index >= 0)
      {
         strFormat(head, sizeof(head), "%s[%d] = \"", name, index);
      }
      else
      {
         strFormat(head, sizeof(head), "%s = \"", name);
      }
      writeTabs(stream, tabStop);
      writeText(stream, head);
      // The value is written on its own rather than formatted into head, so its length is not
      // bound by that buffer.
      writeText(stream, escaped);
      writeText(stream, "\";\r\n");
   }

   // A name that a field line can hold: a letter or '_', then letters, digits and '_'.
   bool isFieldName(const char* name)
   {
      // An empty name fails here too, because its terminator is neither a letter nor '_'. "slot3"
      // passes, while "3slot" and "my slot" do not.
      if (!((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z') || name[0] == '_'))
      {
         return false;
      }
      for (const char* c = name + 1; *c; c++)
      {
         if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '_'))
         {
            return false;
         }
      }
      return true;
   }

   S32 compareEntryNames(const void* a, const void* b)
   {
      typedef const DynamicFieldDictionary::Entry* EntryPointer;
      return strCompareNoCase((*static_cast<const EntryPointer*>(a))->slotName,
                              (*static_cast<const EntryPointer*>(b))->slotName);
   }
}

void SimObject::writeFields(Stream& stream, U32 tabStop)
{
   AbstractClassRep* rep = getClassRep();
   if (!rep)
   {
      return;
   }
   for (const Field& field : rep->getFieldList())
   {
      // Entries with a negative type hold no value, so there is nothing to save.
      if (field.type < 0)
      {
         continue;
      }
      // getDataField expects an interned name.
      StringTableEntry name = StringTable::insert(field.pFieldname);
      for (U32 index = 0; index < field.elementCount; index++)
      {
         char indexText[16];
         strFormat(indexText, sizeof(indexText), "%u", index);
         // The index is passed even for single fields, as "0": without one, getDataField gives ""
         // for arrays.
         const char* text = getDataField(name, indexText);
         if (!text[0])
         {
            continue;
         }
         // The copy holds the whole value: a collapsed file name is never longer than the name.
         const ScratchMark mark;
         const U32 valueSize = U32(strLength(text)) + 1;
         char* value = static_cast<char*>(ScratchAllocator::alloc(valueSize));
         if (field.type == TypeFilename)
         {
            collapseScriptFilename(text, value, valueSize);
         }
         else
         {
            strJoin(value, valueSize, text, nullptr);
         }
         // writeField judges the text as it will be saved, with file names already collapsed.
         if (writeField(name, value))
         {
            // A subscript appears only for arrays: an array of two gives name[0] and name[1], a
            // single field just its name.
            writeFieldLine(stream, tabStop, name, field.elementCount > 1 ? S32(index) : -1, value);
         }
      }
   }
}

void SimObject::writeDynamicFields(Stream& stream, U32 tabStop)
{
   if (!mCanSaveDynamicFields)
   {
      return;
   }
   // Sorted by name, so the same fields always make the same text. A name that no field line can
   // hold would make the saved script fail to compile as a whole: it is left out.
   AbstractClassRep* rep = getClassRep();
   Vector<const DynamicFieldDictionary::Entry*> entries;
   for (DynamicFieldDictionaryIterator walk(mFieldDictionary); *walk; ++walk)
   {
      // Names the class registers are left to writeFields, so that a field does not appear twice
      // in one statement.
      if (isFieldName(walk->slotName) && !(rep && rep->findField(walk->slotName)))
      {
         entries.push_back(*walk);
      }
   }
   sortArray(entries.address(), entries.size(), sizeof(const DynamicFieldDictionary::Entry*), compareEntryNames);
   for (const DynamicFieldDictionary::Entry* entry : entries)
   {
      const char* value = entry->getValue();
      // The same virtual test as for registered fields, so an override of writeField can hold back
      // dynamic ones as well.
      if (writeField(entry->slotName, value))
      {
         writeFieldLine(stream, tabStop, entry->slotName, -1, value);
      }
   }
}

bool SimObject::writeField(StringTableEntry fieldName, const char* value)
{
   // Comparing pointers is enough because both names are interned; a caller must not pass an
   // ordinary string as fieldName. Null and empty values are refused, so an emptied field leaves
   // no trace in the text.
   return value && value[0] && fieldName != StringTable::insert("parentGroup");
}

bool SimObject::saveToFile(const char* fileName, bool selectedOnly)
{
   // The old text is read before the write empties the file.
   FileObject old;
   old.openForRead(fileName);
   // Only pointers are kept, so old has to live until the last of these lines is written back.
   Vector<const char*> lines;
   while (!old.isEOF())
   {
      lines.push_back(old.readLine());
   }

   FileStream stream;
   if (!gResourceManager->openFileForWrite(fileName, stream))
   {
      return false;
   }

   char root[FileNameBufferSize];
   strJoin(root, sizeof(root), fileName, nullptr);
   // $DocRoot is the path up to its last slash and $ModRoot up to its first. For
   // "game/data/level.cs" they are "game/data/" and "game/"; a path without a slash makes both
   // empty.
   char* lastSlash = strFindLastChar(root, '/');
   if (lastSlash)
   {
      lastSlash[1] = '\0';
   }
   Con::setVariable("$DocRoot", lastSlash ? root : "");
   // The first cut shortened root, so the full path is copied in again.
   strJoin(root, sizeof(root), fileName, nullptr);
   char* firstSlash = strFindChar(root, '/');
   if (firstSlash)
   {
      firstSlash[1] = '\0';
   }
   Con::setVariable("$ModRoot", firstSlash ? root : "");

   U32 line = 0;
   // Copies the text before the old section. Without a begin marker this copies every line, the
   // new section lands at the end of the file, and the two loops below find nothing to do.
   for (; line < lines.size() && strCompare(lines[line], BeginMarker) != 0; line++)
   {
      stream.writeLine(lines[line]);
   }
   stream.writeLine(BeginMarker);
   write(stream, 0, selectedOnly ? SelectedOnly : 0);
   stream.writeLine(EndMarker);
   for (; line < lines.size(); line++)
   {
      if (strCompare(lines[line], EndMarker) == 0)
      {
         line++;
         break;
      }
   }
   for (; line < lines.size(); line++)
   {
      stream.writeLine(lines[line]);
   }

   // The two variables hold values only while the object is being written.
   Con::setVariable("$DocRoot", "");
   Con::setVariable("$ModRoot", "");
   stream.close();
   return true;
}

// ---- Field filter ---------------------------------------------------------------------------------

void SimObject::buildFilterList()
{
   // The script method is expected to call addFieldFilter on the object; writeObject runs this
   // just before it tests the names.
   Con::callMethod(this, 1, "buildFilterList");
}

void SimObject::addFieldFilter(const char* fieldName)
{
   StringTableEntry name = StringTable::insert(fieldName);
   if (!mFieldFilter)
   {
      mFieldFilter = new Vector<StringTableEntry>();
   }
   // Interning gives spellings that differ only in case the same pointer, so a name is stored
   // once.
   if (!mFieldFilter->contains(name))
   {
      mFieldFilter->push_back(name);
   }
}

void SimObject::removeFieldFilter(const char* fieldName)
{
   // Removing a name that is not in the filter, or when no filter was ever made, does nothing.
   const S32 index = mFieldFilter ? mFieldFilter->find_next(StringTable::insert(fieldName)) : -1;
   if (index >= 0)
   {
      mFieldFilter->erase(U32(index));
   }
}

bool SimObject::isFiltered(const char* fieldName)
{
   return mFieldFilter && mFieldFilter->contains(StringTable::insert(fieldName));
}

// ---- Object streams -------------------------------------------------------------------------------

bool SimObject::writeObject(Stream* stream)
{
   // The filter starts empty for each write, so names added earlier count only if buildFilterList
   // adds them again.
   if (mFieldFilter)
   {
      mFieldFilter->clear();
   }
   buildFilterList();

   stream->writeString(mObjectName ? mObjectName : "");
   // The number of pairs is known only after filtering, so a zero holds its place and is
   // overwritten at the end. The stream must therefore allow its position to be set. With the name
   // "abc" at position 0, the count takes bytes 4 to 7 and the pairs begin at 8.
   const U32 countPosition = stream->getPosition();
   stream->writeU32(0);
   U32 count = 0;
   if (AbstractClassRep* rep = getClassRep())
   {
      for (const Field& field : rep->getFieldList())
      {
         if (field.type < 0 || isFiltered(field.pFieldname))
         {
            continue;
         }
         writePair(stream, field.pFieldname, getDataField(StringTable::insert(field.pFieldname), nullptr));
         count++;
      }
   }
   // Dynamic fields are stored like registered ones, and readObject needs no mark to tell them
   // apart since setDataField looks the name up again.
   if (mCanSaveDynamicFields)
   {
      for (DynamicFieldDictionaryIterator entry(mFieldDictionary); *entry; ++entry)
      {
         if (!isFiltered(entry->slotName))
         {
            writePair(stream, entry->slotName, entry->getValue());
            count++;
         }
      }
   }
   const U32 endPosition = stream->getPosition();
   stream->setPosition(countPosition);
   stream->writeU32(count);
   // Goes back behind the last pair; otherwise whatever is written next, such as a set's member
   // count, would overwrite the pairs.
   stream->setPosition(endPosition);
   return true;
}

bool SimObject::readObject(Stream* stream)
{
   StringTableEntry name = nullptr;
   U32 count = 0;
   // The count is checked against the bytes left before the loop starts, so a damaged one is
   // caught early where the stream knows its size.
   if (!readText(stream, true, &name) || !stream->readU32(&count) || !countFits(stream, count, MinPairBytes))
   {
      reportDamage(this);
      return false;
   }
   // An empty text stands for no name, and the object keeps the one it has.
   if (name[0])
   {
      assignName(name);
   }
   for (U32 i = 0; i < count; i++)
   {
      StringTableEntry fieldName = nullptr;
      StringTableEntry value = nullptr;
      if (!readText(stream, false, &fieldName) || !readText(stream, false, &value))
      {
         // The name and the fields read so far stay set on the object; restoreObjectStream
         // discards the whole object after a false result.
         reportDamage(this);
         return false;
      }
      // A pair without a field name is read to keep the stream in step, but not stored.
      if (fieldName[0])
      {
         setDataField(fieldName, nullptr, value);
      }
   }
   return true;
}

void SimSet::write(Stream& stream, U32 tabStop, U32 flags)
{
   if ((flags & SelectedOnly) && !isSelected())
   {
      // The set itself is left out, so its members are written at its own tab stop. Selected
      // objects deep in unselected sets thus come out at the outer level.
      for (SimObject* member : mObjectList)
      {
         member->write(stream, tabStop, flags);
      }
      return;
   }
   writeOpeningLine(stream, this, tabStop);
   writeFields(stream, tabStop + 1);
   if (!mObjectList.empty())
   {
      writeText(stream, "\r\n");
      for (SimObject* member : mObjectList)
      {
         // The flags go along, so a selected set still leaves out members that are not selected.
         member->write(stream, tabStop + 1, flags);
      }
   }
   writeClosingLine(stream, tabStop);
}

bool SimSet::writeObject(Stream* stream)
{
   Parent::writeObject(stream);
   // Members follow the set's own fields: first their number, then each with its class name. The
   // first failed write ends the loop and becomes the result.
   bool written = stream->writeU32(mObjectList.size());
   for (U32 i = 0; written && i < mObjectList.size(); i++)
   {
      written = Sim::writeObjectStream(mObjectList[i], stream);
   }
   return written;
}

bool SimSet::readObject(Stream* stream)
{
   // The base part must be read completely first, because the member count starts right behind the
   // last field pair.
   if (!Parent::readObject(stream))
   {
      return false;
   }
   U32 count = 0;
   if (!stream->readU32(&count) || !countFits(stream, count, MinMemberBytes))
   {
      reportDamage(this);
      return false;
   }
   // Remembers the members made by this call so that a later failure can take them back.
   Vector<SimObject*> restored;
   for (U32 i = 0; i < count; i++)
   {
      SimObject* member = Sim::restoreObjectStream(stream);
      if (!member)
      {
         // The members restored so far are registered: they leave the dictionaries too.
         for (SimObject* earlier : restored)
         {
            earlier->deleteObject();
         }
         return false;
      }
      restored.push_back(member);
      addObject(member);
   }
   return true;
}

namespace Sim
{
   bool writeObjectStream(SimObject* object, Stream* stream)
   {
      stream->writeString(object->getClassName());
      return object->writeObject(stream);
   }

   // Reads the class name, creates the object, fills it and registers it; a null result leaves no
   // object behind. For a set, readObject calls this again for each member, so members are already
   // registered when their set is.
   SimObject* restoreObjectStream(Stream* stream)
   {
      StringTableEntry className = nullptr;
      if (!readText(stream, true, &className))
      {
         Con::error("Sim::restoreObjectStream - The stream ends before a class name.");
         return nullptr;
      }
      // Each level of sets adds native stack frames, so a damaged or endless nesting has to stop
      // here. The outermost object is read at depth 0.
      if (gRestoreDepth >= MaxSetNesting)
      {
         Con::error("Sim::restoreObjectStream - Sets nest more than %d deep.", S32(MaxSetNesting));
         return nullptr;
      }
      ConsoleObject* created = AbstractClassRep::createByName(className);
      if (!created)
      {
         Con::error("Sim::restoreObjectStream - Could not create object of class \"%s\"", className);
         return nullptr;
      }
      // createByName can make any console class, but only a SimObject has readObject and an id.
      // Others are deleted through the base pointer.
      SimObject* object = dynamic_cast<SimObject*>(created);
      if (!object)
      {
         Con::error("Sim::restoreObjectStream - Object of class \"%s\" is not a SimObject", className);
         delete created;
         return nullptr;
      }
      gRestoreDepth++;
      const bool read = object->readObject(stream);
      // The depth is lowered before the result is tested, so a failed read cannot leave it raised
      // for later restores.
      gRestoreDepth--;
      if (!read)
      {
         delete object;
         return nullptr;
      }
      // Registration comes after reading, so onAdd finds the stored name and fields in place.
      if (!object->registerObject())
      {
         delete object;
         return nullptr;
      }
      return object;
   }

   // Opening the file empties it first, so a false result from the writing can leave a partial
   // stream in place of the old contents.
   bool saveObject(SimObject* object, const char* fileName)
   {
      FileStream stream;
      if (!gResourceManager->openFileForWrite(fileName, stream))
      {
         return false;
      }
      const bool written = writeObjectStream(object, &stream);
      stream.close();
      return written;
   }

   SimObject* loadObject(const char* fileName)
   {
      Stream* stream = gResourceManager->openStream(fileName);
      if (!stream)
      {
         return nullptr;
      }
      SimObject* object = restoreObjectStream(stream);
      // The stream is closed whether or not the restore succeeded; the object does not need it
      // afterwards.
      gResourceManager->closeStream(stream);
      return object;
   }
}

// ---- Script functions and methods -----------------------------------------------------------------

ConsoleMethod(SimObject, save, bool, 3, 4, "obj.save(fileName, [selectedOnly])")
{
   // The script's file name is expanded first and then turned into a path by getPrefsPath; an
   // empty result ends the save before any file is opened.
   char expanded[FileNameBufferSize];
   Con::expandFilename(sizeof(expanded), expanded, argv[2]);
   StringTableEntry path = getPrefsPath(expanded);
   if (!path || !path[0])
   {
      return false;
   }
   return object->saveToFile(path, argc > 3 && strToBool(argv[3]));
}

// For object streams the name has to be added from the script's buildFilterList, since writeObject
// clears the filter before calling it. The text form does not use the filter.
ConsoleMethod(SimObject, addFieldFilter, void, 3, 3, "obj.addFieldFilter(fieldName)")
{
   object->addFieldFilter(argv[2]);
}

ConsoleMethod(SimObject, removeFieldFilter, void, 3, 3, "obj.removeFieldFilter(fieldName)")
{
   object->removeFieldFilter(argv[2]);
}

ConsoleFunction(saveObject, bool, 3, 3, "saveObject(object, filename)")
{
   SimObject* object = Sim::findObject(argv[1]);
   // An unknown object gives false without touching the file.
   return object && Sim::saveObject(object, argv[2]);
}

ConsoleFunction(loadObject, S32, 2, 2, "loadObject(filename)")
{
   SimObject* object = Sim::loadObject(argv[1]);
   // 0 tells the script that nothing was loaded.
   return object ? S32(object->getId()) : 0;
}

void registerPersistenceMethods()
{
   ConsoleDeclareMethod(SimObject, save);
   ConsoleDeclareMethod(SimObject, addFieldFilter);
   ConsoleDeclareMethod(SimObject, removeFieldFilter);
}

void registerPersistenceFunctions()
{
   ConsoleDeclare(saveObject);
   ConsoleDeclare(loadObject);
}
