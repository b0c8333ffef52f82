#pragma once
// File-name patterns of '*' and '?', and a collector of the names that match one pattern.
//
// The character after a '*' is searched for exactly, even when case is ignored and even when it
// is '?' or '*', and a pattern that still has characters when the text runs out fails: "a*"
// does not match "a", a lone "*" does not match "", and "*.png" matches ".png".

#include "core/tVector.h"
#include "platform/types.h"

class WildcardMatcher
{
public:
   static constexpr U32 MaxMatches = 4096;
   // The longest name offered, with its terminator; longer names never match.
   static constexpr U32 NameBufferSize = 512;

   // Collects the font caches: "*.uft", ignoring case.
   WildcardMatcher();
   ~WildcardMatcher();
   WildcardMatcher(const WildcardMatcher&) = delete;
   WildcardMatcher& operator=(const WildcardMatcher&) = delete;

   // Keeps the caller's pointer to name when it matches; false when it does not or the matcher
   // is full.
   bool addIfMatch(const char* name);
   bool isFull() const { return mMatches.size() >= mMaxMatches; }
   U32 getMatchCount() const { return mMatches.size(); }
   const char* getMatch(U32 index) const { return mMatches[index]; }

   static bool isMatch(const char* pattern, const char* text, bool caseSensitive);
   // Whether any pattern of the TAB-separated list matches the text, ignoring case.
   static bool isMatchAny(const char* text, const char* patterns);

private:
   char* mPattern;
   U32 mMaxMatches;
   Vector<const char*> mMatches;
};
