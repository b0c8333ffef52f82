// The script functions that compare, search, trim and cut texts, treat them as lists of words,
// fields and records, and read tagged strings. Results are built in return buffers of the size
// they need; a result that is the end of an argument is that argument itself.

#include "console/stringFunctions.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/escapeString.h"
#include "console/scriptEvalState.h"
#include "console/stringUnit.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

namespace
{
   // The end index getWords and its relatives use when none is given.
   constexpr S32 DefaultLastUnit = 1000000;
   // The first byte of a tagged string; the tag's number and, after a blank, its text follow.
   constexpr char TagMarker = 1;

   // A carriage return is not in this set, so trimming a text that ends in "\r\n" removes the
   // newline and stops at the '\r'.
   bool isTrimmed(char c)
   {
      return c == ' ' || c == '\t' || c == '\n';
   }

   // Copies length bytes and adds the terminator itself, so text may be a stretch from the middle
   // of an argument. The length excludes the terminator, hence the extra byte in the allocation.
   const char* copyToResult(const char* text, dsize_t length)
   {
      char* result = Con::allocReturnBuffer(U32(length + 1));
      memMove(result, text, length);
      result[length] = '\0';
      return result;
   }

   // Needs no length check, because the terminator is not a trimmed character and ends the loop.
   // The result points into text; a text of blanks only gives the empty string at its end.
   const char* skipLeading(const char* text)
   {
      while (isTrimmed(*text))
      {
         text++;
      }
      return text;
   }

   // Testing length first keeps the index from going below 0 when the text is empty or consists of
   // blanks only; the result is then 0.
   dsize_t lengthWithoutTrailing(const char* text)
   {
      dsize_t length = strLength(text);
      while (length > 0 && isTrimmed(text[length - 1]))
      {
         length--;
      }
      return length;
   }

   // The terminator is ruled out before the search, so it never counts as a member of the set.
   // NextToken relies on this: its skipping loops stop at the end of the list without a test of
   // their own.
   bool isInSet(char c, const char* set)
   {
      return c != '\0' && strFindChar(set, c) != nullptr;
   }
}

void Con::stripColorChars(char* line)
{
   // Filters in place. At most one byte is written for each byte read, so out never overtakes in
   // and no unread byte is overwritten.
   char* out = line;
   for (const char* in = line; *in != '\0'; in++)
   {
      // The signed cast makes bytes from 128 to 255 negative whatever the sign of plain char, so
      // the test below 18 drops them too: 233 becomes -23. What stays is 8, 9, 10, 13 and
      // everything from 18 to 127.
      const S8 c = S8(*in);
      if (c < 18 && c != 8 && c != 9 && c != 10 && c != 13)
      {
         continue;
      }
      *out++ = *in;
   }
   *out = '\0';
}

// ---- Comparison, search, trimming and case -----------------------------------------------------

ConsoleFunction(strcmp, S32, 3, 3,
                "(string1, string2) -1, 0 or 1 as string1 sorts before, with or after string2.")
{
   return strCompare(argv[1], argv[2]);
}

ConsoleFunction(stricmp, S32, 3, 3,
                "(string1, string2) Below, at or above 0 as string1 sorts before, with or after string2, "
                "ignoring case.")
{
   return strCompareNoCase(argv[1], argv[2]);
}

ConsoleFunction(strlen, S32, 2, 2, "(string) The number of bytes in the string.")
{
   return S32(strLength(argv[1]));
}

ConsoleFunction(strstr, S32, 3, 3,
                "(string, substring) The position of the first occurrence of substring in string, or -1.")
{
   const char* found = strFindSubstring(argv[1], argv[2]);
   // The match points into argv[1], so the difference is its position: "l" in "hello" gives 2.
   return found ? S32(found - argv[1]) : -1;
}

ConsoleFunction(
   strpos, S32, 3, 4,
   "(string, substring, [offset]) The position of the first occurrence of substring in string at "
   "or after offset, or -1.")
{
   // argv[0] is not a script argument, so argc is 4 when the optional offset was given.
   const S32 offset = argc > 3 ? strToInt(argv[3]) : 0;
   // An offset past the end finds nothing rather than reading beyond the text.
   if (offset < 0 || dsize_t(offset) > strLength(argv[1]))
   {
      return -1;
   }
   // The search starts at the offset, but the position is still counted from the start of the
   // string: "b" in "abcabc" with offset 2 is searched in "cabc" and gives 4. An offset equal to
   // the length passes the check above and searches the empty rest.
   const char* found = strFindSubstring(argv[1] + offset, argv[2]);
   return found ? S32(found - argv[1]) : -1;
}

