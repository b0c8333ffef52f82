/*
 * Connects the file stream it owns to the StreamObject base: open() hands mFileStream over with
 * setStream, and close() closes the file and takes it away again. The script method open turns a
 * mode name into an access mode first.
 */
#include "core/fileStreamObject.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/pathExpansion.h"
#include "platform/platformString.h"

namespace
{
   constexpr U32 FileNameBufferSize = 1024;

   // The access modes by their names, in the order of File::AccessMode.
   const char* const ModeNames[] = {"read", "write", "readwrite", "writeappend"};
}

ImplementConsoleClass(FileStreamObject);

FileStreamObject::~FileStreamObject()
{
   // mFileStream is destroyed before the base class is, so the base must let go of it here.
   close();
}

bool FileStreamObject::onAdd()
{
   return onAddWithoutStream();
}

bool FileStreamObject::open(const char* fileName, File::AccessMode mode)
{
   char expanded[FileNameBufferSize];
   Con::expandFilename(sizeof(expanded), expanded, fileName);
   // The old file is given up first, so a failed open leaves the object without a stream.
   close();
   if (!mFileStream.open(expanded, mode))
   {
      return false;
   }
   setStream(&mFileStream);
   return true;
}

void FileStreamObject::close()
{
   mFileStream.close();
   setStream(nullptr);
}

ConsoleMethod(FileStreamObject, open, bool, 4, 4,
              "(filename, mode) Open a file. Mode can be one of Read, Write, ReadWrite or WriteAppend.")
{
   for (U32 mode = 0; mode < sizeof(ModeNames) / sizeof(ModeNames[0]); ++mode)
   {
      if (strCompareNoCase(argv[3], ModeNames[mode]) == 0)
      {
         // The index is the access mode: "ReadWrite" matches entry 2 in any case, so the table
         // must keep the enum's order.
         return object->open(argv[2], static_cast<File::AccessMode>(mode));
      }
   }
   Con::error("FileStreamObject::open - Mode must be one of Read, Write, ReadWrite or WriteAppend.");
   return false;
}

ConsoleMethod(FileStreamObject, close, void, 2, 2, "() Close the file.")
{
   object->close();
}

void registerFileStreamObject()
{
   ConsoleDeclareClass(FileStreamObject);
   ConsoleDeclareMethod(FileStreamObject, open);
   ConsoleDeclareMethod(FileStreamObject, close);
}
