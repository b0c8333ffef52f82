/*
 * Tests the system console by typing at the master side of a pseudo-terminal and reading back what
 * it shows. Keys go from type through the console's process calls, and a finished line is posted
 * as an event, which ConsoleEventCapture stores instead of running it. Both screen and the stored
 * events are therefore needed to see what a key did. Since screen returns what arrived since the
 * last call, tests also call it just to drop output they do not compare.
 */
#include "support/scriptSimTest.h"

#include "host/hostTerminal.h"
#include "platform/event.h"
#include "platform/gameInterface.h"
#include "windows/winConsole.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{
   // Keeps the console events posted to the game.
   class ConsoleEventCapture : public GameInterface
   {
   public:
      // The default argument is evaluated before any constructor runs, so it is the game in place
      // before this object. Reading Game in the constructor body could be too late if the base
      // class changes it.
      explicit ConsoleEventCapture(GameInterface* previous = Game) : mPrevious(previous) {}
      ~ConsoleEventCapture() override { Game = mPrevious; }

      void postEvent(const Event& event) override
      {
         if (event.type == ConsoleEventType)
         {
            // The cast relies on the type check above.
            const ConsoleEvent& console = static_cast<const ConsoleEvent&>(event);
            texts.push_back(console.data);
            sizes.push_back(event.size);
         }
      }

      std::vector<std::string> texts;
      std::vector<U32> sizes;

   private:
      GameInterface* mPrevious;
   };

   // The system console on a pseudo-terminal: the test types at the master side.
   class SystemConsole : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         ASSERT_EQ(openpty(&mMaster, &mSlave, nullptr, nullptr, nullptr), 0);
         // The slave end serves as both input and output, so echo and prompt arrive at the master.
         Host::setTerminalDescriptors(mSlave, mSlave);
         // One console serves the process: every test starts it afresh.
         run("enableWinConsole(false);");
         ASSERT_NE(WindowsConsole, nullptr);
         *WindowsConsole = WinConsole();
         // Prompt and title are set before opening because they are written at that moment. The
         // empty title keeps the title sequence away, so the screen shows just the prompt.
         run("$Con::Prompt = \"% \"; $Con::WindowTitle = \"\"; enableWinConsole(true);");
         ASSERT_TRUE(Host::isTerminalConsoleOpen());
         // Also takes the first prompt off the terminal, so each test starts with nothing waiting.
         EXPECT_EQ(screen(), "% ");
      }

      void TearDown() override
      {
         // The console has to stop using the descriptors before they are closed below.
         run("enableWinConsole(false);");
         WindowsConsole = nullptr;
         Host::setTerminalDescriptors(0, 1);
         // A test that closed the master itself sets it to -1, since closing it again could hit an
         // unrelated descriptor.
         if (mMaster >= 0)
         {
            close(mMaster);
         }
         close(mSlave);
         ScriptSimTest::TearDown();
      }

      // Types the bytes and gives the console enough passes to read them all.
      void type(const std::string& keys)
      {
         ASSERT_EQ(write(mMaster, keys.data(), keys.size()), ssize_t(keys.size()));
         // Allows for passes that read as few as 20 bytes, with some to spare: 601 bytes get 32
         // passes.
         for (size_t pass = 0; pass <= keys.size() / 20 + 1; pass++)
         {
            WindowsConsole->process();
         }
      }

      // What the console wrote since the last look, with the terminal's "\r\n" for "\n" undone.
      std::string screen()
      {
         std::string shown;
         char bytes[4096];
         pollfd ready = {mMaster, POLLIN, 0};
         // The zero timeout returns at once when nothing is waiting, where a plain read would
         // block.
         while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0)
         {
            const ssize_t got = read(mMaster, bytes, sizeof(bytes));
            if (got <= 0)
            {
               break;
            }
            shown.append(bytes, size_t(got));
         }
         // The terminal turns "\n" into "\r\n", so the console's own "\r\n" arrives as "\r\r\n"
         // and is cut back here.
         for (size_t at; (at = shown.find("\r\r\n")) != std::string::npos;)
         {
            shown.replace(at, 3, "\r\n");
         }
         return shown;
      }

      // Built with the fixture, before SetUp, and destroyed after TearDown, so lines posted in
      // between are captured.
      ConsoleEventCapture mEvents;
      int mMaster = -1;
      int mSlave = -1;
   };

   constexpr const char* Up = "\x1b[A";
   constexpr const char* Down = "\x1b[B";
}

TEST_F(SystemConsole, AFinishedLineIsPostedAsAConsoleEventOfScript)
{
   type("$x = 12;\r");
   ASSERT_EQ(mEvents.texts, std::vector<std::string>{"$x = 12;"});
   // Eight characters and a fixed part of 5, which is also the whole size of the empty line below.
   EXPECT_EQ(mEvents.sizes, std::vector<U32>{13});
   EXPECT_EQ(screen(), "$x = 12;\r\n% ");
   // The capture ran nothing, so the test evaluates the posted text itself to show that it is
   // valid script.
   Con::evaluate(mEvents.texts[0].c_str(), nullptr);
   EXPECT_EQ(variable("$x"), "12");

   // A line feed ends a line too, and an empty line is still posted.
   type("\n");
   EXPECT_EQ(mEvents.texts.back(), "");
   EXPECT_EQ(mEvents.sizes.back(), 5u);
}

TEST_F(SystemConsole, BackspaceErasesOnlyWhatIsThere)
{
   // Both codes count as backspace. On an empty line they write nothing, otherwise the prompt
   // would be eaten.
   type("\x7f\b");
   EXPECT_EQ(screen(), "");
   type("ab\x7f");
   // Erasing steps back, overwrites with a space and steps back again.
   EXPECT_EQ(screen(), "ab\b \b");
   type("c\r");
   EXPECT_EQ(mEvents.texts, std::vector<std::string>{"ac"});
}

