// The writer of XML documents. One print routine per node kind serves three layouts: streams
// (three blanks, CR LF), runtime files (four blanks, LF) and the compact form (neither).

#include "persistence/xmlDocument.h"

#include "core/stream.h"
#include "platform/platformFile.h"
#include "platform/platformString.h"

namespace
{
   // In the three printers here, overriding one write hides the inherited overloads; the print
   // routines reach those through TiXmlPrinter&. Each printer holds only a reference, so its
   // target must outlive it.
   class StreamPrinter : public TiXmlPrinter
   {
   public:
      explicit StreamPrinter(Stream& stream) : TiXmlPrinter("   ", "\r\n"), mStream(stream) {}
      void write(const char* bytes, U32 count) override { mStream.write(count, bytes); }

   private:
      Stream& mStream;
   };

   class FilePrinter : public TiXmlPrinter
   {
   public:
      explicit FilePrinter(File& file) : TiXmlPrinter("    ", "\n"), mFile(file) {}
      void write(const char* bytes, U32 count) override { mFile.write(count, bytes); }

   private:
      File& mFile;
   };

   // With an empty unit and line end, indent and lineEnd add nothing, so the print routines need
   // no case for this layout.
   class CompactPrinter : public TiXmlPrinter
   {
   public:
      explicit CompactPrinter(TiXmlString& out) : TiXmlPrinter("", ""), mOut(out) {}
      void write(const char* bytes, U32 count) override { mOut.append(bytes, count); }

   private:
      TiXmlString& mOut;
   };

   // The entity of each byte the writer replaces by name.
   const char* namedEntity(char c)
   {
      // These are the five names in the reader's table, so what goes out here is decoded on the
      // way in.
      switch (c)
      {
         case '&':
            return "&amp;";
         case '<':
            return "&lt;";
         case '>':
            return "&gt;";
         case '"':
            return "&quot;";
         case '\'':
            return "&apos;";
         default:
            return nullptr;
      }
   }
}

void TiXmlPrinter::write(const char* text)
{
   write(text, U32(strLength(text)));
}

void TiXmlPrinter::writeEscaped(const TiXmlString& text)
{
   TiXmlString escaped;
   TiXmlBase::escapeString(text, escaped);
   write(escaped);
}

void TiXmlPrinter::indent(U32 depth)
{
   for (U32 i = 0; i < depth; i++)
   {
      write(mIndentUnit);
   }
}

void TiXmlBase::escapeString(const TiXmlString& text, TiXmlString& out)
{
   const U32 length = text.length();
   for (U32 i = 0; i < length; i++)
   {
      const char c = text[i];
      if (c == '&' && i + 2 < length && text[i + 1] == '#' && text[i + 2] == 'x')
      {
         // A character reference written by hand goes out as it stands, up to its ";".
         const U32 start = i;
         // Stops on the ";" or on the last byte, so i marks the last byte to copy: "&#x41;b"
         // copies i - start + 1 = 6 bytes and goes on at "b". Without a ";" the rest of the text
         // is copied.
         while (i < length - 1 && text[i] != ';')
         {
            i++;
         }
         out.append(text.c_str() + start, i - start + 1);
         continue;
      }
      if (const char* entity = namedEntity(c))
      {
         out.append(entity);
         continue;
      }
      const U8 byte = U8(c);
      if (byte < 32 || byte > 126)
      {
         char reference[8];
         // Two digits, as readChar expects: byte 10 becomes "&#x0A;", six characters and a zero,
         // which fit in 8. The U8 keeps a byte above 127 within two digits.
         strFormat(reference, sizeof(reference), "&#x%02X;", byte);
         out.append(reference);
         continue;
      }
      out.append(c);
   }
}

void TiXmlBase::filePrint(File& file, U32 depth) const
{
   FilePrinter printer(file);
   print(printer, depth);
}

void TiXmlBase::streamPrint(Stream& stream, U32 depth) const
{
   StreamPrinter printer(stream);
   print(printer, depth);
}

