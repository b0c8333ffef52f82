/*
 * Checks that a game can record its events to a journal file and play them back, and how playback
 * ends when the file is finished, missing or damaged. Recording happens in postEvent, which writes
 * a record at once; in playback each stepJournal takes the next record and handles its event. The
 * journal stream is shared by all games, so a recording must close it before another game plays
 * the file. The tests read the outcome from the events the RecordingGame lists, from the journal
 * mode and from the captured error lines.
 */
#include "support/consoleCapture.h"
#include "support/recordingGame.h"
#include "support/scratchFolder.h"

#include "console/console.h"
#include "core/fileStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   TimeEvent timeEvent(U32 elapsed)
   {
      TimeEvent event;
      event.elapsedTime = elapsed;
      return event;
   }

   class Journal : public ScratchFolder
   {
   protected:
      void TearDown() override
      {
         // The stream outlives the game objects, so it is closed here, before the base class
         // clears up, and does not carry over into the next test.
         GameInterface::getJournalStream().close();
         ScratchFolder::TearDown();
      }

      // Steps until playback ends or the game stops; the count of steps taken.
      U32 playToTheEnd(RecordingGame& game)
      {
         U32 steps = 0;
         // The limit makes a playback that never ends show up as a failed check instead of a test
         // that hangs.
         while (game.isJournalReading() && game.isRunning() && steps < 1000)
         {
            game.stepJournal();
            ++steps;
         }
         return steps;
      }

      // The console's error lines since the test began or the last clear.
      std::vector<std::string> errors() const
      {
         std::vector<std::string> lines;
         for (const CapturedLine& line : mConsole.lines())
         {
            if (line.level == ConsoleLogEntry::Error)
            {
               lines.push_back(line.text);
            }
         }
         return lines;
      }

      ConsoleCapture mConsole;
   };
}

TEST_F(Journal, ARecordedRunPlaysBackTheSameEventsAndValues)
{
   const SampleEvents samples;
   {
      RecordingGame recording;
      recording.saveJournal(path("run.jrn").c_str());
      EXPECT_TRUE(recording.isJournalWriting());
      for (const Event* event : samples.all())
      {
         // The quit event is left out of the recording, and so out of the expected lines below, as
         // the game must still be running when playback ends.
         if (event->type == QuitEventType)
         {
            continue;
         }
         recording.postEvent(*event);
         if (event->type == TimeEventType)
         {
            // The values go into the same stream as the events and land directly behind the time
            // event's record.
            EXPECT_TRUE(GameInterface::journalWriteU32(0xcafe0001));
            EXPECT_TRUE(GameInterface::journalWriteBytes(3, "abc"));
         }
      }
      recording.processEvents();
      GameInterface::getJournalStream().close();
   }

   std::vector<std::string> expected = SampleEvents::lines();
   expected.erase(std::find(expected.begin(), expected.end(), "quit"));

   RecordingGame playback;
   playback.playJournal(path("run.jrn").c_str(), false);
   EXPECT_TRUE(playback.isJournalReading());
   // The time event is the fourth one handled. Playback has to stop exactly here, because the next
   // bytes in the file are the two values and not a record.
   while (playback.handled.size() < 4)
   {
      playback.stepJournal();
   }
   // The values were recorded right after the time event, so they are read back there.
   EXPECT_EQ(playback.handled.back(), "time 16909060");
   U32 value = 0;
   // Three bytes are read into four zeroed ones, so the text stays terminated for the comparison.
   char bytes[4] = {};
   EXPECT_TRUE(GameInterface::journalReadU32(&value));
   EXPECT_TRUE(GameInterface::journalReadBytes(3, bytes));
   EXPECT_EQ(value, 0xcafe0001u);
   EXPECT_STREQ(bytes, "abc");

   // Going on works only because both values were read in full; otherwise the next step would take
   // their bytes for a record header.
   playToTheEnd(playback);
   EXPECT_EQ(playback.handled, expected);
   EXPECT_EQ(playback.getJournalMode(), GameInterface::JournalOff);
   EXPECT_TRUE(playback.isRunning());
   EXPECT_TRUE(errors().empty());
}

TEST_F(Journal, EachEventIsInTheFileAsSoonAsItIsPosted)
{
   RecordingGame game;
   game.saveJournal(path("run.jrn").c_str());
   game.postEvent(timeEvent(7));
   // A record starts with two 16-bit numbers, low byte first: the type, here 3, and the size, here
   // 8, which includes these four header bytes. The elapsed time of 7 follows. The stream is still
   // open, so the bytes cannot have waited for a close.
   EXPECT_EQ(readFile("run.jrn"), std::string("\x03\x00\x08\x00\x07\x00\x00\x00", 8));
   game.postEvent(QuitEvent());
   // A quit event has no data, so its record is the bare header: 8 + 4 = 12 bytes.
   EXPECT_EQ(readFile("run.jrn").size(), 12u);
}

