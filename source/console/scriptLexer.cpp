/*
 * Turns script text into tokens, one for each call of nextToken, which skips blanks and comments
 * and picks a scan function by the first character. All state is in one static record, so one
 * input is scanned at a time and setInput must come before the first token. Two positions move
 * through the text: peek takes input line by line as a scan needs it, and the scan position
 * follows token by token. Names go to the string table, other token texts to the compiler's arena.
 * The error report reads the line, file and read position from here.
 */
#include "console/scriptLexer.h"

#include "console/compiler.h"
#include "console/escapeString.h"
#include "console/scriptNumbers.h"
#include "console/scriptParser.h"
#include "core/stringTable.h"
#include "platform/platformString.h"

namespace
{
   // The most the scanner takes from the input at once; a longer line is taken in pieces.
   constexpr dsize_t MaxFill = 8192;

   // The text is borrowed, not copied, so it must outlive the scan.
   struct LexerState
   {
      const char* text = "";
      const char* fileName = nullptr;
      // Bytes taken from the input so far.
      dsize_t readPosition = 0;
      // Where the next token starts; never past readPosition.
      dsize_t scanPosition = 0;
      // Grows by one for each LF that the scan passes in white space, block comments and
      // documentation comments. Strings cannot contain a raw LF, so they need no counting.
      U32 line = 1;
   };

   LexerState sLexer;

   // The underscore counts as a letter. Bytes outside ASCII do not, so they cannot be part of a
   // name.
   bool isLetter(char c)
   {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
   }

   bool isDigit(char c)
   {
      return c >= '0' && c <= '9';
   }

   bool isNameChar(char c)
   {
      return isLetter(c) || isDigit(c);
   }

   bool isHexDigit(char c)
   {
      return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
   }

   // Line breaks are not blanks here, because nextToken has to count them.
   bool isBlank(char c)
   {
      return c == ' ' || c == '\t' || c == '\v' || c == '\f';
   }

   // Takes the next line (through its LF, at most MaxFill bytes) from the input.
   bool fill()
   {
      // For the text "a\nbc" the read position goes from 0 to 2 and then to 4; the third call
      // finds the terminator and returns false without moving.
      const char* text = sLexer.text;
      dsize_t end = sLexer.readPosition;
      if (text[end] == '\0')
      {
         return false;
      }
      const dsize_t limit = end + MaxFill;
      while (end < limit && text[end] != '\0')
      {
         if (text[end++] == '\n')
         {
            break;
         }
      }
      sLexer.readPosition = end;
      return true;
   }

   // The byte at position, taking more lines when the scan reaches beyond what it has; 0 at
   // the end of the input. The scanner asks only for bytes that could extend a match.
   char peek(dsize_t position)
   {
      // A loop, since one more line need not reach the position. It ends at the terminator, so a
      // position past the end gives 0 and no byte after the terminator is read.
      while (position >= sLexer.readPosition)
      {
         if (!fill())
         {
            return '\0';
         }
      }
      return sLexer.text[position];
   }

   // What the value means depends on the kind: the line for a keyword, the joining character for
   // Concat, the character itself for Char and Illegal, the number for Integer.
   ScriptToken makeToken(TokenKind kind, S32 value = 0)
   {
      ScriptToken token;
      token.kind = kind;
      token.intValue = value;
      token.floatValue = 0;
      token.text = nullptr;
      return token;
   }

   // Delivers a token of length bytes from the scan position.
   ScriptToken take(dsize_t length, TokenKind kind, S32 value = 0)
   {
      sLexer.scanPosition += length;
      return makeToken(kind, value);
   }

   // Lengths become 32 bits wide here. The cap is one below the largest value, so a terminator can
   // still be added without wrapping to 0.
   U32 textLength(dsize_t length)
   {
      return static_cast<U32>(length < U32_MAX ? length : U32_MAX - 1);
   }

   // The name is followed by more script, not by a terminator, so a copy that ends with the name
   // is interned.
   StringTableEntry internName(dsize_t start, dsize_t end)
   {
      const char* copy = CompilerArena::copyText(sLexer.text + start, textLength(end - start));
      return StringTable::insert(copy, false);
   }

