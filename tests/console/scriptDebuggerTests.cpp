/*
 * Drives a script debugger over a loopback connection and checks its replies, the markers it puts
 * into compiled code and what the scripts return. The test plays both sides: while the client
 * waits for a line, the fixture pumps the debugger, since nothing else would make it read or
 * answer. A stopped script or a wait for the client holds the test inside one call, so there a
 * scripted client is played from the debugger's idle callback instead. The debugger must listen
 * before a client connects, and the password must be accepted before commands are sent.
 */
#include "support/scriptRunFixture.h"
#include "support/loopbackClient.h"

#include "console/codeBlock.h"
#include "console/namespace.h"
#include "console/scriptDebugger.h"
#include "platform/gameInterface.h"
#include "platform/platformString.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
   // Loaded as the file "f". Lines 10 and 11 hold no code, so the next line that can take a
   // breakpoint after line 10 is 12.
   const char* const DebuggedScript = R"(// The debugger tests' script.
function h(%x)
{
   %inH = %x;
   return 5;
}
function g(%y)
{
   %r = h(%y + 4);
   // No code on this line or the next.

   %step = 2;
   return %r;
}
)";

   // One test searches the printed console lines for this word, so it must not occur in any
   // ordinary console message.
   constexpr const char* Password = "secret";

   struct Batch
   {
      // May hold several commands, each ended by a line feed; they are sent in one go.
      std::string lines;
      // How many reply lines the debugger sends for these lines.
      int replies;
   };

   // The client's side of a session played from the debugger's idle waits (while it waits for
   // the client and while it is stopped). Each batch is sent once the replies to the one before
   // have arrived, so it reaches the debugger at the wait it is meant for. A client that is not
   // connected yet connects before its first batch.
   class ScriptedClient
   {
   public:
      // The client is held by reference to the fixture's pointer. A connection made during an idle
      // wait therefore outlives this object, and the test can go on using it through ask().
      ScriptedClient(std::unique_ptr<LoopbackClient>& client, uint16_t port, std::vector<Batch> batches)
         : mClient(client), mPort(port), mBatches(std::move(batches))
      {
         // The idle callback is a plain function without a context argument, so it finds its
         // object through this pointer. Only one scripted client can be in use at a time.
         sActive = this;
         ScriptDebugger::setIdleWait(&ScriptedClient::idle);
      }

      ~ScriptedClient()
      {
         // The callback is taken out before the pointer is cleared, so no idle wait can reach an
         // object that is gone.
         ScriptDebugger::setIdleWait(nullptr);
         sActive = nullptr;
      }

      // Every reply line, once the last awaited one has come, and any others already there.
      std::vector<std::string> transcript()
      {
         // The last replies are often still unread here: after a CONTINUE the script runs on and
         // there may be no further idle wait in which step() could collect them.
         for (; mAwaited > 0; --mAwaited)
         {
            mTranscript.push_back(mClient->readLine());
         }
         // Takes in what has already arrived, so that a surplus reply makes the caller's
         // comparison fail instead of going unnoticed.
         mClient->receiveFor(0);
         while (mClient->hasLine())
         {
            mTranscript.push_back(mClient->readLine());
         }
         return mTranscript;
      }

      int batchesSent() const { return int(mNext); }

   private:
      static void idle() { sActive->step(); }

      // Each idle wait does one small piece of work and returns, because the debugger can read
      // what was sent only after this callback has ended. Replies are collected first, and a new
      // batch goes out only when none is outstanding.
      void step()
      {
         if (!mClient)
         {
            // A call that listens and waits at once leaves the test no moment in which to connect,
            // so the connection is made here, when the port is already open.
            mClient = std::make_unique<LoopbackClient>(mPort);
         }
         mClient->receiveFor(1);
         while (mAwaited > 0 && mClient->hasLine())
         {
            mTranscript.push_back(mClient->readLine());
            --mAwaited;
         }
         if (mAwaited > 0)
         {
            return;
         }
         if (mNext < mBatches.size())
         {
            // A batch with a reply count of 0 does not hold up the one after it: the next idle
            // wait goes straight on.
            mClient->send(mBatches[mNext].lines);
            mAwaited = mBatches[mNext].replies;
            ++mNext;
         }
         else if (++mIdleWithNothingToSend > 5000)
         {
            // A debugger that never lets go: end the session so that the test can fail.
            mClient->disconnect();
         }
      }

      // Null while no scripted client exists.
      static ScriptedClient* sActive;
      std::unique_ptr<LoopbackClient>& mClient;
      uint16_t mPort;
      std::vector<Batch> mBatches;
      // Index of the next batch to send, which is also the number of batches sent so far.
      size_t mNext = 0;
      // Replies to the last batch that have not been read yet.
      int mAwaited = 0;
      // Counts over the object's whole life and is not reset between stops.
      int mIdleWithNothingToSend = 0;
      std::vector<std::string> mTranscript;
   };

   ScriptedClient* ScriptedClient::sActive = nullptr;

   class ScriptDebuggerTest : public ScriptRunTest
   {
   protected:
      void SetUp() override
      {
         ScriptRunTest::SetUp();
         mDebugger = std::make_unique<ScriptDebugger>();
         // The port is only chosen here; nothing listens on it until a test calls listen().
         mPort = LoopbackClient::freePort();
      }

      void TearDown() override
      {
         // The client and the debugger go before the base class tears down the console they were
         // used with.
         mClient.reset();
         mDebugger.reset();
         ScriptRunTest::TearDown();
      }

      // The last argument is false so that the call returns at once instead of waiting for a
      // client.
      void listen(const char* password = Password) { mDebugger->setDebugParameters(mPort, password, false); }

      // One pass is enough for the debugger to accept the connection and announce it. The password
      // is not sent here, so the client is connected but not logged in.
      LoopbackClient& connect()
      {
         mClient = std::make_unique<LoopbackClient>(mPort);
         pump();
         return *mClient;
      }

      void login()
      {
         listen();
         connect();
         // A failed assertion leaves only this helper; the calling test still carries on.
         ASSERT_EQ(ask(std::string(Password) + "\n"), "PASS Connected.\r\n");
      }

      void pump() { mDebugger->process(); }

      // Passes until the condition holds, giving the network a millisecond between them; false
      // when it still fails after about five seconds.
      bool pumpUntil(const std::function<bool()>& condition)
      {
         for (int attempt = 0; attempt < 5000; ++attempt)
         {
            pump();
            if (condition())
            {
               return true;
            }
            // Without descriptors, poll is simply a sleep of one millisecond.
            poll(nullptr, 0, 1);
         }
         return false;
      }

      // The callback lets the debugger run while the client waits. Without it the reply would
      // never be written and the read could not succeed.
      std::string readLine() { return mClient->readLine([this] { pump(); }); }

      // Returns the first reply only; further ones stay queued and have to be fetched with
      // readLine().
      std::string ask(const std::string& lines)
      {
         mClient->send(lines);
         return readLine();
      }

      // True when the lines get no reply: an evaluation sent after them is answered first.
      bool getsNoReply(const std::string& lines) { return ask(lines + "EVAL probe 0 1\n") == "EVALOUT probe 1\r\n"; }

      // The second argument names the code block, and this is the name that the breakpoint
      // commands refer to.
      static void loadScript() { Con::evaluate(DebuggedScript, "f"); }

      static CodeBlock* loadedScript()
      {
         for (CodeBlock* block = CodeBlock::getCodeBlockList(); block; block = block->mNextBlock)
         {
            // Blocks without a name are passed over, as they cannot be the loaded file.
            if (block->mName && strCompare(block->mName, "f") == 0)
            {
               return block;
            }
         }
         return nullptr;
      }

      // Whether the script's line carries a breakpoint marker.
      static bool isArmed(U32 line)
      {
         const CodeBlock* block = loadedScript();
         for (U32 i = 0; block && i < block->mLineRecordCount; ++i)
         {
            if ((block->mLineRecords[2 * i] >> 8) == line)
            {
               return block->mCode[block->mLineRecords[2 * i + 1]] == OpBreakpoint;
            }
         }
         return false;
      }

      static std::vector<U32> armedLines()
      {
         std::vector<U32> lines;
         // The script has 14 lines, so the loop must grow with it.
         for (U32 line = 1; line <= 14; ++line)
         {
            if (isArmed(line))
            {
               lines.push_back(line);
            }
         }
         return lines;
      }

      // Compares whole lines, so a text that is only part of a printed line does not count.
      bool wasPrinted(const std::string& text) const
      {
         const std::vector<std::string> lines = printed();
         return std::find(lines.begin(), lines.end(), text) != lines.end();
      }

      // Null after the test that runs without a debugger resets it; pump() must not be called from
      // then on.
      std::unique_ptr<ScriptDebugger> mDebugger;
      std::unique_ptr<LoopbackClient> mClient;
      uint16_t mPort = 0;
   };

   TEST_F(ScriptDebuggerTest, AClientIsAnnouncedAndLogsInWithThePassword)
   {
      listen();
      EXPECT_TRUE(wasPrinted("Binding server port to 127.0.0.1"));
      connect();
      EXPECT_TRUE(wasPrinted("Debugger connection from 127.0.0.1"));
      EXPECT_EQ(mDebugger->getState(), ScriptDebugger::PasswordWait);
      // An open connection is not enough: until the password is accepted, scripts are told that
      // nobody is connected.
      EXPECT_EQ(run("return dbgIsConnected();"), "0");

      // Ends in CR LF, where the other tests send a bare line feed; both are accepted.
      EXPECT_EQ(ask("secret\r\n"), "PASS Connected.\r\n");
      EXPECT_EQ(mDebugger->getState(), ScriptDebugger::Connected);
      EXPECT_EQ(run("return dbgIsConnected();"), "1");
      for (const std::string& line : printed())
      {
         EXPECT_EQ(line.find(Password), std::string::npos) << line;
      }
   }

   TEST_F(ScriptDebuggerTest, AWrongPasswordIsAnsweredAndTheClientDisconnected)
   {
      listen();
      // Besides a plain mismatch these are a prefix of the password, the password with a letter
      // added, one in other case and a long line that starts with it. A comparison that stops
      // early or ignores case would let one of them in.
      for (const char* attempt : {"wrong", "secre", "secretx", "SECRET", "secret secret secret secret secret"})
      {
         SCOPED_TRACE(attempt);
         // Each attempt needs a new connection, because the one before was closed; the debugger
         // goes on listening meanwhile.
         connect();
         EXPECT_EQ(ask(std::string(attempt) + "\n"), "PASS WrongPassword.\r\n");
         EXPECT_TRUE(mClient->wasClosed([this] { pump(); }));
         EXPECT_EQ(mDebugger->getState(), ScriptDebugger::NotConnected);
      }
   }

   TEST_F(ScriptDebuggerTest, ASecondClientIsClosedAtOnce)
   {
      login();
      LoopbackClient second(mPort);
      // The system completes a connection to a listening port before the program accepts it. The
      // second client is therefore connected at first and is closed in a later pass.
      ASSERT_TRUE(second.isConnected());
      EXPECT_TRUE(second.wasClosed([this] { pump(); }));
      EXPECT_EQ(ask("EVAL x 0 1+2\n"), "EVALOUT x 3\r\n");
   }

   TEST_F(ScriptDebuggerTest, WithoutAPasswordNothingListens)
   {
      // Asks to wait for a client as well. Since nothing listens, none could ever come, so the
      // call has to return without waiting.
      mDebugger->setDebugParameters(mPort, "", true);
      EXPECT_TRUE(wasPrinted("ScriptDebugger::setDebugParameters - refusing to listen on port " +
                             std::to_string(mPort) + " without a password."));
      EXPECT_FALSE(LoopbackClient(mPort).isConnected());
   }

   TEST_F(ScriptDebuggerTest, TheDebuggerListensOnlyOnThisMachineUnlessABindAddressIsSet)
   {
      listen();
      EXPECT_FALSE(LoopbackClient(mPort, "127.0.0.2").isConnected());

      Con::setVariable("Pref::Net::BindAddress", "127.0.0.2");
      // The bind address is read when the parameters are set, so listening starts afresh to pick
      // it up.
      listen();
      EXPECT_TRUE(LoopbackClient(mPort, "127.0.0.2").isConnected());
   }

   TEST_F(ScriptDebuggerTest, EvaluationRepliesWithTheTagAndTheResult)
   {
      login();
      EXPECT_EQ(ask("EVAL x 0 1+2\n"), "EVALOUT x 3\r\n");
      // An empty result is sent as a pair of quotes, so the reply still has something after the
      // tag.
      EXPECT_EQ(ask("EVAL empty 0 \"\"\n"), "EVALOUT empty \"\"\r\n");
      // The expression is the whole rest of the line, spaces included. A negative frame number is
      // accepted even when no script is running.
      EXPECT_EQ(ask("EVAL y -4 \"a\" @ \"b c\"\n"), "EVALOUT y ab c\r\n");
   }

   TEST_F(ScriptDebuggerTest, AClientLoggingInDuringNestedCallsEvaluatesInEachCallsFrame)
   {
      // The calls below the first run in their caller's loop; the client logs in from the innermost
      // one and evaluates in its frame and in those of its callers (frame 0 is the innermost).
      listen();
      connect();
      // The native command below is a lambda without captures, as it is passed as a plain
      // function, so it reaches the test and the replies through statics.
      static std::remove_pointer_t<decltype(this)>* test;
      test = this;
      static std::vector<std::string> replies;
      // The vector is static and would keep its contents if the test were repeated in one process.
      replies.clear();
      Namespace::global()->addCommand(
         StringTable::insert("serveClient"),
         [](SimObject*, S32, const char**) {
            replies.push_back(test->ask(std::string(Password) + "\n"));
            replies.push_back(test->ask("EVAL a 0 %level\n"));
            replies.push_back(test->ask("EVAL b 1 %level @ %made\n"));
            replies.push_back(test->ask("EVAL c 2 %made = %level + 1\n"));
         },
         "()", 1, 1);
      // The levels are 20, 10 and 0 from the outermost call inwards, so frame 2 is depth(2) and
      // its %made becomes 21. On the way back depth(0) returns 0, depth(1) adds its empty %made
      // and depth(2) adds 21, which gives "021". The assignment thus reached the live frame and
      // not a copy.
      EXPECT_EQ(run("function depth(%n) { %level = %n * 10; if (%n > 0) return depth(%n - 1) @ %made;"
                    "  serveClient(); return %level; } return depth(2);"),
                "021");
      EXPECT_EQ(replies, (std::vector<std::string>{"PASS Connected.\r\n", "EVALOUT a 0\r\n", "EVALOUT b 10\r\n",
                                                   "EVALOUT c 21\r\n"}));
   }

   TEST_F(ScriptDebuggerTest, UnknownAndMalformedLinesGetTheErrorReply)
   {
      login();
      const std::string longName(1024, 'n');
      // One character more than the longest expression that CEVAL takes; the test of console
      // evaluations sends one of 511.
      const std::string longExpression(512, '1');
      const struct
      {
         std::string line;
         std::string reply;
      } cases[] = {
         {"foo\n", "DBGERR Invalid command(foo)!\r\n"},
         {"\r\n\n\r\nfoo\r\n", "DBGERR Invalid command(foo)!\r\n"},
         {std::string("fo\0o\n", 5), "DBGERR Invalid command(fo_o)!\r\n"},
         {"EVAL x\n", "DBGERR Invalid command(EVAL x)!\r\n"},
         {"EVAL x 2147483648 1\n", "DBGERR Invalid command(EVAL x 2147483648 1)!\r\n"},
         {"BRKSET f 10 0 0\n", "DBGERR Invalid command(BRKSET f 10 0 0)!\r\n"},
         {"BRKSET " + longName + " 10 0 0 true\n", "DBGERR Invalid command(BRKSET " + longName + " 10 0 0 true)!\r\n"},
         {"CEVAL " + longExpression + "\n", "DBGERR Invalid command(CEVAL " + longExpression + ")!\r\n"},
         {"continue\n", "DBGERR Invalid command(continue)!\r\n"},
         {"BRKVARSET v 1 x\n", "addVariableBreakpoint\r\n"},
         {"BRKVARCLR v\n", "removeVariableBreakpoint\r\n"},
      };
      // All cases share one connection, which also shows that an error reply does not end the
      // session.
      for (const auto& entry : cases)
      {
         EXPECT_EQ(ask(entry.line), entry.reply);
      }
      EXPECT_TRUE(getsNoReply("\r\n"));
   }

   TEST_F(ScriptDebuggerTest, ALineFillingTheWholeBufferIsHandledButOneThatOverflowsItDisconnects)
   {
      login();
      // With its line feed this line takes up exactly LineBufferSize bytes.
      const std::string longest(ScriptDebugger::LineBufferSize - 1, 'a');
      EXPECT_EQ(ask(longest + "\n"), "DBGERR Invalid command(" + longest + ")!\r\n");

      // The same number of bytes, but without a line feed: the buffer is full and no line in it is
      // complete.
      mClient->send(longest + "a");
      EXPECT_TRUE(mClient->wasClosed([this] { pump(); }));
      EXPECT_EQ(mDebugger->getState(), ScriptDebugger::NotConnected);
   }

   TEST_F(ScriptDebuggerTest, ABreakpointOnALineWithoutCodeMovesToTheNextLineWithSome)
   {
      login();
      loadScript();
      EXPECT_EQ(ask("BRKSET f 10 0 0 true\n"), "BRKMOV f 10 12\r\n");
      EXPECT_EQ(armedLines(), std::vector<U32>{12});
      EXPECT_EQ(ask("BRKSET f 10 0 0 true\n"), "BRKCLR f 10\r\n");
      EXPECT_EQ(ask("BRKSET F 99 0 0 true\n"), "BRKCLR f 99\r\n");
      EXPECT_TRUE(getsNoReply("BRKSET f 4 0 0 true\n"));
      EXPECT_EQ(armedLines(), (std::vector<U32>{4, 12}));

      // A moved breakpoint is cleared by the line it ended up on, not by the one first asked for.
      EXPECT_TRUE(getsNoReply("BRKCLR F 12\n"));
      EXPECT_EQ(armedLines(), std::vector<U32>{4});
      EXPECT_TRUE(getsNoReply("BRKCLRALL\n"));
      EXPECT_EQ(armedLines(), std::vector<U32>{});
   }

   TEST_F(ScriptDebuggerTest, BreakpointsSetBeforeTheFileLoadsAreArmedWhenItLoads)
   {
      login();
      EXPECT_TRUE(getsNoReply("BRKSET f 10 0 0 true\nBRKSET f 99 0 0 true\nBRKSET f 4 0 0 true\n"));
      loadScript();
      EXPECT_EQ(readLine(), "BRKCLR f 99\r\n");
      EXPECT_EQ(readLine(), "BRKMOV f 10 12\r\n");
      EXPECT_EQ(armedLines(), (std::vector<U32>{4, 12}));
   }

   TEST_F(ScriptDebuggerTest, FileAndBreakListsDescribeTheLoadedScripts)
   {
      login();
      loadScript();
      EXPECT_EQ(ask("FILELIST\n"), "FILELISTOUT f\r\n");
      // Lines 4 to 6, 9 and 12 to 14 can take breakpoints (a function's closing brace ends it):
      // pairs of lines to skip and lines that can.
      EXPECT_EQ(ask("BREAKLIST f\n"), "BREAKLISTOUT f 3 3 3 2 1 2 3\r\n");
      EXPECT_EQ(ask("BREAKLIST nothing\n"), "DBGERR No such file!\r\n");
   }

   TEST_F(ScriptDebuggerTest, ABreakpointStopsTheScriptUntilTheClientLetsItGo)
   {
      login();
      loadScript();
      EXPECT_TRUE(getsNoReply("BRKSET f 4 0 0 true\n"));
      // g(3) calls h(7), so %x is 7 in frame 0 and %y is 3 in frame 1. Frame 9 is beyond the stack
      // and is answered from the outermost call, while frame -1 is answered from the innermost,
      // where %y is empty.
      ScriptedClient client(mClient, mPort,
                            {{"EVAL a 0 %x\nEVAL b 1 %y\nEVAL c 9 %y\nEVAL d -1 %x @ %y\nCONTINUE\n", 5}});
      // Returns only after the scripted client has sent CONTINUE from within the stop.
      EXPECT_EQ(run("return g(3);"), "5");
      EXPECT_EQ(client.transcript(), (std::vector<std::string>{"EVALOUT a 7\r\n", "EVALOUT b 3\r\n",
                                                               "EVALOUT c 3\r\n", "EVALOUT d 7\r\n",
                                                               "RUNNING\r\n"}));
      EXPECT_FALSE(mDebugger->isPaused());
   }

   TEST_F(ScriptDebuggerTest, PassCountConditionAndClearingDecideWhetherABreakpointStops)
   {
      login();
      loadScript();
      // The fields after the line number are whether to clear on a stop, the pass count and the
      // condition. A count of 3 lets two hits pass and stops from the third on; the clear flag
      // lets the breakpoint stop once. The entries in stops belong to successive runs.
      const struct
      {
         const char* breakpoint;
         std::vector<bool> stops;
      } cases[] = {
         {"BRKSET f 4 0 0 true\n", {true, true}},
         {"BRKSET f 4 false 3 true\n", {false, false, true, true}},
         {"BRKSET f 4 0 0 %x == 7\n", {true}},
         {"BRKSET f 4 0 0 %x == 8\n", {false}},
         {"BRKSET f 4 1 0 1\n", {true, false}},
      };
      for (const auto& entry : cases)
      {
         SCOPED_TRACE(entry.breakpoint);
         EXPECT_TRUE(getsNoReply(entry.breakpoint));
         for (const bool stops : entry.stops)
         {
            // Without a stop there is no idle wait, so the batch is not sent and the transcript
            // stays empty.
            ScriptedClient client(mClient, mPort, {{"EVAL s 0 %x\nCONTINUE\n", 2}});
            EXPECT_EQ(run("return g(3);"), "5");
            const std::vector<std::string> stopped = {"EVALOUT s 7\r\n", "RUNNING\r\n"};
            EXPECT_EQ(client.transcript(), stops ? stopped : std::vector<std::string>());
         }
         EXPECT_TRUE(getsNoReply("BRKCLRALL\n"));
      }
   }

   TEST_F(ScriptDebuggerTest, SteppingStopsWhereTheStepCommandSays)
   {
      login();
      loadScript();
      // At line 12 of g, h has returned 5 into %r; in h, %x is 7.
      const struct
      {
         const char* breakpoint;
         const char* command;
         std::vector<std::string> transcript;
      } cases[] = {
         {"BRKSET f 9 0 0 true\n", "STEPOVER\n", {"RUNNING\r\n", "EVALOUT s 5\r\n", "RUNNING\r\n"}},
         {"BRKSET f 9 0 0 true\n", "STEPIN\n", {"RUNNING\r\n", "EVALOUT s 7\r\n", "RUNNING\r\n"}},
         {"BRKSET f 4 0 0 true\n", "STEPOUT\n", {"RUNNING\r\n", "EVALOUT s 5\r\n", "RUNNING\r\n"}},
         {"BRKSET f 9 0 0 true\n", "CONTINUE\n", {"RUNNING\r\n"}},
      };
      for (const auto& entry : cases)
      {
         SCOPED_TRACE(entry.command);
         EXPECT_TRUE(getsNoReply(entry.breakpoint));
         ScriptedClient client(mClient, mPort, {{entry.command, 1}, {"EVAL s 0 %x @ %r @ %step\nCONTINUE\n", 2}});
         EXPECT_EQ(run("return g(3);"), "5");
         EXPECT_EQ(client.transcript(), entry.transcript);
         EXPECT_TRUE(getsNoReply("BRKCLRALL\n"));
      }
      // The markers that stepping relies on must be gone too, not just the breakpoints set by the
      // client.
      EXPECT_EQ(armedLines(), std::vector<U32>{});
   }

   TEST_F(ScriptDebuggerTest, BreakNextStopsAtTheNextLineThatRuns)
   {
      login();
      loadScript();
      EXPECT_TRUE(getsNoReply("BRKNEXT\n"));
      ScriptedClient client(mClient, mPort, {{"EVAL s 0 %y\nCONTINUE\n", 2}});
      EXPECT_EQ(run("return g(3);"), "5");
      EXPECT_EQ(client.transcript(), (std::vector<std::string>{"EVALOUT s 3\r\n", "RUNNING\r\n"}));
      EXPECT_EQ(armedLines(), std::vector<U32>{});
   }

   TEST_F(ScriptDebuggerTest, WaitingForTheClientHoldsTheCallUntilTheClientLetsTheProgramStart)
   {
      // STEPOVER does nothing while the program waits; the evaluation after it shows that it
      // sent no reply.
      ScriptedClient client(mClient, mPort,
                            {{"secret\n", 1}, {"STEPOVER\nEVAL a 0 7\n", 1}, {"CONTINUE\n", 0}});
      // Does not return until CONTINUE arrives. The scripted client has to exist already, as it
      // connects and logs in during this call.
      mDebugger->setDebugParameters(mPort, Password, true);
      EXPECT_EQ(mDebugger->getState(), ScriptDebugger::Connected);
      EXPECT_EQ(client.transcript(), (std::vector<std::string>{"PASS Connected.\r\n", "EVALOUT a 7\r\n"}));
      // The same command is answered now that the program has started.
      EXPECT_EQ(ask("STEPOVER\n"), "RUNNING\r\n");
   }

   // Stands in for the running game: it evaluates the text of each console event it is given and
   // notes the event's size.
   class EvaluatingGame : public GameInterface
   {
   public:
      void processConsoleEvent(const ConsoleEvent& event) override
      {
         sizes.push_back(event.size);
         Con::evaluate(event.data, nullptr);
      }

      std::vector<U16> sizes;
   };

   TEST_F(ScriptDebuggerTest, AConsoleEvaluationRunsWhenTheNextPassDispatchesEvents)
   {
      EvaluatingGame game;
      login();
      // The text around the z's has 8 characters, so the line comes to 511, the longest that is
      // accepted.
      const std::string longest = "$x = \"" + std::string(511 - 8, 'z') + "\";";
      EXPECT_TRUE(getsNoReply("CEVAL $y = 5;\nCEVAL " + longest + "\n"));
      // The command has been read but only queued as an event, so $y is still empty until events
      // are processed.
      EXPECT_EQ(run("return $y;"), "");
      game.processEvents();
      EXPECT_EQ(run("return $y;"), "5");
      EXPECT_EQ(run("return strlen($x);"), "503");
      // An event's size is 5 more than the length of its text: "$y = 5;" has 7 characters and
      // gives 12.
      EXPECT_EQ(game.sizes, (std::vector<U16>{7 + 5, 511 + 5}));
   }

   TEST_F(ScriptDebuggerTest, DisconnectingRemovesEveryBreakpointAndItsMarker)
   {
      login();
      loadScript();
      EXPECT_TRUE(getsNoReply("BRKSET f 4 0 0 true\nBRKSET f 12 0 0 true\n"));
      EXPECT_EQ(armedLines(), (std::vector<U32>{4, 12}));
      run("dbgDisconnect();");
      // No pumping here: the script function closes the connection itself, without waiting for a
      // pass.
      EXPECT_TRUE(mClient->wasClosed());
      EXPECT_EQ(armedLines(), std::vector<U32>{});
      EXPECT_EQ(run("return dbgIsConnected();"), "0");

      // A client that goes away on its own is disconnected at the next pass.
      connect();
      EXPECT_EQ(ask("secret\nBRKSET f 4 0 0 true\n"), "PASS Connected.\r\n");
      EXPECT_TRUE(getsNoReply("BRKNEXT\n"));
      EXPECT_EQ(armedLines().size(), 7u);
      mClient->disconnect();
      EXPECT_TRUE(pumpUntil([this] { return mDebugger->getState() == ScriptDebugger::NotConnected; }));
      EXPECT_EQ(armedLines(), std::vector<U32>{});
   }

   TEST_F(ScriptDebuggerTest, WithoutADebuggerTheScriptFunctionsDoNothing)
   {
      mDebugger.reset();
      const std::string script =
         "dbgSetParameters(" + std::to_string(mPort) + ", \"pw\", true); dbgDisconnect(); return dbgIsConnected();";
      // The script asks to wait for a client; with no debugger the call must come back at once or
      // the test would hang.
      EXPECT_EQ(run(script.c_str()), "0");
      EXPECT_FALSE(LoopbackClient(mPort).isConnected());
   }
}
