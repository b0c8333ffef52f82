#pragma once
// The console lines printed since the last clear; the consumer is registered once for the
// whole test program, as consumers stay registered.

#include "console/console.h"

#include <string>
#include <vector>

inline std::vector<std::string>& consoleLines()
{
   static std::vector<std::string> lines;
   static const bool registered = []
   {
      Con::addConsumer([](S32, const char* line) { consoleLines().push_back(line); });
      return true;
   }();
   (void)registered;
   return lines;
}