TEST_F(SystemConsole, TheHistoryWalksBackAndForthOverEnteredLines)
{
   type(Up);
   EXPECT_EQ(screen(), "") << "an empty history changes nothing";

   type("one\rtwo\rthree\r");
   screen();
   type(Up);
   EXPECT_EQ(screen(), "three");
   type(Up);
   // Five erasures remove "three" before "two" is written. Going down again takes three.
   EXPECT_EQ(screen(), "\b \b\b \b\b \b\b \b\b \btwo");
   type(Down);
   EXPECT_EQ(screen(), "\b \b\b \b\b \bthree");
   // A recalled line can be edited, and the edited text is what gets posted.
   type("!\r");
   EXPECT_EQ(mEvents.texts.back(), "three!");
   screen();

   // Past the newest line the history offers the empty slot.
   type(Down);
   EXPECT_EQ(screen(), "");
   type("x\r");
   EXPECT_EQ(mEvents.texts.back(), "x");
}

TEST_F(SystemConsole, TheHistoryKeepsTheLastTenLines)
{
   for (int i = 0; i < 12; i++)
   {
      type("line" + std::to_string(i) + "\r");
   }
   std::string ups;
   for (int i = 0; i < 10; i++)
   {
      ups += Up;
   }
   // Ten steps up from line11 end at line2; line0 and line1 have dropped out.
   type(ups + "\r");
   EXPECT_EQ(mEvents.texts.back(), "line2");
}

TEST_F(SystemConsole, TabCompletesAFunctionNameAlsoAtTheEndOfALongLine)
{
   run("function zebraCompletionProbe() {}");
   type("zebraCompl\t\r");
   EXPECT_EQ(mEvents.texts.back(), "zebraCompletionProbe");

   // The name to complete starts after more than 200 characters, and what stands before it must
   // come through unchanged.
   const std::string longLine = "echo(\"" + std::string(200, 'a') + "\"); zebraCompl";
   type(longLine + "\t\r");
   EXPECT_EQ(mEvents.texts.back(), "echo(\"" + std::string(200, 'a') + "\"); zebraCompletionProbe");

   // Shift-TAB completes backwards; a name that fits nowhere stays as typed.
   type("zebraCompl\x1b[Z\r");
   EXPECT_EQ(mEvents.texts.back(), "zebraCompletionProbe");
   type("noSuchNameAnywhere\t\r");
   EXPECT_EQ(mEvents.texts.back(), "noSuchNameAnywhere");
}

TEST_F(SystemConsole, CharactersPastTheLinesEndAreIgnored)
{
   type(std::string(600, 'k') + "\r");
   ASSERT_EQ(mEvents.texts.size(), 1u);
   EXPECT_EQ(mEvents.texts[0], std::string(WinConsole::MaxLineLength, 'k'));
   // The size follows the cut line, not the 600 typed characters.
   EXPECT_EQ(mEvents.sizes[0], U32(WinConsole::MaxLineLength + 5));
}

TEST_F(SystemConsole, OtherKeysAndAClosedInputChangeNothing)
{
   type("ab");
   screen();
   // Sequences with no function here are swallowed whole, including the "x" after the escape
   // character, so no part of them lands in the line.
   type("\x1b[5~\x1b[C\x1bOD\x1bx");
   EXPECT_EQ(screen(), "");
   // A sequence cut between two reads is still one key.
   type("\x1b[");
   // Together with the bytes before it this is the Up key, which does nothing on an empty history.
   // Read separately, the "A" would appear in the line.
   type("A");
   EXPECT_EQ(screen(), "");
   type("c\r");
   EXPECT_EQ(mEvents.texts, std::vector<std::string>{"abc"});

   close(mMaster);
   mMaster = -1;
   // Processing after the other end has closed must not post the pending input or repeat the last
   // line.
   WindowsConsole->process();
   WindowsConsole->process();
   EXPECT_EQ(mEvents.texts.size(), 1u);
}

TEST(SystemConsoleWithoutTerminal, NothingShowsWhenTheInputIsNoTerminal)
{
   int pipeEnds[2];
   ASSERT_EQ(pipe(pipeEnds), 0);
   // A pipe is readable and writable but no terminal, so opening the console has to fail.
   Host::setTerminalDescriptors(pipeEnds[0], pipeEnds[1]);
   EXPECT_FALSE(Host::openTerminalConsole());
   EXPECT_FALSE(Host::isTerminalConsoleOpen());
   Host::ConsoleKey key;
   // With a byte waiting, reading 0 keys shows that the closed console does not touch the input,
   // not that there was none.
   ASSERT_EQ(write(pipeEnds[1], "x", 1), 1);
   EXPECT_EQ(Host::readTerminalKeys(&key, 1), 0u);
   // Back to the standard descriptors before the pipe is closed, so the host is not left with
   // closed ones.
   Host::setTerminalDescriptors(0, 1);
   close(pipeEnds[0]);
   close(pipeEnds[1]);
}

TEST_F(SystemConsole, TheTitleAndPrintedTextsReachTheTerminalCleaned)
{
   run("enableWinConsole(false); $Con::WindowTitle = \"Orbrix console\"; enableWinConsole(true);");
   // The title is written once as a terminal control sequence, ahead of the prompt.
   EXPECT_EQ(screen(), "\x1b]0;Orbrix console\a% ");
   WindowsConsole->printf("%s\t%d\x02!", "a", 5);
   // The tab is shown as "^" and the control character is dropped.
   EXPECT_EQ(screen(), "a^5!");
}
