#pragma once
// Conversions between the engine's UTF-8 texts and the UTF-16 texts of fonts, text editing and
// system names. Only the Basic Multilingual Plane is kept: every character above U+FFFF, every
// surrogate value and every malformed sequence becomes U+FFFD. Decoding stops at the source's
// 0 terminator and never reads past it; a destination is never written past the size given.

#include "platform/types.h"

constexpr UTF32 ReplacementCharacter = 0xFFFD;

// Decodes the character at text. The number of bytes it took goes to length when that is not
// null: 1 for a byte that cannot start a sequence or a sequence cut short by a byte that does
// not continue it (that byte is left for the next call), else the whole sequence.
UTF32 oneUTF8toUTF32(const UTF8* text, U32* length = nullptr);
// Decodes the character at text; a surrogate pair gives U+FFFD for both its units.
UTF32 oneUTF16toUTF32(const UTF16* text, U32* units = nullptr);
// Writes 1 to 3 bytes, no terminator, and returns how many.
U32 oneUTF32toUTF8(UTF32 codePoint, UTF8* threeBytes);

// Whole texts into a caller's buffer. The result is cut at a character boundary where the
// buffer is full and always terminated; the return value is the number of units or bytes before
// the terminator. A destination size of 0 writes nothing; a null source converts as "".
U32 convertUTF8toUTF16(const UTF8* source, UTF16* destination, U32 destinationUnits);
U32 convertUTF16toUTF8(const UTF16* source, UTF8* destination, U32 destinationBytes);

// Whole texts into a new array of exactly the converted size, which the caller frees with
// delete[]. A null source gives an empty text.
UTF16* convertUTF8toUTF16_create(const UTF8* text);
UTF8* convertUTF16toUTF8_create(const UTF16* text);

// The number of units before the 0 unit; 0 for null.
U32 strlenUTF16(const UTF16* text);
// The character count characters on from text, or the terminator when the text is shorter.
// Every byte but 0x80-0xBF starts a character, so continuation bytes at the very start
// belong to the first character.
const UTF8* advanceUTF8Chars(const UTF8* text, U32 count);

// The last or first '/' unit of text, or null when there is none or text is null.
const UTF16* findLastSlashUTF16(const UTF16* text);
UTF16* findLastSlashUTF16(UTF16* text);
const UTF16* findFirstSlashUTF16(const UTF16* text);
UTF16* findFirstSlashUTF16(UTF16* text);
