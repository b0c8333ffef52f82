#pragma once
// The local header that stands before each member's data in a zip archive, and the base of the
// central-directory record. Every field is little-endian on disk; in memory the file name is an
// owned, terminated copy.

#include "core/tVector.h"
#include "platform/types.h"

class Stream;

namespace Zip
{
   class ExtraField;

   enum CompressionMethod
   {
      Stored = 0,
      Deflated = 8,
      // Recognised only to be refused.
      AESEncrypted = 99
   };

   class FileHeader
   {
   public:
      static constexpr U32 Signature = 0x04034b50;
      static constexpr U16 DefaultExtractVersion = 20;
      // The fixed part of the record, before the file name.
      static constexpr U32 RecordSize = 30;

      enum Flags
      {
         Encrypted = BIT(0),
         // The CRC and sizes follow the data in a descriptor; the header's fields are zero.
         DataDescriptor = BIT(3)
      };

      FileHeader();
      virtual ~FileHeader();
      FileHeader(const FileHeader&) = delete;
      FileHeader& operator=(const FileHeader&) = delete;

      // Reads a local header and leaves the stream at the member's first data byte. False for a
      // wrong signature, a short record, or an extra field that runs past its own length or past
      // the end of the stream.
      virtual bool read(Stream* stream);
      // Writes the local header with its name and no extra field.
      virtual bool write(Stream* stream) const;

      const char* getFileName() const { return mFileName ? mFileName : ""; }
      void setFileName(const char* name);

      // Reads length bytes into a new terminated text that replaces text; text stays as it was
      // when the read fails.
      static bool readText(Stream* stream, U32 length, char*& text);

      U32 mHeaderSignature;
      U16 mExtractVersion;
      U16 mFlags;
      U16 mCompressMethod;
      U16 mModTime;
      U16 mModDate;
      U32 mCRC32;
      U32 mCompressedSize; // includes the 12-byte encryption header of an encrypted member
      U32 mUncompressedSize;
      char* mFileName;
      Vector<ExtraField*> mExtraFields;

   protected:
      // Both records hold the same fields in the same order, from the version needed to extract
      // to the extra field's length; only where they start differs.
      void readSharedFields(const U8* fields, U16& nameLength, U16& extraLength);
      // The extra field's length is written as 0.
      void writeSharedFields(U8* fields, U16 nameLength) const;

   private:
      bool readExtraFields(Stream* stream, U32 length);
      void freeExtraFields();
   };
}
