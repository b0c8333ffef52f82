/*
 * Compares the words cut from a command line with expected lists. The split helper copies the
 * words into strings before it releases them, so the table can compare plain values.
 */
#include "platform/commandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   struct SplitCase
   {
      const char* text;
      std::vector<std::string> words;
   };

   std::vector<std::string> split(const char* text)
   {
      Vector<char*> words;
      Platform::splitCommandLine(text, words);
      std::vector<std::string> result(words.begin(), words.end());
      // The strings in result are copies, so they outlive this release, which must also leave the
      // vector empty.
      Platform::freeCommandLine(words);
      EXPECT_EQ(words.size(), 0u);
      return result;
   }

   TEST(CommandLine, SplitsAtBlanksOutsideQuotes)
   {
      // A quote is dropped at the start or end of a word but kept inside it: a"b c"d stays whole,
      // while a"b c" loses its last quote.
      const SplitCase cases[] = {
         {"", {}},
         {" \t\r\n ", {}},
         {"one", {"one"}},
         {"  one  two\tthree\nfour  ", {"one", "two", "three", "four"}},
         {"game.exe \"my script.cs\" -x", {"game.exe", "my script.cs", "-x"}},
         {"\"a  b\"c d", {"a  b\"c", "d"}},
         {"a\"b c\"d", {"a\"b c\"d"}},
         {"a\"b c\"", {"a\"b c"}},
         {"\"\" x", {"", "x"}},
         {"\"", {""}},
         {"\"not closed here", {"not closed here"}},
         {"a;b $(c) `d` |e", {"a;b", "$(c)", "`d`", "|e"}},
      };
      for (const SplitCase& c : cases)
      {
         EXPECT_EQ(split(c.text), c.words) << "text: " << c.text;
      }
   }

   TEST(CommandLine, AppendsToWordsAlreadyThere)
   {
      Vector<char*> words;
      Platform::splitCommandLine("a b", words);
      Platform::splitCommandLine("c", words);
      ASSERT_EQ(words.size(), 3u);
      EXPECT_STREQ(words[2], "c");
      Platform::freeCommandLine(words);
   }
}