ConsoleFunction(ltrim, const char*, 2, 2, "(string) The string without leading blanks, tabs and newlines.")
{
   // No copy is needed, since the shortened text still ends where the argument ends.
   return skipLeading(argv[1]);
}

ConsoleFunction(rtrim, const char*, 2, 2, "(string) The string without trailing blanks, tabs and newlines.")
{
   // A new end needs a new terminator, and writing it into the argument would change the caller's
   // string, so the kept part is copied.
   return copyToResult(argv[1], lengthWithoutTrailing(argv[1]));
}

ConsoleFunction(trim, const char*, 2, 2,
                "(string) The string without leading and trailing blanks, tabs and newlines.")
{
   // The length is measured from the first kept character, not from the start of the argument: for
   // "  a b " the start is "a b ", whose length drops from 4 to 3. Blanks inside the text stay.
   const char* start = skipLeading(argv[1]);
   return copyToResult(start, lengthWithoutTrailing(start));
}

ConsoleFunction(stripChars, const char*, 3, 3,
                "(string, chars) The string without any of the characters in chars.")
{
   // Characters are only ever left out, so the source's length plus the terminator is enough room.
   char* result = Con::allocReturnBuffer(U32(strLength(argv[1]) + 1));
   char* out = result;
   for (const char* in = argv[1]; *in != '\0'; in++)
   {
      // The second argument is a set and not a substring: "a-b_c" with "-_" gives "abc".
      if (!isInSet(*in, argv[2]))
      {
         *out++ = *in;
      }
   }
   *out = '\0';
   return result;
}

ConsoleFunction(stripColorCodes, const char*, 2, 2,
                "(string) The string without colour and markup codes and without bytes above 127.")
{
   // stripColorChars edits its buffer, so it gets a copy and the argument stays as it was. The
   // copy may end up longer than the text left in it.
   char* result = Con::copyToReturnBuffer(argv[1]);
   Con::stripColorChars(result);
   return result;
}

ConsoleFunction(strlwr, const char*, 2, 2, "(string) The string with the letters A-Z made lower case.")
{
   // The conversion works on a copy, which keeps the argument's own letters unchanged.
   return strToLower(Con::copyToReturnBuffer(argv[1]));
}

ConsoleFunction(strupr, const char*, 2, 2, "(string) The string with the letters a-z made upper case.")
{
   return strToUpper(Con::copyToReturnBuffer(argv[1]));
}

ConsoleFunction(strchr, const char*, 3, 3,
                "(string, char) The rest of the string from the first occurrence of char, or \"\".")
{
   // Only the first byte of the second argument is searched for; any further characters are
   // ignored. A match is returned as a pointer into the argument, without a copy.
   const char* found = strFindChar(argv[1], argv[2][0]);
   return found ? found : "";
}

ConsoleFunction(strrchr, const char*, 3, 3,
                "(string, char) The rest of the string from the last occurrence of char, or \"\".")
{
   // The result starts with the character that was found: "a/b/c" with "/" gives "/c".
   const char* found = strFindLastChar(argv[1], argv[2][0]);
   return found ? found : "";
}

ConsoleFunction(strreplace, const char*, 4, 4,
                "(source, from, to) The source with every occurrence of from replaced by to, left to right.")
{
   const char* source = argv[1];
   const char* from = argv[2];
   const char* to = argv[3];
   const dsize_t fromLength = strLength(from);
   // An empty from has to be turned away here: the loops below advance by fromLength after a
   // match, so with a length of 0 they would find the same place again and never end.
   if (fromLength == 0)
   {
      return source;
   }
   const dsize_t toLength = strLength(to);
   dsize_t length = strLength(source);
   // The first pass only measures. It steps over whole matches exactly as the copying pass does,
   // and the two must stay in step or the buffer would have the wrong size. Matches do not
   // overlap: "aa" occurs once in "aaa".
   for (const char* found = strFindSubstring(source, from); found;
        found = strFindSubstring(found + fromLength, from))
   {
      // For "a-b-c" with "-" replaced by "::" the length goes from 5 to 6 to 7, and 8 bytes are
      // allocated.
      length = length - fromLength + toLength;
   }

   char* result = Con::allocReturnBuffer(U32(length + 1));
   char* out = result;
   const char* rest = source;
   // Each round copies the stretch before the match, then the replacement, and goes on behind the
   // match in the source. Inserted text is never searched, so a replacement that contains from
   // cannot cause further replacements.
   for (const char* found = strFindSubstring(rest, from); found; found = strFindSubstring(rest, from))
   {
      memMove(out, rest, dsize_t(found - rest));
      out += found - rest;
      memMove(out, to, toLength);
      out += toLength;
      rest = found + fromLength;
   }
   // Copies what follows the last match together with its terminator; without a match this is the
   // whole source.
   strCopy(out, rest);
   return result;
}

