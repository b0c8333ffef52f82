/*
 * Calls the script string functions by name, as a script would, and compares the text they return;
 * numbers come back as text too. Tables of argument lists cover the plain cases. Other tests look
 * at what a call leaves behind, such as console messages, the variable that receives a token or
 * the registered argument bounds, and two use the C++ routines directly.
 */
#include "support/consoleCapture.h"
#include "support/nativeCallFixture.h"

#include "console/stringFunctions.h"
#include "console/stringUnit.h"

#include <string>
#include <vector>

namespace
{
   // The function name is the first element of argv, so an argument's position here is one higher
   // than among the script arguments.
   struct CallCase
   {
      std::vector<const char*> argv;
      std::string result;
   };

   class StringFunctionTest : public NativeCallTest
   {
   protected:
      // The arguments are put in brackets for the failure message, so blanks and empty strings
      // stay visible: [getWord][a  b][1].
      static void expectAll(const std::vector<CallCase>& cases)
      {
         for (const CallCase& c : cases)
         {
            std::string description;
            for (const char* argument : c.argv)
            {
               description += std::string("[") + argument + "]";
            }
            EXPECT_EQ(call(c.argv), c.result) << description;
         }
      }
   };
}

// Lengths and positions count bytes, so the two-byte é makes strlen return 5 for a four-letter
// word. A position found from an offset is still measured from the start of the text: c from
// offset 3 in abcabc is at 5. An offset equal to the length is valid, which is why the empty text
// is found at 3 in abc but not at 4.
TEST_F(StringFunctionTest, ComparisonAndSearch)
{
   expectAll({
      {{"strcmp", "a", "b"}, "-1"},
      {{"strcmp", "b", "a"}, "1"},
      {{"strcmp", "abc", "abc"}, "0"},
      {{"strcmp", "abc", "ab"}, "1"},
      // Bytes compare as unsigned values.
      {{"strcmp", "\xc3\xa9", "z"}, "1"},
      {{"stricmp", "ABC", "abc"}, "0"},
      {{"stricmp", "a", "B"}, "-1"},
      {{"strlen", "hello"}, "5"},
      {{"strlen", ""}, "0"},
      {{"strlen", "caf\xc3\xa9"}, "5"},
      {{"strstr", "hello", "ll"}, "2"},
      {{"strstr", "hello", "x"}, "-1"},
      {{"strstr", "hello", ""}, "0"},
      {{"strpos", "abcabc", "c"}, "2"},
      {{"strpos", "abcabc", "c", "3"}, "5"},
      {{"strpos", "abcabc", "c", "-1"}, "-1"},
      {{"strpos", "abcabc", "x", "0"}, "-1"},
      {{"strpos", "abc", "", "3"}, "3"},
      // An offset past the end finds nothing.
      {{"strpos", "abc", "", "4"}, "-1"},
      {{"strpos", "abc", "c", "1000"}, "-1"},
   });
}

// Replacement goes on after the match and does not look at it again: aaa with aa turned into b
// gives ba. strchr and strrchr search for the first character of their second argument, so /x acts
// as /. getSubStr cuts a count that runs past the end, and stripTrailingSpaces also takes
// underscores. rtrim leaves a CR in place.
TEST_F(StringFunctionTest, TrimmingCaseAndCharacters)
{
   expectAll({
      {{"ltrim", " \t\nab c \n"}, "ab c \n"},
      {{"rtrim", " ab c \t\n"}, " ab c"},
      {{"rtrim", "ab\r"}, "ab\r"},
      {{"trim", " \ta b\n "}, "a b"},
      {{"trim", " \t\n"}, ""},
      {{"stripChars", "hello world", "lo"}, "he wrd"},
      {{"stripChars", "abc", ""}, "abc"},
      {{"stripColorCodes", "\x01red\x02 \tok\n\x08\r"}, "red \tok\n\x08\r"},
      {{"stripColorCodes", "\x03\x04\x05\x06\x07\x0b\x0c\x0e\x0f\x10\x11\x12"}, "\x12"},
      {{"stripColorCodes", "caf\xc3\xa9!"}, "caf!"},
      {{"strlwr", "AbC-\xc3\x89"}, "abc-\xc3\x89"},
      {{"strupr", "aBc-z"}, "ABC-Z"},
      {{"strchr", "a/b/c", "/"}, "/b/c"},
      {{"strchr", "a/b/c", "/x"}, "/b/c"},
      {{"strchr", "abc", "x"}, ""},
      {{"strchr", "abc", ""}, ""},
      {{"strrchr", "a/b/c", "/"}, "/c"},
      {{"strrchr", "abc", "x"}, ""},
      {{"strreplace", "a.b.c", ".", "::"}, "a::b::c"},
      {{"strreplace", "aaa", "aa", "b"}, "ba"},
      {{"strreplace", "abc", "", "x"}, "abc"},
      {{"strreplace", "abcabc", "abc", ""}, ""},
      {{"strreplace", "abc", "x", "y"}, "abc"},
      {{"getSubStr", "hello", "3", "10"}, "lo"},
      {{"getSubStr", "hello", "1", "3"}, "ell"},
      {{"getSubStr", "hello", "5", "1"}, ""},
      {{"getSubStr", "hello", "9", "1"}, ""},
      {{"getSubStr", "hello", "0", "0"}, ""},
      {{"stripTrailingSpaces", "ab _ __"}, "ab"},
      {{"stripTrailingSpaces", " _"}, ""},
      {{"stripTrailingSpaces", "a b\t"}, "a b\t"},
      {{"expandEscape", "tab\there \"q\" \x01"}, "tab\\there \\\"q\\\" \\c0"},
      {{"expandEscape", "\x1f"}, "\\x1F"},
      {{"collapseEscape", "a\\tb\\n\\x41"}, "a\tb\nA"},
   });
}

