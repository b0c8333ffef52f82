#pragma once
// The engine's text functions. All texts are NUL-terminated bytes.

#include "platform/types.h"

#include <cstdarg>

dsize_t strLength(const char* s);
char* strCopy(char* destination, const char* source);
// Copies at most n characters; adds no terminator when source is longer.
char* strCopyN(char* destination, const char* source, dsize_t n);
char* strAppend(char* destination, const char* source);
char* strAppendN(char* destination, const char* source, dsize_t n);
// Copies the texts up to the terminating nullptr one after another: at most size - 1
// characters in all, always terminated.
char* strJoin(char* destination, dsize_t size, ...) __attribute__((sentinel));
// A copy in a new memAlloc block.
char* strDuplicate(const char* s);

// Byte-wise as unsigned values: 0 when equal, else -1 or 1 by the first difference.
S32 strCompare(const char* a, const char* b);
S32 strCompareUTF16(const UTF16* a, const UTF16* b);
S32 strCompareNoCase(const char* a, const char* b);
S32 strCompareN(const char* a, const char* b, dsize_t n);
S32 strCompareNoCaseN(const char* a, const char* b, dsize_t n);

char* strToUpper(char* s);
char* strToLower(char* s);
const char* strFindChar(const char* s, S32 c);
char* strFindChar(char* s, S32 c);
const char* strFindLastChar(const char* s, S32 c);
char* strFindLastChar(char* s, S32 c);
const char* strFindSubstring(const char* s, const char* sub);
char* strFindSubstring(char* s, const char* sub);
dsize_t strSpanExcluding(const char* s, const char* set);
// The runtime library's tokenizer: nullptr for s continues the previous text.
char* strTokenize(char* s, const char* delimiters);
char* strReverse(char* s);

S32 strToInt(const char* s);
F32 strToFloat(const char* s);
// True for "true" in any case, or for text whose float value is not 0.
bool strToBool(const char* s);
// buffer needs room for 12 characters.
char* intToStr(char* buffer, S32 value);

bool charIsAlnum(S32 c);
bool charIsAlpha(S32 c);
bool charIsSpace(S32 c);
bool charIsDigit(S32 c);

// Formats into buffer, writing at most size bytes with the terminator; longer output is cut.
// Returns the length the whole output would have had.
S32 strFormat(char* buffer, dsize_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
S32 strFormatV(char* buffer, dsize_t size, const char* format, va_list arguments)
   __attribute__((format(printf, 3, 0)));
// Formats into one shared 4,096-byte buffer that the next call overwrites. Main thread only.
char* strFormatTemp(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The runtime library's scan of s by format; 0 without conversions or with more than 20.
S32 strScan(const char* s, const char* format, ...);

void printToStdout(const char* format, ...) __attribute__((format(printf, 1, 2)));
void sortArray(void* base, dsize_t count, dsize_t elementSize, S32 (*compare)(const void*, const void*));
