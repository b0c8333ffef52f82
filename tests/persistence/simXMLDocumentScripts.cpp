// Scripts that build, walk, save and load XML documents through SimXMLDocument. Each test has a
// fresh home, so the preferences directory is its own.

#include "support/scriptSimTest.h"

#include "support/scratchHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
   // Folder below the scratch home where a file saved under a bare name is expected. It ends in a
   // slash, so a file name can be appended directly.
   const char* const PrefsFolder = "data/Quillmoor/Orbrix Game Builder/";

   // Gives a test one script object named Doc inside a scratch home. What a script call returns
   // comes back as text, so success reads "1", failure "0" and a missing value "".
   class SimXMLDocumentScripts : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         // The base goes first, then the home, then Doc. If the home cannot be entered,
         // ASSERT_TRUE returns before Doc exists and gtest skips the test body.
         ScriptSimTest::SetUp();
         ASSERT_TRUE(mHome.enter("orbrix-simxml"));
         run("$doc = new SimXMLDocument(Doc);");
      }

      // Undoes SetUp in reverse order. gtest also calls it after a failed SetUp, so leave() can
      // run where enter() gave false.
      void TearDown() override
      {
         mHome.leave();
         ScriptSimTest::TearDown();
      }

      // The value of one script expression.
      static std::string eval(const std::string& expression) { return run("return " + expression + ";"); }

      ScratchHome mHome;
   };

   TEST_F(SimXMLDocumentScripts, SavesExactlyUnderThePreferencesDirectoryAndLoadsFromThere)
   {
      // pushNewElement leaves root on top of Doc's element stack, and setAttribute works on that
      // top entry.
      run("Doc.addHeader(); Doc.pushNewElement(\"root\"); Doc.setAttribute(\"x\", 1);");
      EXPECT_EQ(eval("Doc.saveFile(\"out.xml\")"), "1");
      // Compared byte for byte: lines end in CRLF, and an empty element has a space before its
      // closing slash.
      EXPECT_EQ(mHome.readFile(std::string(PrefsFolder) + "out.xml"),
                "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n<root x=\"1\" />\r\n");

      // A second object shares nothing with Doc but the file. The bare name has to lead to the
      // preferences folder, as no out.xml lies in the home itself.
      run("$other = new SimXMLDocument();");
      EXPECT_EQ(eval("$other.loadFile(\"out.xml\")"), "1");
      EXPECT_EQ(eval("$other.pushFirstChildElement(\"root\")"), "1");
      // Adding 1 makes the script use the result as a number: 1 + 1 gives 2, where joined text
      // would give 11.
      EXPECT_EQ(eval("$other.attributeS32(\"x\") + 1"), "2");
   }

   TEST_F(SimXMLDocumentScripts, SavingOutsideThePreferencesDirectoryFails)
   {
      run("Doc.pushNewElement(\"root\");");
      // The two dots climb out of the preferences folder, so the save is refused.
      EXPECT_EQ(eval("Doc.saveFile(\"../escape.xml\")"), "0");

      // A folder where the file should go keeps it from being opened.
      std::filesystem::create_directories(mHome.path(std::string(PrefsFolder) + "out.xml"));
      // Drops what was printed so far, so that back() below is a message of the second save.
      mCapture.clear();
      EXPECT_EQ(eval("Doc.saveFile(\"out.xml\")"), "0");
      const std::string expected =
         "Unable to open file '" + mHome.path(std::string(PrefsFolder) + "out.xml") + " for writing.";
      // Calling back() on an empty container is undefined, so the test stops here if nothing was
      // printed.
      ASSERT_FALSE(printed().empty());
      EXPECT_EQ(printed().back(), expected);
   }

   TEST_F(SimXMLDocumentScripts, LoadingFallsBackToTheNameAsGiven)
   {
      {
         // The file lies in the home, not in the preferences folder. The inner block closes the
         // stream, which flushes the text before loadFile reads it.
         std::ofstream file(mHome.path("level.xml"), std::ios::binary);
         file << "<level n='3'><enemy/></level>";
      }
      EXPECT_EQ(eval("Doc.loadFile(\"level.xml\")"), "1");
      // Three results joined from left to right: 1 for entering level, 3 for its attribute n, 1
      // for entering enemy. The attribute is read between the two pushes, while level is on top.
      EXPECT_EQ(eval("Doc.pushChildElement(0) @ Doc.attribute(\"n\") @ Doc.pushChildElement(0)"), "131");
      EXPECT_EQ(eval("Doc.elementValue()"), "enemy");
   }

   TEST_F(SimXMLDocumentScripts, ErrorsStayUntilCleared)
   {
      {
         std::ofstream file(mHome.path("good.xml"), std::ios::binary);
         file << "<a/>";
      }
      // A file that isn't there makes the load fail without recording an error, so the description
      // stays empty.
      EXPECT_EQ(eval("Doc.loadFile(\"missing.xml\")"), "0");
      EXPECT_EQ(eval("Doc.getErrorDesc()"), "");

      // parse gives 1 even for malformed text; the mismatch shows in the error description alone.
      EXPECT_EQ(eval("Doc.parse(\"<a></b>\")"), "1");
      EXPECT_EQ(eval("Doc.getErrorDesc()"), "Error reading end tag.");
      // good.xml exists and is well formed, yet the load fails because the error from parse is
      // still held. The same call succeeds after clearError.
      EXPECT_EQ(eval("Doc.loadFile(\"good.xml\")"), "0");
      run("Doc.clearError();");
      EXPECT_EQ(eval("Doc.getErrorDesc()"), "");
      EXPECT_EQ(eval("Doc.loadFile(\"good.xml\")"), "1");
   }

   TEST_F(SimXMLDocumentScripts, ASiblingPastTheLastLeavesANullEntryUntilPopped)
   {
      run("Doc.parse(\"<a/><b/>\");");
      EXPECT_EQ(eval("Doc.pushFirstChildElement(\"a\")"), "1");
      // Moves the top entry from a to its sibling b instead of adding an entry, which is why a
      // single pop is enough later.
      EXPECT_EQ(eval("Doc.nextSiblingElement(\"b\")"), "1");
      EXPECT_EQ(eval("Doc.elementValue()"), "b");
      // No b follows, so the top entry becomes null. Until it is popped, elementValue gives "" and
      // both searches below give 0.
      EXPECT_EQ(eval("Doc.nextSiblingElement(\"b\")"), "0");
      EXPECT_EQ(eval("Doc.elementValue()"), "");
      EXPECT_EQ(eval("Doc.pushFirstChildElement(\"\")"), "0");
      EXPECT_EQ(eval("Doc.nextSiblingElement(\"\")"), "0");
      // With the null entry on top, the new element is neither stacked nor attached. The one pop
      // therefore removes the null entry and leads back to the document.
      run("Doc.pushNewElement(\"lost\"); Doc.setAttribute(\"x\", 1); Doc.popElement();");
      // An empty name matches the first element of any name, here a, so the result is 1 joined
      // with a.
      EXPECT_EQ(eval("Doc.pushFirstChildElement(\"\") @ Doc.elementValue()"), "1a");
      EXPECT_EQ(eval("Doc.pushFirstChildElement(\"lost\")"), "0");
   }

   TEST_F(SimXMLDocumentScripts, TheAttributeCursorWalksBothWaysAndOutlivesAPop)
   {
      run("Doc.parse(\"<a x='1' y='2' z='3'><b/></a>\"); Doc.pushFirstChildElement(\"a\");");
      // The cursor is kept between calls, so three calls spell the names in document order.
      EXPECT_EQ(eval("Doc.firstAttribute() @ Doc.nextAttribute() @ Doc.nextAttribute()"), "xyz");
      // Past the last attribute both calls give an empty name, which leaves just the bar.
      EXPECT_EQ(eval("Doc.nextAttribute() @ \"|\" @ Doc.nextAttribute()"), "|");
      EXPECT_EQ(eval("Doc.lastAttribute() @ Doc.prevAttribute() @ Doc.prevAttribute()"), "zyx");
      EXPECT_EQ(eval("Doc.prevAttribute()"), "");

      // Puts the cursor on x and then pops a. The cursor belongs to the document object, not to
      // the stack entry, so the next step still gives y.
      run("Doc.firstAttribute(); Doc.popElement();");
      EXPECT_EQ(eval("Doc.nextAttribute()"), "y");
      // Pushing an element clears the cursor, so nextAttribute has nothing to go on from until
      // firstAttribute or lastAttribute sets it.
      run("Doc.pushFirstChildElement(\"a\");");
      EXPECT_EQ(eval("Doc.nextAttribute()"), "");
      // Division binds tighter than joining: 1 for y, 0 for w, then 2 / 4 = 0.5, together 100.5.
      EXPECT_EQ(eval("Doc.attributeExists(\"y\") @ Doc.attributeExists(\"w\") @ Doc.attributeF32(\"y\") / 4"),
                "100.5");
   }

   TEST_F(SimXMLDocumentScripts, CommentsGoToTheDocumentWhateverTheStackHolds)
   {
      run("Doc.addHeader(); Doc.pushNewElement(\"root\"); Doc.addComment(\"note\");");
      // readComment looks among the children of the top entry. That is root, which has none, since
      // the comment went to the document.
      EXPECT_EQ(eval("Doc.readComment(0)"), "");
      run("Doc.popElement();");
      // With the stack empty the index counts the document's children: 0 is the header, 1 is root,
      // 2 is the comment. Index 1 is no comment and so gives "".
      EXPECT_EQ(eval("Doc.readComment(2)"), "note");
      EXPECT_EQ(eval("Doc.readComment(1)"), "");
      EXPECT_EQ(eval("Doc.saveFile(\"c.xml\")"), "1");
      EXPECT_EQ(mHome.readFile(std::string(PrefsFolder) + "c.xml"),
                "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n<root />\r\n<!--note-->\r\n");
   }

   TEST_F(SimXMLDocumentScripts, TextDataAndNewElementsBuildTheTree)
   {
      // The saved text below shows where these land: b beside a in the document, c and d inside a.
      // After c one pop leads back to a, so d becomes its child.
      run("Doc.pushNewElement(\"a\"); Doc.addNewElement(\"b\"); Doc.addNewElement(\"c\");"
          "Doc.addText(\"words\"); Doc.popElement();"
          "Doc.pushNewElement(\"d\"); Doc.addData(\"x < y\");");
      // The top entry is d, whose child is CDATA; getText doesn't count that as text.
      EXPECT_EQ(eval("Doc.getData() @ \"|\" @ Doc.getText()"), "x < y|");
      EXPECT_EQ(eval("Doc.saveFile(\"t.xml\")"), "1");
      EXPECT_EQ(mHome.readFile(std::string(PrefsFolder) + "t.xml"),
                "<a>\r\n   <c>words</c>\r\n   <d>\r\n<![CDATA[x &lt; y]]>\r\n   </d>\r\n</a>\r\n<b />\r\n");

      // Two pops empty the stack of d and a. Index 0 then picks a in the document and, inside it,
      // c.
      run("Doc.popElement(); Doc.popElement(); Doc.pushChildElement(0); Doc.pushChildElement(0);");
      EXPECT_EQ(eval("Doc.elementValue() @ \":\" @ Doc.getText()"), "c:words");
      run("Doc.removeText();");
      EXPECT_EQ(eval("Doc.getText()"), "");
      run("Doc.popElement(); Doc.popElement();");
      // The stack is empty again, and the document holds a and b at indexes 0 and 1, so 2 is past
      // the end.
      EXPECT_EQ(eval("Doc.pushChildElement(2)"), "0");
   }

   TEST_F(SimXMLDocumentScripts, ObjectFieldsBecomePropertyElements)
   {
      run("new ScriptObject(Hero) { class = \"HeroClass\"; internalName = \"say \\\"hi\\\"\"; };"
          "Doc.pushNewElement(\"object\"); Doc.setObjectAttributes(Hero);");
      EXPECT_EQ(eval("Doc.saveFile(\"hero.xml\")"), "1");
      // The object's name becomes an attribute of the element on top, and its fields become
      // Property children. A value holding double quotes is put between single quotes.
      EXPECT_EQ(mHome.readFile(std::string(PrefsFolder) + "hero.xml"),
                "<object Name=\"Hero\">\r\n"
                "   <Property name=\"canSaveDynamicFields\" type=\"TypeBool\" data=\"1\" />\r\n"
                "   <Property name=\"internalName\" type=\"TypeString\" data='say \\&quot;hi\\&quot;' />\r\n"
                "   <Property name=\"class\" type=\"TypeString\" data=\"HeroClass\" />\r\n"
                "</object>\r\n");

      // After reset the stack is empty, so the first call has no element to write to. Nobody names
      // no object, so o must end up without attributes.
      run("Doc.reset(); Doc.setObjectAttributes(Hero); Doc.pushNewElement(\"o\"); Doc.setObjectAttributes(Nobody);");
      EXPECT_EQ(eval("Doc.firstAttribute()"), "");
   }
}
