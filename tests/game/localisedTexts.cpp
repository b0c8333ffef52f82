// The string manager: KEY = VALUE files in a level and a global tier, the first definition of a
// key winning, speech companions whose event plays once when a key is drawn, and the five
// "StringManager" script functions.
#include "support/scratchHome.h"
#include "support/scriptRunFixture.h"

#include "core/resManager.h"
#include "game/stringFile.h"
#include "game/stringManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace
{
   // Checks how one line of a string file is cut into key and value, then how whole files behave
   // once the string manager has loaded them. The fixture's tests write files to a scratch folder,
   // mount it, load and unload by script, and look keys up either by script or on the manager
   // itself. Speech is judged by what gets printed, so the capture is cleared before a step whose
   // output matters. The manager is one shared instance, which is why keys and speech state have
   // to be reset after each test.
   TEST(StringFileLines, KeysAndValuesAreCutAtTheFirstEqualsAndItsSpaces)
   {
      struct Case
      {
         const char* line;
         // Empty when the line must be refused; otherwise the expected key and value.
         std::optional<std::pair<std::string, std::string>> entry;
      };
      // After the spaces before the equals sign are cut, two characters must remain as the key: "A
      // = x" leaves one and "    = x" none, so both are refused, while " A" passes because a
      // leading space counts. Tabs are not cut, trailing blanks stay in the value, and slashes do
      // not start a comment.
      const Case cases[] = {
         {"A = x", std::nullopt},
         {"AB = x", std::pair<std::string, std::string>("AB", "x")},
         {"AB=x", std::pair<std::string, std::string>("AB", "x")},
         {"  CD = y", std::pair<std::string, std::string>("  CD", "y")},
         {"GH = w  ", std::pair<std::string, std::string>("GH", "w  ")},
         {"AB =", std::pair<std::string, std::string>("AB", "")},
         {"AB = x = y", std::pair<std::string, std::string>("AB", "x = y")},
         {"A B\t= c", std::pair<std::string, std::string>("A B\t", "c")},
         {" A = tab\t", std::pair<std::string, std::string>(" A", "tab\t")},
         {"= x", std::nullopt},
         {"    = x", std::nullopt},
         {"no equals here", std::nullopt},
         {"", std::nullopt},
         {"// AB = x", std::pair<std::string, std::string>("// AB", "x")},
      };
      for (const Case& c : cases)
      {
         std::string key;
         std::string value;
         const bool parsed = StringFile::parseLine(c.line, &key, &value);
         EXPECT_EQ(parsed, c.entry.has_value()) << c.line;
         // A wrong verdict was reported just above. Both sides are tested here so that an empty
         // expectation is not dereferenced.
         if (parsed && c.entry)
         {
            EXPECT_EQ(key, c.entry->first) << c.line;
            EXPECT_EQ(value, c.entry->second) << c.line;
         }
      }
   }

   // The script functions over string files in a scratch game folder; no sound system is set up,
   // so every speech event is reported as not found.
   class LocalisedTexts : public ScriptRunTest
   {
   protected:
      void SetUp() override
      {
         ScriptRunTest::SetUp();
         ASSERT_TRUE(mFolder.enter("orbrix-strings"));
      }

      void TearDown() override
      {
         // The instance outlives the fixture, so without this the keys and the current speech
         // would carry over into the next test.
         StringManager::getInstance().resetForTests();
         mFolder.leave();
         ScriptRunTest::TearDown();
      }

      // Creates the missing parent folders, and writes in binary so that the line ends reach the
      // parser just as the test spells them. The stream is a temporary, so the file is closed and
      // complete when the call returns.
      void writeFile(const std::string& relative, const std::string& contents)
      {
         std::filesystem::create_directories(std::filesystem::path(mFolder.path(relative)).parent_path());
         std::ofstream(mFolder.path(relative), std::ios::binary) << contents;
      }

      // Makes the folder's files known and puts the texts folder in front of every file name.
      void mount()
      {
         run("StringManagerSetPath(\"texts/\");");
         // Drops what setting the path may have printed, so that later checks of the output start
         // from nothing.
         mCapture.clear();
      }

      // Looks the key up through script, without speech. An unknown key and a key with an empty
      // value both give "", so use known() to tell them apart. The key is pasted into script
      // source and must not hold quotes or backslashes.
      static std::string text(const std::string& key)
      {
         return run(("return StringManagerGet(\"" + key + "\");").c_str());
      }

      // A null answer means that the key is not defined. The false asks for no speech, so looking
      // does not play anything.
      static bool known(const char* key) { return StringManager::getInstance().get(key, false) != nullptr; }

      // What one drawing of the key prints.
      std::vector<std::string> draw(const char* key)
      {
         mCapture.clear();
         // The true asks for the speech as drawing does. The text itself is ignored, since what
         // matters here is whether a play was attempted.
         StringManager::getInstance().get(key, true);
         return printed();
      }

      // The two lines that one attempt to play leaves behind, in order. As no event can be found,
      // this pair is the sign that speech was triggered, and an empty list the sign that it was
      // not. The wording must match the printed text letter for letter.
      static std::vector<std::string> speechFailure(const std::string& speech)
      {
         return {speech + " Could not find event", speech + ": Faild To Play"};
      }

      ScratchHome mFolder;
   };

   // The file mixes both line endings on purpose: "  CD = y" ends in a carriage return and
   // newline, and its value must still be plain "y". Its two leading spaces belong to the key, so
   // "CD" alone is unknown.
   TEST_F(LocalisedTexts, LinesGiveTheirValuesWithTrailingBlanksAndOneCharacterKeysAreSkipped)
   {
      writeFile("texts/level.txt", "A = x\nAB = x\n  CD = y\r\nEF=z\nGH = w  \nEMPTY =\n");
      mount();
      EXPECT_EQ(run("return StringManagerLoad(\"level.txt\", false);"), "1");
      EXPECT_FALSE(known("A"));
      EXPECT_EQ(text("AB"), "x");
      EXPECT_EQ(text("  CD"), "y");
      EXPECT_FALSE(known("CD"));
      EXPECT_EQ(text("EF"), "z");
      EXPECT_EQ(text("GH"), "w  ");
      // The empty text checked next would also be the answer for an unknown key, so this check is
      // what proves that the line was stored.
      EXPECT_TRUE(known("EMPTY"));
      EXPECT_EQ(text("EMPTY"), "");
      EXPECT_FALSE(known("ab")) << "keys are compared with their case";
      EXPECT_TRUE(printed().empty());
   }

   // Load order decides, not the tier: SHARED keeps the global value because that file came first.
   // The rule also holds within one file, for LEVEL, and between two files of one tier, for
   // GLOBAL.
   TEST_F(LocalisedTexts, TheFirstFileToDefineAKeyKeepsItAcrossTiersAndUnloadsEmptyTheirTiers)
   {
      writeFile("texts/global.txt", "SHARED = global\nGLOBAL = g\n");
      writeFile("texts/level.txt", "SHARED = level\nLEVEL = l\nLEVEL = second\n");
      writeFile("texts/later.txt", "GLOBAL = later\n");
      mount();
      run("StringManagerLoad(\"global.txt\", true);"
          "StringManagerLoad(\"level.txt\", false);"
          "StringManagerLoad(\"later.txt\", true);");
      EXPECT_EQ(text("SHARED"), "global");
      EXPECT_EQ(text("LEVEL"), "l");
      EXPECT_EQ(text("GLOBAL"), "g");

      run("StringManagerUnload(0);");
      EXPECT_FALSE(known("LEVEL"));
      EXPECT_EQ(text("SHARED"), "global");
      // Puts LEVEL back, so that the next unload can be seen to empty the level tier along with
      // the global one.
      run("StringManagerLoad(\"level.txt\", false);");
      EXPECT_EQ(text("LEVEL"), "l");
      run("StringManagerUnload(1);");
      EXPECT_FALSE(known("LEVEL"));
      EXPECT_FALSE(known("SHARED"));
      EXPECT_EQ(text("SHARED"), "");
   }

   // Lengths here are chosen around the limits: 2041 + 6 characters make exactly 2047, and "SPLIT
   // = " with 2039 more does too, so "NEXT = on" begins a new piece. Keys and values are cut
   // separately, each to its first 1023 characters.
   TEST_F(LocalisedTexts, LongLinesAreReadIn2047CharacterPiecesAndKeysAndValuesKeep1023)
   {
      // The "=" of a 2047-character line is found at its end.
      const std::string whole = std::string(2041, 'W') + " = abc";
      const std::string longKey = "LONGKEY" + std::string(1500, 'k');
      const std::string longValue = "LONGVALUE = " + std::string(1500, 'v');
      // Past its first 2047 characters the line goes on as a line of its own.
      const std::string split = "SPLIT = " + std::string(2047 - 8, 's') + "NEXT = on";
      writeFile("texts/long.txt",
                whole + "\nAFTER = a\n" + longKey + " = cut\n" + longValue + "\n" + split + "\n");
      mount();
      run("StringManagerLoad(\"long.txt\", false);");
      EXPECT_EQ(StringManager::getInstance().get(std::string(1023, 'W').c_str(), false), std::string("abc"));
      // The line before fills its piece to the last character, and the line after it must still be
      // read whole.
      EXPECT_EQ(text("AFTER"), "a");
      // The key is 1507 characters long and is stored cut, so it is looked up by its first 1023.
      EXPECT_EQ(StringManager::getInstance().get(longKey.substr(0, 1023).c_str(), false), std::string("cut"));
      EXPECT_EQ(text("LONGVALUE"), std::string(1023, 'v'));
      EXPECT_EQ(text("SPLIT"), std::string(1023, 's'));
      EXPECT_EQ(text("NEXT"), "on");
   }

   // The companion's name has "Speech" in front of the extension: t.txt goes with tSpeech.txt.
   // Having none is no failure, and the load still answers 1.
   TEST_F(LocalisedTexts, ASpeechCompanionIsOpenedByItsFullPathAndAMissingTextFileAnswersFalse)
   {
      writeFile("texts/t.txt", "HELLO = Hello\n");
      writeFile("texts/tSpeech.txt", "HELLO = vo_hello\n");
      writeFile("texts/alone.txt", "ALONE = by itself\n");
      writeFile("texts/ab", "AB = short name\n");
      mount();
      EXPECT_EQ(run("return StringManagerLoad(\"t.txt\", false);"), "1");
      EXPECT_EQ(printed(),
                std::vector<std::string>{"************** open  " + mFolder.path("texts/tSpeech.txt")});
      mCapture.clear();
      EXPECT_EQ(run("return StringManagerLoad(\"alone.txt\", false);"), "1");
      EXPECT_EQ(run("return StringManagerLoad(\"ab\", false);"), "1") << "too short for a companion";
      EXPECT_EQ(text("AB"), "short name");
      EXPECT_EQ(run("return StringManagerLoad(\"missing.txt\", false);"), "0");
      // An empty name leaves just the folder prefix, which is not a file that can be loaded.
      EXPECT_EQ(run("return StringManagerLoad(\"\", false);"), "0");
      EXPECT_TRUE(printed().empty());
   }

   // Two things hold a repeat back: the speech that is current, and a trigger that stays up after
   // a draw. A known key looked up without speech lowers the trigger, and the clear function drops
   // the current speech. The same key plays again once both have happened, while a key with
   // another speech plays at once.
   TEST_F(LocalisedTexts, AKeysSpeechPlaysOnceWhenDrawnUntilTheCurrentSpeechIsCleared)
   {
      writeFile("texts/t.txt", "HELLO = Hello\nBYE = Bye\nQUIET = no speech\n");
      writeFile("texts/tSpeech.txt", "HELLO = vo_hello\nBYE = vo_bye\n");
      mount();
      run("StringManagerLoad(\"t.txt\", false);");

      EXPECT_EQ(draw("HELLO"), speechFailure("vo_hello"));
      for (int frame = 0; frame < 5; frame++)
      {
         EXPECT_TRUE(draw("HELLO").empty());
      }
      // A key without speech leaves the current one in place, so HELLO stays silent when drawn
      // again below.
      EXPECT_TRUE(draw("QUIET").empty());
      EXPECT_EQ(text("HELLO"), "Hello") << "asked for without speech, nothing plays";
      EXPECT_TRUE(draw("HELLO").empty()) << "the speech stays current after it ended";

      EXPECT_EQ(draw("BYE"), speechFailure("vo_bye")) << "another key's speech becomes current";
      EXPECT_EQ(draw("HELLO"), speechFailure("vo_hello"));

      run("StringManagerClearCurAudio();");
      EXPECT_TRUE(draw("HELLO").empty()) << "the trigger still stands until a lookup without speech";
      mCapture.clear();
      EXPECT_EQ(text("UNKNOWN"), "");
      EXPECT_TRUE(draw("HELLO").empty()) << "an unknown key touches no speech state";
      // This lookup is a step and not just a check: being known and without speech, it lowers the
      // trigger, and with the current speech already cleared the next draw plays.
      EXPECT_EQ(text("HELLO"), "Hello");
      EXPECT_EQ(draw("HELLO"), speechFailure("vo_hello"));
   }

   // HELLO is already defined by the global file, so v.txt adds no text to the level tier, yet its
   // companion's speech is taken in. Unloading the level then finds no texts there and leaves that
   // speech standing.
   TEST_F(LocalisedTexts, UnloadingALevelWithoutTextsKeepsItsSpeech)
   {
      writeFile("texts/g.txt", "HELLO = Hello\n");
      writeFile("texts/vSpeech.txt", "HELLO = vo_level\n");
      writeFile("texts/v.txt", "HELLO = taken by the global file\n");
      mount();
      run("StringManagerLoad(\"g.txt\", true);"
          "StringManagerLoad(\"v.txt\", false);"
          "StringManagerUnload(0);");
      // The global file has no companion, so vo_level can only come from the level's speech file,
      // now played for the global text.
      EXPECT_EQ(draw("HELLO"), speechFailure("vo_level"));
   }
}
