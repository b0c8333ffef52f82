// Reading XML text into a document: the tree it gives, and the error each malformed text records.

#include "xmlTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   // One text that parses without an error, with the tree expected in the notation of outline().
   struct ReadCase
   {
      const char* text;
      const char* tree;
   };

   class XmlReading : public testing::TestWithParam<ReadCase>
   {
   };

   TEST_P(XmlReading, GivesTheTreeWithoutAnError)
   {
      TiXmlDocument document;
      document.parse(GetParam().text);
      // The source text is streamed along so that a failure names its case; the comparison itself
      // shows just the two trees.
      EXPECT_EQ(outline(&document), GetParam().tree) << GetParam().text;
      EXPECT_FALSE(document.error()) << document.errorDesc();
   }

   // Rules the cases pin down: runs of white space in text shrink to one space and vanish at the
   // ends; entity names are case-sensitive, so &AMP; stays as it is, but end tags and the CDATA
   // mark ignore case; a repeated attribute keeps its last value; words after the last element add
   // no node.
   INSTANTIATE_TEST_SUITE_P(
      Texts, XmlReading,
      testing::Values(ReadCase{"<a>  two \r\n\t words \n </a>", "a[text(two words)]"},
                      ReadCase{"<a>   \r\n  </a>", "a"}, ReadCase{"<a>&#x41;&#x6a;b</a>", "a[text(Ajb)]"},
                      ReadCase{"<a>&amp;&lt;&gt;&quot;&apos;&unknown; & x</a>",
                               "a[text(&<>\"'&unknown; & x)]"},
                      ReadCase{"<a>&AMP;</a>", "a[text(&AMP;)]"}, ReadCase{"<Item>x</ITEM>", "Item[text(x)]"},
                      ReadCase{"<a><![CDATA[<b> & c]]></a>", "a[data(<b> & c)]"},
                      ReadCase{"<a><![cdata[x]]></a>", "a[data(x)]"},
                      ReadCase{"<a x='1' y = \"two words\" z=bare/>", "a @x=1 @y=two words @z=bare"},
                      ReadCase{"<a z=&amp;/>", "a @z=&amp;"}, ReadCase{"<a x=\"&lt;&#x41;\"/>", "a @x=<A"},
                      ReadCase{"<a x='1' x='2'/>", "a @x=2"},
                      ReadCase{"<?xml version=\"1.0\" other standalone='no'?><r/>", "decl() r"},
                      ReadCase{"<!-- note -- here --><r/>", "comment( note -- here ) r"},
                      ReadCase{"<!DOCTYPE r><r/>", "unknown(!DOCTYPE r) r"},
                      ReadCase{"<?XML x?><r/>", "unknown(?XML x?) r"},
                      ReadCase{"<a><b/>text<c>d</c></a><e/>", "a[b text(text) c[text(d)]] e"},
                      ReadCase{"<_x.y-z:w/>", "_x.y-z:w"}, ReadCase{"  <a/>  trailing words", "a"}));

   TEST(XmlReadingDetails, DeclarationFieldsAreRead)
   {
      TiXmlDocument document;
      // Mixes quote styles and writes Version with a capital, so field names must match without
      // regard to case.
      document.parse("<?xml Version='1.0' encoding=\"utf-8\" standalone=\"yes\"?>");
      // The cast is unchecked and relies on the declaration being the first node. A null child
      // stays null through it, so the assertion still catches an empty document.
      const TiXmlDeclaration* declaration = static_cast<TiXmlDeclaration*>(document.firstChild());
      ASSERT_NE(declaration, nullptr);
      EXPECT_EQ(std::string(declaration->version().c_str()), "1.0");
      EXPECT_EQ(std::string(declaration->encoding().c_str()), "utf-8");
      EXPECT_EQ(std::string(declaration->standalone().c_str()), "yes");
   }

   TEST(XmlReadingDetails, ReferencesAtTheEndOfTheTextReadOnlyWhatIsThere)
   {
      // The texts break off inside or right after a character reference. The check asks just that
      // the element survives, leaving its value and any error open.
      for (const char* text : {"<a>&#x4", "<a>&#x41", "<a>&#x", "<a x='&#x4"})
      {
         TiXmlDocument document;
         document.parse(text);
         EXPECT_NE(document.firstChild(), nullptr) << text;
      }
      TiXmlDocument document;
      // &#x00; becomes a zero byte. The length is therefore checked, 2 for that byte and b,
      // because a C string comparison would stop at the first byte.
      document.parse("<a>&#x00;b</a>");
      EXPECT_EQ(document.firstChild()->firstChild()->value().length(), 2u);
   }

   TEST(XmlReadingDetails, ParsingAppendsToTheNodesAlreadyThere)
   {
      TiXmlDocument document;
      document.parse("<a/>");
      // parse doesn't clear the document, so b lands after a. Code that reuses a document has to
      // empty it first.
      document.parse("<b/>");
      EXPECT_EQ(outline(&document), "a b");
   }

   // One text with the error it should leave. Code 0 with an empty description means that no error
   // is recorded.
   struct ErrorCase
   {
      const char* text;
      S32 code;
      const char* description;
      // The nodes that stay in the document.
      const char* tree;
   };

   // Names the case by its text, so that test listings show no pointer bytes.
   void PrintTo(const ErrorCase& errorCase, std::ostream* out)
   {
      *out << '"' << errorCase.text << '"';
   }

   class XmlErrors : public testing::TestWithParam<ErrorCase>
   {
   };

   TEST_P(XmlErrors, RecordTheirCodeAndKeepTheNodesRead)
   {
      TiXmlDocument document;
      document.parse(GetParam().text);
      // error() must agree with errorId(): it is true exactly when the code isn't 0.
      EXPECT_EQ(document.error(), GetParam().code != 0) << GetParam().text;
      EXPECT_EQ(document.errorId(), GetParam().code) << GetParam().text;
      EXPECT_STREQ(document.errorDesc(), GetParam().description) << GetParam().text;
      EXPECT_EQ(outline(&document), GetParam().tree) << GetParam().text;
   }

   // Neighbouring cases mark the borders. Text ending right after a name or a value, as in "<a",
   // records nothing, while a trailing space, as in "<a ", gives 7. End tags must match in full
   // both ways, so neither ab with a nor a with ab passes. In the last case parsing stops at c, so
   // c stays in the tree and d never becomes a node.
   INSTANTIATE_TEST_SUITE_P(
      Texts, XmlErrors,
      testing::Values(ErrorCase{"", 14, "Error document empty.", ""},
                      ErrorCase{" \r\n\t", 14, "Error document empty.", ""},
                      ErrorCase{"<a x></a>", 4, "Error parsing Element.", "a"},
                      ErrorCase{"<a x=></a>", 4, "Error parsing Element.", "a"},
                      ErrorCase{"<a =1/>", 4, "Error parsing Element.", "a"},
                      ErrorCase{"<a ", 7, "Error reading Attributes.", "a"},
                      ErrorCase{"<a x='1' ", 7, "Error reading Attributes.", "a @x=1"},
                      ErrorCase{"<a", 0, "", "a"}, ErrorCase{"<a x='1'", 0, "", "a @x=1"},
                      ErrorCase{"<a/ >", 8, "Error: empty tag.", "a"},
                      ErrorCase{"<a><b/>", 6, "Error reading Element value.", "a[b]"},
                      ErrorCase{"<a>text", 6, "Error reading Element value.", "a[text(text)]"},
                      ErrorCase{"<a>  ", 0, "", "a"}, ErrorCase{"<a></b>", 9, "Error reading end tag.", "a"},
                      ErrorCase{"<ab></a>", 9, "Error reading end tag.", "ab"},
                      ErrorCase{"<a></ab>", 9, "Error reading end tag.", "a"},
                      ErrorCase{"<a/><b><c x></b><d/>", 4, "Error parsing Element.", "a b[c]"}));

   // Calls parse on the nodes directly with text that isn't their kind, which reaches errors the
   // document's own parse may not, as it picks a node kind from the text.
   TEST(XmlErrorsOfNodes, ANodeParsedAtTheWrongTextRecordsItsKindsError)
   {
      TiXmlElement element("");
      TiXmlUnknown unknown;
      TiXmlComment comment;
      // The braces matter: with round ones this line would declare a function taking a function,
      // not a TiXmlData object.
      TiXmlData data{TiXmlString()};
      TiXmlDeclaration declaration;
      // Points at the nodes above, which live on the stack until the test ends, so nothing here is
      // freed.
      const struct
      {
         TiXmlNode* node;
         const char* text;
         S32 code;
         const char* description;
      } cases[] = {
         {&element, "a", 4, "Error parsing Element."},
         {&element, "<1", 5, "Failed to read Element name"},
         {&unknown, "x", 10, "Error parsing Unknown."},
         {&comment, "<!-x", 11, "Error parsing Comment."},
         {&data, "<![CDAT", 12, "Error parsing CDATA."},
         {&declaration, "<?XML", 13, "Error parsing Declaration."},
      };
      for (const auto& c : cases)
      {
         // A new document for each case, so that a code left by one case cannot be taken for the
         // next one's.
         TiXmlDocument document;
         // The document passed in is where the node records its error; the null result says that
         // parsing cannot go on.
         EXPECT_EQ(c.node->parse(c.text, &document, 0), nullptr) << c.text;
         EXPECT_EQ(document.errorId(), c.code) << c.text;
         EXPECT_STREQ(document.errorDesc(), c.description) << c.text;
      }
   }

   TEST(XmlNesting, ElementsNestedDeeperThanTheLimitEndTheParse)
   {
      std::string deep;
      // Goes past the limit by five levels and leaves the tags open. The error code below is what
      // tells the depth limit from a complaint about missing end tags, which has a different code.
      for (U32 i = 0; i < TiXmlBase::MaxDepth + 5; i++)
      {
         deep += "<e>";
      }
      TiXmlDocument document;
      EXPECT_EQ(document.parse(deep.c_str()), nullptr);
      EXPECT_EQ(document.errorId(), TiXmlDocument::TIXML_ERROR_PARSING_ELEMENT);

      // Exactly MaxDepth levels, this time with their end tags, must still pass. Together with the
      // first half this fixes the limit as inclusive to within five levels.
      std::string allowed;
      for (U32 i = 0; i < TiXmlBase::MaxDepth; i++)
      {
         allowed += "<e>";
      }
      for (U32 i = 0; i < TiXmlBase::MaxDepth; i++)
      {
         allowed += "</e>";
      }
      TiXmlDocument fine;
      fine.parse(allowed.c_str());
      EXPECT_FALSE(fine.error()) << fine.errorDesc();
   }
}
