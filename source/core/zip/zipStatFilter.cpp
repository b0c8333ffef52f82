/*
 * Counts the bytes passing in either direction into a record the caller owns, and hands each call
 * on to the inner stream. attachStream resets both totals, read and write add to them through
 * count once the inner stream reports success, and detachStream finishes the checksum. Until then
 * mCRC32 holds an unfinished value.
 */
#include "core/zip/zipStatFilter.h"

#include "core/crc.h"
#include "core/zip/centralDir.h"

Zip::ZipStatFilter::ZipStatFilter(CentralDir* header) : mStream(nullptr), mHeader(header)
{
   setStatus(Closed);
}

Zip::ZipStatFilter::~ZipStatFilter()
{
   detachStream();
}

bool Zip::ZipStatFilter::attachStream(Stream* inner)
{
   if (!mHeader || !inner)
   {
      return false;
   }
   detachStream();
   mStream = inner;
   mHeader->mUncompressedSize = 0;
   mHeader->mCRC32 = CRC32InitialValue;
   setStatus(Ok);
   return true;
}

void Zip::ZipStatFilter::detachStream()
{
   if (!mStream)
   {
      return;
   }
   // A second inversion would undo the first, so the null check on mStream above lets this run
   // once per attach.
   mHeader->mCRC32 = ~mHeader->mCRC32;
   mStream = nullptr;
   setStatus(Closed);
}

void Zip::ZipStatFilter::count(U32 size, const void* buffer)
{
   mHeader->mUncompressedSize += size;
   mHeader->mCRC32 = computeCRC32(buffer, size, mHeader->mCRC32);
}

bool Zip::ZipStatFilter::read(U32 size, void* buffer)
{
   if (!mStream)
   {
      return false;
   }
   const bool ok = mStream->read(size, buffer);
   setStatus(mStream->getStatus());
   if (ok)
   {
      count(size, buffer);
   }
   return ok;
}

bool Zip::ZipStatFilter::write(U32 size, const void* buffer)
{
   if (!mStream)
   {
      return false;
   }
   const bool ok = mStream->write(size, buffer);
   setStatus(mStream->getStatus());
   if (ok)
   {
      count(size, buffer);
   }
   return ok;
}