   struct Keyword
   {
      const char* word;
      TokenKind kind;
   };

   // A word must match whole and in this case. The entries differ from each other, so their order
   // does not affect the result.
   constexpr Keyword Keywords[] = {
      {"or", TokenKind::Or},
      {"break", TokenKind::Break},
      {"return", TokenKind::Return},
      {"else", TokenKind::Else},
      {"while", TokenKind::While},
      {"do", TokenKind::Do},
      {"if", TokenKind::If},
      {"for", TokenKind::For},
      {"continue", TokenKind::Continue},
      {"function", TokenKind::Function},
      {"new", TokenKind::New},
      {"datablock", TokenKind::Datablock},
      {"newmsg", TokenKind::Newmsg},
      {"case", TokenKind::Case},
      {"switch", TokenKind::Switch},
      {"default", TokenKind::Default},
      {"package", TokenKind::Package},
      {"namespace", TokenKind::Namespace},
   };

   // The length is compared first because word runs on into the script: without it "do" would
   // match the start of "double".
   bool wordIs(const char* word, dsize_t length, const char* candidate)
   {
      return strLength(candidate) == length && strCompareN(word, candidate, length) == 0;
   }

   ScriptToken scanWord()
   {
      const dsize_t start = sLexer.scanPosition;
      dsize_t end = start + 1;
      // The whole word is taken before it is compared, so "format" is one identifier and not the
      // keyword "for" with a rest.
      while (isNameChar(peek(end)))
      {
         ++end;
      }
      const char* word = sLexer.text + start;
      const dsize_t length = end - start;

      // Has to come before the keyword table, which would take "switch" and leave the '$' to be
      // scanned as a sigil.
      if (wordIs(word, length, "switch") && peek(end) == '$')
      {
         return take(length + 1, TokenKind::SwitchText, static_cast<S32>(sLexer.line));
      }
      // The three word operators carry the character to put between the joined texts; '@' gives
      // the same kind with 0.
      if (wordIs(word, length, "NL"))
      {
         return take(length, TokenKind::Concat, '\n');
      }
      if (wordIs(word, length, "TAB"))
      {
         return take(length, TokenKind::Concat, '\t');
      }
      if (wordIs(word, length, "SPC"))
      {
         return take(length, TokenKind::Concat, ' ');
      }
      for (const Keyword& keyword : Keywords)
      {
         if (wordIs(word, length, keyword.word))
         {
            return take(length, keyword.kind, static_cast<S32>(sLexer.line));
         }
      }
      // The truth words reach the parser as plain integers.
      if (wordIs(word, length, "true"))
      {
         return take(length, TokenKind::Integer, 1);
      }
      if (wordIs(word, length, "false"))
      {
         return take(length, TokenKind::Integer, 0);
      }
      ScriptToken token = makeToken(TokenKind::Identifier);
      token.text = internName(start, end);
      sLexer.scanPosition = end;
      return token;
   }

   // The end of a variable's name tail from position: name characters, with runs of colons
   // only between them.
   dsize_t scanVariableTail(dsize_t position)
   {
      // For "$a::b" the tail starts at index 2: the colons end at 4, 'b' is a name character, and
      // the name ends at 5.
      for (;;)
      {
         const char c = peek(position);
         if (isNameChar(c))
         {
            ++position;
            continue;
         }
         if (c != ':')
         {
            return position;
         }
         dsize_t afterColons = position;
         while (peek(afterColons) == ':')
         {
            ++afterColons;
         }
         // Colons that no name character follows are not part of the name, so "$a:" ends before
         // the colon and leaves it as a token of its own.
         if (!isNameChar(peek(afterColons)))
         {
            return position;
         }
         position = afterColons + 1;
      }
   }

