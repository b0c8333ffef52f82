/*
 * Formats printf-style arguments into console-owned return storage, with one size constant
 * bounding both the allocation and the write.
 */
#include "math/mathResultText.h"

#include "console/console.h"
#include "platform/platformString.h"

#include <cstdarg>

namespace
{
   constexpr U32 ResultSize = 256;
}

char* formatMathResult(const char* format, ...)
{
   char* text = Con::allocReturnBuffer(ResultSize);
   va_list arguments;
   va_start(arguments, format);
   strFormatV(text, ResultSize, format, arguments);
   va_end(arguments);
   return text;
}
