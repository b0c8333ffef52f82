/*
 * Checks the two converters between raw text and its escaped form. collapseEscapeString works
 * inside the buffer it is given and returns false for a malformed escape, while expandEscapeString
 * writes to a second buffer that the caller must size. Two tables cover the directions separately,
 * and the last test chains them over the byte values 1 to 255.
 */
#include "console/escapeString.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   struct CollapseCase
   {
      std::string input;
      bool valid;
      std::string output;
   };
}

TEST(EscapeString, CollapseRewritesEscapesInPlace)
{
   const CollapseCase cases[] = {
      {"plain", true, "plain"},
      {"\\x41\\xfF\\x0a", true, "A\xff\n"},
      {"\\x4", false, ""},
      {"\\xg1", false, ""},
      {"\\n\\r\\t\\\\\\\"\\'\\q", true, "\n\r\t\\\"'q"},
      {"\\c0Hi", true, "\x02\x01Hi"},
      {"x\\c0", true, "x\x01"},
      {"\\c1\\c2\\c3\\c4\\c5\\c6\\c7\\c8\\c9", true, "\x02\x03\x04\x05\x06\x07\x0b\x0c\x0e"},
      {"\\cr\\cp\\co", true, "\x0f\x10\x11"},
      {"\\cx", false, ""},
      {"\\c", false, ""},
      // The produced bytes are not scanned again.
      {"\\\\x41", true, "\\x41"},
      // A backslash that ends the text stands for nothing.
      {"ab\\", true, "ab"},
   };
   for (const CollapseCase& c : cases)
   {
      // Collapsing overwrites its argument, so it gets a copy and c.input stays intact for the
      // failure message.
      std::string buffer = c.input;
      const bool valid = Con::collapseEscapeString(buffer.data());
      EXPECT_EQ(valid, c.valid) << c.input;
      if (c.valid)
      {
         EXPECT_EQ(std::string(buffer.c_str()), c.output) << c.input;
      }
   }
}

TEST(EscapeString, ExpandWritesTheEscapedForm)
{
   // Bytes 0x10 and 0x11 expand to hex escapes although collapsing also accepts \cp and \co for
   // them.
   const std::pair<std::string, std::string> cases[] = {
      {"plain text", "plain text"},
      {"\"\\\r\n\t'", "\\\"\\\\\\r\\n\\t\\'"},
      {"\x01\x02\x03\x04\x05\x06\x07\x0b\x0c\x0e", "\\c0\\c1\\c2\\c3\\c4\\c5\\c6\\c7\\c8\\c9"},
      {"\x0f", "\\cr"},
      {"\x10\x11\x08\x1f", "\\x10\\x11\\x08\\x1F"},
      {"\x7f\xe9", "\x7f\xe9"},
   };
   for (const auto& [input, expected] : cases)
   {
      // The longest escape, such as \x1F, takes four characters for one byte, plus one for the
      // terminator. The '#' filling shows that the terminator is really written.
      std::string output(input.size() * 4 + 1, '#');
      Con::expandEscapeString(output.data(), input.c_str());
      EXPECT_EQ(std::string(output.c_str()), expected) << input;
   }
}

TEST(EscapeString, ExpandThenCollapseGivesBackTheText)
{
   std::string all;
   // Zero is left out because it would end the C string.
   for (int byte = 1; byte < 256; ++byte)
   {
      all += static_cast<char>(byte);
   }
   std::string expanded(all.size() * 4 + 1, '\0');
   Con::expandEscapeString(expanded.data(), all.c_str());
   ASSERT_TRUE(Con::collapseEscapeString(expanded.data()));
   // Colour 1 leads only when the text starts with it, which this text does.
   EXPECT_EQ(std::string(expanded.c_str()), "\x02" + all);
}
