#pragma once
// Lists held in one text: units are the runs between single separator characters, so two
// separators in a row enclose an empty unit and a leading separator makes the first unit empty.
// Scripts use three families: words (" \t\n"), fields ("\t\n") and records ("\n").
//
// Results that are not the argument itself are built in one shared buffer, valid until the next
// call of any of these; it grows to whatever a result needs. A negative index names no unit.

#include "platform/types.h"

namespace StringUnit
{
   constexpr const char* WordSeparators = " \t\n";
   constexpr const char* FieldSeparators = "\t\n";
   constexpr const char* RecordSeparators = "\n";

   // The unit at index; empty when the text ends before it.
   const char* getUnit(const char* text, S32 index, const char* separators);
   // Units startIndex through endIndex with the separators between them; empty when endIndex is
   // below startIndex or the text ends before the start unit, cut at the end of the text. A
   // separator after the end unit that is the text's last character is kept.
   const char* getUnits(const char* text, S32 startIndex, S32 endIndex, const char* separators);
   // 0 for the empty text; else the separators, and one more when the last character is none.
   S32 getUnitCount(const char* text, const char* separators);
   // The text with the unit at index replaced; a shorter text first gets empty units, each
   // behind the first separator of the set.
   const char* setUnit(const char* text, S32 index, const char* replacement, const char* separators);
   // The text without the unit at index and the separator after it (before it, for the last
   // unit); the text itself when it has no such unit.
   const char* removeUnit(const char* text, S32 index, const char* separators);
}
