/*
 * Holds the shared steps of reading and writing versioned object records: the header check, the
 * warnings and the readers for compound fields. A part's header comes first, and its version then
 * picks the record reader from the class's table.
 */
#include "O2D/o2dObjectStream.h"

#include "console/console.h"

namespace
{
   bool warnDeprecated()
   {
      return Con::getBoolVariable("$pref::O2D::warnFileDeprecated", false);
   }
}

o2dFieldReader& o2dFieldReader::read(o2dVector& value)
{
   F32 x = 0.0f;
   F32 y = 0.0f;
   read(x).read(y);
   // The vector changes only when both parts were read. The colour reader below fills its target
   // directly, so a failure there can leave some channels already replaced.
   if (mOk)
   {
      value = o2dVector(x, y);
   }
   return *this;
}

o2dFieldReader& o2dFieldReader::read(ColorF& value)
{
   return read(value.red).read(value.green).read(value.blue).read(value.alpha);
}

o2dFieldReader& o2dFieldReader::skipF32()
{
   F32 unused;
   return read(unused);
}

bool o2dObjectStream::readHeader(Stream& stream, const char* className, U32 headerId, U32& version)
{
   U32 id;
   // A stream that ends here fails without a warning; only a wrong id is reported, after both
   // numbers have been consumed.
   if (!stream.readU32(&id) || !stream.readU32(&version))
   {
      return false;
   }
   if (id != headerId)
   {
      Con::warn("%s::loadStream() - Invalid Stream Header ID!", className);
      return false;
   }
   return true;
}

void o2dObjectStream::reportUnknownVersion(const char* className, U32 version)
{
   Con::warn("%s::loadStream() - Could not find handler for Version %d!", className, S32(version));
}

void o2dObjectStream::reportDeprecatedLoad(const char* className, U32 version)
{
   if (warnDeprecated())
   {
      Con::warn("%s::loadStream() - Loading Deprecated Version %d! (Save as higher version!)", className,
                S32(version));
   }
}

bool o2dObjectStream::writeHeader(Stream& stream, const char* className, U32 headerId, U32 version)
{
   if (!stream.writeU32(headerId) || !stream.writeU32(version))
   {
      Con::warn("%s::saveStream() - Couldn't Save Stream Header/Version!", className);
      return false;
   }
   return true;
}
