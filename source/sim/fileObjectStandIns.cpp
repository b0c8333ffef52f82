/*
 * Loads a whole file into one terminated buffer and hands out its lines in place. A returned line
 * points into that buffer, so it is valid only until close or the next openForRead.
 */
#include "sim/fileObjectStandIns.h"

#include "console/pathExpansion.h"
#include "core/resManager.h"
#include "core/stream.h"
#include "platform/platformMemory.h"
#include "platform/platformPaths.h"

namespace
{
   constexpr U32 FileNameBufferSize = 1024;
}

FileObject::~FileObject()
{
   close();
}

void FileObject::close()
{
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

   // Comes after the name was expanded into a local buffer, since fileName may itself be a line of
   // the old text. A failed open leaves the object closed.
   close();
   Stream* stream = gResourceManager->openStream(name);
   if (!stream)
   {
      return false;
   }
   const U32 size = stream->getStreamSize();
   mBuffer = static_cast<char*>(memAlloc(size + 1));
   // A short read keeps what came; the text ends there.
   stream->read(size, mBuffer);
   mBufferSize = stream->getPosition() < size ? stream->getPosition() : size;
   mBuffer[mBufferSize] = '\0';
   gResourceManager->closeStream(stream);
   return true;
}

bool FileObject::isEOF() const
{
   return !mBuffer || mPosition >= mBufferSize;
}

const char* FileObject::readLine()
{
   if (!mBuffer)
   {
      return "";
   }
   char* line = mBuffer + mPosition;
   while (mPosition < mBufferSize && mBuffer[mPosition] != '\r' && mBuffer[mPosition] != '\n')
   {
      mPosition++;
   }
   if (mPosition < mBufferSize)
   {
      // CR LF counts as one ending: in "a\r\nb" the terminator goes to index 1 and reading resumes
      // at 3.
      const bool pair = mBuffer[mPosition] == '\r' && mPosition + 1 < mBufferSize && mBuffer[mPosition + 1] == '\n';
      mBuffer[mPosition] = '\0';
      mPosition += pair ? 2 : 1;
   }
   return line;
}
