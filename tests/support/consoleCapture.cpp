#include "support/consoleCapture.h"

namespace
{
   std::vector<CapturedLine>* gCaptured = nullptr;

   void captureLine(S32 level, const char* line)
   {
      if (gCaptured)
      {
         gCaptured->push_back({level, line});
      }
   }

   std::vector<CapturedLine>& storage()
   {
      static std::vector<CapturedLine> lines;
      static bool registered = false;
      if (!registered)
      {
         Con::addConsumer(captureLine);
         registered = true;
      }
      return lines;
   }
}

ConsoleCapture::ConsoleCapture()
{
   gCaptured = &storage();
   gCaptured->clear();
}

ConsoleCapture::~ConsoleCapture()
{
   gCaptured->clear();
   gCaptured = nullptr;
}

const std::vector<CapturedLine>& ConsoleCapture::lines() const
{
   return *gCaptured;
}

std::vector<std::string> ConsoleCapture::texts() const
{
   std::vector<std::string> result;
   for (const CapturedLine& line : *gCaptured)
   {
      result.push_back(line.text);
   }
   return result;
}

void ConsoleCapture::clear()
{
   gCaptured->clear();
}
