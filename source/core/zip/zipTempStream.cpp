/*
 * Gives a member's data a temporary file that is written first and then shared by counted readers.
 * reopen drops any earlier file and makes a new one, openForReading and closeReading open and
 * close it around its readers, and deleteFile removes it.
 */
#include "core/zip/zipTempStream.h"

#include "platform/platformFileSystem.h"
#include "platform/platformMemory.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

Zip::ZipTempStream::ZipTempStream(CentralDir* header) : mHeader(header), mFileName(nullptr), mReaders(0) {}

Zip::ZipTempStream::~ZipTempStream()
{
   deleteFile();
}

void Zip::ZipTempStream::deleteFile()
{
   close();
   if (mFileName)
   {
      Platform::fileDelete(mFileName);
      memFree(mFileName);
      mFileName = nullptr;
   }
   mReaders = 0;
}

bool Zip::ZipTempStream::reopen()
{
   deleteFile();
   StringTableEntry name = Platform::getTemporaryFileName();
   if (!name)
   {
      return false;
   }
   mFileName = strDuplicate(name);
   return open(mFileName, File::ReadWrite);
}

bool Zip::ZipTempStream::openForReading()
{
   if (!mFileName)
   {
      return false;
   }
   if (mReaders == 0 && !open(mFileName, File::Read))
   {
      return false;
   }
   // Readers share one file position, so a new reader moves it for the others too.
   if (!setPosition(0))
   {
      if (mReaders == 0)
      {
         close();
      }
      return false;
   }
   mReaders++;
   return true;
}

void Zip::ZipTempStream::closeReading()
{
   if (mReaders != 0 && --mReaders == 0)
   {
      close();
   }
}
