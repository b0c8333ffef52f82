// Objects saved as script text: the exact lines of the text form, and the file handling that
// keeps everything outside the marked section.

#include "support/scriptSimTest.h"
#include "support/scratchHome.h"

#include "sim/simObject.h"

#include <fstream>
#include <string>

namespace
{
   // Tests create objects by script, save them with save and compare the whole file with lines
   // wrapped by section. Everything happens in a scratch home that is entered before the
   // simulation starts and left after it ends, so saved files do not land in the user's own
   // directories.
   class ObjectTextFormTest : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         // The home comes first so that the simulation starts up inside it; if it cannot be
         // entered, the base set-up does not run.
         ASSERT_TRUE(mHome.enter("orbrix-textform"));
         ScriptSimTest::SetUp();
      }

      void TearDown() override
      {
         // This is the reverse of the set-up: the simulation ends while the scratch home is still
         // in place.
         ScriptSimTest::TearDown();
         mHome.leave();
      }

      // Saves the named object to a file of the scratch home and returns the file's bytes.
      std::string save(const char* objectName, bool selectedOnly = false, const char* fileName = "saved.cs")
      {
         SimObject* object = Sim::findObject(objectName);
         EXPECT_NE(object, nullptr);
         EXPECT_TRUE(object->saveToFile(mHome.path(fileName).c_str(), selectedOnly));
         return mHome.readFile(fileName);
      }

      // A file written from outside, made known to the resource manager as a scan would.
      void writeFile(const char* fileName, const std::string& bytes)
      {
         // The temporary stream closes at the end of this statement, so the bytes are on disk
         // before the resource manager looks through the directory.
         std::ofstream(mHome.path(fileName), std::ios::binary) << bytes;
         gResourceManager->addPath(mHome.mRoot.c_str(), true);
      }

      // The body has to bring its own line ends, since the end marker must start on a new line. An
      // empty body gives the two markers alone.
      static std::string section(const std::string& body)
      {
         return "//--- OBJECT WRITE BEGIN ---\r\n" + body + "//--- OBJECT WRITE END ---\r\n";
      }

      // It outlives each single save, so a test can write a file first and then save over it.
      ScratchHome mHome;
   };
}

TEST_F(ObjectTextFormTest, AScriptObjectIsOneNewStatementBetweenTheMarkers)
{
   run("new ScriptObject(Hero);");
   // Only the field with a value appears; the empty internalName, class and superclass produce no
   // lines.
   EXPECT_EQ(save("Hero"), section("new ScriptObject(Hero) {\r\n"
                                   "   canSaveDynamicFields = \"1\";\r\n"
                                   "};\r\n"));
   // Saving ends with the document roots cleared.
   EXPECT_EQ(variable("$DocRoot"), "");
   EXPECT_EQ(variable("$ModRoot"), "");
}

TEST_F(ObjectTextFormTest, GroupMembersFollowAnEmptyLineOneTabStopDeeper)
{
   run("new SimGroup(Party) { new ScriptObject(A); new ScriptObject(); };");
   // The empty line separates the group's own fields from its members, and there is none between
   // the members. An object without a name gets empty parentheses.
   EXPECT_EQ(save("Party"), section("new SimGroup(Party) {\r\n"
                                    "   canSaveDynamicFields = \"1\";\r\n"
                                    "\r\n"
                                    "   new ScriptObject(A) {\r\n"
                                    "      canSaveDynamicFields = \"1\";\r\n"
                                    "   };\r\n"
                                    "   new ScriptObject() {\r\n"
                                    "      canSaveDynamicFields = \"1\";\r\n"
                                    "   };\r\n"
                                    "};\r\n"));
}

TEST_F(ObjectTextFormTest, SelectedOnlyWritesSelectedMembersAtTheGroupsIndentation)
{
   run("new SimGroup(Party) { new ScriptObject(A); new ScriptObject(B); };");
   // Neither the group nor A is selected, so both are passed over. B then starts at the left edge,
   // since no enclosing statement is written around it.
   Sim::findObject("B")->setSelected(true);
   EXPECT_EQ(save("Party", true), section("new ScriptObject(B) {\r\n"
                                          "   canSaveDynamicFields = \"1\";\r\n"
                                          "};\r\n"));
}