ConsoleFunction(getSubStr, const char*, 4, 4,
                "(string, start, count) At most count characters of the string from position start.")
{
   const S32 start = strToInt(argv[2]);
   const S32 count = strToInt(argv[3]);
   if (start < 0 || count < 0)
   {
      Con::error("getSubStr(...): error, starting position and desired length must be >= 0: (%d, %d)", start,
                 count);
      return "";
   }
   const dsize_t length = strLength(argv[1]);
   // Returning for a start at or past the end also keeps the subtraction below from dropping under
   // 1.
   if (dsize_t(start) >= length)
   {
      return "";
   }
   const dsize_t available = length - dsize_t(start);
   // The count is cut to what is there: start 3 and count 10 in "hello" leave 2 bytes available
   // and give "lo".
   return copyToResult(argv[1] + start, dsize_t(count) < available ? dsize_t(count) : available);
}

ConsoleFunction(stripTrailingSpaces, const char*, 2, 2,
                "(string) The string without its trailing blanks and underscores.")
{
   dsize_t length = strLength(argv[1]);
   // Blanks and underscores are removed in any mixture, so "Bob_ _" becomes "Bob". Tabs and
   // newlines are not, unlike in rtrim.
   while (length > 0 && (argv[1][length - 1] == ' ' || argv[1][length - 1] == '_'))
   {
      length--;
   }
   return copyToResult(argv[1], length);
}

ConsoleFunction(expandEscape, const char*, 2, 2,
                "(string) The string with control and quote characters written as escape sequences.")
{
   // An escaped byte takes up to four characters.
   char* result = Con::allocReturnBuffer(U32(strLength(argv[1]) * 4 + 1));
   Con::expandEscapeString(result, argv[1]);
   return result;
}

ConsoleFunction(collapseEscape, const char*, 2, 2,
                "(string) The string with its escape sequences turned back into characters.")
{
   // collapseEscapeString rewrites the buffer it is given, so it works on a copy of the argument.
   char* result = Con::copyToReturnBuffer(argv[1]);
   Con::collapseEscapeString(result);
   return result;
}

// ---- Words, fields and records -----------------------------------------------------------------

ConsoleFunction(getWord, const char*, 3, 3, "(text, index) The word at index, counting from 0.")
{
   // Words, fields and records share the same StringUnit calls and differ only in the separator
   // set passed. By those sets "a b\tc d\ne f" has 6 words, 3 fields and 2 records.
   return Con::copyToReturnBuffer(
      StringUnit::getUnit(argv[1], strToInt(argv[2]), StringUnit::WordSeparators));
}

ConsoleFunction(
   getWords, const char*, 3, 4,
   "(text, first, [last]) The words from first through last (or the end), with their separators.")
{
   // Without a third argument a very large index stands for the end of the text, so the words need
   // not be counted first.
   const S32 last = argc > 3 ? strToInt(argv[3]) : DefaultLastUnit;
   return Con::copyToReturnBuffer(
      StringUnit::getUnits(argv[1], strToInt(argv[2]), last, StringUnit::WordSeparators));
}

ConsoleFunction(setWord, const char*, 4, 4,
                "(text, index, replacement) The text with the word at index replaced.")
{
   // The replacement is passed on unchecked and may contain separators, which shifts the words
   // after it: replacing word 1 of "a b c" by "x y" gives "a x y c", where word 2 is now "y".
   return Con::copyToReturnBuffer(
      StringUnit::setUnit(argv[1], strToInt(argv[2]), argv[3], StringUnit::WordSeparators));
}

ConsoleFunction(removeWord, const char*, 3, 3, "(text, index) The text without the word at index.")
{
   return Con::copyToReturnBuffer(
      StringUnit::removeUnit(argv[1], strToInt(argv[2]), StringUnit::WordSeparators));
}