TEST_F(Journal, LiveEventsOtherThanQuitAreDroppedDuringPlayback)
{
   {
      RecordingGame recording;
      recording.saveJournal(path("run.jrn").c_str());
      recording.postEvent(timeEvent(3));
      GameInterface::getJournalStream().close();
   }
   RecordingGame game;
   game.playJournal(path("run.jrn").c_str(), false);
   game.postEvent(SampleEvents().input);
   game.postEvent(timeEvent(50));
   game.postEvent(QuitEvent());
   game.processEvents();
   // The input event and the live time of 50 are gone; the time of 3 handled below comes from the
   // file.
   EXPECT_EQ(game.handled, std::vector<std::string>{"quit"});
   game.stepJournal();
   EXPECT_EQ(game.handled, (std::vector<std::string>{"quit", "time 3"}));
}

TEST_F(Journal, WithTheBreakFlagTheGameStopsAfterTheLastRecord)
{
   {
      RecordingGame recording;
      recording.saveJournal(path("run.jrn").c_str());
      recording.postEvent(timeEvent(1));
      recording.postEvent(timeEvent(2));
      GameInterface::getJournalStream().close();
   }
   RecordingGame game;
   game.playJournal(path("run.jrn").c_str(), true);
   game.stepJournal();
   game.stepJournal();
   EXPECT_EQ(game.elapsedTimes, (std::vector<U32>{1, 2}));
   EXPECT_TRUE(game.isRunning());
   // The end is noticed only by the step that finds no further record. Two records therefore take
   // three steps, and the game still runs after the second.
   game.stepJournal();
   EXPECT_FALSE(game.isRunning());
   EXPECT_TRUE(errors().empty());
}

TEST_F(Journal, AJournalThatDoesNotOpenEndsPlaybackQuietly)
{
   RecordingGame game;
   game.playJournal(path("missing.jrn").c_str(), false);
   game.stepJournal();
   // A failed open is not reported as an error. After one step the journal is off, and live events
   // are accepted again, as the event posted below shows.
   EXPECT_EQ(game.getJournalMode(), GameInterface::JournalOff);
   EXPECT_TRUE(game.handled.empty());
   EXPECT_TRUE(errors().empty());

   game.postEvent(timeEvent(4));
   game.processEvents();
   EXPECT_EQ(game.elapsedTimes, std::vector<U32>{4});
}

TEST_F(Journal, RecordingToAPathThatDoesNotOpenKeepsTheGameRunning)
{
   RecordingGame game;
   game.saveJournal(path("no/such/folder/run.jrn").c_str());
   // The mode says that a journal is being written even though no file could be opened; the events
   // are still handled as usual.
   EXPECT_TRUE(game.isJournalWriting());
   game.postEvent(timeEvent(4));
   game.processEvents();
   EXPECT_EQ(game.elapsedTimes, std::vector<U32>{4});
}

TEST_F(Journal, ADamagedRecordEndsPlaybackWithAnError)
{
   struct Case
   {
      const char* name;
      std::string damage;
      // Whether a good record follows the damage, which playback must not reach.
      bool more;
   };
   // The sizes are again low byte first. A size of 2 is less than the header's 4 bytes, 0x0c05 is
   // 3077 bytes, and 12 is too much for a time event, whose record takes 8. The lengths are given
   // explicitly because the texts contain zero bytes.
   const Case cases[] = {
      {"size below the header", std::string("\x03\x00\x02\x00", 4), true},
      {"size beyond the record buffer", std::string("\x05\x00\x05\x0c", 4) + std::string(3077, 'a'), true},
      {"size that does not fit the type", std::string("\x03\x00\x0c\x00", 4) + std::string(8, '\0'), true},
      {"console text without terminator", std::string("\x05\x00\x07\x00", 4) + "abc", true},
      {"record cut short", std::string("\x03\x00\x08\x00\x01", 5), false},
      {"header cut short", std::string("\x03\x00", 2), false},
   };
   const std::string goodRecord("\x03\x00\x08\x00\x09\x00\x00\x00", 8);
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      mConsole.clear();
      writeFile("bad.jrn", goodRecord + c.damage + (c.more ? goodRecord : ""));
      RecordingGame game;
      game.playJournal(path("bad.jrn").c_str(), false);
      // One step handles the good record in front and the second meets the damage and ends
      // playback. Reaching the good record behind it would add a second 9 to the times.
      EXPECT_EQ(playToTheEnd(game), 2u);
      EXPECT_EQ(game.elapsedTimes, std::vector<U32>{9});
      EXPECT_EQ(game.getJournalMode(), GameInterface::JournalOff);
      ASSERT_EQ(errors().size(), 1u);
      // The good record fills bytes 0 to 7, so the damaged one starts at byte 8, and the message
      // has to name that start.
      EXPECT_NE(errors()[0].find("at byte 8"), std::string::npos) << errors()[0];
   }
}

TEST_F(Journal, ARecordOfAnUnknownTypeIsSkipped)
{
   // The first record has the unknown type 0x63 and a size of 6: the header and two bytes of data.
   // Its size alone leads to the time event at byte 6, so skipping works without knowing the type.
   writeFile("odd.jrn", std::string("\x63\x00\x06\x00\x01\x02\x03\x00\x08\x00\x05\x00\x00\x00", 14));
   RecordingGame game;
   game.playJournal(path("odd.jrn").c_str(), false);
   playToTheEnd(game);
   EXPECT_EQ(game.elapsedTimes, std::vector<U32>{5});
   EXPECT_TRUE(errors().empty());
}
