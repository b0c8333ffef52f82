#pragma once
// Records the console's lines for a test; the consumer is registered once per test program
// because consumers stay for the whole process. Captures nest: lines go to the newest one alive.

#include "console/console.h"

#include <string>
#include <vector>

struct CapturedLine
{
   S32 level;
   std::string text;

   bool operator==(const CapturedLine&) const = default;
};

class ConsoleCapture
{
public:
   ConsoleCapture();
   ~ConsoleCapture();
   ConsoleCapture(const ConsoleCapture&) = delete;
   ConsoleCapture& operator=(const ConsoleCapture&) = delete;

   const std::vector<CapturedLine>& lines() const;
   // A copy: clear the capture itself.
   const std::vector<std::string> texts() const;
   void clear();

private:
   static void captureLine(S32 level, const char* line);

   std::vector<CapturedLine> mLines;
   ConsoleCapture* mPrevious;
};
