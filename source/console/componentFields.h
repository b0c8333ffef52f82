#pragma once
// Field names x, y and z address the first three blank-separated words of a value: the
// interpreter reads and writes such components of variables and fields through these.

#include "core/stringTable.h"
#include "platform/types.h"

namespace ComponentFields
{
   // The size of the buffers the functions below write, terminator included.
   constexpr U32 TextSize = 1024;

   // Whether field names a component, and which word it is.
   bool isComponentField(StringTableEntry field, U32* word);
   // The word-th word of value into out (TextSize bytes); empty when there is none or it does
   // not fit.
   void readComponent(const char* value, U32 word, char* out);
   // value with its word-th word replaced by text, a blank added for each missing word, into out
   // (TextSize bytes); false when the result does not fit.
   bool writeComponent(const char* value, U32 word, const char* text, char* out);
}