   // $ and %: a variable, an illegal variable, an assignment operator or the sigil alone.
   ScriptToken scanSigil()
   {
      const dsize_t start = sLexer.scanPosition;
      const char sigil = sLexer.text[start];
      const char next = peek(start + 1);
      if (isLetter(next))
      {
         // The letter at start + 1 is already checked. The interned name begins with the sigil,
         // which keeps "$a" and "%a" apart.
         const dsize_t end = scanVariableTail(start + 2);
         ScriptToken token = makeToken(TokenKind::Variable);
         token.text = internName(start, end);
         sLexer.scanPosition = end;
         return token;
      }
      // Digits that run into a letter, as in "$1a", make one illegal token. Digits alone fall
      // through to the cases below, so "7%3" still scans as 7, '%' and 3.
      if (isDigit(next))
      {
         dsize_t position = start + 1;
         while (isDigit(peek(position)))
         {
            ++position;
         }
         if (isLetter(peek(position)))
         {
            const dsize_t end = scanVariableTail(position + 1);
            return take(end - start, TokenKind::Illegal, sigil);
         }
      }
      if (next == '=')
      {
         return take(2, sigil == '$' ? TokenKind::TextEqual : TokenKind::ModAssign);
      }
      // A lone '%' is an operator, a lone '$' is not.
      return sigil == '$' ? take(1, TokenKind::Illegal, sigil) : take(1, TokenKind::Char, sigil);
   }

   // Digits and exponent after position; 0 when no exponent starts there.
   dsize_t exponentLength(dsize_t position)
   {
      // At index 1 of "1e5" the result is 2. In "1e+" no digit follows the sign, so the result is
      // 0 and the 'e' is left for the next token.
      const char e = peek(position);
      if (e != 'e' && e != 'E')
      {
         return 0;
      }
      dsize_t end = position + 1;
      const char sign = peek(end);
      if (sign == '+' || sign == '-')
      {
         ++end;
      }
      if (!isDigit(peek(end)))
      {
         return 0;
      }
      while (isDigit(peek(end)))
      {
         ++end;
      }
      return end - position;
   }

   // Measures the decimal digits first, then how far a hexadecimal and a floating-point reading
   // would go, and only then moves the scan position. An end still equal to start means that the
   // reading did not match.
   ScriptToken scanNumber()
   {
      const dsize_t start = sLexer.scanPosition;
      dsize_t digitsEnd = start;
      while (isDigit(peek(digitsEnd)))
      {
         ++digitsEnd;
      }
      const char* text = sLexer.text;

      dsize_t hexEnd = start;
      const char x = peek(digitsEnd);
      // The prefix is a single zero and an x with at least one hexadecimal digit after it. "0x"
      // alone is therefore the integer 0 followed by the word "x".
      if (digitsEnd == start + 1 && text[start] == '0' && (x == 'x' || x == 'X'))
      {
         dsize_t end = digitsEnd + 1;
         while (isHexDigit(peek(end)))
         {
            ++end;
         }
         if (end > digitsEnd + 1)
         {
            hexEnd = end;
         }
      }

      dsize_t floatEnd = start;
      // The dot belongs to the number when a digit follows, so "1." is the integer 1 and a '.'
      // token. For "1.5e3" the digits end at 1, the fraction at 3 and the exponent at 5.
      if (x == '.' && isDigit(peek(digitsEnd + 1)))
      {
         dsize_t end = digitsEnd + 1;
         while (isDigit(peek(end)))
         {
            ++end;
         }
         floatEnd = end + exponentLength(end);
      }
      else if (const dsize_t exponent = exponentLength(digitsEnd))
      {
         floatEnd = digitsEnd + exponent;
      }

      // The two readings cannot both match, because the character after the digits is either an x
      // or the start of a fraction or exponent.
      if (hexEnd > start)
      {
         ScriptToken token = makeToken(TokenKind::Integer);
         token.intValue = ScriptNumbers::hexDigitsToS32(text + start + 2, hexEnd - start - 2);
         sLexer.scanPosition = hexEnd;
         return token;
      }
      // Without a match floatEnd is still start, which lies before digitsEnd.
      if (floatEnd > digitsEnd)
      {
         ScriptToken token = makeToken(TokenKind::Float);
         token.floatValue =
            ScriptNumbers::textToF64(CompilerArena::copyText(text + start, textLength(floatEnd - start)));
         sLexer.scanPosition = floatEnd;
         return token;
      }
      ScriptToken token = makeToken(TokenKind::Integer);
      token.intValue = ScriptNumbers::decimalDigitsToS32(text + start, digitsEnd - start);
      sLexer.scanPosition = digitsEnd;
      return token;
   }

