/*
 * Pins down the wildcard rules with a table and small tests. The static isMatch takes one pattern,
 * the static isMatchAny a tab separated list, and a matcher object collects font cache names
 * through addIfMatch until it is full. The star is the unusual part: it looks for the next pattern
 * character exactly as spelled, and matching goes on from there.
 */
#include "core/wildcardMatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   struct MatchCase
   {
      const char* pattern;
      const char* text;
      bool caseSensitive;
      bool matches;
   };

   // The character a star finds is read again as pattern. For "**x" against "a*yx" the first star
   // stops at the literal '*', then the second still acts as a star and runs on to x. With "a*b?d"
   // against "abbcbcd" the b at index 1 and the one at index 2 fail on d; the b at index 4
   // succeeds.
   const MatchCase MatchCases[] = {
      {"abc", "abc", true, true},
      {"abc", "abd", true, false},
      {"abc", "ab", true, false},
      {"ab", "abc", true, false},
      {"", "", true, true},
      {"", "a", true, false},
      {"a?c", "abc", true, true},
      {"a?c", "ac", true, false},
      {"???", "ab", true, false},
      // A star needs text left when it is reached.
      {"a*", "a", true, false},
      {"a*", "ab", true, true},
      {"*", "", true, false},
      {"*", "x", true, true},
      {"*.png", "x.png", true, true},
      {"*.png", ".png", true, true},
      {"*.png", "x.png.bak", true, false},
      {"*.png", "a.b.png", true, true},
      // Letters compare ignoring case, except the one a star searches for.
      {"*.CS", "x.cs", false, true},
      {"*.CS", "x.cs", true, false},
      {"*C", "abc", false, false},
      {"*c", "abC", false, false},
      {"A*", "abc", false, true},
      {"*/art/*", "/game/art/a.png", false, true},
      {"*/ART/*", "/game/art/a.png", false, true},
      {"*A*", "xay", false, false},
      {"/GAME/*", "/game/art/a.png", false, true},
      // The character after a star is searched literally, even '?' and '*'.
      {"*?", "ab", true, false},
      {"*?", "a?", true, true},
      {"**", "ab", true, false},
      {"**", "a*b", true, true},
      {"**x", "a*yx", true, true},
      // Backtracking: the later occurrence of the searched character is tried.
      {"*ab", "aab", true, true},
      {"*a*b", "xaxb", true, true},
      {"*a*b*c", "abcabc", true, true},
      {"*a*b*c", "acb", true, false},
      {"a*b?d", "abbcbcd", true, true},
      {"*.tar.gz", "x.tar.tar.gz", true, true},
   };

   TEST(WildcardMatching, PatternsAgainstTexts)
   {
      for (const MatchCase& test : MatchCases)
      {
         EXPECT_EQ(WildcardMatcher::isMatch(test.pattern, test.text, test.caseSensitive), test.matches)
            << '"' << test.pattern << "\" against \"" << test.text << '"'
            << (test.caseSensitive ? " with case" : " ignoring case");
      }
   }

   TEST(WildcardMatching, ManyStarsOverALongTextEndQuickly)
   {
      // Tried position by position for every star this would take longer than any test run.
      const std::string text(4000, 'a');
      std::string pattern;
      for (int i = 0; i < 40; i++)
      {
         pattern += "*a";
      }
      // The text holds no b, so the answer must come without trying the combinations of 40 stars
      // over 4000 equal letters.
      EXPECT_FALSE(WildcardMatcher::isMatch((pattern + "*b").c_str(), text.c_str(), true));
      EXPECT_TRUE(WildcardMatcher::isMatch((pattern + "*a").c_str(), text.c_str(), true));
   }

   TEST(WildcardMatching, AnyOfATabSeparatedListIgnoringCase)
   {
      EXPECT_TRUE(WildcardMatcher::isMatchAny("/game/a.png", "*.jpg\t*.PNG"));
      EXPECT_TRUE(WildcardMatcher::isMatchAny("/game/a.jpg", "*.jpg\t*.PNG"));
      EXPECT_FALSE(WildcardMatcher::isMatchAny("/game/a.gif", "*.jpg\t*.PNG"));
      EXPECT_TRUE(WildcardMatcher::isMatchAny("/game/a.gif", "*.gif"));
      EXPECT_FALSE(WildcardMatcher::isMatchAny("/game/a.gif", ""));
      // The list holds only empty patterns, and an empty pattern matches nothing but an empty
      // text.
      EXPECT_FALSE(WildcardMatcher::isMatchAny("/game/a.gif", "\t\t"));
   }

   TEST(WildcardMatching, TheMatcherKeepsTheCallersFontCacheNames)
   {
      WildcardMatcher matcher;
      const char* names[] = {"/game/fonts/Arial 12.uft", "/game/fonts/readme.txt", "/game/FONTS/B.UFT"};
      EXPECT_TRUE(matcher.addIfMatch(names[0]));
      EXPECT_FALSE(matcher.addIfMatch(names[1]));
      EXPECT_TRUE(matcher.addIfMatch(names[2]));
      ASSERT_EQ(matcher.getMatchCount(), 2u);
      // The pointers themselves are compared, so the names must outlive the matcher's use of them.
      EXPECT_EQ(matcher.getMatch(0), names[0]) << "the caller's text, not a copy";
      EXPECT_EQ(matcher.getMatch(1), names[2]);
   }

   TEST(WildcardMatching, TheMatcherRefusesOverlongNamesAndStopsWhenFull)
   {
      WildcardMatcher matcher;
      // Cut to its buffer, this name would end in ".uft".
      const std::string longName = std::string(507, 'x') + ".uft" + ".txt";
      // The name has 515 characters and is refused, not judged by its first 511; 507 + 4 = 511 is
      // the length accepted below.
      EXPECT_FALSE(matcher.addIfMatch(longName.c_str()));
      const std::string longest = std::string(507, 'x') + ".uft";
      EXPECT_TRUE(matcher.addIfMatch(longest.c_str()));

      // All strings are built before one is added: growing the vector moves short strings, and the
      // matcher keeps only pointers.
      std::vector<std::string> names;
      for (U32 i = 0; i < WildcardMatcher::MaxMatches; i++)
      {
         names.push_back("/f" + std::to_string(i) + ".uft");
      }
      for (const std::string& name : names)
      {
         matcher.addIfMatch(name.c_str());
      }
      // The long name already holds one slot, so the last of the MaxMatches names finds none and
      // the count stays at the limit.
      EXPECT_TRUE(matcher.isFull());
      EXPECT_EQ(matcher.getMatchCount(), WildcardMatcher::MaxMatches);
      EXPECT_FALSE(matcher.addIfMatch("/last.uft"));
   }
}
