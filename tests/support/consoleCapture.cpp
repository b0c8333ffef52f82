/*
 * Keeps the live captures as a chain through mPrevious, with gNewest at its head; the one
 * registered consumer adds each line to that head alone.
 */
#include "support/consoleCapture.h"

namespace
{
   ConsoleCapture* gNewest = nullptr;
}

ConsoleCapture::ConsoleCapture() : mPrevious(gNewest)
{
   static const bool registered = []
   {
      Con::addConsumer(captureLine);
      return true;
   }();
   (void)registered;
   gNewest = this;
}

// Captures must end in reverse order of creation, since this makes the previous one the head
// again.
ConsoleCapture::~ConsoleCapture()
{
   gNewest = mPrevious;
}

void ConsoleCapture::captureLine(S32 level, const char* line)
{
   if (gNewest)
   {
      gNewest->mLines.push_back({level, line});
   }
}

const std::vector<CapturedLine>& ConsoleCapture::lines() const
{
   return mLines;
}

const std::vector<std::string> ConsoleCapture::texts() const
{
   std::vector<std::string> result;
   for (const CapturedLine& line : mLines)
   {
      result.push_back(line.text);
   }
   return result;
}

void ConsoleCapture::clear()
{
   mLines.clear();
}
