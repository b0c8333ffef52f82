/*
 * Gives scripts line-wise access to text files. Reading pulls the whole file into mBuffer through
 * the resource manager and closes that stream at once, so readLine, peekLine and isEOF work on
 * memory alone, with mPosition as their shared cursor. Writing goes through mStream instead, which
 * stays open until close(). Both ways of opening call close() first, so a buffer and an open write
 * stream do not exist side by side. The console methods at the end pass their arguments on to the
 * class.
 */
#include "core/fileObject.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/pathExpansion.h"
#include "core/resManager.h"
#include "platform/platformMemory.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

namespace
{
   constexpr U32 FileNameBufferSize = 1024;

   bool isLineEnd(char c)
   {
      return c == '\r' || c == '\n';
   }
}

ImplementConsoleClass(FileObject);

FileObject::FileObject() : mBuffer(nullptr), mBufferSize(0), mPosition(0) {}

FileObject::~FileObject()
{
   close();
}

void FileObject::close()
{
   mStream.close();
   memFree(mBuffer);
   mBuffer = nullptr;
   mBufferSize = 0;
   mPosition = 0;
}

bool FileObject::openForRead(const char* fileName)
{
   char expanded[FileNameBufferSize];
   Con::expandFilename(sizeof(expanded), expanded, fileName);
   const char* name = expanded;
   StringTableEntry prefsCopy = getPrefsPath(expanded);
   if (prefsCopy && gResourceManager->find(prefsCopy))
   {
      name = prefsCopy;
   }

   // The name was expanded into a local copy before this, because close() frees the buffer and
   // fileName may be a line that readLine handed out. The old file is given up even when the new
   // one cannot be opened.
   close();
   Stream* stream = gResourceManager->openStream(name);
   if (!stream)
   {
      return false;
   }
   const U32 size = stream->getStreamSize();
   // The extra byte holds the terminator, so a last line without a line end is still a proper
   // string and an empty file gives a valid buffer.
   mBuffer = static_cast<char*>(memAlloc(size + 1));
   // A short read keeps what came; the text ends there.
   stream->read(size, mBuffer);
   mBufferSize = stream->getPosition() < size ? stream->getPosition() : size;
   mBuffer[mBufferSize] = '\0';
   gResourceManager->closeStream(stream);
   return true;
}

bool FileObject::openForWrite(const char* fileName, bool append)
{
   char expanded[FileNameBufferSize];
   Con::expandFilename(sizeof(expanded), expanded, fileName);
   StringTableEntry path = getPrefsPath(expanded);
   close();
   if (!path || !path[0])
   {
      return false;
   }
   if (!gResourceManager->openFileForWrite(path, mStream, append ? File::WriteAppend : File::Write))
   {
      return false;
   }
   if (append)
   {
      // Moving to the end may leave the stream's status at EOS, which FileStream::write accepts.
      mStream.setPosition(mStream.getStreamSize());
   }
   return true;
}

bool FileObject::isEOF() const
{
   // No buffer counts as the end, so a script loop that runs until isEOF stops at once after a
   // failed open.
   return !mBuffer || mPosition >= mBufferSize;
}

const char* FileObject::readLine()
{
   if (!mBuffer)
   {
      return "";
   }
   char* line = mBuffer + mPosition;
   while (mPosition < mBufferSize && !isLineEnd(mBuffer[mPosition]))
   {
      mPosition++;
   }
   if (mPosition < mBufferSize)
   {
      // CR LF is one line end. With the text "a\r\nb", the first call stops at 1, ends the line
      // there and moves to 3; the second returns "b" and leaves mPosition at 4, the end.
      const bool pair =
         mBuffer[mPosition] == '\r' && mPosition + 1 < mBufferSize && mBuffer[mPosition + 1] == '\n';
      // The line is ended in place of its line end, so no copy is needed; the cursor moves past
      // the changed byte.
      mBuffer[mPosition] = '\0';
      mPosition += pair ? 2 : 1;
   }
   return line;
}

