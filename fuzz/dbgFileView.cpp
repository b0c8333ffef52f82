// Script files shown by the debugger's file view are outside bytes. Input: a file's bytes. The
// view must show one row per line feed, and one more for text after the last, with no carriage
// return or tab left in any row.
#include "support/fuzzEngine.h"

#include "core/resManager.h"
#include "gui/controls/dbgFileView.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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
   static const bool started = (startFuzzEngine(), true);
   (void)started;
   // Each input is a file of its own name: the view keeps a file it already shows.
   static U32 inputs = 0;
   const std::filesystem::path folder = "/tmp/orbrix-fuzz-view-" + std::to_string(getpid());
   std::filesystem::create_directories(folder);
   const std::filesystem::path file = folder / ("input" + std::to_string(inputs++) + ".cs");
   const std::string bytes(reinterpret_cast<const char*>(data), size);
   std::ofstream(file, std::ios::binary) << bytes;
   gResourceManager->addPath(folder.c_str());

   DbgFileView* view = new DbgFileView();
   const bool opened = view->open(file.c_str());
   check(opened == (size != 0));
   if (opened)
   {
      const std::size_t feeds = std::size_t(std::count(bytes.begin(), bytes.end(), '\n'));
      const std::size_t lastFeed = bytes.find_last_of('\n');
      const std::string rest = lastFeed == std::string::npos ? bytes : bytes.substr(lastFeed + 1);
      const bool tail = rest.find_first_not_of('\r') != std::string::npos;
      check(view->getLineCount() == feeds + (tail ? 1 : 0));
      for (U32 i = 0; i < view->getLineCount(); i++)
      {
         check(view->getLine(i).text.find_first_of("\r\t") == std::string::npos);
      }
   }
   delete view;
   std::filesystem::remove(file);
   return 0;
}
