/*
 * Drives TCPObject from script and from C++ and checks the exact sequence of callbacks it makes.
 * The callbacks append to the script variable $log, and the tests pass game time until an expected
 * entry shows up, then compare the whole log. Line cutting is tested by offering records directly
 * to an object. Listening, connecting and disconnecting run over real loopback sockets, and name
 * lookups go through a replaceable resolver so that their timing can be controlled.
 */
#include "support/loopbackServer.h"
#include "support/netTestGame.h"
#include "support/scriptSimTest.h"
#include "support/tcpRecords.h"

#include "host/hostSockets.h"
#include "net/tcpObject.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
   // Callbacks of every TCP object log "name:event;" into $log, lines as "name[line]".
   const char* const LoggingCallbacks = R"(
      function TCPObject::onDNSResolved(%this) { $log = $log @ %this.getName() @ ":resolved;"; }
      function TCPObject::onDNSFailed(%this) { $log = $log @ %this.getName() @ ":dnsFailed;"; }
      function TCPObject::onConnected(%this) { $log = $log @ %this.getName() @ ":connected;"; }
      function TCPObject::onConnectFailed(%this) { $log = $log @ %this.getName() @ ":connectFailed;"; }
      function TCPObject::onDisconnect(%this) { $log = $log @ %this.getName() @ ":disconnected;"; }
      function TCPObject::onLine(%this, %line) { $log = $log @ %this.getName() @ "[" @ %line @ "]"; }
   )";

   // Set by the test and read by the resolver, which has to run on another thread: the test
   // releases it only after connect has returned.
   std::atomic<bool> sSlowLookupReleased = false;

   // "fast.test" and "slow.test" are this machine; the slow one answers only once released.
   bool resolveTestNames(const char* name, U8 address[4])
   {
      const std::string host = name;
      if (host == "slow.test")
      {
         // Holds the lookup back for as long as the test wants. A test that uses "slow.test" must
         // set the flag in the end, or this loop never finishes.
         while (!sSlowLookupReleased)
         {
            std::this_thread::yield();
         }
      }
      if (host != "fast.test" && host != "slow.test")
      {
         return false;
      }
      const U8 loopback[4] = {127, 0, 0, 1};
      std::copy(loopback, loopback + 4, address);
      return true;
   }

   class TcpObjects : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         Con::setVariable("Pref::Net::BindAddress", "127.0.0.1");
         Con::setVariable("log", "");
         run(LoggingCallbacks);
      }

      // The resolver is set for the whole process, so a test's own one must not stay in place for
      // later tests.
      void TearDown() override
      {
         Host::setHostNameResolver(nullptr);
         Con::setVariable("Pref::Net::BindAddress", "");
         ScriptSimTest::TearDown();
      }

      std::string log() const { return Con::getVariable("log"); }

      // Looks for the text anywhere in the log, so a match does not show that it was the last
      // event. The tests compare the whole log afterwards.
      bool passUntilLogged(const std::string& text)
      {
         return mGame.passUntil([this, &text] { return log().find(text) != std::string::npos; });
      }

      // A listener named Gate on a free port whose connections are taken over by objects named
      // Guest; $peer is the address of the last request.
      uint16_t listenAndAdopt()
      {
         // The new Guest takes the socket over inside the request callback, so by the time $peer
         // is set and the pass is over, the connection already has its owner. $socket keeps the
         // number for tests that try to take it a second time.
         const uint16_t port = LoopbackClient::freePort();
         run("function Gate::onConnectRequest(%this, %address, %socket) {"
             "   $peer = %address; $socket = %socket; $guest = new TCPObject(Guest, %socket); }"
             "new TCPObject(Gate); Gate.listen(" +
             std::to_string(port) + ");");
         return port;
      }

      NetTestGame mGame;
   };

   // The records are what arrives in separate receives, and lines is the complete log expected
   // from them.
   struct LineCase
   {
      std::vector<std::string> records;
      const char* lines;
   };

   // A line may span records, as "ab" and "c" do. A nul ends a line just as a line feed does, and
   // empty lines are delivered too. One carriage return before the line feed is removed, so
   // "a\r\r\n" keeps the other. Text without an end is held back.
   TEST_F(TcpObjects, BytesAreCutIntoLinesAtLineFeedsAndNuls)
   {
      const LineCase cases[] = {
         {{"a\r\nb\n"}, "Cut[a]Cut[b]"},
         {{"ab", "c\n"}, "Cut[abc]"},
         {{std::string("x\0y\n", 4)}, "Cut[x]Cut[y]"},
         {{"\r\n", "\n"}, "Cut[]Cut[]"},
         {{"a\r\r\n"}, "Cut[a\r]"},
         {{"no end"}, ""},
      };
      TCPObject* object = make<TCPObject>("Cut");
      for (const LineCase& entry : cases)
      {
         SCOPED_TRACE(entry.lines);
         Con::setVariable("log", "");
         offerRecords(object, entry.records);
         EXPECT_EQ(log(), entry.lines);
         // Clears what the object still holds before the next case. A held line is delivered by
         // this call, but the log is emptied before it is compared again.
         object->onDisconnect();
      }
   }

   // The rest without a line feed is not lost: it comes as a line of its own, and before the
   // disconnect callback, so script has the text when it hears of the end.
   TEST_F(TcpObjects, APartialLineIsDeliveredBeforeTheDisconnect)
   {
      TCPObject* object = make<TCPObject>("Unfinished");
      offerRecords(object, {"first\nsecond"});
      object->onDisconnect();
      EXPECT_EQ(log(), "Unfinished[first]Unfinished[second]Unfinished:disconnected;");
   }

   // With a limit of 65536, 3000000 characters make 45 full pieces and a last one of 50880, which
   // the line feed releases. The callback for this object notes lengths instead of text, which
   // keeps the log short.
   TEST_F(TcpObjects, AVeryLongLineArrivesWholeInPiecesOfTheLineLimit)
   {
      run("function Long::onLine(%this, %line) { $lengths = $lengths SPC strlen(%line); }");
      TCPObject* object = make<TCPObject>("Long");
      offerRecords(object, cutIntoRecords(std::string(3000000, 'x') + "\n", 0));
      std::string expected;
      for (U32 i = 0; i < 3000000 / TCPObject::MaxLineLength; ++i)
      {
         expected += " 65536";
      }
      expected += " " + std::to_string(3000000 % TCPObject::MaxLineLength);
      EXPECT_EQ(Con::getVariable("lengths"), expected);
   }

   TEST_F(TcpObjects, AListenerAnnouncesConnectionsThatAnObjectTakesOver)
   {
      const uint16_t port = listenAndAdopt();
      LoopbackClient client(port);
      ASSERT_TRUE(client.isConnected());
      // $peer stays empty until the request callback has run.
      ASSERT_TRUE(mGame.passUntil([] { return Con::getVariable("peer")[0] != '\0'; }));
      EXPECT_EQ(std::string(Con::getVariable("peer")), "IP:127.0.0.1:" + std::to_string(client.localPort()));
      ASSERT_EQ(run("return isObject($guest);"), "1");

      // The second line is split over two sends, and must still reach script as the single line
      // "world".
      client.send("hello\r\nwor");
      client.send("ld\n");
      ASSERT_TRUE(passUntilLogged("Guest[world]"));
      EXPECT_EQ(log(), "Guest[hello]Guest[world]");

      // The arguments are sent one after the other with nothing added between or after them, so
      // exactly four bytes arrive.
      run("Guest.send(\"GET\", \" \");");
      EXPECT_EQ(client.read(4), "GET ");
      EXPECT_TRUE(client.hasNothingToRead());

      client.send("tail");
      client.disconnect();
      ASSERT_TRUE(passUntilLogged("Guest:disconnected;"));
      EXPECT_EQ(log(), "Guest[hello]Guest[world]Guest[tail]Guest:disconnected;");
   }

   // Three ways to be refused: a socket that Guest already owns, the number of standard output,
   // which no listener announced, and too many arguments. In each case no object is created and
   // one message is printed.
   TEST_F(TcpObjects, OnlyAnAnnouncedConnectionNotYetTakenCanBeAdopted)
   {
      const uint16_t port = listenAndAdopt();
      LoopbackClient client(port);
      ASSERT_TRUE(mGame.passUntil([] { return Con::getVariable("peer")[0] != '\0'; }));
      const std::string socket = Con::getVariable("socket");
      mCapture.clear();
      EXPECT_EQ(run("return isObject(new TCPObject(Again, " + socket + "));"), "0");
      EXPECT_EQ(run("return isObject(new TCPObject(Stdout, 1));"), "0");
      EXPECT_EQ(run("return isObject(new TCPObject(Pair, 1, 2));"), "0");
      EXPECT_EQ(printed(), (std::vector<std::string>{
                              "TCPObject - " + socket + " is not the socket of a requested connection.",
                              "TCPObject - 1 is not the socket of a requested connection.",
                              "TCPObject - takes at most one argument, the socket of a requested connection.",
                           }));
   }

   // The three lines arrive together, and the first callback deletes the object. Delivery has to
   // notice this before it goes on to the second line, because the object is gone by then.
   TEST_F(TcpObjects, AnOnLineThatDeletesItsObjectEndsTheDelivery)
   {
      const uint16_t port = listenAndAdopt();
      run("function Guest::onLine(%this, %line) { $log = $log @ \"[\" @ %line @ \"]\"; %this.delete(); }");
      LoopbackClient client(port);
      ASSERT_TRUE(mGame.passUntil([] { return Con::getVariable("peer")[0] != '\0'; }));
      client.send("one\ntwo\nthree\n");
      ASSERT_TRUE(passUntilLogged("[one]"));
      // One more pass gives any wrongly delivered line the chance to show up.
      mGame.pass();
      EXPECT_EQ(log(), "[one]");
      EXPECT_EQ(run("return isObject($guest);"), "0");
   }

   // The log is the full sequence expected for the object of that name, and its last entry is the
   // one waited for.
   struct ConnectCase
   {
      const char* name;
      std::string address;
      const char* log;
   };

   TEST_F(TcpObjects, ConnectingReportsEachStepThroughTheCallbacks)
   {
      LoopbackServer server;
      const std::string port = std::to_string(server.port());
      // A numeric address skips the lookup, so it reports no resolved event. The third port was
      // free a moment ago and has no listener, so that connection is refused.
      const ConnectCase cases[] = {
         {"ByNumber", "127.0.0.1:" + port, "ByNumber:connected;"},
         {"ByName", "localhost:" + port, "ByName:resolved;ByName:connected;"},
         {"Closed", "ip:127.0.0.1:" + std::to_string(LoopbackClient::freePort()), "Closed:connectFailed;"},
      };
      for (const ConnectCase& entry : cases)
      {
         SCOPED_TRACE(entry.name);
         Con::setVariable("log", "");
         run(std::string("new TCPObject(") + entry.name + "); " + entry.name + ".connect(\"" + entry.address +
             "\");");
         // Finds the last event by the last place the name occurs:
         // "ByName:resolved;ByName:connected;" gives "ByName:connected;".
         const std::string last = std::string(entry.log).substr(std::string(entry.log).rfind(entry.name));
         ASSERT_TRUE(passUntilLogged(last));
         mGame.pass();
         EXPECT_EQ(log(), entry.log);
      }
      // Two of the three cases reach the server, and both connections must be there to accept.
      EXPECT_NE(server.accept(), nullptr);
      EXPECT_NE(server.accept(), nullptr);
   }

   TEST_F(TcpObjects, AnUnknownNameFailsTheLookup)
   {
      // The test's resolver refuses this name itself, so the result does not depend on a real name
      // server.
      Host::setHostNameResolver(resolveTestNames);
      run("new TCPObject(Nowhere); Nowhere.connect(\"no.such.host:80\");");
      ASSERT_TRUE(passUntilLogged("Nowhere:dnsFailed;"));
      mGame.pass();
      EXPECT_EQ(log(), "Nowhere:dnsFailed;");
   }

   // Slow is disconnected while its lookup is still held back, and only then is the lookup
   // released. Fast connects afterwards, so the log should hold its events alone.
   TEST_F(TcpObjects, ADisconnectDuringTheLookupDropsItsResult)
   {
      LoopbackServer server;
      const std::string port = std::to_string(server.port());
      sSlowLookupReleased = false;
      Host::setHostNameResolver(resolveTestNames);
      run("new TCPObject(Slow); Slow.connect(\"slow.test:" + port + "\"); Slow.disconnect();");
      sSlowLookupReleased = true;
      run("new TCPObject(Fast); Fast.connect(\"fast.test:" + port + "\");");
      ASSERT_TRUE(passUntilLogged("Fast:connected;"));
      mGame.pass();
      EXPECT_EQ(log(), "Fast:resolved;Fast:connected;");
      EXPECT_NE(server.accept(), nullptr);
      // Had the late result been used, Slow would have connected to the same server and a second
      // connection would be waiting.
      EXPECT_FALSE(server.hasPendingConnection());
   }

   // The port is already held by another listener. The failed attempt must leave the object
   // without a socket, not with one that is open but does not listen.
   TEST_F(TcpObjects, AListenThatCannotHaveItsPortKeepsNoSocket)
   {
      LoopbackServer holder;
      mCapture.clear();
      TCPObject* object = make<TCPObject>("Blocked");
      object->listen(holder.port());
      EXPECT_EQ(object->getSocket(), InvalidSocket);
      EXPECT_EQ(printed().back(),
                "Net::openListenSocket - unable to listen on port " + std::to_string(holder.port()) + ".");
   }
}