// The empty result is the same as for a valid start at the end of the text, so the console error
// is what tells a refusal from an empty range.
TEST_F(StringFunctionTest, GetSubStrRefusesNegativeStartOrCount)
{
   ConsoleCapture capture;
   EXPECT_EQ(call({"getSubStr", "hello", "-1", "2"}), "");
   EXPECT_EQ(call({"getSubStr", "hello", "1", "-2"}), "");
   const std::vector<CapturedLine> expected = {
      {ConsoleLogEntry::Error,
       "getSubStr(...): error, starting position and desired length must be >= 0: (-1, 2)"},
      {ConsoleLogEntry::Error,
       "getSubStr(...): error, starting position and desired length must be >= 0: (1, -2)"},
   };
   EXPECT_EQ(capture.lines(), expected);
}

// Blank, tab and line break all separate words, and two in a row enclose an empty word. A trailing
// separator opens no further word, so "a b " counts 2, while " a" counts 2 because of the empty
// word in front. The end index of getWords is inclusive. Writing past the end pads with blanks:
// index 3 in "a" needs three. Removing the last word also takes the separator before it. firstWord
// splits at a blank alone, so a\tb stays whole.
TEST_F(StringFunctionTest, WordsCountEveryEmptyUnitBetweenSeparators)
{
   expectAll({
      {{"getWord", "a  b", "0"}, "a"},
      {{"getWord", "a  b", "1"}, ""},
      {{"getWord", "a  b", "2"}, "b"},
      {{"getWord", "a  b", "3"}, ""},
      {{"getWord", "a\tb\nc", "2"}, "c"},
      {{"getWord", "a b", "-1"}, ""},
      // A non-numeric index reads as 0.
      {{"getWord", "a b", "x"}, "a"},
      {{"getWordCount", "a  b"}, "3"},
      {{"getWordCount", "a b"}, "2"},
      {{"getWordCount", "a b "}, "2"},
      {{"getWordCount", " a"}, "2"},
      {{"getWordCount", ""}, "0"},
      {{"getWords", "a b c", "1"}, "b c"},
      {{"getWords", "a b c", "0", "1"}, "a b"},
      {{"getWords", "a b c", "2", "1"}, ""},
      {{"getWords", "a b c", "3"}, ""},
      {{"getWords", "a b c", "1", "9"}, "b c"},
      {{"getWords", "a b c", "-1", "1"}, ""},
      // The separator after the end word stays when it is the text's last character.
      {{"getWords", "a b c ", "1", "2"}, "b c "},
      {{"getWords", "a b c d", "1", "2"}, "b c"},
      {{"setWord", "a", "3", "x"}, "a   x"},
      {{"setWord", "a b c", "1", "x"}, "a x c"},
      {{"setWord", "a b", "2", "x"}, "a b x"},
      {{"setWord", "a ", "1", "x"}, "a x"},
      {{"setWord", "", "0", "x"}, "x"},
      {{"setWord", "a b", "-1", "x"}, "a b"},
      {{"removeWord", "a b c", "2"}, "a b"},
      {{"removeWord", "a b c", "0"}, "b c"},
      {{"removeWord", "a b c", "1"}, "a c"},
      {{"removeWord", "a b c", "5"}, "a b c"},
      {{"removeWord", "a", "0"}, ""},
      {{"removeWord", "a  b", "1"}, "a b"},
      {{"removeWord", "a b", "-1"}, "a b"},
      {{"firstWord", "a\tb c"}, "a\tb"},
      {{"firstWord", "abc"}, "abc"},
      {{"restWords", "a b c"}, "b c"},
      {{"restWords", "abc"}, ""},
   });
}

