// Printing XML documents: the exact bytes of the stream writer, its escapes, and text that reads
// back as it was written.

#include "xmlTestSupport.h"

#include "platform/platformFile.h"
#include "support/scratchHome.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   // Appends a new element and returns it, so that calls can be nested: element(element(root,
   // "b"), "c") puts c inside b. The node is handed over to the parent and not deleted here.
   TiXmlElement* element(TiXmlNode* parent, const char* name)
   {
      return parent->linkEndChild(new TiXmlElement(name))->toElement();
   }

   TEST(XmlWriting, EmptyElementsCloseTheirStartTag)
   {
      TiXmlElement root("root");
      root.setAttribute("x", "1");
      root.setAttribute("y", "two");
      // An element printed by itself ends without a line break; printed as a child of a document
      // it is followed by CRLF, as in the tests below.
      EXPECT_EQ(printed(root), "<root x=\"1\" y=\"two\" />");
   }

   TEST(XmlWriting, ASingleTextChildStaysOnTheLine)
   {
      TiXmlElement root("name");
      root.linkEndChild(new TiXmlText(TiXmlString("Hero")));
      // Depth 2 gives six spaces, three for each level. A lone text child adds no line breaks
      // around it.
      EXPECT_EQ(printed(root, 2), "      <name>Hero</name>");
   }

   TEST(XmlWriting, ElementChildrenGoOnLinesOfTheirOwn)
   {
      TiXmlDocument document;
      TiXmlElement* root = element(&document, "root");
      element(root, "a");
      element(element(root, "b"), "c");
      // The closing tags of root and b stand on lines of their own because their children are
      // elements.
      EXPECT_EQ(printed(document), "<root>\r\n   <a />\r\n   <b>\r\n      <c />\r\n   </b>\r\n</root>\r\n");
   }

   TEST(XmlWriting, TextBesideElementsFollowsInline)
   {
      TiXmlElement root("p");
      root.linkEndChild(new TiXmlText(TiXmlString("one")));
      element(&root, "br");
      root.linkEndChild(new TiXmlText(TiXmlString("two")));
      // With mixed children the text gets no line of its own: "one" follows the start tag, br goes
      // to a new indented line, and "two" follows br directly.
      EXPECT_EQ(printed(root), "<p>one\r\n   <br />two\r\n</p>");
   }

   TEST(XmlWriting, EveryNodeKindHasItsForm)
   {
      TiXmlDocument document;
      // The empty encoding is left out of the printed declaration instead of appearing as an empty
      // field.
      document.linkEndChild(new TiXmlDeclaration("1.0", "", "yes"));
      TiXmlComment* comment = new TiXmlComment();
      comment->setValue("a < b");
      document.linkEndChild(comment);
      TiXmlUnknown* unknown = new TiXmlUnknown();
      unknown->setValue("!DOCTYPE r");
      document.linkEndChild(unknown);
      TiXmlElement* root = element(&document, "r");
      // CDATA is escaped when printed, so < becomes &lt;, whereas the comment above keeps its < as
      // it is.
      root->linkEndChild(new TiXmlData(TiXmlString("x<y")));
      EXPECT_EQ(printed(document), "<?xml version=\"1.0\" standalone=\"yes\" ?>\r\n<!--a < b-->\r\n"
                                   "<!DOCTYPE r>\r\n<r>\r\n<![CDATA[x&lt;y]]>\r\n</r>\r\n");
   }

   TEST(XmlWriting, EscapesTheBytesTheReaderWouldMisread)
   {
      // Bytes outside printable ASCII, and control bytes such as tab, become two-digit hex
      // references. An ampersand that starts &#x is kept, even without a closing semicolon, while
      // a bare &# has its ampersand escaped.
      const struct
      {
         const char* text;
         const char* escaped;
      } cases[] = {
         {"a<b&c", "a&lt;b&amp;c"},
         {"\xE9\t\x7F", "&#xE9;&#x09;&#x7F;"},
         {"\"'>", "&quot;&apos;&gt;"},
         {"&#x41; kept", "&#x41; kept"},
         {"&#x41", "&#x41"},
         {"&#", "&amp;#"},
      };
      for (const auto& c : cases)
      {
         TiXmlString out;
         TiXmlBase::escapeString(TiXmlString(c.text), out);
         EXPECT_STREQ(out.c_str(), c.escaped) << c.text;
      }
   }

   TEST(XmlWriting, AValueWithADoubleQuoteGoesBetweenSingleQuotes)
   {
      TiXmlElement root("a");
      // A double quote in the value switches the delimiters to single quotes, and the quotes
      // inside are escaped as well. The apostrophe in the next value is escaped but doesn't switch
      // them.
      root.setAttribute("say", "\"hi\"");
      root.setAttribute("plain", "it's");
      EXPECT_EQ(printed(root), "<a say='&quot;hi&quot;' plain=\"it&apos;s\" />");
   }

   TEST(XmlWriting, WrittenDocumentsReadBackTheSame)
   {
      TiXmlDocument document;
      TiXmlElement* root = element(&document, "root");
      // Puts characters that need escaping into an attribute, CDATA and text, so that the round
      // trip covers all three.
      root->setAttribute("v", "<&\"\xE9");
      root->linkEndChild(new TiXmlData(TiXmlString("if (a < b && c) {}")));
      element(root, "t")->linkEndChild(new TiXmlText(TiXmlString("caf\xE9 & <tea>")));
      const std::string text = printed(document);

      TiXmlDocument again;
      again.parse(text.c_str());
      EXPECT_FALSE(again.error()) << again.errorDesc();
      EXPECT_EQ(outline(&again), outline(&document));
      // Printing again must give the same bytes. A value escaped twice, or not decoded on reading,
      // would show up here.
      EXPECT_EQ(printed(again), text);
   }

   TEST(XmlWriting, FileAndCompactPrintsUseTheirOwnLayouts)
   {
      TiXmlDocument document;
      element(element(&document, "a"), "b")->setAttribute("x", "1");

      TiXmlString compact;
      document.compactPrint(compact);
      // The compact form drops line breaks and indentation but keeps the space before the closing
      // slash.
      EXPECT_STREQ(compact.c_str(), "<a><b x=\"1\" /></a>");

      ScratchHome home;
      ASSERT_TRUE(home.enter("orbrix-xml-print"));
      File file;
      ASSERT_EQ(file.open(home.path("out.xml").c_str(), File::Write), File::Ok);
      document.filePrint(file, 0);
      // Closed before reading back, so that the written bytes are in the file.
      file.close();
      // The file layout differs from the stream's: four spaces for a level instead of three, and
      // LF instead of CRLF.
      EXPECT_EQ(home.readFile("out.xml"), "<a>\n    <b x=\"1\" />\n</a>\n");
      home.leave();
   }

   TEST(XmlDocumentFiles, LoadingKeepsTheErrorUntilItIsCleared)
   {
      ScratchHome home;
      ASSERT_TRUE(home.enter("orbrix-xml-load"));
      {
         File file;
         ASSERT_EQ(file.open(home.path("good.xml").c_str(), File::Write), File::Ok);
         // The count must match the text: 11 characters of markup plus CR and LF make 13.
         file.write(13, "<a><b/></a>\r\n");
      }

      TiXmlDocument document;
      EXPECT_FALSE(document.loadFile(home.path("missing.xml").c_str()));
      EXPECT_FALSE(document.error());

      EXPECT_TRUE(document.loadFile(home.path("good.xml").c_str()));
      EXPECT_EQ(outline(&document), "a[b]");
      // A successful load stores the path as the document's value.
      EXPECT_EQ(std::string(document.value().c_str()), home.path("good.xml"));

      // Parsing an empty text records an error but keeps the nodes. While it is held, loadFile
      // fails for a good file too and leaves the tree untouched.
      document.parse("");
      EXPECT_FALSE(document.loadFile(home.path("good.xml").c_str()));
      EXPECT_EQ(outline(&document), "a[b]");
      document.clearError();
      EXPECT_TRUE(document.loadFile(home.path("good.xml").c_str()));
      home.leave();
   }

   TEST(XmlTree, ClonesAndLookupsFollowTheirMatchingRules)
   {
      TiXmlDocument document;
      document.parse("<!--c--><a k='v'><b>t</b><c/><b/></a>");
      TiXmlElement* a = document.firstChildElement();
      ASSERT_NE(a, nullptr);
      // Here an empty name matches nothing; leave the name out to take the first child of any
      // kind.
      EXPECT_EQ(document.firstChild(""), nullptr);
      EXPECT_EQ(document.firstChild("a"), a);
      // The search starts after c, so it finds the second b, not the first.
      EXPECT_EQ(a->firstChildElement("c")->nextSiblingElement("b"), a->lastChild());
      // Unlike end tags in parsing, lookups by name are case-sensitive.
      EXPECT_EQ(a->firstChildElement("B"), nullptr);
      EXPECT_STREQ(a->attribute("k"), "v");
      EXPECT_EQ(a->attribute("missing"), nullptr);

      TiXmlDocument copy;
      // insertEndChild takes a reference and adds a clone with attributes and children, so a stays
      // in its own document and can be changed there.
      copy.insertEndChild(*a);
      EXPECT_EQ(outline(&copy), "a @k=v[b[text(t)] c b]");
      EXPECT_TRUE(a->removeChild(a->firstChild()));
      EXPECT_EQ(outline(&document), "comment(c) a @k=v[c b]");
   }
}