   // A string or tagged string between quote characters; a lone quote is an illegal token.
   ScriptToken scanString(char quote, TokenKind kind)
   {
      const dsize_t start = sLexer.scanPosition;
      dsize_t position = start + 1;
      for (;;)
      {
         const char c = peek(position);
         if (c == quote)
         {
            break;
         }
         // The character after a backslash is stepped over unseen, so an escaped quote does not
         // end the string. A backslash at the end of the line or input leaves the string open.
         if (c == '\\')
         {
            const char escaped = peek(position + 1);
            if (escaped == '\0' || escaped == '\n')
            {
               return take(1, TokenKind::Illegal, quote);
            }
            position += 2;
            continue;
         }
         // An open string gives up the quote alone as an illegal token, and the scan goes on with
         // the character after it.
         if (c == '\0' || c == '\r' || c == '\n')
         {
            return take(1, TokenKind::Illegal, quote);
         }
         ++position;
      }
      sLexer.scanPosition = position + 1;
      // Escapes are collapsed in this copy, which leaves the input as it was. For "ab" in quotes,
      // start is 0 and position 3, so 2 characters are copied.
      char* value = CompilerArena::copyText(sLexer.text + start + 1, textLength(position - start - 1));
      if (!Con::collapseEscapeString(value))
      {
         // A malformed escape ends the input here.
         return makeToken(TokenKind::End);
      }
      ScriptToken token = makeToken(kind);
      token.text = value;
      return token;
   }

   // The longest documentation comment at the scan position: one or more of "///", a
   // character other than '/', the rest of the line, and any line breaks. 0 when none.
   dsize_t documentationLength()
   {
      // The states of the pattern: expecting the first, second or third slash, expecting the
      // character after the slashes, in the rest of a line, in the line breaks.
      enum : U32
      {
         Slash1 = 1,
         Slash2 = 2,
         Slash3 = 4,
         AfterSlashes = 8,
         InLine = 16,
         InBreaks = 32
      };
      const dsize_t start = sLexer.scanPosition;
      // A set of states, one bit each, since a slash within a line can be both more text and the
      // first slash of the next "///".
      U32 states = Slash1;
      dsize_t accepted = 0;
      for (dsize_t position = start; states != 0; ++position)
      {
         const char c = peek(position);
         if (c == '\0')
         {
            break;
         }
         const bool lineBreak = c == '\r' || c == '\n';
         U32 next = 0;
         if ((states & Slash1) && c == '/')
         {
            next |= Slash2;
         }
         if ((states & Slash2) && c == '/')
         {
            next |= Slash3;
         }
         if ((states & Slash3) && c == '/')
         {
            next |= AfterSlashes;
         }
         // A fourth slash matches nothing, so the set becomes empty: "////" is not documentation
         // and is skipped as a plain comment.
         if ((states & AfterSlashes) && c != '/')
         {
            next |= InLine;
         }
         if ((states & InLine) && !lineBreak)
         {
            next |= InLine;
         }
         if ((states & (InLine | InBreaks)) && lineBreak)
         {
            next |= InBreaks;
         }
         if ((states & (InLine | InBreaks)) && c == '/')
         {
            next |= Slash2;
         }
         states = next;
         // In these two states the text so far is a complete match. For "///a\n//x" the length is
         // 5 after the line break; the two slashes that follow do not complete a new "///", so 5
         // is returned.
         if (states & (InLine | InBreaks))
         {
            accepted = position + 1 - start;
         }
      }
      return accepted;
   }

