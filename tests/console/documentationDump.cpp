/*
 * Runs small scripts that end in dumpConsoleFunctions or dumpConsoleClasses and compares the
 * console output with the exact text expected. The tests hand a script to run, then read the
 * output through printed(), either directly or through helpers that find an entry by its whole
 * text and look at, before or after it. One printed entry can hold line breaks of its own, so a
 * comment spread over several lines may still be a single element of the vector. Spaces count in
 * these comparisons, so a change in the dump's layout shows up here at once.
 */
#include "support/scriptRunFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
   class DocumentationDump : public ScriptRunTest
   {
   protected:
      // The printed lines from the first one equal to first, through count lines.
      std::vector<std::string> linesFrom(const std::string& first, size_t count) const
      {
         // The local copy gives begin and end one vector to point into and keeps it alive as long
         // as the iterators are used.
         const std::vector<std::string> all = printed();
         auto at = std::find(all.begin(), all.end(), first);
         if (at == all.end())
         {
            return {};
         }
         // Output that ends early gives a shorter result: with 3 entries left and a count of 6,
         // min picks 3, so the range stops at the end and the caller's comparison fails normally.
         const size_t left = size_t(all.end() - at);
         return std::vector<std::string>(at, at + std::min(count, left));
      }

      bool printedLine(const std::string& line) const
      {
         const std::vector<std::string> all = printed();
         return std::find(all.begin(), all.end(), line) != all.end();
      }

      // The line printed just before the first line equal to line.
      std::string lineBefore(const std::string& line) const
      {
         const std::vector<std::string> all = printed();
         auto at = std::find(all.begin(), all.end(), line);
         return at == all.end() || at == all.begin() ? "<none>" : *(at - 1);
      }
   };
}

TEST_F(DocumentationDump, ANativeFunctionPrintsItsDescriptionThenItsPrototype)
{
   run("function withoutUsage() {}"
       "dumpConsoleFunctions();");
   const std::vector<std::string> all = printed();
   ASSERT_FALSE(all.empty());
   EXPECT_EQ(all.front(), "namespace Global {");
   EXPECT_EQ(all.back(), "};");

   // With a start position of 0, rfind can match only at the front, which makes it a test for a
   // prefix.
   const auto echoLine =
      std::find_if(all.begin(), all.end(),
                   [](const std::string& line) { return line.rfind("   virtual void echo(", 0) == 0; });
   ASSERT_NE(echoLine, all.end());
   EXPECT_EQ(*echoLine, "   virtual void echo(text, ...) {}");
   // The next checks step back one entry, which needs something in front of echoLine.
   ASSERT_NE(echoLine, all.begin());
   EXPECT_EQ((echoLine - 1)->rfind("   /*!  ", 0), 0u) << *(echoLine - 1);
   // The opening and the closing mark are looked for in the same entry, so the description must be
   // printed as one message.
   EXPECT_EQ((echoLine - 1)->substr((echoLine - 1)->size() - 3), " */");

   // A script function without a usage text prints only its declaration.
   EXPECT_TRUE(printedLine("   virtual Script withoutUsage() {}"));
   EXPECT_EQ(lineBefore("   virtual Script withoutUsage() {}").rfind("   /*!", 0), std::string::npos);

   // Groups open and close around their members.
   EXPECT_EQ(linesFrom("   /*! @name ConsoleDoc", 4),
             (std::vector<std::string>{
                "   /*! @name ConsoleDoc", "   ",
                "   Console self-documentation functions. These output psuedo C++ suitable for "
                "feeeding through Doxygen or another auto documentation tool.",
                "   @{ */"}));
}

