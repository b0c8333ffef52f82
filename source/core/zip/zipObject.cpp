/*
 * Gives scripts a zip archive as a console object. openArchive creates the one ZipArchive the
 * object holds, and the script methods pass their work on to it. Member streams reach scripts as
 * StreamObjects kept in mStreamPool; one without a stream is idle and is used again for a later
 * member. closeArchive finishes the open members before it closes the archive, and onDeleteNotify
 * closes the member of a StreamObject that is deleted from elsewhere.
 */
#include "core/zip/zipObject.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/pathExpansion.h"
#include "core/streamObject.h"
#include "core/stringTable.h"
#include "core/zip/centralDir.h"
#include "core/zip/zipArchive.h"
#include "core/zip/zipEntry.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

namespace
{
   constexpr U32 FileNameBufferSize = 512;
   // Room for a 1023-character name, four tabs and numbers of up to 10, 10, 5 and 8 digits: 1060
   // characters and the terminator.
   constexpr U32 EntryTextBufferSize = 1100;

   struct ModeName
   {
      const char* name;
      File::AccessMode mode;
   };
   const ModeName ModeNames[] = {
      {"read", File::Read}, {"write", File::Write}, {"readwrite", File::ReadWrite}};

   // Any other text is Read.
   File::AccessMode modeFromName(const char* name)
   {
      for (const ModeName& entry : ModeNames)
      {
         if (strCompareNoCase(name, entry.name) == 0)
         {
            return entry.mode;
         }
      }
      return File::Read;
   }
}

ImplementConsoleClass(ZipObject);

ZipObject::ZipObject() : mZipArchive(nullptr) {}

ZipObject::~ZipObject()
{
   closeArchive();
}

bool ZipObject::openArchive(const char* fileName, File::AccessMode mode)
{
   // The object holds one archive at a time, so an earlier one is closed before its pointer is
   // replaced.
   closeArchive();
   mZipArchive = new Zip::ZipArchive;
   if (!mZipArchive->openArchiveFile(fileName, mode))
   {
      delete mZipArchive;
      mZipArchive = nullptr;
      return false;
   }
   return true;
}

bool ZipObject::closeArchive()
{
   if (!mZipArchive)
   {
      // Nothing to close counts as success, so openArchive and the destructor can call this
      // whether or not an archive is open.
      return true;
   }
   // Members still open are finished first, so that what was written to them is in the archive.
   Vector<StreamObject*> pool = mStreamPool;
   // Emptied before the objects are deleted, with the loop running over a copy, so that nothing
   // done on the way can change the list being walked.
   mStreamPool.clear();
   for (StreamObject* streamObject : pool)
   {
      // The loop closes and deletes the object itself, so its deletion need not come back through
      // onDeleteNotify.
      unwatchDeletion(streamObject);
      closeFile(streamObject);
      streamObject->deleteObject();
   }
   const bool written = mZipArchive->closeArchive();
   delete mZipArchive;
   mZipArchive = nullptr;
   return written;
}

StreamObject* ZipObject::openFile(const char* fileName, File::AccessMode mode)
{
   if (!mZipArchive)
   {
      return nullptr;
   }
   Stream* stream = mZipArchive->openFile(fileName, mode);
   return stream ? createStreamObject(stream) : nullptr;
}

void ZipObject::closeFile(StreamObject* stream)
{
   if (!mZipArchive || !stream->getStream())
   {
      return;
   }
   mZipArchive->closeFile(stream->getStream());
   // Without its stream the object is idle: createStreamObject may hand it out again, and a second
   // closeFile on it does nothing.
   stream->setStream(nullptr);
}

StreamObject* ZipObject::createStreamObject(Stream* stream)
{
   for (StreamObject* streamObject : mStreamPool)
   {
      if (!streamObject->getStream())
      {
         // The reused object is the same one a script may still know from an earlier member, so an
         // id kept after closeFile can come to stand for another member.
         streamObject->setStream(stream);
         return streamObject;
      }
   }
   StreamObject* streamObject = new StreamObject(stream);
   if (!streamObject->registerObject())
   {
      delete streamObject;
      mZipArchive->closeFile(stream);
      return nullptr;
   }
   // Watching brings the object's deletion to onDeleteNotify, which closes the member and takes
   // the pointer out of the pool before it dangles.
   streamObject->watchDeletion(this);
   mStreamPool.push_back(streamObject);
   return streamObject;
}

void ZipObject::onDeleteNotify(SimObject* object)
{
   for (U32 i = 0; i < mStreamPool.size(); ++i)
   {
      if (mStreamPool[i] == object)
      {
         closeFile(mStreamPool[i]);
         mStreamPool.erase(i);
         return;
      }
   }
   Parent::onDeleteNotify(object);
}