TEST_F(ObjectTextFormTest, QuotesAreEscapedAndParentGroupAndEmptyFieldsAreLeftOut)
{
   // The script text holds \" and the field holds plain quotes, which the save must escape again
   // to keep the line valid script. The line for parentGroup is missing although the object sits
   // in Party.
   run("new SimGroup(Party) { new ScriptObject(Quoted) { internalName = \"say \\\"hi\\\"\"; class = \"\"; }; };");
   EXPECT_EQ(save("Quoted"), section("new ScriptObject(Quoted) {\r\n"
                                     "   canSaveDynamicFields = \"1\";\r\n"
                                     "   internalName = \"say \\\"hi\\\"\";\r\n"
                                     "};\r\n"));
}

TEST_F(ObjectTextFormTest, TextAroundAnEarlierSectionSurvivesASave)
{
   // The head mixes a bare line feed with a bare carriage return. Both count as line ends and come
   // back as the pair, while the old section is replaced in its place between head and tail.
   writeFile("saved.cs", "// head\nexec(\"x.cs\");\r" + section("new ScriptObject(Old) {\r\n};\r\n") + "// tail\r\n");
   run("new ScriptObject(Hero);");
   EXPECT_EQ(save("Hero"), "// head\r\nexec(\"x.cs\");\r\n" +
                              section("new ScriptObject(Hero) {\r\n"
                                      "   canSaveDynamicFields = \"1\";\r\n"
                                      "};\r\n") +
                              "// tail\r\n");
}

TEST_F(ObjectTextFormTest, AFileWithoutMarkersKeepsAllItsLinesBeforeTheSection)
{
   // The last line has no line end, so the save adds one; otherwise the begin marker would be
   // joined to b.
   writeFile("saved.cs", "a\r\nb");
   run("new ScriptObject(Hero);");
   EXPECT_EQ(save("Hero"), "a\r\nb\r\n" + section("new ScriptObject(Hero) {\r\n"
                                                  "   canSaveDynamicFields = \"1\";\r\n"
                                                  "};\r\n"));
}

TEST_F(ObjectTextFormTest, SavedTextRecreatesTheObjectWhenExecuted)
{
   // The script turns \t into a real tab. The saved text must spell it so that running it gives a
   // tab again.
   run("new ScriptObject(Hero) { internalName = \"tab\\there\"; };");
   save("Hero");
   // The object is deleted first, so the value read below can only come from the executed file.
   run("Hero.delete();");
   run(("exec(\"" + mHome.path("saved.cs") + "\");").c_str());
   EXPECT_EQ(run("return Hero.internalName;"), "tab\there");
}

TEST_F(ObjectTextFormTest, TheSaveMethodWritesIntoThePreferencesDirectory)
{
   run("new ScriptObject(Hero);");
   // The script method takes a path relative to the preferences directory, unlike saveToFile,
   // which gets a full path in save above.
   EXPECT_EQ(run("return Hero.save(\"objects/hero.cs\");"), "1");
   EXPECT_EQ(mHome.readFile("data/Quillmoor/Orbrix Game Builder/objects/hero.cs"),
             section("new ScriptObject(Hero) {\r\n"
                     "   canSaveDynamicFields = \"1\";\r\n"
                     "};\r\n"));
   // A path that climbs out of that directory is refused, and the method returns 0.
   EXPECT_EQ(run("return Hero.save(\"../escape.cs\");"), "0");
}

TEST_F(ObjectTextFormTest, LongValuesAreWrittenWhole)
{
   const std::string longText(3000, 'x');
   run("new ScriptObject(Hero);");
   Sim::findObject("Hero")->setDataField(name("internalName"), nullptr, longText.c_str());
   // The closing quote right after the last x shows that nothing was cut. The text form has no
   // length byte and so no limit of 255 characters as the stream form has.
   EXPECT_NE(save("Hero").find("   internalName = \"" + longText + "\";\r\n"), std::string::npos);
}
