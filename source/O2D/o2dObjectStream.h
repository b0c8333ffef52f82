#pragma once
// The one binary form in which every persistent 2D class writes itself to a Stream: a four-
// character header id, a version and that version's record, each class level after its parent's.
// A class keeps a table with one row per version it still reads, in ascending order; the last row
// is the version it writes. Readers fill a record of their own and the class applies it only once
// the whole part has been read, so a damaged stream changes nothing.
//
// Numbers are little-endian, booleans one byte, a colour four F32 and a vector two F32.

#include "O2D/o2dVector.h"
#include "core/stream.h"
#include "core/tVector.h"
#include "math/color.h"

#include <cstddef>

class o2dSceneObject;

// The scene objects read so far from one stream, in which mount records find their parents by
// serialise id.
typedef Vector<o2dSceneObject*> o2dLoadedObjects;

// Four characters, the first in the lowest byte.
constexpr U32 o2dHeaderId(const char (&id)[5])
{
   return U32(U8(id[0])) | U32(U8(id[1])) << 8 | U32(U8(id[2])) << 16 | U32(U8(id[3])) << 24;
}

// One row of a class's version table: the reader fills a Record, the writer writes the Owner.
template <class Record, class Owner>
struct o2dStreamVersion
{
   U32 version;
   bool deprecated;
   bool (*read)(Record& record, Stream& stream);
   bool (*write)(Owner& owner, Stream& stream, U32 saveKey);
};

// Reads fields one after another; after the first that fails it reads nothing more.
class o2dFieldReader
{
public:
   explicit o2dFieldReader(Stream& stream) : mStream(stream) {}

   o2dFieldReader& read(bool& value) { return step(mOk && mStream.readBool(&value)); }
   o2dFieldReader& read(U32& value) { return step(mOk && mStream.readU32(&value)); }
   o2dFieldReader& read(S32& value) { return step(mOk && mStream.readS32(&value)); }
   o2dFieldReader& read(F32& value) { return step(mOk && mStream.readF32(&value)); }
   o2dFieldReader& read(o2dVector& value);
   o2dFieldReader& read(ColorF& value);
   // A value that older versions hold and nothing uses.
   o2dFieldReader& skipF32();
   // True when every field so far came whole.
   bool ok() const { return mOk; }

private:
   o2dFieldReader& step(bool transferred)
   {
      mOk = transferred;
      return *this;
   }

   Stream& mStream;
   bool mOk = true;
};

// Writes fields one after another; after the first that fails it writes nothing more.
class o2dFieldWriter
{
public:
   explicit o2dFieldWriter(Stream& stream) : mStream(stream) {}

   o2dFieldWriter& write(bool value) { return step(mOk && mStream.writeBool(value)); }
   o2dFieldWriter& write(U32 value) { return step(mOk && mStream.writeU32(value)); }
   o2dFieldWriter& write(S32 value) { return step(mOk && mStream.writeS32(value)); }
   o2dFieldWriter& write(F32 value) { return step(mOk && mStream.writeF32(value)); }
   o2dFieldWriter& write(const o2dVector& value) { return write(value.x).write(value.y); }
   o2dFieldWriter& write(const ColorF& value)
   {
      return write(value.red).write(value.green).write(value.blue).write(value.alpha);
   }
   bool ok() const { return mOk; }

private:
   o2dFieldWriter& step(bool transferred)
   {
      mOk = transferred;
      return *this;
   }

   Stream& mStream;
   bool mOk = true;
};

namespace o2dObjectStream
{
   // Reads the header id and version; a wrong id is reported under the class's name.
   bool readHeader(Stream& stream, const char* className, U32 headerId, U32& version);
   void reportUnknownVersion(const char* className, U32 version);
   // Only while $pref::O2D::warnFileDeprecated is set.
   void reportDeprecatedLoad(const char* className, U32 version);
   // Writes the header id and version, reporting a failure under the class's name.
   bool writeHeader(Stream& stream, const char* className, U32 headerId, U32 version);
}

// Reads one class's part into record; version tells the applying code which fields it holds.
template <class Record, class Owner, std::size_t N>
bool o2dReadPart(const char* className, U32 headerId, const o2dStreamVersion<Record, Owner> (&table)[N],
                 Stream& stream, Record& record, U32& version)
{
   if (!o2dObjectStream::readHeader(stream, className, headerId, version))
   {
      return false;
   }
   for (const o2dStreamVersion<Record, Owner>& row : table)
   {
      if (row.version == version)
      {
         if (row.deprecated)
         {
            o2dObjectStream::reportDeprecatedLoad(className, version);
         }
         return row.read(record, stream);
      }
   }
   o2dObjectStream::reportUnknownVersion(className, version);
   return false;
}

// Writes one class's part in the newest version, the table's last row.
template <class Record, class Owner, std::size_t N>
bool o2dWritePart(const char* className, U32 headerId, const o2dStreamVersion<Record, Owner> (&table)[N],
                  Owner& owner, Stream& stream, U32 saveKey)
{
   const o2dStreamVersion<Record, Owner>& newest = table[N - 1];
   return o2dObjectStream::writeHeader(stream, className, headerId, newest.version) &&
          newest.write(owner, stream, saveKey);
}