void TiXmlBase::compactPrint(TiXmlString& out) const
{
   CompactPrinter printer(out);
   print(printer, 0);
}

void TiXmlDocument::print(TiXmlPrinter& printer, U32) const
{
   for (const TiXmlNode* node = firstChild(); node; node = node->nextSibling())
   {
      node->print(printer, 0);
      // The nodes leave their last line open, so the line end is added here.
      printer.lineEnd();
   }
}

void TiXmlElement::print(TiXmlPrinter& printer, U32 depth) const
{
   printer.indent(depth);
   printer.write("<");
   printer.write(value());
   for (const TiXmlAttribute* attribute = firstAttribute(); attribute; attribute = attribute->next())
   {
      printer.write(" ");
      attribute->print(printer, depth);
   }

   const TiXmlNode* first = firstChild();
   if (!first)
   {
      printer.write(" />");
      return;
   }
   printer.write(">");
   // A lone text stays on the line of its tags, as in "<a>x</a>". A data section has type DATA and
   // takes the other branch.
   if (first == lastChild() && first->type() == TEXT)
   {
      first->print(printer, depth + 1);
   }
   else
   {
      for (const TiXmlNode* node = first; node; node = node->nextSibling())
      {
         // Text follows its predecessor directly: "<a><b/>x</a>" prints "<a>", then an indented
         // "<b />x" on the next line, then "</a>" on its own. The reader skips the blanks and line
         // ends added here.
         if (node->type() != TEXT)
         {
            printer.lineEnd();
         }
         node->print(printer, depth + 1);
      }
      printer.lineEnd();
      printer.indent(depth);
   }
   printer.write("</");
   printer.write(value());
   printer.write(">");
}

void TiXmlAttribute::print(TiXmlPrinter& printer, U32) const
{
   const char* quote = "\"";
   // A value with a double quote goes between single quotes, and its quotes are still escaped: say
   // "hi" is written as 'say &quot;hi&quot;'.
   for (U32 i = 0; i < mValue.length(); i++)
   {
      if (mValue[i] == '"')
      {
         quote = "'";
         break;
      }
   }
   printer.writeEscaped(mName);
   printer.write("=");
   printer.write(quote);
   printer.writeEscaped(mValue);
   printer.write(quote);
}

void TiXmlText::print(TiXmlPrinter& printer, U32) const
{
   printer.writeEscaped(value());
}

void TiXmlData::print(TiXmlPrinter& printer, U32) const
{
   printer.write("<![CDATA[");
   // Escaped even inside the section, so a value of "]]>" goes out as "]]&gt;" and does not end
   // it; TiXmlData::parse decodes it again.
   printer.writeEscaped(value());
   printer.write("]]>");
}

void TiXmlComment::print(TiXmlPrinter& printer, U32 depth) const
{
   printer.indent(depth);
   printer.write("<!--");
   printer.write(value());
   printer.write("-->");
}

void TiXmlUnknown::print(TiXmlPrinter& printer, U32 depth) const
{
   printer.indent(depth);
   printer.write("<");
   // Raw, as TiXmlUnknown::parse read it; the brackets are not part of the value.
   printer.write(value());
   printer.write(">");
}

void TiXmlDeclaration::print(TiXmlPrinter& printer, U32) const
{
   // This order fixes the order of output, whatever order was read. Empty fields are left out, and
   // each one written is followed by a blank, as in "<?xml version="1.0" ?>".
   const struct
   {
      const char* name;
      const TiXmlString& value;
   } fields[] = {{"version", mVersion}, {"encoding", mEncoding}, {"standalone", mStandalone}};

   printer.write("<?xml ");
   for (const auto& field : fields)
   {
      if (!field.value.empty())
      {
         printer.write(field.name);
         printer.write("=\"");
         printer.write(field.value);
         printer.write("\" ");
      }
   }
   printer.write("?>");
}
