// ConsoleLogger objects made by scripts: which lines reach their files, how attach and detach
// answer, and where the files may be written. Each test has its own game folder, which is the
// one place writes are allowed, and a fresh simulation whose root group owns the loggers.

#include "support/consoleCapture.h"
#include "support/scriptFileFixture.h"

#include "console/consoleLogger.h"
#include "sim/simManager.h"

#include <string>
#include <vector>

namespace
{
   class ConsoleLoggerTest : public ScriptFileTest
   {
   protected:
      void SetUp() override
      {
         ScriptFileTest::SetUp();
         // Loggers open their files when they are created, so the writeable path has to be in
         // place before a test runs its first script.
         gResourceManager->setWriteablePath(mRoot.c_str());
         Sim::init();
      }

      void TearDown() override
      {
         // Shutting down the simulation deletes the loggers a test left alive, and that detaches
         // them, so this comes before the base class tears down its part.
         Sim::shutdown();
         ScriptFileTest::TearDown();
      }

      // Gives back what the script returns, as text, so numbers and object checks are compared as
      // "0" and "1".
      static std::string run(const std::string& script) { return Con::evaluate(script.c_str()); }

      // Keeps the order and the repeats of the error lines, as several tests expect the same
      // message twice, and drops lines of other levels.
      static std::vector<std::string> errors(const ConsoleCapture& capture)
      {
         std::vector<std::string> texts;
         for (const CapturedLine& line : capture.lines())
         {
            if (line.level == ConsoleLogEntry::Error)
            {
               texts.push_back(line.text);
            }
         }
         return texts;
      }
   };

   TEST_F(ConsoleLoggerTest, EachLoggerWritesTheLinesAtOrAboveItsLevel)
   {
      run("new ConsoleLogger(AllLines, \"all.log\");"
          "new ConsoleLogger(Warnings, \"warnings.log\") { level = \"warning\"; };"
          "new ConsoleLogger(Errors, \"errors.log\") { level = \"error\"; };");
      // AllLines was given no level, so this also fixes the default as "normal".
      EXPECT_EQ(run("return AllLines.level SPC Warnings.level SPC Errors.level;"), "normal warning error");

      run("echo(\"plain\"); warn(\"careful\"); error(\"broken\");");
      run("AllLines.delete(); Warnings.delete(); Errors.delete();");

      // The script lines that read the levels and delete the loggers print nothing themselves.
      EXPECT_EQ(readFile("all.log"), "plain\r\ncareful\r\nbroken\r\n");
      // The echo is normal, below warning, so it is missing here, while the error passes as it
      // ranks higher.
      EXPECT_EQ(readFile("warnings.log"), "careful\r\nbroken\r\n");
      EXPECT_EQ(readFile("errors.log"), "broken\r\n");
   }

   TEST_F(ConsoleLoggerTest, AppendKeepsAnEarlierFileAndOtherwiseItStartsEmpty)
   {
      struct Case
      {
         const char* arguments;
         const char* expected;
      };
      // The arguments begin with the file name; the empty object name before them is added by the
      // loop.
      const Case cases[] = {
         {"\"log.txt\"", "later\r\n"},
         {"\"log.txt\", false", "later\r\n"},
         {"\"log.txt\", true", "earlier\r\nlater\r\n"},
         // Append is only read when it is the one argument after the name.
         {"\"log.txt\", true, true", "later\r\n"},
      };
      for (const Case& c : cases)
      {
         // Written again for every case, since the case before has changed the file. "earlier"
         // survives in the result just when the logger appends.
         writeFile("log.txt", "earlier\r\n");
         run(std::string("$logger = new ConsoleLogger(\"\", ") + c.arguments +
             "); echo(\"later\"); $logger.delete();");
         EXPECT_EQ(readFile("log.txt"), c.expected) << c.arguments;
      }
   }

