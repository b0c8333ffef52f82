/*
 * Completes the word before the cursor in a console input line and steps through the alternatives
 * on repeated calls. tabComplete compares the line with the text it last produced: if they are
 * equal, it goes on with the remembered word start, prefix length and object, otherwise
 * beginCompletion works these out anew. The word then goes to the object's methods, the global
 * variables or the global functions, which are to choose by canTabComplete's ordering. The result
 * replaces the word and is remembered for the next call.
 */
#include "console/tabCompletion.h"

#include "console/console.h"
#include "console/namespace.h"
#include "console/scriptEvalState.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "sim/simManager.h"
#include "sim/simObjectPtr.h"

bool canTabComplete(const char* currentWord, const char* bestSoFar, const char* candidate, S32 prefixLength,
                    bool forward)
{
   if (strCompareNoCaseN(candidate, currentWord, static_cast<dsize_t>(prefixLength)) != 0)
   {
      return false;
   }
   // With prefix "e" and current word "echo", "error" beats "eval" and "exec" as the closest name
   // above. The strict comparison keeps the current word from being offered again; past the last
   // name nothing qualifies, so there is no wrapping here.
   if (forward)
   {
      return strCompareNoCase(candidate, currentWord) > 0 &&
             (!bestSoFar || strCompareNoCase(candidate, bestSoFar) < 0);
   }
   // A bare prefix sorts below every longer name that shares it, so nothing would lie below it;
   // going backward therefore starts from the greatest name.
   if (strLength(currentWord) == static_cast<dsize_t>(prefixLength))
   {
      return !bestSoFar ? strCompareNoCase(candidate, currentWord) > 0
                        : strCompareNoCase(candidate, bestSoFar) > 0;
   }
   return strCompareNoCase(candidate, currentWord) < 0 &&
          (!bestSoFar || strCompareNoCase(candidate, bestSoFar) > 0);
}

namespace
{
   constexpr U32 MaxCompletionLength = 4096;

   // What the last completion produced, and the word it was completing.
   LargeStatic char gLastCompletion[MaxCompletionLength];
   U32 gWordStart = 0;
   U32 gPrefixLength = 0;
   // The object whose methods are being offered; scripts may delete it between two calls.
   SimObjectPtr<SimObject> gCompletionObject;

   bool isWordBreak(char c)
   {
      return c == ' ' || c == '(' || c == '.';
   }

   // Starts completing the word before the cursor; false when it follows a "." that names no
   // object.
   bool beginCompletion(const char* input, U32 cursor)
   {
      U32 start = cursor;
      while (start > 0 && !isWordBreak(input[start - 1]))
      {
         start--;
      }
      gWordStart = start;
      gPrefixLength = cursor - start;

      if (start == 0 || input[start - 1] != '.')
      {
         gCompletionObject = nullptr;
         return true;
      }
      // For "foo(Obj.na" with the cursor at the end, the word starts at 8 with prefix length 2,
      // and the scan back from the dot at 7 stops behind the bracket, giving "Obj". Unlike the
      // word scan, this one runs through dots.
      const U32 nameEnd = start - 1;
      U32 nameStart = nameEnd;
      while (nameStart > 0 && input[nameStart - 1] != ' ' && input[nameStart - 1] != '(')
      {
         nameStart--;
      }
      if (nameStart == nameEnd)
      {
         return false;
      }
      char objectName[MaxCompletionLength];
      strCopyN(objectName, input + nameStart, nameEnd - nameStart);
      objectName[nameEnd - nameStart] = 0;
      gCompletionObject = Sim::findObject(objectName);
      return !gCompletionObject.isNull();
   }
}

U32 Con::tabComplete(char* inputBuffer, U32 cursorPosition, U32 maxResultLength, bool forward)
{
   if (!inputBuffer[0])
   {
      return cursorPosition;
   }
   if (maxResultLength > MaxCompletionLength)
   {
      maxResultLength = MaxCompletionLength;
   }
   const U32 inputLength = static_cast<U32>(strLength(inputBuffer));
   if (cursorPosition > inputLength)
   {
      cursorPosition = inputLength;
   }

   // After "ec" became "echo", the unchanged line keeps prefix length 2, so the next call still
   // offers all names in "ec" and not just those in "echo".
   if (strCompare(inputBuffer, gLastCompletion) != 0 && !beginCompletion(inputBuffer, cursorPosition))
   {
      return cursorPosition;
   }
   if (gWordStart + gPrefixLength > cursorPosition)
   {
      // The remembered word no longer lies before the cursor.
      return cursorPosition;
   }

   // The word is passed on as a terminated text, so it has to end at the cursor; what followed the
   // cursor is dropped.
   inputBuffer[cursorPosition] = 0;
   const char* word = inputBuffer + gWordStart;
   const S32 prefixLength = static_cast<S32>(gPrefixLength);
   const char* completion;
   if (!gCompletionObject.isNull())
   {
      completion = gCompletionObject->tabComplete(word, prefixLength, forward);
   }
   else if (word[0] == '$')
   {
      completion = gEvalState.globalVars.tabComplete(word, prefixLength, forward);
   }
   else
   {
      completion = Namespace::global()->tabComplete(word, prefixLength, forward);
   }
   if (!completion)
   {
      return cursorPosition;
   }

   U32 length = static_cast<U32>(strLength(completion));
   // The limit applies to the whole line: with a word start of 6 and a limit of 256, the
   // completion gets at most 250 characters.
   const U32 room = maxResultLength > gWordStart ? maxResultLength - gWordStart : 0;
   if (length > room)
   {
      length = room;
   }
   memMove(inputBuffer + gWordStart, completion, length);
   inputBuffer[gWordStart + length] = 0;
   strJoin(gLastCompletion, sizeof(gLastCompletion), inputBuffer, nullptr);
   return gWordStart + length;
}