// Fields end at a tab or a line break, records at a line break alone, so "a b\tc\nd" has three
// fields but its first record is "a b\tc". Padding uses the unit's own separator: setting field 2
// of "a" adds two tabs.
TEST_F(StringFunctionTest, FieldsAndRecordsUseTheirOwnSeparators)
{
   expectAll({
      {{"getField", "a b\tc", "0"}, "a b"},
      {{"getField", "a b\tc\nd", "2"}, "d"},
      {{"getFieldCount", "a b\tc\nd"}, "3"},
      {{"getFields", "a\tb\tc", "1"}, "b\tc"},
      {{"setField", "a", "2", "x"}, "a\t\tx"},
      {{"removeField", "a b\tc", "0"}, "c"},
      {{"getRecord", "a b\tc\nd", "0"}, "a b\tc"},
      {{"getRecord", "a\nb\n", "1"}, "b"},
      {{"getRecordCount", "a\nb\n"}, "2"},
      {{"getRecordCount", "a\nb"}, "2"},
      {{"getRecords", "a\nb\nc", "0", "1"}, "a\nb"},
      {{"setRecord", "a", "1", "b c"}, "a\nb c"},
      {{"removeRecord", "a\nb", "0"}, "b"},
      {{"removeRecord", "a\nb", "1"}, "a"},
   });
}

// An octal escape takes at most three digits, so \00112 is the byte 1 followed by the text 12.
// That leading byte marks a tagged string; without it both functions return the text unchanged,
// blanks included.
TEST_F(StringFunctionTest, TaggedStringsSplitAtTheFirstBlank)
{
   expectAll({
      {{"detag", "\00112 hello there"}, "hello there"},
      {{"detag", "\00112"}, ""},
      {{"detag", "plain text"}, "plain text"},
      {{"getTag", "\00112 hello there"}, "12"},
      {{"getTag", "\00112"}, "12"},
      {{"getTag", "plain text"}, "plain text"},
   });
}

TEST_F(StringFunctionTest, LongResultsComeBackWhole)
{
   std::string words;
   for (S32 i = 0; i < 600; i++)
   {
      words += "word" + std::to_string(i) + " ";
   }
   // Drops the blank after the last word, so that the expected remainder ends in word599.
   words.pop_back();
   const std::string rest = words.substr(words.find(' ') + 1);
   // Guards the test's own input: the words after the first come to 4683 characters, and a shorter
   // list would no longer try a long result.
   ASSERT_GT(rest.size(), 4000u);

   EXPECT_EQ(call({"getWords", words.c_str(), "1"}), rest);
   EXPECT_EQ(call({"restWords", words.c_str()}), rest);
   EXPECT_EQ(call({"removeWord", words.c_str(), "0"}), rest);
   // Index 1500 in a text of one word needs 1500 separators before the new word.
   EXPECT_EQ(call({"setWord", "a", "1500", "x"}), "a" + std::string(1500, ' ') + "x");
   const std::string longWord(3000, 'w');
   EXPECT_EQ(call({"getWord", ("a " + longWord).c_str(), "1"}), longWord);
   std::string doubled;
   for (S32 i = 0; i < 3000; i++)
   {
      doubled += "ab";
   }
   EXPECT_EQ(call({"strreplace", longWord.c_str(), "w", "ab"}), doubled);
   EXPECT_EQ(call({"getSubStr", longWord.c_str(), "1", "2500"}), longWord.substr(1, 2500));
   // Each byte 1f grows to the four characters \x1F, so 700 of them give 2800.
   EXPECT_EQ(call({"expandEscape", std::string(700, '\x1f').c_str()}).size(), 2800u);
}

// A returned pointer goes straight into the next call, so a routine has to read its input intact
// while it builds the new result. The second pair goes from "a" to "a  z" with an empty word 1,
// and removing that word leaves "a z".
TEST_F(StringFunctionTest, UnitRoutinesTakeTheirOwnEarlierResult)
{
   const char* middle = StringUnit::getUnits("a b c d", 1, 2, StringUnit::WordSeparators);
   EXPECT_STREQ(StringUnit::setUnit(middle, 0, "x", StringUnit::WordSeparators), "x c");
   const char* extended = StringUnit::setUnit("a", 2, "z", StringUnit::WordSeparators);
   EXPECT_STREQ(StringUnit::removeUnit(extended, 1, StringUnit::WordSeparators), "a z");
}

