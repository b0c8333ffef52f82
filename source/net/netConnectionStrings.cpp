// A connection's shared strings and the packing of command arguments.
//
// An argument travels as a 2-bit type: 0 empty; 1 plain text; 2 a tag, its slot in 5 bits; 3 an
// integer: a sign flag, then the magnitude in 7 bits (after a set flag), 15 bits (after a clear
// and a set flag) or 31 bits (after two clear flags).

#include "net/netConnection.h"

#include "core/bitStream.h"
#include "net/connectionStringTable.h"
#include "net/netStringTable.h"
#include "platform/platformString.h"

namespace
{
   enum PackedType
   {
      PackedEmpty = 0,
      PackedText = 1,
      PackedTag = 2,
      PackedInteger = 3
   };

   // The value of a text that "%d" writes back exactly, within what 31 bits of magnitude hold.
   bool readsAsInteger(const char* text, S32* value)
   {
      if (text[0] != '-' && !charIsDigit(text[0]))
      {
         return false;
      }
      *value = strToInt(text);
      char formatted[16];
      strFormat(formatted, sizeof(formatted), "%d", *value);
      return strCompare(formatted, text) == 0 && *value != S32(0x80000000u);
   }
}

void NetConnection::setTranslatesStrings(bool on)
{
   if (on && mStringTable == nullptr)
   {
      mStringTable = new ConnectionStringTable(this);
   }
   else if (!on)
   {
      delete mStringTable;
      mStringTable = nullptr;
   }
}

void NetConnection::validateSendString(const char* text)
{
   if (text[0] == NetStringTable::TagByte && mStringTable != nullptr)
   {
      mStringTable->checkString(NetStringTable::tagId(text));
   }
}

void NetConnection::packString(BitStream* stream, const char* text)
{
   S32 value = 0;
   if (text[0] == '\0')
   {
      stream->writeInt(PackedEmpty, 2);
   }
   else if (text[0] == NetStringTable::TagByte)
   {
      stream->writeInt(PackedTag, 2);
      stream->writeInt(NetStringTable::tagId(text), ConnectionStringTable::IndexBits);
   }
   else if (readsAsInteger(text, &value))
   {
      stream->writeInt(PackedInteger, 2);
      const U32 magnitude = U32(value < 0 ? -value : value);
      stream->writeFlag(value < 0);
      if (stream->writeFlag(magnitude < 128))
      {
         stream->writeInt(magnitude, 7);
      }
      else if (stream->writeFlag(magnitude < 32768))
      {
         stream->writeInt(magnitude, 15);
      }
      else
      {
         stream->writeInt(magnitude, 31);
      }
   }
   else
   {
      stream->writeInt(PackedText, 2);
      stream->writeString(text);
   }
}

void NetConnection::unpackString(BitStream* stream, char buffer[PackedStringSize])
{
   switch (stream->readInt(2))
   {
      case PackedText:
         stream->readString(buffer);
         break;
      case PackedTag:
         strFormat(buffer, PackedStringSize, "%c%u", NetStringTable::TagByte,
                   stream->readInt(ConnectionStringTable::IndexBits));
         break;
      case PackedInteger:
      {
         const bool negative = stream->readFlag();
         U32 magnitude = 0;
         if (stream->readFlag())
         {
            magnitude = stream->readInt(7);
         }
         else if (stream->readFlag())
         {
            magnitude = stream->readInt(15);
         }
         else
         {
            magnitude = stream->readInt(31);
         }
         strFormat(buffer, PackedStringSize, "%s%u", negative ? "-" : "", magnitude);
         break;
      }
      default:
         buffer[0] = '\0';
         break;
   }
}
