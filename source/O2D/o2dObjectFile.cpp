/*
 * Opens a file named by a script for reading or writing, and closes it when the holder is
 * destroyed. Either way of opening first closes what was open before, so one object holds one file
 * at a time.
 */
#include "O2D/o2dObjectFile.h"

#include "console/console.h"
#include "console/pathExpansion.h"
#include "core/resManager.h"

o2dObjectFile::~o2dObjectFile()
{
   close();
}

bool o2dObjectFile::openForRead(const char* fileName, const char* caller, const char* purpose)
{
   close();
   // When the expansion fails, mName points at the caller's own string, which must then live as
   // long as getName() is used.
   mName = Con::expandFilename(sizeof(mExpanded), mExpanded, fileName) ? mExpanded : fileName;
   mReadStream = gResourceManager->openStream(mName);
   if (!mReadStream)
   {
      Con::warn("%s - Could not Open File '%s' for %s.", caller, mName, purpose);
      return false;
   }
   return true;
}

bool o2dObjectFile::openForWrite(const char* fileName, const char* caller, const char* purpose)
{
   close();
   mName = expandScriptFilename(fileName, mExpanded, sizeof(mExpanded)) ? mExpanded : fileName;
   if (!gResourceManager->openFileForWrite(mName, mWriteStream))
   {
      Con::warn("%s - Could not open File '%s' for %s.", caller, mName, purpose);
      return false;
   }
   return true;
}

Stream& o2dObjectFile::getStream()
{
   // Without an open read stream this is the write stream, so it is meant for use after a
   // successful open.
   return mReadStream ? *mReadStream : mWriteStream;
}

void o2dObjectFile::close()
{
   if (mReadStream)
   {
      gResourceManager->closeStream(mReadStream);
      mReadStream = nullptr;
   }
   mWriteStream.close();
}