   ScriptToken scanDocumentation(dsize_t length)
   {
      const char* matched = sLexer.text + sLexer.scanPosition;
      // Slashes and CRs are dropped and nothing is added, so the matched length and a terminator
      // are enough room.
      char* value = static_cast<char*>(CompilerArena::alloc(textLength(length + 1)));
      char* out = value;
      for (dsize_t i = 0; i < length;)
      {
         // Removes each "///" wherever it stands, not just at the start of a line: "/// a\r\n///
         // b" becomes " a\n b".
         if (i + 2 < length && matched[i] == '/' && matched[i + 1] == '/' && matched[i + 2] == '/')
         {
            i += 3;
            continue;
         }
         if (matched[i] == '\n')
         {
            ++sLexer.line;
         }
         if (matched[i] != '\r')
         {
            *out++ = matched[i];
         }
         ++i;
      }
      *out = '\0';
      sLexer.scanPosition += length;
      ScriptToken token = makeToken(TokenKind::DocComment);
      token.text = value;
      return token;
   }

   // Skips a block comment whose "/*" is at the scan position; false when the input ends in it.
   bool skipBlockComment()
   {
      dsize_t position = sLexer.scanPosition + 2;
      char previous = '\0';
      for (;;)
      {
         const char c = peek(position);
         if (c == '\0')
         {
            // The scan stays at the terminator, so the next token is End.
            sLexer.scanPosition = position;
            return false;
         }
         ++position;
         if (c == '\n')
         {
            ++sLexer.line;
         }
         if (previous == '*' && c == '/')
         {
            sLexer.scanPosition = position;
            return true;
         }
         previous = c;
      }
   }

   // An operator of one, two or three characters starting with c.
   ScriptToken scanOperator(char c)
   {
      // Longer operators are tried before their beginnings: "<<=" must not be delivered as "<<"
      // and '='.
      const dsize_t start = sLexer.scanPosition;
      const char next = peek(start + 1);
      switch (c)
      {
         case '=':
            return next == '=' ? take(2, TokenKind::Equal) : take(1, TokenKind::Char, c);
         case '!':
            if (next == '=')
            {
               return take(2, TokenKind::NotEqual);
            }
            // Two characters are checked, because '!' before a variable also reads "!$": in "!$a"
            // the '!' stands alone.
            if (next == '$' && peek(start + 2) == '=')
            {
               return take(3, TokenKind::TextNotEqual);
            }
            return take(1, TokenKind::Char, c);
         case '<':
         case '>':
         {
            const bool less = c == '<';
            if (next == c)
            {
               if (peek(start + 2) == '=')
               {
                  return take(3, less ? TokenKind::ShiftLeftAssign : TokenKind::ShiftRightAssign);
               }
               return take(2, less ? TokenKind::ShiftLeft : TokenKind::ShiftRight);
            }
            if (next == '=')
            {
               return take(2, less ? TokenKind::LessEqual : TokenKind::GreaterEqual);
            }
            return take(1, TokenKind::Char, c);
         }
         case '&':
            return next == '&'   ? take(2, TokenKind::LogicalAnd)
                   : next == '=' ? take(2, TokenKind::AndAssign)
                                 : take(1, TokenKind::Char, c);
         case '|':
            return next == '|'   ? take(2, TokenKind::LogicalOr)
                   : next == '=' ? take(2, TokenKind::OrAssign)
                                 : take(1, TokenKind::Char, c);
         case ':':
            return next == ':' ? take(2, TokenKind::ColonColon) : take(1, TokenKind::Char, c);
         case '-':
            if (next == '-')
            {
               // "-->" is one token, so the third character is looked at before "--" is delivered.
               return peek(start + 2) == '>' ? take(3, TokenKind::ArrowArrow)
                                             : take(2, TokenKind::MinusMinus);
            }
            return next == '='   ? take(2, TokenKind::MinusAssign)
                   : next == '>' ? take(2, TokenKind::Arrow)
                                 : take(1, TokenKind::Char, c);
         case '+':
            return next == '+'   ? take(2, TokenKind::PlusPlus)
                   : next == '=' ? take(2, TokenKind::PlusAssign)
                                 : take(1, TokenKind::Char, c);
         case '*':
            return next == '=' ? take(2, TokenKind::MulAssign) : take(1, TokenKind::Char, c);
         case '^':
            return next == '=' ? take(2, TokenKind::XorAssign) : take(1, TokenKind::Char, c);
         default:
            return take(1, TokenKind::Char, c);
      }
   }

