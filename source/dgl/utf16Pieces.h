#pragma once
// Walks a UTF-8 text as UTF-16 in pieces of a fixed size, so that texts of any length are
// measured and drawn without a buffer as long as they are.

#include "core/unicode.h"
#include "platform/types.h"

// Calls handle(units, count, isLast) for each piece, at most n code units in all; the piece is
// 0-terminated after its count.
template<typename Handle>
void forEachUTF16Piece(const UTF8* text, U32 n, Handle handle)
{
   constexpr U32 PieceUnits = 4096;
   UTF16 buffer[PieceUnits + 1];
   U32 taken = 0;
   while (taken < n && *text != '\0')
   {
      U32 count = 0;
      while (count < PieceUnits && taken + count < n && *text != '\0')
      {
         U32 length = 0;
         buffer[count++] = UTF16(oneUTF8toUTF32(text, &length));
         text += length;
      }
      buffer[count] = 0;
      taken += count;
      handle(buffer, count, taken >= n || *text == '\0');
   }
}
