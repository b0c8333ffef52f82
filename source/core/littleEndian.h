#pragma once
// Integers in the little-endian byte order of every file and wire format, written and read one
// byte at a time so that neither the host's order nor its alignment matters.

#include "platform/types.h"

inline void writeLittleEndianU16(U8* bytes, U16 value)
{
   bytes[0] = U8(value);
   bytes[1] = U8(value >> 8);
}

inline void writeLittleEndianU32(U8* bytes, U32 value)
{
   bytes[0] = U8(value);
   bytes[1] = U8(value >> 8);
   bytes[2] = U8(value >> 16);
   bytes[3] = U8(value >> 24);
}

inline U16 readLittleEndianU16(const U8* bytes)
{
   return U16(bytes[0] | (bytes[1] << 8));
}

inline U32 readLittleEndianU32(const U8* bytes)
{
   return U32(bytes[0]) | (U32(bytes[1]) << 8) | (U32(bytes[2]) << 16) | (U32(bytes[3]) << 24);
}
