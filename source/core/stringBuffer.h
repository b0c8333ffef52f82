#pragma once
// Editable UTF-16 text, as the text-entry controls and the 2D text object edit it, with a UTF-8
// copy made only when someone asks for it after a change. Characters outside the Basic
// Multilingual Plane are held as U+FFFD. Indices and lengths count UTF-16 units; an index past
// the text is clamped to its end.

#include "core/tVector.h"
#include "platform/types.h"

class StringBuffer
{
public:
   // The size of the buffer getCopy16 fills.
   static constexpr U32 Copy16Units = 1024;

   StringBuffer();
   explicit StringBuffer(const UTF8* text);
   explicit StringBuffer(const UTF16* text);
   // One unit per byte of an 8-bit text.
   static StringBuffer fromChars(const char* text);

   void set(const StringBuffer& other);
   // A null text sets the empty text, as "" does.
   void setUTF8(const UTF8* text);
   void setUTF16(const UTF16* text);
   // Each byte becomes the unit of the same value, so 8-bit text reads as Latin-1.
   void setChars(const char* text);

   void append(const StringBuffer& other);
   void appendUTF8(const UTF8* text);
   void appendUTF16(const UTF16* text);

   // An index at or past the end of the text appends.
   void insert(U32 index, const StringBuffer& other);
   void insertUTF8(U32 index, const UTF8* text);
   void insertUTF16(U32 index, const UTF16* text);

   // At most count units from start, never past the end of the text.
   StringBuffer substring(U32 start, U32 count) const;
   // The same substring as a new UTF-8 text, which the caller frees with delete[].
   UTF8* createSubstring8(U32 start, U32 count) const;
   // Removes at most count units from start; a start at or past the end removes nothing.
   void cut(U32 start, U32 count);

   // Units before the terminator.
   U32 length() const { return mBuffer.size() - 1; }
   // The unit at index; the terminator's index and every index past it give 0.
   UTF16 getChar(U32 index) const;

   // Into a caller's buffer of size bytes, cut at a character boundary and terminated.
   void getCopy8(UTF8* buffer, U32 size) const;
   // At most Copy16Units - 1 units and a terminator.
   void getCopy16(UTF16 (&buffer)[Copy16Units]) const;
   // A new UTF-8 text, which the caller frees with delete[].
   UTF8* createCopy8() const;

   // The UTF-8 copy, valid until the next change.
   const UTF8* getPtr8() const;
   const UTF16* getPtr() const { return mBuffer.address(); }

private:
   void setUnits(const UTF16* units, U32 count);
   void insertUnits(U32 index, const UTF16* units, U32 count);
   bool holds(const UTF16* units) const;

   // Always ends in a 0 unit, which its size counts.
   Vector<UTF16> mBuffer;
   mutable Vector<UTF8> mBuffer8;
   mutable bool mDirty8 = true;
};
