// Word, field and record lists come from scripts. Input: one byte for the index (a signed
// value), one choosing the separator family, then the list text. Every routine stays inside the
// text, a unit never holds a separator, the whole range gives the whole text back, and a unit
// set at an index is the unit read there afterwards.
#include "console/stringFunctions.h"
#include "console/stringUnit.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
   void check(bool condition)
   {
      if (!condition)
      {
         std::abort();
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size < 2)
   {
      return 0;
   }
   const S32 index = static_cast<int8_t>(data[0]);
   const char* families[] = {StringUnit::WordSeparators, StringUnit::FieldSeparators,
                             StringUnit::RecordSeparators};
   const char* separators = families[data[1] % 3];
   std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
   text = text.substr(0, text.find('\0'));

   const std::string unit = StringUnit::getUnit(text.c_str(), index, separators);
   check(unit.size() <= text.size() && unit.find_first_of(separators) == std::string::npos);
   check(StringUnit::getUnits(text.c_str(), 0, 1000000, separators) == text);
   check(std::strlen(StringUnit::getUnits(text.c_str(), index, index + 2, separators)) <= text.size());
   check(std::strlen(StringUnit::removeUnit(text.c_str(), index, separators)) <= text.size());
   const S32 count = StringUnit::getUnitCount(text.c_str(), separators);
   check(count >= 0 && size_t(count) <= text.size());

   const std::string replaced = StringUnit::setUnit(text.c_str(), index, "unit", separators);
   if (index >= 0)
   {
      check(std::string(StringUnit::getUnit(replaced.c_str(), index, separators)) == "unit");
   }
   else
   {
      check(replaced == text);
   }

   std::string stripped = text;
   Con::stripColorChars(stripped.data());
   check(std::strlen(stripped.c_str()) <= text.size());
   return 0;
}
