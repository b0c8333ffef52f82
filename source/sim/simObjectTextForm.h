#pragma once
// The pieces of the text form that every writer shares: indentation of three spaces per tab
// stop, lines ended with CR LF, the opening "new" line and the closing line.

#include "platform/types.h"

class SimObject;
class Stream;

namespace SimObjectTextForm
{
   void writeText(Stream& stream, const char* text);
   void writeTabs(Stream& stream, U32 tabStop);
   // "new Class(name) {" at tabStop.
   void writeOpeningLine(Stream& stream, SimObject* object, U32 tabStop);
   // "};" at tabStop.
   void writeClosingLine(Stream& stream, U32 tabStop);
}