   bool isSingleOperator(char c)
   {
      // The terminator is ruled out first, as a character search also finds the one that ends the
      // list.
      return c != '\0' && strFindChar("?[]().;{},~", c) != nullptr;
   }
}

// Resets everything from the previous input. A null text scans as empty; a null file name makes
// ScriptParser::reportError log its message alone.
void ScriptLexer::setInput(const char* text, const char* fileName)
{
   sLexer.text = text ? text : "";
   sLexer.fileName = fileName;
   sLexer.readPosition = 0;
   sLexer.scanPosition = 0;
   sLexer.line = 1;
}

// Gives up the rest of the line taken so far. If "a" of "a b\nc" was scanned, the next token is
// "c".
void ScriptLexer::restart()
{
   sLexer.scanPosition = sLexer.readPosition;
}

ScriptToken ScriptLexer::nextToken()
{
   for (;;)
   {
      const dsize_t start = sLexer.scanPosition;
      const char c = peek(start);
      // The scan position does not move, so further calls return End again.
      if (c == '\0')
      {
         return makeToken(TokenKind::End);
      }
      if (isBlank(c))
      {
         dsize_t end = start + 1;
         while (isBlank(peek(end)))
         {
            ++end;
         }
         sLexer.scanPosition = end;
         continue;
      }
      if (c == '\r' || c == '\n')
      {
         // Counting LFs alone makes a CR LF pair one line.
         sLexer.line += c == '\n' ? 1 : 0;
         sLexer.scanPosition = start + 1;
         continue;
      }
      if (isLetter(c))
      {
         return scanWord();
      }
      if (isDigit(c))
      {
         return scanNumber();
      }
      switch (c)
      {
         case '$':
         case '%':
            return scanSigil();
         case '"':
            return scanString('"', TokenKind::String);
         case '\'':
            return scanString('\'', TokenKind::TaggedString);
         case '@':
            return take(1, TokenKind::Concat, 0);
         case '/':
         {
            // Comes before the plain comment, which begins with the same two slashes and would
            // swallow it.
            if (const dsize_t length = documentationLength())
            {
               return scanDocumentation(length);
            }
            const char next = peek(start + 1);
            if (next == '/')
            {
               dsize_t end = start + 2;
               // Stops in front of the line break, which the next round of the loop passes and
               // counts.
               for (char d = peek(end); d != '\0' && d != '\r' && d != '\n'; d = peek(end))
               {
                  ++end;
               }
               sLexer.scanPosition = end;
               continue;
            }
            if (next == '*')
            {
               if (!skipBlockComment())
               {
                  // An open block comment is an error as well as the end; the scan already stands
                  // at the end of the input.
                  ScriptParser::reportError("unexpected end of file found in comment");
                  return makeToken(TokenKind::End);
               }
               continue;
            }
            return next == '=' ? take(2, TokenKind::DivAssign) : take(1, TokenKind::Char, c);
         }
         default:
            break;
      }
      if (isSingleOperator(c))
      {
         return take(1, TokenKind::Char, c);
      }
      if (strFindChar("=!<>&|:-+*^", c))
      {
         return scanOperator(c);
      }
      // The cast keeps bytes from 128 up positive in the token's value where char is signed.
      return take(1, TokenKind::Illegal, static_cast<U8>(c));
   }
}

// The line the scan has reached, which after a documentation comment is the one where the comment
// ended.
U32 ScriptLexer::currentLine()
{
   return sLexer.line;
}

const char* ScriptLexer::currentFile()
{
   return sLexer.fileName;
}

const char* ScriptLexer::getText()
{
   return sLexer.text;
}

// Usually ahead of the scan, as input is taken by the line: after the first token of "a b\nc" it
// is 4.
dsize_t ScriptLexer::getReadPosition()
{
   return sLexer.readPosition;
}
