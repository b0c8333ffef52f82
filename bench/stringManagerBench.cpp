// Times the string manager: StringManagerLoad of a 20,000-line text file, then 1,000,000
// StringManager::get calls spread over its keys, against a plain C++ loop that reads the same
// lines into a std::map by the same rules and looks the same keys up. Target: at most 1.3 times
// the plain loop.
//
//    build/bench/bench_string_manager [repeat]
//
// Build with -DCMAKE_BUILD_TYPE=Release. Each figure is the best of repeat runs.

#include "bestSeconds.h"

#include "console/console.h"
#include "core/resManager.h"
#include "core/stringTable.h"
#include "game/stringManager.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
   constexpr int Lines = 20000;
   constexpr int Lookups = 1000000;

   std::string keyOf(int line)
   {
      return "MENU_ITEM_" + std::to_string(line);
   }

   // The key looked up by the i-th call: every key in turn, in a scattered order.
   int lineOfLookup(int i)
   {
      return int((long(i) * 7919) % Lines);
   }

   // The same lines into a std::map: key before the first "=" without the spaces before it,
   // value after the spaces that follow it; the first definition wins.
   size_t plainRun(const std::string& file, const std::vector<std::string>& keys)
   {
      std::map<std::string, std::string> table;
      std::ifstream in(file);
      std::string line;
      while (std::getline(in, line))
      {
         const size_t equals = line.find('=');
         if (equals == std::string::npos || equals == 0)
         {
            continue;
         }
         size_t keyLength = equals;
         while (keyLength > 0 && line[keyLength - 1] == ' ')
         {
            keyLength--;
         }
         if (keyLength < 2)
         {
            continue;
         }
         size_t valueStart = equals + 1;
         while (valueStart < line.size() && line[valueStart] == ' ')
         {
            valueStart++;
         }
         table.emplace(line.substr(0, keyLength), line.substr(valueStart));
      }
      size_t found = 0;
      for (int i = 0; i < Lookups; ++i)
      {
         const auto at = table.find(keys[size_t(lineOfLookup(i))]);
         found += at != table.end() ? at->second.size() : 0;
      }
      return found;
   }

   size_t engineRun(const std::vector<std::string>& keys)
   {
      StringManager& manager = StringManager::getInstance();
      manager.unload(true);
      Con::evaluate("StringManagerLoad(\"texts.txt\", true);", nullptr);
      size_t found = 0;
      for (int i = 0; i < Lookups; ++i)
      {
         const char* text = manager.get(keys[size_t(lineOfLookup(i))].c_str(), false);
         found += text ? std::char_traits<char>::length(text) : 0;
      }
      return found;
   }
}

int main(int argc, char** argv)
{
   const int repeat = argc > 1 ? std::atoi(argv[1]) : 5;
   char folderName[] = "/tmp/orbrix-string-bench-XXXXXX";
   if (mkdtemp(folderName) == nullptr)
   {
      std::printf("bench_string_manager: no scratch folder\n");
      return 1;
   }
   const std::filesystem::path folder(folderName);
   const std::string file = (folder / "texts.txt").string();
   {
      std::ofstream out(file);
      for (int line = 0; line < Lines; ++line)
      {
         out << keyOf(line) << " = The localised text of menu item number " << line << "\n";
      }
   }
   std::vector<std::string> keys;
   for (int line = 0; line < Lines; ++line)
   {
      keys.push_back(keyOf(line));
   }

   StringTable::create();
   Con::init();
   ResourceManager::create();
   gResourceManager->addPath(folder.c_str(), true);
   Con::evaluate(("StringManagerSetPath(\"" + folder.string() + "/\");").c_str(), nullptr);

   size_t plainFound = 0;
   size_t engineFound = 0;
   const double plain = bestSeconds(repeat, [&] { plainFound = plainRun(file, keys); });
   const double engine = bestSeconds(repeat, [&] { engineFound = engineRun(keys); });
   std::filesystem::remove_all(folder);
   if (plainFound != engineFound)
   {
      std::printf("bench_string_manager: the engine found %zu characters, the plain loop %zu\n", engineFound,
                  plainFound);
      return 1;
   }
   const double ratio = engine / plain;
   std::printf(
      "load and 1,000,000 lookups: engine %.1f ms, plain std::map %.1f ms, ratio %.2f (target <= 1.30) %s\n",
      engine * 1000.0, plain * 1000.0, ratio, ratio <= 1.3 ? "ok" : "SLOW");
   return ratio <= 1.3 ? 0 : 1;
}