// ---- Script methods -------------------------------------------------------------------------------

ConsoleMethod(ZipObject, openArchive, bool, 3, 4, "(filename, [accessMode = Read]) Open a zip file")
{
   char fileName[FileNameBufferSize];
   Con::expandFilename(sizeof(fileName), fileName, argv[2]);
   return object->openArchive(fileName, argc > 3 ? modeFromName(argv[3]) : File::Read);
}

ConsoleMethod(ZipObject, closeArchive, void, 2, 2, "() Close a zip file")
{
   if (!object->closeArchive())
   {
      Con::error("ZipObject::closeArchive - The archive could not be written.");
   }
}

ConsoleMethod(ZipObject, openFileForRead, S32, 3, 3,
              "(filename) Open a file within the zip for reading. Returns the id of a StreamObject, or 0.")
{
   StreamObject* stream = object->openFile(argv[2], File::Read);
   return stream ? static_cast<S32>(stream->getId()) : 0;
}

ConsoleMethod(ZipObject, openFileForWrite, S32, 3, 3,
              "(filename) Open a file within the zip for writing. Returns the id of a StreamObject, or 0.")
{
   StreamObject* stream = object->openFile(argv[2], File::Write);
   return stream ? static_cast<S32>(stream->getId()) : 0;
}

ConsoleMethod(ZipObject, closeFile, void, 3, 3, "(stream) Close a file within the zip")
{
   StreamObject* stream = dynamic_cast<StreamObject*>(Sim::findObject(argv[2]));
   if (!stream)
   {
      Con::error("ZipObject::closeFile - Invalid stream specified");
      return;
   }
   object->closeFile(stream);
}

ConsoleMethod(ZipObject, addFile, bool, 4, 5, "(filename, pathInZip[, replace = true]) Add a file to the zip")
{
   Zip::ZipArchive* archive = object->getArchive();
   // The script passes the file first and the path in the zip second, the reverse of
   // ZipArchive::addFile. Testing argc first keeps argv[4] from being read when it was left out.
   return archive && archive->addFile(argv[3], argv[2], argc < 5 || strToBool(argv[4]));
}

ConsoleMethod(ZipObject, extractFile, bool, 4, 4, "(pathInZip, filename) Extract a file from the zip")
{
   Zip::ZipArchive* archive = object->getArchive();
   return archive && archive->extractFile(argv[2], argv[3]);
}

ConsoleMethod(ZipObject, deleteFile, bool, 3, 3, "(pathInZip) Delete a file from the zip")
{
   Zip::ZipArchive* archive = object->getArchive();
   return archive && archive->deleteFile(argv[2]);
}

ConsoleMethod(ZipObject, getFileEntryCount, S32, 2, 2, "() Get the number of files in the zip")
{
   Zip::ZipArchive* archive = object->getArchive();
   // Members marked by deleteFile are still counted, as marking does not take them out of the
   // list.
   return archive ? static_cast<S32>(archive->getFileEntries().size()) : 0;
}

ConsoleMethod(
   ZipObject, getFileEntry, const char*, 3, 3,
   "(index) Get information on the file at the index: its name, uncompressed size, compressed size, "
   "compression method and CRC-32, separated by tabs")
{
   Zip::ZipArchive* archive = object->getArchive();
   const S32 index = strToInt(argv[2]);
   if (!archive || index < 0 || static_cast<U32>(index) >= archive->getFileEntries().size())
   {
      return "";
   }
   const Zip::CentralDir& header = archive->getFileEntries()[index]->mHeader;
   char text[EntryTextBufferSize];
   strFormat(text, sizeof(text), "%s\t%u\t%u\t%u\t%08x", header.getFileName(), header.mUncompressedSize,
             header.mCompressedSize, U32(header.mCompressMethod), header.mCRC32);
   // The buffer ends with this call, so the result is handed out from the string table, which
   // outlasts it.
   return StringTable::insert(text, true);
}

// Names each script method defined above; a new one needs its line here too.
void registerZipObject()
{
   ConsoleDeclareClass(ZipObject);
   ConsoleDeclareMethod(ZipObject, openArchive);
   ConsoleDeclareMethod(ZipObject, closeArchive);
   ConsoleDeclareMethod(ZipObject, openFileForRead);
   ConsoleDeclareMethod(ZipObject, openFileForWrite);
   ConsoleDeclareMethod(ZipObject, closeFile);
   ConsoleDeclareMethod(ZipObject, addFile);
   ConsoleDeclareMethod(ZipObject, extractFile);
   ConsoleDeclareMethod(ZipObject, deleteFile);
   ConsoleDeclareMethod(ZipObject, getFileEntryCount);
   ConsoleDeclareMethod(ZipObject, getFileEntry);
}
