#pragma once
// The ordering rule shared by every source of completions.

#include "platform/types.h"

// Whether candidate, which must share the first prefixLength characters of currentWord, is a
// better next completion than bestSoFar (null for none yet): forward the smallest name above
// currentWord, backward the greatest below it, or the greatest of all when currentWord is only
// the prefix. Letter case is ignored.
bool canTabComplete(const char* currentWord, const char* bestSoFar, const char* candidate, S32 prefixLength,
                    bool forward);
