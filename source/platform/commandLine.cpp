/*
 * Splits a command line into separately allocated words and later frees them. The splitter finds
 * where each word starts and ends with quotes still in place, and copyWord then trims the outer
 * quotes and makes the copy.
 */
#include "platform/commandLine.h"

#include "platform/platformMemory.h"
#include "platform/platformString.h"

static char* copyWord(const char* start, const char* end)
{
   if (start < end && *start == '"')
   {
      start++;
   }
   // The bounds are tested again because a lone quote is already used up above; it gives an empty
   // word, as "" does.
   if (start < end && end[-1] == '"')
   {
      end--;
   }
   const dsize_t length = static_cast<dsize_t>(end - start);
   char* word = static_cast<char*>(memAlloc(length + 1));
   memCopy(word, start, length);
   word[length] = '\0';
   return word;
}

void Platform::splitCommandLine(const char* text, Vector<char*>& words)
{
   const char* cursor = text;
   for (;;)
   {
      while (*cursor != '\0' && charIsSpace(static_cast<U8>(*cursor)))
      {
         cursor++;
      }
      if (*cursor == '\0')
      {
         return;
      }
      const char* start = cursor;
      bool quoted = false;
      while (*cursor != '\0' && (quoted || !charIsSpace(static_cast<U8>(*cursor))))
      {
         if (*cursor == '"')
         {
            quoted = !quoted;
         }
         cursor++;
      }
      words.push_back(copyWord(start, cursor));
   }
}

void Platform::freeCommandLine(Vector<char*>& words)
{
   for (U32 i = 0; i < words.size(); i++)
   {
      memFree(words[i]);
   }
   words.clear();
}