ConsoleFunction(getWordCount, S32, 2, 2, "(text) The number of words, separated by blanks, tabs or newlines.")
{
   return StringUnit::getUnitCount(argv[1], StringUnit::WordSeparators);
}

ConsoleFunction(getField, const char*, 3, 3, "(text, index) The field at index, counting from 0.")
{
   // A blank does not end a field, so in "two words\tnext" field 0 is "two words".
   return Con::copyToReturnBuffer(
      StringUnit::getUnit(argv[1], strToInt(argv[2]), StringUnit::FieldSeparators));
}

ConsoleFunction(
   getFields, const char*, 3, 4,
   "(text, first, [last]) The fields from first through last (or the end), with their separators.")
{
   const S32 last = argc > 3 ? strToInt(argv[3]) : DefaultLastUnit;
   return Con::copyToReturnBuffer(
      StringUnit::getUnits(argv[1], strToInt(argv[2]), last, StringUnit::FieldSeparators));
}

ConsoleFunction(setField, const char*, 4, 4,
                "(text, index, replacement) The text with the field at index replaced.")
{
   return Con::copyToReturnBuffer(
      StringUnit::setUnit(argv[1], strToInt(argv[2]), argv[3], StringUnit::FieldSeparators));
}

ConsoleFunction(removeField, const char*, 3, 3, "(text, index) The text without the field at index.")
{
   return Con::copyToReturnBuffer(
      StringUnit::removeUnit(argv[1], strToInt(argv[2]), StringUnit::FieldSeparators));
}

ConsoleFunction(getFieldCount, S32, 2, 2, "(text) The number of fields, separated by tabs or newlines.")
{
   return StringUnit::getUnitCount(argv[1], StringUnit::FieldSeparators);
}

ConsoleFunction(getRecord, const char*, 3, 3, "(text, index) The record (line) at index, counting from 0.")
{
   // Blanks and tabs stay inside a record, so the result can be passed to getField or getWord to
   // take it apart further.
   return Con::copyToReturnBuffer(
      StringUnit::getUnit(argv[1], strToInt(argv[2]), StringUnit::RecordSeparators));
}

ConsoleFunction(
   getRecords, const char*, 3, 4,
   "(text, first, [last]) The records from first through last (or the end), with their newlines.")
{
   const S32 last = argc > 3 ? strToInt(argv[3]) : DefaultLastUnit;
   return Con::copyToReturnBuffer(
      StringUnit::getUnits(argv[1], strToInt(argv[2]), last, StringUnit::RecordSeparators));
}

ConsoleFunction(setRecord, const char*, 4, 4,
                "(text, index, replacement) The text with the record at index replaced.")
{
   return Con::copyToReturnBuffer(
      StringUnit::setUnit(argv[1], strToInt(argv[2]), argv[3], StringUnit::RecordSeparators));
}

ConsoleFunction(removeRecord, const char*, 3, 3, "(text, index) The text without the record at index.")
{
   return Con::copyToReturnBuffer(
      StringUnit::removeUnit(argv[1], strToInt(argv[2]), StringUnit::RecordSeparators));
}

ConsoleFunction(getRecordCount, S32, 2, 2, "(text) The number of records, separated by newlines.")
{
   return StringUnit::getUnitCount(argv[1], StringUnit::RecordSeparators);
}

ConsoleFunction(firstWord, const char*, 2, 2, "(text) The text up to its first blank.")
{
   // Only the blank counts here, while getWord also splits at tabs and newlines: "a\tb c" gives
   // "a\tb". Without a blank the span reaches the end and the whole text is copied; a leading
   // blank gives "".
   return copyToResult(argv[1], strSpanExcluding(argv[1], " "));
}

ConsoleFunction(restWords, const char*, 2, 2, "(text) The text after its first blank, or \"\".")
{
   // Splits at the same blank as firstWord and skips just that one, so "a  b" with two blanks
   // gives " b".
   const char* blank = strFindChar(argv[1], ' ');
   return blank ? blank + 1 : "";
}

