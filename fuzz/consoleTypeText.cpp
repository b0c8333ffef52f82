// Field and variable values come from scripts and saved files. Input: texts separated by NUL
// bytes, given to every console type as its arguments. Every type must take any text without
// reading or writing outside its value, and a list read back as text must read back the same
// when it is set from that text again.
#include "O2D/point2FVectorType.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "core/tVector.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
   void check(bool condition)
   {
      if (!condition)
      {
         std::abort();
      }
   }

   const EnumTable::Entry gEntries[] = {{0, "zero"}, {1, "one"}};
   const EnumTable gTable = {2, gEntries};

   void setAll(S32 argc, const char** argv)
   {
      for (ConsoleBaseType* type = ConsoleBaseType::getList(); type; type = type->getListNext())
      {
         const S32 id = type->getTypeID();
         if (id == TypeS32Vector || id == TypeF32Vector || id == TypeBoolVector || id == TypePoint2FVector)
         {
            continue;
         }
         alignas(8) U8 storage[64] = {};
         Con::setData(id, storage, 0, argc, argv, &gTable, 4);
         check(Con::getData(id, storage, 0, &gTable, 4) != nullptr);
      }
   }

   template<class T>
   void roundTrip(S32 type, S32 argc, const char** argv)
   {
      Vector<T> list;
      Con::setData(type, &list, 0, argc, argv);
      const std::string first = Con::getData(type, &list, 0);
      const char* text = first.c_str();
      Con::setData(type, &list, 0, 1, &text);
      check(Con::getData(type, &list, 0) == first);
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool created =
      (StringTable::create(), ConsoleBaseType::declareAll(), ConsoleBaseType::initialize(), true);
   (void)created;

   std::vector<std::string> texts(1);
   for (size_t i = 0; i < size && texts.size() <= 20; i++)
   {
      if (data[i] == 0)
      {
         texts.emplace_back();
      }
      else
      {
         texts.back() += char(data[i]);
      }
   }
   std::vector<const char*> argv;
   for (const std::string& text : texts)
   {
      argv.push_back(text.c_str());
   }
   const S32 argc = S32(argv.size());

   setAll(argc, argv.data());
   setAll(0, argv.data());
   roundTrip<S32>(TypeS32Vector, argc, argv.data());
   roundTrip<F32>(TypeF32Vector, argc, argv.data());
   roundTrip<bool>(TypeBoolVector, argc, argv.data());
   roundTrip<Point2F>(TypePoint2FVector, argc, argv.data());
   return 0;
}
