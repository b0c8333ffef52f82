/*
 * Checks how script source text is cut into tokens. Most tests pass a table of texts to
 * expectTokens, which compares the described tokens of each text with a list. The others step
 * through one text by hand to look at line numbers, the read position, shared names or errors. The
 * lexer keeps its state in static members, so a text must be set with setInput and started with
 * restart before the first nextToken.
 */
#include "support/consoleCapture.h"
#include "support/consoleStateFixture.h"
#include "support/scriptTestSupport.h"

#include "console/compiler.h"
#include "console/scriptLexer.h"

#include <string>
#include <vector>

namespace
{
   struct LexCase
   {
      const char* text;
      // Given without the closing "end", which expectTokens adds. An empty list therefore means
      // that the text yields no token at all.
      std::vector<std::string> tokens;
   };

   class ScriptLexerTest : public ConsoleStateTest
   {
   };

   void expectTokens(const std::vector<LexCase>& cases)
   {
      for (const LexCase& c : cases)
      {
         std::vector<std::string> expected = c.tokens;
         expected.push_back("end");
         // A mismatch does not stop the loop, so the text is printed to tell which entry of the
         // table failed.
         EXPECT_EQ(lexAll(c.text), expected) << "text: " << c.text;
      }
   }
}

TEST_F(ScriptLexerTest, NumbersTakeTheLongestMatch)
{
   // A part that cannot complete a longer number is left for the next token. A point needs a digit
   // on both sides and an exponent needs digits, so "2e" is 2 and the name e. In "00x1" the run
   // "00" is longer than the "0" that could start a hexadecimal number, which leaves x1 as a name.
   expectTokens({
      {"1.5.3", {"float 1.5", "op .", "int 3"}},
      {"0x1g", {"int 1", "ident g"}},
      {".5", {"op .", "int 5"}},
      {"1.", {"int 1", "op ."}},
      {"1.e5", {"int 1", "op .", "ident e5"}},
      {"2e3 2E+3 2e-3 2e", {"float 2000", "float 2000", "float 0.002", "int 2", "ident e"}},
      {"1.25e2x", {"float 125", "ident x"}},
      {"007 0x 0XfF", {"int 7", "int 0", "ident x", "int 255"}},
      {"00x1", {"int 0", "ident x1"}},
      {"true false TRUE", {"int 1", "int 0", "ident TRUE"}},
   });
}

TEST_F(ScriptLexerTest, IntegerLiteralsOutOfRangeFollowFixedRules)
{
   // Hexadecimal digits give the bit pattern of a signed 32-bit value, so 0xffffffff is -1.
   // 0x1ffffffff loses its leading 1 and is -1 too, while decimal values are clamped and do not
   // wrap.
   expectTokens({
      {"0xffffffff 0x7fffffff 0x80000000", {"int -1", "int 2147483647", "int -2147483648"}},
      // Hexadecimal keeps the last eight digits.
      {"0x1ffffffff 0x100000000 0x000000000005", {"int -1", "int 0", "int 5"}},
      // Decimal stops at the largest 32-bit value.
      {"2147483647 2147483648 99999999999999999999", {"int 2147483647", "int 2147483647", "int 2147483647"}},
   });
}

TEST_F(ScriptLexerTest, WordsAreKeywordsOnlyWhenWhole)
{
   // Keywords are matched with case, names are not: "If" is a name, and "IF" comes back in the
   // spelling that was stored first. "switch$" is one keyword only when the dollar sign follows
   // directly.
   expectTokens({
      {"if iffy for_ while2", {"kw if", "ident iffy", "ident for_", "ident while2"}},
      {"or break return else do continue function new datablock newmsg case default package namespace",
       {"kw or", "kw break", "kw return", "kw else", "kw do", "kw continue", "kw function", "kw new",
        "kw datablock", "kw newmsg", "kw case", "kw default", "kw package", "kw namespace"}},
      {"switch$(", {"kw switch$", "op ("}},
      {"switch $", {"kw switch", "illegal $"}},
      {"switch$a switchx", {"kw switch$", "ident a", "ident switchx"}},
      {"If IF", {"ident If", "ident If"}},
      {"a::b", {"ident a", "op ::", "ident b"}},
   });
}

TEST_F(ScriptLexerTest, ConcatenationWordsAreCapitalWholeWords)
{
   // The number is the code of the character put between the two sides: 10 for a line feed, 9 for
   // a tab, 32 for a space and 0 for none.
   expectTokens({
      {"a @ b NL c TAB d SPC e",
       {"ident a", "concat 0", "ident b", "concat 10", "ident c", "concat 9", "ident d", "concat 32",
        "ident e"}},
      {"NLx nl Spc", {"ident NLx", "ident nl", "ident Spc"}},
   });
}