ConsoleFunction(NextToken, const char*, 4, 4,
                "(list, variable, separators) Stores the list's first token in the variable (local inside a "
                "function) and returns the rest of the list.")
{
   const char* separators = argv[3];
   const char* token = argv[1];
   // Leading separators are skipped, so empty tokens are not reported. If the list is empty or
   // holds nothing but separators, token ends at the terminator, the variable is set to "" and the
   // result is "" as well.
   while (isInSet(*token, separators))
   {
      token++;
   }
   const dsize_t length = strSpanExcluding(token, separators);

   // The token is copied rather than cut out of the argument, which belongs to the caller.
   char* value = static_cast<char*>(memAlloc(length + 1));
   memMove(value, token, length);
   value[length] = '\0';
   // Without a frame, or in a frame that has no scope name, the call does not come from inside a
   // function, and the variable is set through setVariable instead of as a local.
   const VariableDictionary* frame = gEvalState.getInnermostFrame();
   if (frame && frame->getScopeName())
   {
      Con::setLocalVariable(argv[2], value);
   }
   else
   {
      Con::setVariable(argv[2], value);
   }
   // The buffer is needed until the variable has been set, so it is freed only here, after both
   // branches.
   memFree(value);

   // The separators behind the token are skipped too, so the returned list starts at its next
   // token or is empty, and a script can loop until it gets "". The list "a, b" with the
   // separators ", " stores "a" and returns "b".
   const char* rest = token + length;
   while (isInSet(*rest, separators))
   {
      rest++;
   }
   return rest;
}

// ---- Tagged strings ------------------------------------------------------------------------------

ConsoleFunction(detag, const char*, 2, 2, "(string) The text of a tagged string; any other string unchanged.")
{
   if (argv[1][0] != TagMarker)
   {
      return argv[1];
   }
   // With the marker byte followed by "12 Hello" the result is "Hello". A tagged string without a
   // blank carries no text and gives "".
   const char* blank = strFindChar(argv[1], ' ');
   return blank ? blank + 1 : "";
}

ConsoleFunction(getTag, const char*, 2, 2, "(string) The tag of a tagged string; any other string unchanged.")
{
   if (argv[1][0] != TagMarker)
   {
      return argv[1];
   }
   const char* tag = argv[1] + 1;
   const char* blank = strFindChar(tag, ' ');
   // The tag is copied when a blank follows, because it has to end there. Without a blank it
   // already runs to the end of the argument and is returned in place.
   return blank ? copyToResult(tag, dsize_t(blank - tag)) : tag;
}

// Every script function defined above has its ConsoleDeclare here, in the order of the
// definitions, between the begin and end of one group. A function that is added, renamed or
// removed above needs the same change in this list.
void registerStringFunctions()
{
   ConsoleGroupBegin(StringFunctions, "General string manipulation functions.");
   ConsoleDeclare(strcmp);
   ConsoleDeclare(stricmp);
   ConsoleDeclare(strlen);
   ConsoleDeclare(strstr);
   ConsoleDeclare(strpos);
   ConsoleDeclare(ltrim);
   ConsoleDeclare(rtrim);
   ConsoleDeclare(trim);
   ConsoleDeclare(stripChars);
   ConsoleDeclare(stripColorCodes);
   ConsoleDeclare(strlwr);
   ConsoleDeclare(strupr);
   ConsoleDeclare(strchr);
   ConsoleDeclare(strrchr);
   ConsoleDeclare(strreplace);
   ConsoleDeclare(getSubStr);
   ConsoleDeclare(stripTrailingSpaces);
   ConsoleDeclare(expandEscape);
   ConsoleDeclare(collapseEscape);
   ConsoleGroupEnd(StringFunctions);

   ConsoleGroupBegin(FieldManipulators, "Functions to manipulate data returned in the form of \"x y z\".");
   ConsoleDeclare(getWord);
   ConsoleDeclare(getWords);
   ConsoleDeclare(setWord);
   ConsoleDeclare(removeWord);
   ConsoleDeclare(getWordCount);
   ConsoleDeclare(getField);
   ConsoleDeclare(getFields);
   ConsoleDeclare(setField);
   ConsoleDeclare(removeField);
   ConsoleDeclare(getFieldCount);
   ConsoleDeclare(getRecord);
   ConsoleDeclare(getRecords);
   ConsoleDeclare(setRecord);
   ConsoleDeclare(removeRecord);
   ConsoleDeclare(getRecordCount);
   ConsoleDeclare(firstWord);
   ConsoleDeclare(restWords);
   ConsoleDeclare(NextToken);
   ConsoleGroupEnd(FieldManipulators);

   ConsoleGroupBegin(TaggedStrings, "Functions dealing with tagging/detagging strings.");
   ConsoleDeclare(detag);
   ConsoleDeclare(getTag);
   ConsoleGroupEnd(TaggedStrings);
}