// Separators before the token are skipped, and so is the whole run after it: "a,;b" leaves "b".
// The variable is named without a prefix and becomes the global $token here. An empty list still
// stores an empty token, replacing the earlier "last".
TEST_F(StringFunctionTest, NextTokenStoresTheTokenAndReturnsTheRest)
{
   EXPECT_EQ(call({"NextToken", "  alpha beta  gamma", "token", " "}), "beta  gamma");
   EXPECT_STREQ(Con::getVariable("$token"), "alpha");
   EXPECT_EQ(call({"NextToken", "a,;b", "token", ",;"}), "b");
   EXPECT_STREQ(Con::getVariable("$token"), "a");
   EXPECT_EQ(call({"NextToken", "last", "token", " "}), "");
   EXPECT_STREQ(Con::getVariable("$token"), "last");
   EXPECT_EQ(call({"NextToken", "", "token", " "}), "");
   EXPECT_STREQ(Con::getVariable("$token"), "");
}

TEST_F(StringFunctionTest, NextTokenInsideAFunctionStoresALocalVariable)
{
   const char list[] = "one two";
   // With a frame on the stack the same name means the local %token, and no global is created.
   gEvalState.pushFrame(name("parse"), nullptr);
   EXPECT_EQ(call({"NextToken", list, "token", " "}), "two");
   VariableEntry* local = gEvalState.getInnermostFrame()->lookup(name("%token"));
   ASSERT_NE(local, nullptr);
   EXPECT_STREQ(local->getStringValue(), "one");
   EXPECT_EQ(gEvalState.globalVars.lookup(name("$token")), nullptr);
   // The list itself is left as it was.
   EXPECT_STREQ(list, "one two");
}

TEST_F(StringFunctionTest, StripColorCharsKeepsLayoutBytes)
{
   // The array is writable because the stripping works in place. The first byte is written in
   // octal since \x01a would take the a as a further hex digit.
   char line[] = "\001a\tb\x0e\x11\nc\rd\x08\xc3\xa9";
   Con::stripColorChars(line);
   EXPECT_STREQ(line, "a\tb\nc\rd\x08");
}

// The bounds count the function name, so strlen with its single argument is 2, 2 and the optional
// offset of strpos gives 3, 4.
TEST_F(StringFunctionTest, RegisteredWithTheirBounds)
{
   struct Bounds
   {
      const char* name;
      S32 minArgs;
      S32 maxArgs;
   };
   const Bounds bounds[] = {
      {"strcmp", 3, 3},
      {"stricmp", 3, 3},
      {"strlen", 2, 2},
      {"strstr", 3, 3},
      {"strpos", 3, 4},
      {"ltrim", 2, 2},
      {"rtrim", 2, 2},
      {"trim", 2, 2},
      {"stripChars", 3, 3},
      {"stripColorCodes", 2, 2},
      {"strlwr", 2, 2},
      {"strupr", 2, 2},
      {"strchr", 3, 3},
      {"strrchr", 3, 3},
      {"strreplace", 4, 4},
      {"getSubStr", 4, 4},
      {"stripTrailingSpaces", 2, 2},
      {"getWord", 3, 3},
      {"getField", 3, 3},
      {"getRecord", 3, 3},
      {"getWords", 3, 4},
      {"getFields", 3, 4},
      {"getRecords", 3, 4},
      {"setWord", 4, 4},
      {"setField", 4, 4},
      {"setRecord", 4, 4},
      {"removeWord", 3, 3},
      {"removeField", 3, 3},
      {"removeRecord", 3, 3},
      {"getWordCount", 2, 2},
      {"getFieldCount", 2, 2},
      {"getRecordCount", 2, 2},
      {"firstWord", 2, 2},
      {"restWords", 2, 2},
      {"NextToken", 4, 4},
      {"detag", 2, 2},
      {"getTag", 2, 2},
      {"expandEscape", 2, 2},
      {"collapseEscape", 2, 2},
   };
   for (const Bounds& b : bounds)
   {
      Namespace::Member* member = Namespace::global()->lookup(name(b.name));
      // Fatal because the member is read next; a missing name therefore ends the test and hides
      // the rows after it.
      ASSERT_NE(member, nullptr) << b.name;
      EXPECT_EQ(member->mMinArgs, b.minArgs) << b.name;
      EXPECT_EQ(member->mMaxArgs, b.maxArgs) << b.name;
   }
}