   TEST_F(ConsoleLoggerTest, AttachAndDetachAnswerWhetherTheyChangedAnything)
   {
      run("$logger = new ConsoleLogger(\"\", \"log.txt\"); echo(\"first\");");
      // A second attach must not reopen, and so empty, the file.
      EXPECT_EQ(run("return $logger.attach();"), "0");
      run("echo(\"second\");");
      // Detaching ends the writing, so the file can be read back complete while the logger object
      // still exists.
      EXPECT_EQ(run("return $logger.detach();"), "1");
      EXPECT_EQ(readFile("log.txt"), "first\r\nsecond\r\n");

      EXPECT_EQ(run("return $logger.detach();"), "0");
      run("echo(\"while detached\");");
      EXPECT_EQ(readFile("log.txt"), "first\r\nsecond\r\n");

      // Attaching again without append starts a new file.
      EXPECT_EQ(run("return $logger.attach();"), "1");
      // No append argument was given at creation, and attach keeps to that: "first" and "second"
      // are gone from the file afterwards.
      run("echo(\"third\"); $logger.detach();");
      EXPECT_EQ(readFile("log.txt"), "third\r\n");
   }

   TEST_F(ConsoleLoggerTest, CreationNeedsAFileNameArgument)
   {
      ConsoleCapture capture;
      // Neither form has a file name: the first has no arguments and the second has just an object
      // name. Creation then answers 0 and no object called Named is left behind.
      EXPECT_EQ(run("return new ConsoleLogger();"), "0");
      EXPECT_EQ(run("return new ConsoleLogger(Named);"), "0");
      EXPECT_EQ(run("return isObject(Named);"), "0");

      // An empty name creates the logger, which cannot attach.
      capture.clear();
      EXPECT_EQ(
         run("$logger = new ConsoleLogger(\"\", \"\"); return isObject($logger) SPC $logger.attach();"),
         "1 0");
      // Creation tries to attach once and the explicit attach tries again, hence the same message
      // twice.
      EXPECT_EQ(errors(capture),
                (std::vector<std::string>{"ConsoleLogger failed to attach: no filename supplied.",
                                          "ConsoleLogger failed to attach: no filename supplied."}));
   }

   TEST_F(ConsoleLoggerTest, AFileThatMayNotOrCannotBeWrittenIsRefusedAndTheErrorIsLogged)
   {
      std::filesystem::create_directories(path("taken.log"));
      // The watcher is attached throughout and takes errors alone, so its file collects the
      // messages the refused loggers cause and shows that their failures do not disturb it.
      run("$watcher = new ConsoleLogger(Watcher, \"watcher.log\") { level = \"error\"; };");
      const char* const refused[] = {
         "../escape.log",
         "sub/../../escape.log",
         "/tmp/escape.log",
         // The last component needs an extension.
         "noExtension",
         // Allowed, but a folder holds the name.
         "taken.log",
      };
      std::string expected;
      for (const char* name : refused)
      {
         // A fresh capture for each name, so the list compared below holds just the two errors of
         // this name.
         ConsoleCapture capture;
         // The result of attach is saved before the logger is deleted. In the "0 0" expected
         // below, the first 0 says that the object is gone and the second that attach failed.
         const std::string result = run(
            std::string("$logger = new ConsoleLogger(\"\", \"") + name +
            "\"); $attached = $logger.attach(); $logger.delete(); return isObject($logger) SPC $attached;");
         EXPECT_EQ(result, "0 0") << name;
         const std::string error =
            std::string("ConsoleLogger::attach - cannot open '") + name + "' for writing.";
         EXPECT_EQ(errors(capture), (std::vector<std::string>{error, error})) << name;
         // Creation and attach each add one line, so the five names come to ten lines in the
         // watcher's file.
         expected += error + "\r\n" + error + "\r\n";
      }
      // Both "../escape.log" and "sub/../../escape.log" lead to this place, one folder above the
      // root.
      EXPECT_FALSE(std::filesystem::exists(path("../escape.log")));
      EXPECT_FALSE(exists("noExtension"));
      run("$watcher.delete();");
      EXPECT_EQ(readFile("watcher.log"), expected);
   }

