// The reader of XML documents: one pass over a text that ends at its terminating zero. Every step
// looks at the next byte before it moves, so no input makes it read past the end.

#include "persistence/xmlDocument.h"

#include "core/utility.h"
#include "platform/platformString.h"

namespace
{
   struct Entity
   {
      const char* text;
      U32 length;
      char value;
   };

   // In lookup order.
   const Entity Entities[] = {
      {"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''},
   };

   // A reference "&#xNN;" is this long; its last byte is taken as the ";" unseen.
   constexpr U32 HexReferenceLength = 6;

   // Folds only A to Z. Going through U8 keeps bytes above 127 positive and unchanged, whatever
   // the sign of char.
   S32 lowerCase(char c)
   {
      const U8 byte = U8(c);
      return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
   }

   // Whether text starts with marker. The first byte compares without regard to case, the rest
   // exactly unless ignoreCase.
   bool startsWith(const char* text, const char* marker, bool ignoreCase)
   {
      if (text[0] == '\0' || lowerCase(text[0]) != lowerCase(marker[0]))
      {
         return false;
      }
      U32 i = 1;
      for (; marker[i] != '\0'; i++)
      {
         if (text[i] == '\0')
         {
            return false;
         }
         if (ignoreCase ? lowerCase(text[i]) != lowerCase(marker[i]) : text[i] != marker[i])
         {
            return false;
         }
      }
      return true;
   }

   // The first byte at or after text that is no whitespace; the end of the text at the latest.
   const char* skipBlanks(const char* text)
   {
      while (TiXmlBase::isWhiteSpace(*text))
      {
         text++;
      }
      return text;
   }

   bool isNameStart(char c)
   {
      return charIsAlpha(U8(c)) || c == '_';
   }

   bool isNameByte(char c)
   {
      return charIsAlnum(U8(c)) || c == '-' || c == '.' || c == ':' || c == '_';
   }

   // A name at text into name; null when none starts there.
   const char* readName(const char* text, TiXmlString& name)
   {
      name.clear();
      if (!isNameStart(*text))
      {
         return nullptr;
      }
      const char* start = text;
      while (isNameByte(*text))
      {
         text++;
      }
      name.assign(start, U32(text - start));
      return text;
   }

   // One character of text, with references decoded, appended to out.
   const char* readChar(const char* text, TiXmlString& out)
   {
      if (*text != '&')
      {
         out.append(*text);
         return text + 1;
      }
      if (text[1] == '#' && text[2] == 'x')
      {
         // Two hexadecimal digits; a byte that is none counts as 0.
         S32 value = 0;
         U32 consumed = 3;
         // In "&#x41;" the digits give 4 * 16 + 1 = 65, the byte "A". The loop stops early at the
         // terminating zero and keeps the value of the digits read so far.
         for (; consumed < 5 && text[consumed] != '\0'; consumed++)
         {
            const S32 digit = hexDigitValue(U8(text[consumed]));
            value = value * 16 + (digit >= 0 && digit < 16 ? digit : 0);
         }
         // The sixth byte is stepped over only when there is one. If the text ends right after the
         // two digits, consumed stays 5 and the reader lands on the terminating zero, not behind
         // it.
         if (consumed == 5 && text[consumed] != '\0')
         {
            consumed = HexReferenceLength;
         }
         out.append(char(value));
         return text + consumed;
      }
      for (const Entity& entity : Entities)
      {
         if (strCompareN(text, entity.text, entity.length) == 0)
         {
            out.append(entity.value);
            return text + entity.length;
         }
      }
      out.append('&');
      return text + 1;
   }

   // Character text up to endMarker. The marker is consumed unless it is "<" (text nodes), whose
   // whitespace is condensed. Input that ends first gives what was read, at the end of the input.
   const char* readText(const char* text, TiXmlString& out, const char* endMarker)
   {
      out.clear();
      // The first byte of the marker tells the callers apart: "<" comes from text nodes, while
      // quotes, "-->" and "]]>" leave the blanks as they are.
      const bool condense = endMarker[0] == '<';
      if (!condense)
      {
         while (*text != '\0' && !startsWith(text, endMarker, true))
         {
            text = readChar(text, out);
         }
         return *text != '\0' ? text + strLength(endMarker) : text;
      }

      // A run of blanks is only noted and goes out as one space before the next character, so
      // blanks before the marker are dropped: "  a   b  <" gives "a b". A blank written as
      // "&#x20;" goes through readChar and is kept.
      bool pendingBlank = false;
      text = skipBlanks(text);
      while (*text != '\0' && !startsWith(text, endMarker, true))
      {
         if (TiXmlBase::isWhiteSpace(*text))
         {
            pendingBlank = true;
            text++;
            continue;
         }
         if (pendingBlank)
         {
            out.append(' ');
            pendingBlank = false;
         }
         text = readChar(text, out);
      }
      return text;
   }
}

bool TiXmlBase::isWhiteSpace(char c)
{
   return charIsSpace(U8(c)) || c == '\n' || c == '\r';
}

const char* TiXmlBase::skipWhiteSpace(const char* text)
{
   return text && *text != '\0' ? skipBlanks(text) : nullptr;
}

// Only creates the node; its parse then reads the same text again from the "<". What fits no
// earlier case, such as "<!DOCTYPE a>" or a stray "</a>", becomes an unknown node, so a "<" never
// gives null. The caller owns the result.
TiXmlNode* TiXmlNode::identify(const char* text)
{
   if (*text != '<')
   {
      return nullptr;
   }
   if (startsWith(text, "<?xml", false))
   {
      return new TiXmlDeclaration();
   }
   if (isNameStart(text[1]))
   {
      return new TiXmlElement("");
   }
   if (startsWith(text, "<!--", true))
   {
      return new TiXmlComment();
   }
   if (startsWith(text, "<![CDATA[", true))
   {
      return new TiXmlData(TiXmlString());
   }
   return new TiXmlUnknown();
}

// ---- Documents ----------------------------------------------------------------------------------

const char* TiXmlDocument::parse(const char* text)
{
   return parse(text, this, 0);
}

const char* TiXmlDocument::parse(const char* text, TiXmlDocument*, U32)
{
   text = skipWhiteSpace(text);
   if (!text || *text == '\0')
   {
      setError(TIXML_ERROR_DOCUMENT_EMPTY);
      return nullptr;
   }
   while (*text != '\0')
   {
      TiXmlNode* node = identify(text);
      // Character text outside the elements ends the reading without an error: for "<a/>b" the
      // result points at "b".
      if (!node)
      {
         break;
      }
      text = node->parse(text, this, 0);
      // Linked before the result is tested, so the document owns a failed node too and keeps the
      // part of the tree read so far.
      linkEndChild(node);
      if (!text)
      {
         return nullptr;
      }
      text = skipBlanks(text);
   }
   return text;
}

// ---- Elements -----------------------------------------------------------------------------------

const char* TiXmlElement::parse(const char* text, TiXmlDocument* document, U32 depth)
{
   // A top element has depth 0, so depths 0 to 999 pass, which makes 1000 levels. The test comes
   // before the recursion through readContent, which hands each child depth + 1.
   if (*text != '<' || depth >= MaxDepth)
   {
      document->setError(TiXmlDocument::TIXML_ERROR_PARSING_ELEMENT);
      return nullptr;
   }
   TiXmlString name;
   text = readName(text + 1, name);
   if (!text)
   {
      document->setError(TiXmlDocument::TIXML_ERROR_FAILED_TO_READ_ELEMENT_NAME);
      return nullptr;
   }
   setValue(name);

   while (true)
   {
      // next is kept apart from text to show whether blanks were skipped. A text that ends right
      // behind the name or an attribute gives null with no error set here; one that ends after
      // blanks records code 7.
      const char* next = skipBlanks(text);
      if (*next == '\0')
      {
         if (next != text)
         {
            document->setError(TiXmlDocument::TIXML_ERROR_READING_ATTRIBUTES);
         }
         return nullptr;
      }
      text = next;
      if (*text == '/')
      {
         if (text[1] != '>')
         {
            document->setError(TiXmlDocument::TIXML_ERROR_PARSING_EMPTY);
            return nullptr;
         }
         return text + 2;
      }
      if (*text == '>')
      {
         return readContent(text + 1, document, depth);
      }
      // Owned here until setAttribute takes it, so the failure path must delete it.
      TiXmlAttribute* attribute = new TiXmlAttribute();
      text = attribute->parse(text, document, depth);
      if (!text)
      {
         delete attribute;
         document->setError(TiXmlDocument::TIXML_ERROR_PARSING_ELEMENT);
         return nullptr;
      }
      setAttribute(attribute);
   }
}

// Reads children until "</" and then checks the end tag. Blanks are skipped before each child, so
// the layout between tags makes no text nodes. A null from a child passes up through the enclosing
// elements and ends the whole parse.
const char* TiXmlElement::readContent(const char* text, TiXmlDocument* document, U32 depth)
{
   // Decides whether running out of text records an error: "<a>x" does, while "<a>" followed by
   // nothing or only blanks just returns null.
   bool hadContent = false;
   while (true)
   {
      text = skipBlanks(text);
      if (*text == '\0')
      {
         if (hadContent)
         {
            document->setError(TiXmlDocument::TIXML_ERROR_READING_ELEMENT_VALUE);
         }
         return nullptr;
      }
      // Must come before identify, which would turn an end tag into an unknown node.
      if (startsWith(text, "</", true))
      {
         break;
      }
      hadContent = true;
      if (*text == '<')
      {
         TiXmlNode* child = identify(text);
         text = child->parse(text, document, depth + 1);
         linkEndChild(child);
         if (!text)
         {
            return nullptr;
         }
      }
      else
      {
         // No null test is needed, as TiXmlText::parse has no failing path. It also consumes at
         // least one byte, since text stands at a character that is neither blank nor "<".
         TiXmlText* child = new TiXmlText(TiXmlString());
         text = child->parse(text, document, depth + 1);
         linkEndChild(child);
      }
   }

   text += 2;
   // The name compares without regard to case and ">" must follow at once: for "<a>", "</A>" is
   // accepted, while "</ab>" and "</a >" are errors. After a match the byte at value().length() is
   // at worst the terminating zero.
   if (!startsWith(text, value().c_str(), true) || text[value().length()] != '>')
   {
      document->setError(TiXmlDocument::TIXML_ERROR_READING_END_TAG);
      return nullptr;
   }
   return text + value().length() + 1;
}

const char* TiXmlAttribute::parse(const char* text, TiXmlDocument* document, U32)
{
   text = readName(text, mName);
   if (text)
   {
      text = skipBlanks(text);
   }
   if (!text || *text != '=')
   {
      document->setError(TiXmlDocument::TIXML_ERROR_READING_ATTRIBUTES);
      return nullptr;
   }
   text = skipBlanks(text + 1);
   if (*text == '\0')
   {
      document->setError(TiXmlDocument::TIXML_ERROR_READING_ATTRIBUTES);
      return nullptr;
   }
   if (*text == '"' || *text == '\'')
   {
      // The opening quote becomes the end marker, so the other kind of quote may stand inside the
      // value. readText decodes references, keeps blanks and consumes the closing quote.
      const char quote[2] = {*text, '\0'};
      return readText(text + 1, mValue, quote);
   }
   const char* start = text;
   // A value without quotes is copied as it stands, references included: "n=12/>" gives "12".
   while (*text != '\0' && !isWhiteSpace(*text) && *text != '/' && *text != '>')
   {
      text++;
   }
   if (text == start)
   {
      document->setError(TiXmlDocument::TIXML_ERROR_READING_ATTRIBUTES);
      return nullptr;
   }
   mValue.assign(start, U32(text - start));
   return text;
}

// ---- Character data, comments, unknowns and declarations ----------------------------------------

const char* TiXmlText::parse(const char* text, TiXmlDocument*, U32)
{
   TiXmlString content;
   text = readText(text, content, "<");
   setValue(content);
   return text;
}

const char* TiXmlData::parse(const char* text, TiXmlDocument* document, U32)
{
   if (!startsWith(text, "<![CDATA[", true))
   {
      document->setError(TiXmlDocument::TIXML_ERROR_PARSING_DATA);
      return nullptr;
   }
   TiXmlString content;
   // 9 is the length of "<![CDATA[". References are decoded here, which undoes the escaping in
   // TiXmlData::print. A section that is never closed takes the rest of the text without an error.
   text = readText(text + 9, content, "]]>");
   setValue(content);
   return text;
}

const char* TiXmlComment::parse(const char* text, TiXmlDocument* document, U32)
{
   if (!startsWith(text, "<!--", true))
   {
      document->setError(TiXmlDocument::TIXML_ERROR_PARSING_COMMENT);
      return nullptr;
   }
   TiXmlString content;
   text = readText(text + 4, content, "-->");
   setValue(content);
   return text;
}

const char* TiXmlUnknown::parse(const char* text, TiXmlDocument* document, U32)
{
   if (*text != '<')
   {
      document->setError(TiXmlDocument::TIXML_ERROR_PARSING_UNKNOWN);
      return nullptr;
   }
   // The value is copied raw up to the first ">", so "<!DOCTYPE a>" gives "!DOCTYPE a".
   const char* start = ++text;
   while (*text != '\0' && *text != '>')
   {
      text++;
   }
   TiXmlString content;
   content.assign(start, U32(text - start));
   setValue(content);
   return *text == '>' ? text + 1 : text;
}

// Fields may come in any order, and a repeated one overwrites the earlier value. A text that ends
// between fields returns its end, not null, and records no error.
const char* TiXmlDeclaration::parse(const char* text, TiXmlDocument* document, U32 depth)
{
   if (!startsWith(text, "<?xml", false))
   {
      document->setError(TiXmlDocument::TIXML_ERROR_PARSING_DECLARATION);
      return nullptr;
   }
   text += 5;
   while (true)
   {
      text = skipBlanks(text);
      if (*text == '\0')
      {
         return text;
      }
      if (*text == '>')
      {
         return text + 1;
      }
      TiXmlString* field = startsWith(text, "version", false)      ? &mVersion
                           : startsWith(text, "encoding", false)   ? &mEncoding
                           : startsWith(text, "standalone", false) ? &mStandalone
                                                                   : nullptr;
      if (!field)
      {
         // Skips an unknown word. The "?" of the closing "?>" goes this way too, after which ">"
         // ends the loop. At least one byte is consumed, so the loop cannot stall.
         while (*text != '\0' && !isWhiteSpace(*text) && *text != '>')
         {
            text++;
         }
         continue;
      }
      TiXmlAttribute attribute;
      text = attribute.parse(text, document, depth);
      if (!text)
      {
         return nullptr;
      }
      *field = attribute.value();
   }
}
