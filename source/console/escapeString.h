#pragma once
// The escape sequences of script string literals, shared by everything that reads or writes
// text in that syntax.

namespace Con
{
   // Rewrites buffer in place, replacing each escape sequence by the byte it stands for. Returns
   // false when a \x or \c escape is malformed (the buffer is then partly rewritten).
   bool collapseEscapeString(char* buffer);

   // Writes source in escaped form. destination needs four bytes per source byte plus one.
   void expandEscapeString(char* destination, const char* source);
}