TEST_F(ScriptLexerTest, VariablesTakeColonRunsOnlyBetweenNameCharacters)
{
   // Colons belong to a name only if a name character follows, so the ones after $a and %b become
   // operators. A sign followed by digits and then a letter is swallowed whole as one illegal
   // token, as in "$0a"; with digits alone only the sign is illegal and the number is read
   // separately.
   expectTokens({
      {"$a::b.c", {"var $a::b", "op .", "ident c"}},
      {"$a:1 %obj:::x", {"var $a:1", "var %obj:::x"}},
      {"$a: %b::", {"var $a", "op :", "var %b", "op ::"}},
      {"$0a %12x::y", {"illegal $", "illegal %"}},
      {"$0 %1 $ $=", {"illegal $", "int 0", "op %", "int 1", "illegal $", "op $="}},
      {"%a%=%b", {"var %a", "op %=", "var %b"}},
   });
}

TEST_F(ScriptLexerTest, OperatorsTakeTheLongestSpelling)
{
   // The single characters in the second text are ordered so that no neighbours form a longer
   // operator. In "!$a" the start of "!$=" is not completed, so the lexer falls back to "!" and a
   // variable.
   expectTokens({
      {"== != >= <= && || :: -- ++ $= !$= << >> += -= *= /= %= &= ^= |= <<= >>= -> -->",
       {"op ==", "op !=",  "op >=", "op <=",  "op &&",  "op ||", "op ::", "op --", "op ++",
        "op $=", "op !$=", "op <<", "op >>",  "op +=",  "op -=", "op *=", "op /=", "op %=",
        "op &=", "op ^=",  "op |=", "op <<=", "op >>=", "op ->", "op -->"}},
      {"?[]()+-*/<>|.!:;{},&%^~=",
       {"op ?", "op [", "op ]", "op (", "op )", "op +", "op -", "op *", "op /", "op <", "op >", "op |",
        "op .", "op !", "op :", "op ;", "op {", "op }", "op ,", "op &", "op %", "op ^", "op ~", "op ="}},
      {"a-->b a--b !$a", {"ident a", "op -->", "ident b", "ident a", "op --", "ident b", "op !", "var $a"}},
      {"# ` \\ \x01 \xe9", {"illegal #", "illegal `", "illegal \\", "illegal \\x01", "illegal \\xE9"}},
   });
}

TEST_F(ScriptLexerTest, StringsCollapseTheirEscapes)
{
   // Control characters are shown as \x and two digits in the expected tokens. The escape \c0
   // gives 1, but at the start of a string a 2 is put before it; \c1 gives 2 with nothing added.
   // An unknown escape such as \q loses its backslash. A quote that is not closed is illegal by
   // itself, and the text after it is read as ordinary tokens.
   expectTokens({
      {"\"a\\\"b\"", {"str a\"b"}},
      {"\"ab", {"illegal \"", "ident ab"}},
      {"'it\\'s \"x\"'", {"tag it's \"x\""}},
      {"\"\\c0Hi\" \"\\c1Hi\"", {"str \\x02\\x01Hi", "str \\x02Hi"}},
      {"\"x\\c0\"", {"str x\\x01"}},
      {"\"\\x41\\x6a\\n\\t\\r\\q\\\\\"", {"str Aj\\x0A\\x09\\x0Dq\\"}},
      {"\"\\cr\\cp\\co\\c9\"", {"str \\x0F\\x10\\x11\\x0E"}},
      // A malformed escape ends the input right there.
      {"\"\\x4\" x", {}},
      {"\"\\cz\" x", {}},
      // A raw line break cannot stand in a string; an escaped CR can.
      {"\"a\nb\"", {"illegal \"", "ident a", "ident b", "illegal \""}},
      {"\"a\\\rb\"", {"str a\\x0Db"}},
   });
}

TEST_F(ScriptLexerTest, CommentsAndDocumentation)
{
   // Adjacent lines that begin with "///" form one token, but an indented one starts a new token.
   // Further "///" marks inside the text are removed, and four slashes make an ordinary comment.
   expectTokens({
      {"a // note\nb", {"ident a", "ident b"}},
      {"a /* x\n y */ b", {"ident a", "ident b"}},
      {"/* **/ a", {"ident a"}},
      {"/// text", {"doc  text"}},
      {"/// one\n/// two\nx", {"doc  one\\x0A two\\x0A", "ident x"}},
      {"/// one\n  /// two\n", {"doc  one\\x0A", "doc  two\\x0A"}},
      {"//// four\nx", {"ident x"}},
      {"///", {}},
      // A line of only "///" takes the next line into the comment, unless the line ends in CR LF.
      {"///\nfoo();\n", {"doc \\x0Afoo();\\x0A"}},
      {"///\r\nfoo();\r\n", {"doc \\x0A", "ident foo", "op (", "op )", "op ;"}},
      {"/// a /// b\r\n", {"doc  a  b\\x0A"}},
   });
}

