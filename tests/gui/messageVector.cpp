// The message vector: lines go in and out at either end or at a position, are found by index and
// tag, and every spectator hears of each line inserted and deleted, in order, and of the vector's
// removal.
#include "support/consoleCapture.h"
#include "support/scratchHome.h"
#include "support/scriptSimTest.h"

#include "gui/controls/messageVector.h"
#include "platform/platformPaths.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <string>
#include <vector>

namespace
{
   // Each test starts with an empty vector that script created under the name Messages. Tests
   // change it mostly through script and read it through mVector, and both reach the same object.
   // The fixture does not own it, so mVector must not be used once a script has deleted Messages.
   class MessageVectorTest : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         run("new MessageVector(Messages);");
         // The cast gives null both when no object has the name and when the object is of another
         // class, so the one assertion below covers both and stops the test body from running.
         mVector = dynamic_cast<MessageVector*>(Sim::findObject("Messages"));
         ASSERT_NE(mVector, nullptr);
      }

      // What a spectator heard, as "Inserted 0", "Deleted 2" or "Vector".
      static void note(void* key, MessageVector::MessageCode message, U32 index)
      {
         // The key does two jobs: it tells one subscription from another and is the list to write
         // to. It must therefore point to a vector of strings that lives as long as the
         // subscription.
         std::vector<std::string>& heard = *static_cast<std::vector<std::string>*>(key);
         switch (message)
         {
            case MessageVector::LineInserted:
               heard.push_back("Inserted " + std::to_string(index));
               break;
            case MessageVector::LineDeleted:
               heard.push_back("Deleted " + std::to_string(index));
               break;
            case MessageVector::VectorDeletion:
               heard.push_back("Vector " + std::to_string(index));
               break;
         }
      }

      // Joins the lines as tag, colon, text and semicolon, so tag 2 with text b gives "2:b;" and
      // an empty vector gives an empty string.
      std::string lines()
      {
         std::string text;
         for (U32 i = 0; i < mVector->getNumLines(); i++)
         {
            text += std::to_string(mVector->getLine(i).messageTag) + ":" + mVector->getLine(i).message + ";";
         }
         return text;
      }

      MessageVector* mVector = nullptr;
   };

   TEST_F(MessageVectorTest, LinesGoInAndOutAtBothEndsAndAtPositions)
   {
      // The line pushed to the front names no tag and gets tag 0, as the next check shows.
      run("Messages.pushBackLine(\"b\", 2); Messages.pushFrontLine(\"a\"); Messages.pushBackLine(\"c\", 3);");
      EXPECT_EQ(lines(), "0:a;2:b;3:c;");
      EXPECT_EQ(run("return Messages.insertLine(3, \"d\", 4);"), "1") << "the count appends";
      // There are four lines now, so 4 would still append while 5 leaves a gap and is refused.
      EXPECT_EQ(run("return Messages.insertLine(5, \"x\");"), "0");
      EXPECT_EQ(run("return Messages.insertLine(-1, \"x\");"), "0") << "the position is unsigned";
      EXPECT_EQ(run("return Messages.insertLine(1, \"e\");"), "1");
      // The two refused lines named x have left no trace.
      EXPECT_EQ(lines(), "0:a;0:e;2:b;3:c;4:d;");
      // Five lines have the positions 0 to 4. Unlike inserting, deleting at the count is refused.
      EXPECT_EQ(run("return Messages.deleteLine(5);"), "0");
      EXPECT_EQ(run("return Messages.deleteLine(1);"), "1");
      // The "11" is two results of 1 joined as text, one for each end: a and d are gone.
      EXPECT_EQ(run("return Messages.popFrontLine() @ Messages.popBackLine();"), "11");
      EXPECT_EQ(lines(), "2:b;3:c;");
      EXPECT_EQ(run("return Messages.getNumLines();"), "2");
      run("Messages.clear();");
      EXPECT_EQ(run("return Messages.getNumLines();"), "0");
   }

   TEST_F(MessageVectorTest, LinesAreFoundByIndexAndByTheFirstMatchingTag)
   {
      // Tag 8 is given twice, at positions 1 and 2, to show that a search by tag stops at the
      // first.
      run("Messages.pushBackLine(\"one\", 7); Messages.pushBackLine(\"two\", 8); "
          "Messages.pushBackLine(\"three\", 8);");
      EXPECT_EQ(run("return Messages.getLineText(1);"), "two");
      EXPECT_EQ(run("return Messages.getLineTag(2);"), "8");
      EXPECT_EQ(run("return Messages.getLineTextByTag(8);"), "two");
      EXPECT_EQ(run("return Messages.getLineIndexByTag(8);"), "1");
      EXPECT_EQ(run("return Messages.getLineTextByTag(9);"), "");
      // An empty text could also belong to a line that was found, but -1 is no position, so the
      // index tells the two cases apart.
      EXPECT_EQ(run("return Messages.getLineIndexByTag(9);"), "-1");
   }

   TEST_F(MessageVectorTest, UnderflowsAndOutOfBoundsLinesReportTheirErrors)
   {
      ConsoleCapture capture;
      // The vector stays empty throughout, so every call fails. Each row pairs the value the
      // script still gets back with the one error it must cause.
      const struct
      {
         const char* script;
         const char* result;
         const char* error;
      } cases[] = {
         {"return Messages.popBackLine();", "0", "MessageVector::popBackLine(): underflow"},
         {"return Messages.popFrontLine();", "0", "MessageVector::popFrontLine(): underflow"},
         {"return Messages.getLineText(-1);", "", "MessageVector::getLineText(con): out of bounds line"},
         {"return Messages.getLineText(0);", "", "MessageVector::getLineText(con): out of bounds line"},
         {"return Messages.getLineTag(0);", "0", "MessageVector::getLineTag(con): out of bounds line"},
      };
      for (const auto& test : cases)
      {
         // Without this the errors of earlier rows would add up and break the check for exactly
         // one entry.
         capture.clear();
         EXPECT_EQ(run(test.script), test.result) << test.script;
         ASSERT_EQ(capture.lines().size(), 1u) << test.script;
         EXPECT_EQ(capture.lines()[0].level, ConsoleLogEntry::Error);
         EXPECT_EQ(capture.lines()[0].text, test.error);
      }
   }

   TEST_F(MessageVectorTest, SpectatorsHearEveryLineWhenTheyComeAndGoAndOnlyTheirOwnChanges)
   {
      run("Messages.pushBackLine(\"a\", 0); Messages.pushBackLine(\"b\", 0); Messages.pushBackLine(\"c\", "
          "0);");
      std::vector<std::string> first;
      std::vector<std::string> second;
      // Registering reports the lines already there as insertions, in order, so a late spectator
      // can build its copy from the messages alone.
      mVector->registerSpectator(&note, &first);
      EXPECT_EQ(first, (std::vector<std::string>{"Inserted 0", "Inserted 1", "Inserted 2"}));
      mVector->registerSpectator(&note, &first);
      EXPECT_EQ(first.size(), 3u) << "subscribing twice changes nothing";
      // The function is the same but the key differs, so this counts as a new spectator and gets
      // its own replay.
      mVector->registerSpectator(&note, &second);

      first.clear();
      second.clear();
      // The lines go from a, b, c to a, x, b, c and then to x, b, c, which leaves three for the
      // checks below.
      run("Messages.insertLine(1, \"x\"); Messages.popFrontLine();");
      EXPECT_EQ(first, (std::vector<std::string>{"Inserted 1", "Deleted 0"}));
      EXPECT_EQ(second, first);

      first.clear();
      second.clear();
      // Leaving replays the lines as deletions, last first, so each index is still right for a
      // spectator that removes lines as it is told.
      mVector->unregisterSpectator(&first);
      EXPECT_EQ(first, (std::vector<std::string>{"Deleted 2", "Deleted 1", "Deleted 0"}));
      EXPECT_TRUE(second.empty());
      EXPECT_EQ(mVector->getNumLines(), 3u) << "the lines stay";

      ConsoleCapture capture;
      first.clear();
      mVector->unregisterSpectator(&first);
      ASSERT_EQ(capture.texts().size(), 1u);
      EXPECT_EQ(capture.texts()[0],
                "MessageVector::unregisterSpectator: tried to unregister a spectator that isn't subscribed!");
      EXPECT_TRUE(first.empty());
      // A spectator leaves before it goes away: the vector's removal at the end would tell it.
      mVector->unregisterSpectator(&second);
   }

   TEST_F(MessageVectorTest, RemovingTheVectorDeletesEveryLineLastFirstThenTellsOfItsDeletion)
   {
      run("Messages.pushBackLine(\"a\", 0); Messages.pushBackLine(\"b\", 0);");
      std::vector<std::string> heard;
      mVector->registerSpectator(&note, &heard);
      // Drops the two insertions replayed on registering, so that only the removal is compared.
      heard.clear();
      // From here on mVector points to a deleted object. The list heard is declared outside the
      // vector and can still be read.
      run("Messages.delete();");
      EXPECT_EQ(heard, (std::vector<std::string>{"Deleted 1", "Deleted 0", "Vector 0"}));
   }

   TEST_F(MessageVectorTest, DumpWritesTheCountAndEachTagWithItsEscapedTextInCrLfLines)
   {
      ScratchHome home;
      ASSERT_TRUE(home.enter("messageVector"));
      // The compiler turns \t into a real tab, so the message holds a tab that the dump has to
      // write as a backslash and a t.
      run("Messages.pushBackLine(\"hi\", 5); Messages.pushBackLine(\"a\tb\", 0);");
      ConsoleCapture capture;
      // The third vector has neither name nor lines: its file holds just the count 0, and its
      // announcement shows two blanks where a name would stand.
      run("Messages.dump(\"dump.txt\"); Messages.dump(\"headed.txt\", \"Chat log\");"
          "new MessageVector().dump(\"unnamed.txt\");");
      const std::string folder = std::filesystem::path(getPrefsPath("dump.txt")).parent_path().string();
      auto read = [&](const char* name)
      {
         // Binary mode keeps the carriage returns, which a text stream may drop on Windows.
         std::ifstream stream(folder + "/" + name, std::ios::binary);
         return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
      };
      EXPECT_EQ(read("dump.txt"), "2\r\n5 hi\r\n0 a\\tb\r\n");
      // The optional header goes on a line of its own before the count.
      EXPECT_EQ(read("headed.txt"), "Chat log\r\n2\r\n5 hi\r\n0 a\\tb\r\n");
      EXPECT_EQ(read("unnamed.txt"), "0\r\n");
      EXPECT_EQ(capture.texts(), (std::vector<std::string>{"Dumping message vector Messages to dump.txt...",
                                                           "Dumping message vector Messages to headed.txt...",
                                                           "Dumping message vector  to unnamed.txt..."}));

      capture.clear();
      run("Messages.dump(\"../../outside.txt\");");
      // The path climbs two folders above the one for dumps. No file may appear there, though the
      // announcement is still printed first.
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder) / "../../outside.txt"));
      ASSERT_FALSE(capture.texts().empty());
      EXPECT_EQ(capture.texts()[0], "Dumping message vector Messages to ../../outside.txt...");
      home.leave();
   }
}
