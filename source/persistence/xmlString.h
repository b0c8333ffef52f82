#pragma once
// The byte strings of XML documents: names, values and texts, held with their length so that a
// decoded "&#x00;" survives. The bytes are always followed by a terminating zero, for callers
// that want a C text.

#include "core/tVector.h"
#include "platform/types.h"

class TiXmlString
{
public:
   TiXmlString() { mBytes.push_back('\0'); }
   explicit TiXmlString(const char* text) : TiXmlString() { assign(text); }

   const char* c_str() const { return mBytes.address(); }
   U32 length() const { return mBytes.size() - 1; }
   bool empty() const { return length() == 0; }
   char operator[](U32 index) const { return mBytes[index]; }

   void clear()
   {
      mBytes.setSize(1);
      mBytes[0] = '\0';
   }
   void assign(const char* text);
   void assign(const char* bytes, U32 count);
   void append(char byte);
   void append(const char* bytes, U32 count);
   void append(const char* text);

   // Exact byte comparison.
   bool equals(const char* bytes, U32 count) const;
   bool operator==(const TiXmlString& other) const { return equals(other.c_str(), other.length()); }
   bool operator==(const char* text) const;

private:
   Vector<char> mBytes;
};