TEST_F(ScriptLexerTest, KeywordsCarryTheirLineAndLinesCountOnlyLineFeeds)
{
   ScriptLexer::setInput("/* a\nb */ x\r\r\nif\n/// d\n/// e\nwhile", nullptr);
   ScriptLexer::restart();
   EXPECT_EQ(ScriptLexer::nextToken().kind, TokenKind::Identifier);
   EXPECT_EQ(ScriptLexer::currentLine(), 2u);
   const ScriptToken ifToken = ScriptLexer::nextToken();
   EXPECT_EQ(ifToken.kind, TokenKind::If);
   EXPECT_EQ(ifToken.intValue, 3);
   EXPECT_EQ(ScriptLexer::nextToken().kind, TokenKind::DocComment);
   EXPECT_EQ(ScriptLexer::currentLine(), 6u);
   const ScriptToken whileToken = ScriptLexer::nextToken();
   EXPECT_EQ(whileToken.kind, TokenKind::While);
   EXPECT_EQ(whileToken.intValue, 6);
}

TEST_F(ScriptLexerTest, TheReadPositionStandsAfterTheLineOfTheToken)
{
   // The position moves by whole lines and not by tokens: the first line ends at 5, the second at
   // 9, and the last, which has no line feed, at 13. It therefore stays at 5 while x, y and the
   // semicolon are read.
   const char* text = "x y;\nfoo\n\nbar";
   ScriptLexer::setInput(text, nullptr);
   ScriptLexer::restart();
   ScriptLexer::nextToken();
   EXPECT_EQ(ScriptLexer::getReadPosition(), 5u);
   ScriptLexer::nextToken();
   ScriptLexer::nextToken();
   EXPECT_EQ(ScriptLexer::getReadPosition(), 5u);
   EXPECT_EQ(describeToken(ScriptLexer::nextToken()), "ident foo");
   EXPECT_EQ(ScriptLexer::getReadPosition(), 9u);
   EXPECT_EQ(describeToken(ScriptLexer::nextToken()), "ident bar");
   EXPECT_EQ(ScriptLexer::getReadPosition(), 13u);
   EXPECT_EQ(ScriptLexer::nextToken().kind, TokenKind::End);
}

TEST_F(ScriptLexerTest, ALongLineIsTakenInPieces)
{
   // The name stands behind 10000 spaces on a single line, so it is found only if the pieces are
   // joined without losing a character.
   std::string text(10000, ' ');
   text += "x";
   ScriptLexer::setInput(text.c_str(), nullptr);
   ScriptLexer::restart();
   EXPECT_EQ(describeToken(ScriptLexer::nextToken()), "ident x");
   EXPECT_EQ(ScriptLexer::getReadPosition(), text.size());
}

TEST_F(ScriptLexerTest, ANulByteEndsTheInput)
{
   const char text[] = "a b\0c";
   ScriptLexer::setInput(text, nullptr);
   ScriptLexer::restart();
   EXPECT_EQ(describeToken(ScriptLexer::nextToken()), "ident a");
   EXPECT_EQ(describeToken(ScriptLexer::nextToken()), "ident b");
   EXPECT_EQ(ScriptLexer::nextToken().kind, TokenKind::End);
   // Asking again after the end gives the end again; the lexer does not run on to the c behind the
   // NUL.
   EXPECT_EQ(ScriptLexer::nextToken().kind, TokenKind::End);
}

TEST_F(ScriptLexerTest, NamesAreInternedIgnoringCase)
{
   ScriptLexer::setInput("Foo foo $X $x", nullptr);
   ScriptLexer::restart();
   const ScriptToken a = ScriptLexer::nextToken();
   const ScriptToken b = ScriptLexer::nextToken();
   const ScriptToken c = ScriptLexer::nextToken();
   const ScriptToken d = ScriptLexer::nextToken();
   // These compare pointers, so equality means that both spellings share one string table entry.
   EXPECT_EQ(a.text, b.text);
   EXPECT_EQ(c.text, d.text);
   EXPECT_EQ(a.text, StringTable::insert("FOO"));
}

TEST_F(ScriptLexerTest, AnUnterminatedBlockCommentIsReportedAndEndsTheInput)
{
   ConsoleCapture capture;
   // The error flag outlives a single text, so it is cleared before the check and again at the end
   // for the tests that follow.
   ScriptParser::clearSyntaxError();
   EXPECT_EQ(lexAll("a /* open\nstill"), (std::vector<std::string>{"ident a", "end"}));
   EXPECT_TRUE(ScriptParser::hasSyntaxError());
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"unexpected end of file found in comment"});
   ScriptParser::clearSyntaxError();
}

TEST_F(ScriptLexerTest, AStringLongerThanAnArenaBlockIsKept)
{
   std::string text = "\"" + std::string(40000, 'q') + "\"";
   ScriptLexer::setInput(text.c_str(), nullptr);
   ScriptLexer::restart();
   const ScriptToken token = ScriptLexer::nextToken();
   // The text is read below only if the token really is a string; otherwise the test stops here.
   ASSERT_EQ(token.kind, TokenKind::String);
   EXPECT_EQ(std::string(token.text), std::string(40000, 'q'));
}
