#pragma once
// Small routines the whole engine shares: hashing, hash table sizes, bit arithmetic and simple
// text scans.

#include "platform/types.h"

// Bob Jenkins's 1996 hash (lookup2) of length bytes with the initial value 0.
U32 hashBytes(const void* data, U32 length);
// The first prime of the growable hash tables' size list that is greater than n; the largest
// of them, 4294967291, once n reaches it.
U32 nextHashTableSize(U32 n);
// The number of elements of a text separated by runs of spaces, tabs and newlines.
U32 getStringElementCount(const char* text);
// '0' to '9' give 0 to 9, letters of either case give 10 to 35, anything else -1.
S32 hexDigitValue(S32 c);
// The smallest power of two not below n. 0, and n above 2147483648, give 2147483648, the
// largest power of two a U32 holds.
U32 nextPowerOfTwo(U32 n);
// How many times n can be halved while it stays above 1; -1 for 0.
S32 floorLog2(U32 n);
// Turns every backslash of text into '/', in place.
void forwardSlash(char* text);