   TEST_F(ConsoleLoggerTest, NamesResolveAgainstTheRunningScriptAndTheCurrentDirectory)
   {
      // The logger is created while start.cs runs, so "./" stands for the script's folder and the
      // file becomes game/beside.log.
      writeFile("game/start.cs", "$logger = new ConsoleLogger(\"\", \"./beside.log\");");
      run(
         "exec(\"game/start.cs\"); echo(\"beside\"); $logger.delete();"
         "$logger = new ConsoleLogger(\"\", \"logs/deeper/plain.log\"); echo(\"deeper\"); $logger.delete();");
      EXPECT_EQ(readFile("game/beside.log"), "beside\r\n");
      // Nothing in the test makes logs/deeper, so creating the logger must also create the missing
      // folders.
      EXPECT_EQ(readFile("logs/deeper/plain.log"), "deeper\r\n");
   }

   TEST_F(ConsoleLoggerTest, LoggersThatLeaveKeepTheOthersWriting)
   {
      // Loggers leave in both ways, Middle by deletion and First by detaching, and from different
      // places in the order of creation. Last stays attached until the end and must miss no line
      // in between.
      run("new ConsoleLogger(First, \"first.log\");"
          "new ConsoleLogger(Middle, \"middle.log\");"
          "new ConsoleLogger(Last, \"last.log\");"
          "echo(\"all three\");"
          "Middle.delete();"
          "echo(\"two left\");"
          "First.detach();"
          "echo(\"one left\");"
          "First.attach();"
          "echo(\"two again\");"
          "First.delete(); Last.delete();"
          "echo(\"none\");");
      // "all three" and "two left" were written here too, but attaching again without append
      // emptied the file.
      EXPECT_EQ(readFile("first.log"), "two again\r\n");
      EXPECT_EQ(readFile("middle.log"), "all three\r\n");
      EXPECT_EQ(readFile("last.log"), "all three\r\ntwo left\r\none left\r\ntwo again\r\n");
   }

   TEST_F(ConsoleLoggerTest, DeletingTheSimulationDetachesEveryLogger)
   {
      run("new ConsoleLogger(Kept, \"kept.log\"); echo(\"before\");");
      Sim::shutdown();
      Con::print("after");
      // Started again so that the shutdown in TearDown has a simulation to end.
      Sim::init();
      EXPECT_EQ(readFile("kept.log"), "before\r\n");
   }

   TEST_F(ConsoleLoggerTest, LevelIsALoggingFieldAndTheClassSitsUnderSimObject)
   {
      const AbstractClassRep* rep = ConsoleLogger::getStaticClassRep();
      EXPECT_EQ(rep->getParentClass(), SimObject::getStaticClassRep());
      const AbstractClassRep::Field* level = rep->findField(StringTable::insert("level"));
      ASSERT_NE(level, nullptr);
      EXPECT_EQ(level->type, TypeEnum);

      const AbstractClassRep::FieldList& fields = rep->getFieldList();
      U32 levelIndex = 0;
      // Looks for the field by address, which relies on findField returning a pointer into this
      // same list. If it did not, the loop would run to the end and the range check below would
      // fail.
      while (levelIndex < fields.size() && &fields[levelIndex] != level)
      {
         levelIndex++;
      }
      // The neighbours on both sides are read next, so the field may be neither the first nor the
      // last in the list.
      ASSERT_GT(levelIndex, 0u);
      ASSERT_LT(levelIndex + 1, fields.size());
      EXPECT_STREQ(fields[levelIndex - 1].pGroupname, "Logging");
      EXPECT_EQ(fields[levelIndex - 1].type, AbstractClassRep::StartGroupFieldType);
      EXPECT_EQ(fields[levelIndex + 1].type, AbstractClassRep::EndGroupFieldType);

      // Methods of SimObject are found through the class's namespace.
      EXPECT_EQ(run("$logger = new ConsoleLogger(\"\", \"x.log\"); return $logger.getClassName();"),
                "ConsoleLogger");
   }
}
