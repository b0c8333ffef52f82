#pragma once
// Turns the text of one script into tokens. At each position the longest token wins, and of
// two tokens of the same length the one whose rule comes first. The text is taken a line at a
// time, so the read position stands after the line of the token being delivered; the syntax
// error report marks that position.

#include "platform/types.h"

enum class TokenKind : U8
{
   End,
   Illegal,

   // Keywords; each token's value is the line it stands on.
   Or,
   Break,
   Return,
   Else,
   While,
   Do,
   If,
   For,
   Continue,
   Function,
   New,
   Datablock,
   Newmsg,
   Case,
   SwitchText, // switch$
   Switch,
   Default,
   Package,
   Namespace,

   // @, NL, TAB and SPC; the value is the separator byte (0 for @).
   Concat,

   Equal,            // ==
   NotEqual,         // !=
   GreaterEqual,     // >=
   LessEqual,        // <=
   LogicalAnd,       // &&
   LogicalOr,        // ||
   ColonColon,       // ::
   MinusMinus,       // --
   PlusPlus,         // ++
   TextEqual,        // $=
   TextNotEqual,     // !$=
   ShiftLeft,        // <<
   ShiftRight,       // >>
   PlusAssign,       // +=
   MinusAssign,      // -=
   MulAssign,        // *=
   DivAssign,        // /=
   ModAssign,        // %=
   AndAssign,        // &=
   XorAssign,        // ^=
   OrAssign,         // |=
   ShiftLeftAssign,  // <<=
   ShiftRightAssign, // >>=
   Arrow,            // ->
   ArrowArrow,       // -->

   // A one-character operator; the value is the character.
   Char,

   Integer,
   Float,
   Identifier,
   Variable,
   String,
   TaggedString,
   DocComment
};

struct ScriptToken
{
   TokenKind kind;
   // Keyword line, separator byte, operator character or integer literal.
   S32 intValue;
   F64 floatValue;
   // Identifiers and variables: the interned name (variables with their sigil). Strings,
   // tagged strings and documentation comments: the processed text in the compiler arena.
   const char* text;

   bool isChar(char c) const { return kind == TokenKind::Char && intValue == c; }
};

class ScriptLexer
{
public:
   // text is read up to its first NUL; fileName may be null for evaluated text. Both must
   // outlive the compile.
   static void setInput(const char* text, const char* fileName);
   // Discards what was taken but not scanned, so the next token starts at the read position.
   static void restart();
   static ScriptToken nextToken();

   static U32 currentLine();
   static const char* currentFile();

   // For the syntax error report: the input and how far it has been taken.
   static const char* getText();
   static dsize_t getReadPosition();
};