void FileObject::peekLine(char* buffer, U32 size) const
{
   U32 length = 0;
   if (mBuffer)
   {
      // One byte is kept for the terminator: a size of 512 gives at most 511 characters. The size
      // must be at least 1, since the terminator is written even for an empty line.
      while (length + 1 < size && mPosition + length < mBufferSize && !isLineEnd(mBuffer[mPosition + length]))
      {
         length++;
      }
      memCopy(buffer, mBuffer + mPosition, length);
   }
   buffer[length] = '\0';
}

void FileObject::writeLine(const char* text)
{
   mStream.writeLine(text);
}

void FileObject::writeObject(SimObject* object, const char* prefix)
{
   if (prefix)
   {
      mStream.write(static_cast<U32>(strLength(prefix)), prefix);
   }
   else
   {
      mStream.write(2, "\r\n");
   }
   object->write(mStream, 0);
}

// ---- Script methods -------------------------------------------------------------------------------

ConsoleMethod(FileObject, openForRead, bool, 3, 3,
              "( filename ) Use the openForRead method to open a previously created file for reading.\n"
              "@return Returns true if the file was opened, false otherwise.")
{
   // The argument counts include two leading entries of argv, so the first script argument is
   // argv[2].
   return object->openForRead(argv[2]);
}

ConsoleMethod(FileObject, openForWrite, bool, 3, 3,
              "( filename ) Use the openForWrite method to previously created or a new file for writing.\n"
              "The file lies under the user's preferences directory.\n"
              "@return Returns true if the file was opened, false otherwise.")
{
   return object->openForWrite(argv[2], false);
}

ConsoleMethod(FileObject, openForAppend, bool, 3, 3,
              "( filename ) Use the openForAppend method to open a previously created file for appending.\n"
              "The file lies under the user's preferences directory.\n"
              "@return Returns true if the file was opened, false otherwise.")
{
   return object->openForWrite(argv[2], true);
}

ConsoleMethod(
   FileObject, isEOF, bool, 2, 2,
   "() Use the isEOF method to check to see if the end of the current file (opened for read) has been "
   "reached.\n@return Returns true if the end of the file has been reached, false otherwise.")
{
   return object->isEOF();
}

ConsoleMethod(FileObject, readLine, const char*, 2, 2,
              "() Use the readLine method to read a single line from a file previously opened for reading.\n"
              "@return Returns the line, without its end.")
{
   return object->readLine();
}

ConsoleMethod(FileObject, peekLine, const char*, 2, 2,
              "Read a line from the file without moving the stream position.")
{
   // The text is handed back after this function returns, so it goes into a console return buffer
   // and not into a local array.
   char* buffer = Con::allocReturnBuffer(FileObject::PeekBufferSize);
   object->peekLine(buffer, FileObject::PeekBufferSize);
   return buffer;
}

ConsoleMethod(
   FileObject, writeLine, void, 3, 3,
   "( text ) Use the writeLine method to write a value ( text ) into a file that was previously opened "
   "for appending or over-writing.\n@return No return value.")
{
   object->writeLine(argv[2]);
}

ConsoleMethod(FileObject, close, void, 2, 2,
              "() Use the close method to close the current file handle.\n@return No return value.")
{
   object->close();
}

ConsoleMethod(FileObject, writeObject, void, 3, 4, "FileObject.writeObject(SimObject, object prepend)")
{
   SimObject* target = Sim::findObject(argv[2]);
   if (!target)
   {
      Con::print("FileObject::writeObject - Invalid Object!");
      return;
   }
   // The prefix is optional; null makes writeObject put CR LF before the object.
   object->writeObject(target, argc > 3 ? argv[3] : nullptr);
}

void registerFileObject()
{
   ConsoleDeclareClass(FileObject);
   ConsoleDeclareMethod(FileObject, openForRead);
   ConsoleDeclareMethod(FileObject, openForWrite);
   ConsoleDeclareMethod(FileObject, openForAppend);
   ConsoleDeclareMethod(FileObject, isEOF);
   ConsoleDeclareMethod(FileObject, readLine);
   ConsoleDeclareMethod(FileObject, peekLine);
   ConsoleDeclareMethod(FileObject, writeLine);
   ConsoleDeclareMethod(FileObject, close);
   ConsoleDeclareMethod(FileObject, writeObject);
}
