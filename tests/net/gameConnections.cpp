// Game connections: the connect request's checks, the script callbacks of a connection's life,
// and the ban list.
#include "support/scriptSimTest.h"

#include "core/bitStream.h"
#include "core/resManager.h"
#include "net/banList.h"
#include "net/gameConnection.h"
#include "net/netInterface.h"
#include "platform/platformTime.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace
{
   // Builds connect requests either field by field or through a client connection made by script,
   // and feeds them to a fresh server connection. The password variable and the ban list are
   // global, so tear-down resets them for the next test.
   class GameConnections : public ScriptSimTest
   {
   protected:
      void TearDown() override
      {
         run("$Pref::Server::Password = \"\";");
         BanList::get().clear();
         ScriptSimTest::TearDown();
      }

      // The reason a server's connection refuses the request, "" when it accepts.
      std::string serverReads(const std::function<void(BitStream&)>& write)
      {
         // Zeroed, so that reading past the end of a short request gives zeros rather than
         // leftover stack bytes.
         U8 buffer[BitStream::MaxPacketSize] = {};
         BitStream stream(buffer, sizeof(buffer));
         write(stream);
         stream.setPosition(0);
         GameConnection* server = make<GameConnection>();
         const char* error = nullptr;
         const bool accepted = server->readConnectRequest(&stream, &error);
         const std::string reason = accepted ? "" : error != nullptr ? error : "<none>";
         server->deleteObject();
         return reason;
      }

      // A request as a client connection made by the script writes it.
      std::string serverReadsClient(const char* setUp)
      {
         // Both parts run as one script, so setUp can use $request. Each call makes a new client,
         // so nothing set for an earlier request carries over.
         run(std::string("$request = new GameConnection();") + setUp);
         GameConnection* client = dynamic_cast<GameConnection*>(Sim::findObject(variable("request").c_str()));
         return serverReads([client](BitStream& stream) { client->writeConnectRequest(&stream); });
      }

      static void writeRequest(BitStream& stream, const char* game, U32 argc)
      {
         // The order has to match what readConnectRequest reads. argc isn't limited here, so that
         // a test can write one argument too many, text included.
         stream.writeU32(0);
         stream.writeU32(AbstractClassRep::getClassCRC(0));
         stream.writeString(game);
         stream.writeU32(GameConnection::ProtocolVersion);
         stream.writeU32(GameConnection::ProtocolVersion);
         stream.writeString("");
         stream.writeU32(argc);
         for (U32 i = 0; i < argc; i++)
         {
            stream.writeString("arg");
         }
      }
   };

   TEST_F(GameConnections, AConnectRequestIsCheckedInOrder)
   {
      // Sixteen arguments are accepted, while the 17 further down are refused although all of them
      // are in the stream.
      EXPECT_EQ(serverReads([](BitStream& stream) { writeRequest(stream, GameConnection::GameString, 16); }), "");
      EXPECT_EQ(serverReads([](BitStream& stream) { writeRequest(stream, "orbrix game engine demo", 0); }), "CHR_GAME");
      EXPECT_EQ(serverReads([](BitStream& stream) { writeRequest(stream, GameConnection::GameString, 17); }),
                "CR_INVALID_ARGS");
      EXPECT_EQ(serverReads([](BitStream& stream) {
                   stream.writeU32(0);
                   // The request ends here and the reason is still CHR_INVALID, so the class CRC
                   // is judged before the game name matters.
                   stream.writeU32(AbstractClassRep::getClassCRC(0) + 1);
                }),
                "CHR_INVALID");
      EXPECT_EQ(serverReads([](BitStream& stream) {
                   stream.writeU32(0);
                   stream.writeU32(AbstractClassRep::getClassCRC(0));
                   stream.writeString(GameConnection::GameString);
                   // The literals 11 here and 13 below lie on either side of ProtocolVersion, so
                   // they have to move with it. Both requests stop after the versions, so no later
                   // field can be the cause.
                   stream.writeU32(11);
                   stream.writeU32(11);
                }),
                "CHR_PROTOCOL_LESS");
      EXPECT_EQ(serverReads([](BitStream& stream) {
                   stream.writeU32(0);
                   stream.writeU32(AbstractClassRep::getClassCRC(0));
                   stream.writeString(GameConnection::GameString);
                   stream.writeU32(13);
                   stream.writeU32(13);
                }),
                "CHR_PROTOCOL_GREATER");
   }

   TEST_F(GameConnections, TheJoinPasswordIsCheckedOnlyWhenTheServerHasOne)
   {
      EXPECT_EQ(serverReadsClient("$request.setJoinPassword(\"anything\");"), "");
      // Set only after the first case, which needs a server without a password. The comparison
      // minds case, and a client that sets no password is refused like one with a wrong password.
      run("$Pref::Server::Password = \"secret\";");
      EXPECT_EQ(serverReadsClient("$request.setJoinPassword(\"Secret\");"), "CHR_PASSWORD");
      EXPECT_EQ(serverReadsClient("$request.setJoinPassword(\"secret\");"), "");
      EXPECT_EQ(serverReadsClient(""), "CHR_PASSWORD");
   }

   TEST_F(GameConnections, TheScriptsRequestHandlerSeesTheArgumentsAndItsReasonRefuses)
   {
      // $refuse is unset at first, and an empty return value accepts the request. Once it holds
      // text, that text becomes the reason word for word.
      run("function GameConnection::onConnectRequest(%this, %address, %a, %b) {"
          "   $asked = %address @ \"|\" @ %a @ \"|\" @ %b; return $refuse; }");
      EXPECT_EQ(serverReadsClient("$request.setConnectArgs(\"Bob\", \"blue\");"), "");
      // A request read from a stream with no address tells its null address.
      EXPECT_EQ(variable("asked"), "IP:0.0.0.0:0|Bob|blue");
      run("$refuse = \"Server is full, sorry\";");
      EXPECT_EQ(serverReadsClient(""), "Server is full, sorry");
   }

   TEST_F(GameConnections, ALocalConnectionRunsTheCallbacksOfBothEnds)
   {
      // onConnect receives the arguments set at the client, and onConnectionAccepted runs on the
      // client's own connection. Each handler stores what it got in a global that the test reads
      // afterwards.
      run("function GameConnection::onConnect(%this, %name, %colour) { $connect = %name @ \"|\" @ %colour; }"
          "function GameConnection::onConnectionAccepted(%this) { $accepted = %this; }"
          "function GameConnection::onDrop(%this, %reason) { $dropped = %reason; }");
      EXPECT_EQ(run("$c = new GameConnection(); $c.setConnectArgs(\"Bob\", \"blue\"); return $c.connectLocal();"), "");
      EXPECT_EQ(run("return LocalClientConnection.getAddress();"), "local");
      EXPECT_EQ(variable("connect"), "Bob|blue");
      EXPECT_EQ(variable("accepted"), variable("c"));
      EXPECT_EQ(run("return $c.getServerConnection();"), variable("c"));
      EXPECT_EQ(run("return ClientGroup.isMember(LocalClientConnection);"), "1");

      run("LocalClientConnection.delete(\"bye\");");
      EXPECT_EQ(variable("dropped"), "bye");
      // The client's end has to go as well, because the next check needs a state with no
      // connection to a server. There $g is deleted before the return, so its answer is kept in
      // $r.
      run("$c.delete();");
      ConsoleCapture capture;
      EXPECT_EQ(run("$g = new GameConnection(); $r = $g.getServerConnection(); $g.delete(); return $r;"), "-1");
      EXPECT_EQ(capture.texts().front(), "GameConnection::getServerConnection - no connection available.");
   }

   TEST_F(GameConnections, AConnectionErrorEndsTheConnectionWithItsReason)
   {
      run("function GameConnection::onDrop(%this, %reason) { $dropped = %reason; }"
          "function GameConnection::onConnectionError(%this, %error) { $error = %error; }");
      run("$c = new GameConnection(); $c.connectLocal();");
      GameConnection* server = dynamic_cast<GameConnection*>(Sim::findObject("LocalClientConnection"));
      ASSERT_NE(server, nullptr);
      // The server's script hears only a general reason, while the client's handler below gets the
      // error text itself.
      server->connectionError("Invalid packet.");
      EXPECT_EQ(variable("dropped"), "Packet Error.");
      GameConnection* client = GameConnection::getConnectionToServer();
      ASSERT_NE(client, nullptr);
      client->connectionError("Invalid packet.");
      EXPECT_EQ(variable("error"), "Invalid packet.");
      EXPECT_EQ(GameConnection::getConnectionToServer(), nullptr);
   }

   // Adds nothing of its own: it groups the ban tests under their own name and takes over the
   // tear-down that empties the list.
   class BanLists : public GameConnections
   {
   };

   TEST_F(BanLists, BansAreKeptByIdAndExportedAsEscapedScript)
   {
      char folder[] = "/tmp/orbrix-bans-XXXXXX";
      ASSERT_NE(mkdtemp(folder), nullptr);
      gResourceManager->setWriteablePath("");
      const std::string file = std::string(folder) + "/bans.cs";
      // One ban is endless, one ends at time 1, long past, and one ends in the future. The second
      // is never added, so the lookups give 1, 0 and 1. They go by id, as an empty or different
      // address still matches.
      run("BanList::add(7, \"IP:10.0.0.5:28000\", -1);"
          "BanList::addAbsolute(8, \"ip:10.0.0.6:1\", 1);"
          "BanList::add(9, \"Quote\\\"); quit(); (\\\"\", 100);");
      EXPECT_EQ(run("return BanList::isBanned(7, \"\") @ BanList::isBanned(8, \"\") @ BanList::isBanned(9, \"x\");"),
                "101");
      // With 9 removed, one line is left, in which the length -1 has become the absolute time 0
      // and the port a star. The line ends in a carriage return and line feed, hence the binary
      // read.
      run(("BanList::removeBan(9, \"\"); BanList::export(\"" + file + "\");").c_str());
      std::ifstream in(file, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      EXPECT_EQ(text.str(), "BanList::addAbsolute(7, \"IP:10.0.0.5:*\", 0);\r\n");

      // A quote in an address stays text through export and exec.
      BanList::get().clear();
      run("BanList::add(9, \"Quote\\\"); $injected = 1; (\\\"\", 100);");
      run(("BanList::export(\"" + file + "\");").c_str());
      // Emptied so that the ban found at the end can only come from the file. An unescaped quote
      // would end the string literal early, and exec would then set $injected.
      BanList::get().clear();
      run(("exec(\"" + file + "\");").c_str());
      EXPECT_EQ(variable("injected"), "");
      EXPECT_EQ(run("return BanList::isBanned(9, \"\");"), "1");
      std::filesystem::remove_all(folder);
   }

   TEST_F(BanLists, AnEndedBanIsForgottenAndAPastOneNeverAdded)
   {
      BanList& list = BanList::get();
      // The last two arguments are the end time and the current time: 1000 against 900 is kept,
      // 800 against 900 is not.
      list.addAbsolute(5, "IP:1.2.3.4:5", 1000, 900);
      list.addAbsolute(6, "IP:1.2.3.4:6", 800, 900);
      EXPECT_FALSE(list.isBanned(6, 900));
      EXPECT_TRUE(list.isBanned(5, 999));
      EXPECT_FALSE(list.isBanned(5, 1001));
      // The ended ban is gone, not only ignored.
      EXPECT_FALSE(list.isBanned(5, 999));
      // A banned id takes the new time.
      list.addAbsolute(7, "a", 1000, 900);
      // End 0 means no end. The ban still holds at 5000, past the 1000 first given, so the second
      // call replaced the time.
      list.addAbsolute(7, "b", 0, 900);
      EXPECT_TRUE(list.isBanned(7, 5000));
   }
}