TEST_F(DocumentationDump, ArgumentListsAreFoundByTheirForms)
{
   // A list of 1500 characters must reach the prototype whole, without being cut.
   const std::string longArguments(1500, 'a');
   const std::string script = "/// obj.dotted(a, b) Dotted form.\n"
                              "function Probe::dotted() {}\n"
                              "/// Use namedForm(x) here.\n"
                              "function Probe::namedForm() {}\n"
                              "/// Just words (with) brackets.\n"
                              "function Probe::plain() {}\n"
                              "/// (x);\n"
                              "function Probe::semicolon() {}\n"
                              "/// (" +
                              longArguments +
                              ") Long.\n"
                              "function Probe::longOne() {}\n"
                              "dumpConsoleClasses(true, false);";
   run(script.c_str());

   // The list is taken out together with the name in front of it, and what remains keeps its own
   // leading space, hence two spaces after the opening mark. The bracket in "Just words (with)
   // brackets." follows a space, so it stays in the text and plain gets an empty list.
   EXPECT_EQ(lineBefore("   virtual Script dotted(a, b) {}"), "   /*!  Dotted form.\n */");
   EXPECT_EQ(lineBefore("   virtual Script namedForm(x) {}"), "   /*!  here.\n */");
   EXPECT_EQ(lineBefore("   virtual Script plain() {}"), "   /*! Just words (with) brackets.\n */");
   EXPECT_EQ(lineBefore("   virtual Script semicolon(x) {}").rfind("   /*!", 0), std::string::npos);
   EXPECT_TRUE(printedLine("   virtual Script longOne(" + longArguments + ") {}"));
   EXPECT_TRUE(printedLine("class  Probe {"));
}

TEST_F(DocumentationDump, WithoutEngineMembersNativeOnlyNamespacesAreLeftOut)
{
   run("function ScriptOnly::act(%this) {}"
       "dumpConsoleClasses(true, false);");
   EXPECT_TRUE(printedLine("class  ScriptOnly {"));
   EXPECT_FALSE(printedLine("class  SimObject {"));
   // An absence check means something only while its text matches the real header, including the
   // two spaces after "class".
   EXPECT_FALSE(printedLine("class  ConsoleLogger : public SimObject {"));
}

TEST_F(DocumentationDump, ClassesComeAfterTheirParentsWithTheirRegisteredFields)
{
   run("dumpConsoleClasses();");
   const std::vector<std::string> all = printed();
   const auto simObject = std::find(all.begin(), all.end(), "class  SimObject {");
   const auto scriptObject = std::find(all.begin(), all.end(), "class  ScriptObject : public SimObject {");
   ASSERT_NE(simObject, all.end());
   ASSERT_NE(scriptObject, all.end());
   // Both iterators point into the same vector, so the smaller one was printed first.
   EXPECT_LT(simObject, scriptObject);
   EXPECT_EQ(*(simObject + 1), "  public:");
   const auto field = std::find(simObject, all.end(), "   string internalName;");
   ASSERT_NE(field, all.end()) << "a registered field of SimObject";
   EXPECT_EQ(*(field - 1), "    */");
}

TEST_F(DocumentationDump, AScriptClassDocumentsItsFieldNotesAndHidesTheirLines)
{
   // The text after the class name goes to the header. A field note runs on over the next line
   // until another tag starts, so the count's second line belongs to the field while the @note
   // line returns to the header.
   run("/// @class Noted A documented class.\n"
       "/// @field int count How many there are.\n"
       "/// More about the count.\n"
       "/// @note Shown again.\n"
       "function Noted::firstNote(%this) {}\n"
       "dumpConsoleClasses(true, true);");
   const std::vector<std::string> header = linesFrom("/*!", 4);
   EXPECT_EQ(header, (std::vector<std::string>{"/*!", "A documented class.", " @note Shown again.", " */"}));
   EXPECT_EQ(lineBefore("class  Noted {"), " */");
   EXPECT_EQ(linesFrom("   virtual Script firstNote() {}", 6),
             (std::vector<std::string>{"   virtual Script firstNote() {}", "   /*!",
                                       "   How many there are.\n More about the count.", "    */",
                                       "   int count;", "};"}));
}
