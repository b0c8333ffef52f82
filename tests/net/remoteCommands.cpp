// Shared strings and remote commands between the two ends of a local game connection: the
// string table, tagged texts, argument packing, the slots a connection maps, and the commands
// that reach "serverCmd" and "clientCmd" functions.
#include "support/netTestClasses.h"
#include "support/scriptSimTest.h"

#include "core/bitStream.h"
#include "net/connectionStringTable.h"
#include "net/gameConnection.h"
#include "net/netInterface.h"
#include "net/netStringTable.h"
#include "net/remoteCommands.h"
#include "platform/platformTime.h"

#include <algorithm>
#include <string>

namespace
{
   class RemoteCommands : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         registerNetTestClasses();
      }

      // A local game connection; the server's end is LocalClientConnection.
      void connect()
      {
         // run returns what connectLocal returned, which is empty on success. The client's end
         // stays in $client for the tests that need it.
         ASSERT_EQ(run("$client = new GameConnection(); return $client.connectLocal();"), "");
      }

      static void pump()
      {
         // Eight passes of 64 ms move the clock by 512 ms, so that the send delays of both ends
         // run out several times.
         for (U32 pass = 0; pass < 8; pass++)
         {
            Platform::advanceTime(64);
            GNet->processServer();
            GNet->processClient();
         }
      }

      static bool printed(const ConsoleCapture& capture, const std::string& line)
      {
         const std::vector<std::string> texts = capture.texts();
         // The whole line has to match, wherever it stands among the captured ones.
         return std::find(texts.begin(), texts.end(), line) != texts.end();
      }
   };

   // The bits a text packs to, as '0' and '1' in stream order.
   std::string packedBits(const char* text)
   {
      U8 buffer[64] = {};
      BitStream stream(buffer, sizeof(buffer));
      NetConnection::packString(&stream, text);
      std::string bits;
      for (S32 bit = 0; bit < stream.getBitPosition(); bit++)
      {
         // The stream fills each byte from its lowest bit, so stream bit 9 is bit 1 of the second
         // byte.
         bits += (buffer[bit / 8] >> (bit % 8)) & 1 ? '1' : '0';
      }
      return bits;
   }

   std::string roundTrip(const char* text)
   {
      U8 buffer[512] = {};
      BitStream stream(buffer, sizeof(buffer));
      NetConnection::packString(&stream, text);
      // Reading starts again at the first bit, over the same buffer that was just written.
      stream.setPosition(0);
      char unpacked[NetConnection::PackedStringSize];
      NetConnection::unpackString(&stream, unpacked);
      return unpacked;
   }

   TEST(ArgumentPacking, IntegersTextsAndTagsTakeTheirOwnForms)
   {
      // Type 3 (bits 1 1), sign 0, small flag 1, then 42 in 7 bits.
      EXPECT_EQ(packedBits("42"), "11" "0" "1" "0101010");
      // A tag keeps the low 5 bits of its number: 40 travels as 8.
      EXPECT_EQ(packedBits("\x01" "40"), "01" "00010");
      // The two type bits come lowest first: "00" is empty, "10" is 1 for plain text, "01" is 2
      // for a tag and "11" is 3 for an integer. "042" goes as text because as a number it would
      // come back without its zero.
      EXPECT_EQ(packedBits(""), "00");
      EXPECT_EQ(packedBits("042").substr(0, 2), "10");
      EXPECT_EQ(packedBits("4x").substr(0, 2), "10");

      // The tag 40 is 32 + 8, so only 8 comes back. The tag byte is a separate literal because a
      // hex escape would take the digits after it as its own. The last two numbers are the limits
      // of a signed 32-bit integer.
      const struct
      {
         const char* sent;
         const char* received;
      } cases[] = {
         {"42", "42"},     {"-7", "-7"},       {"200", "200"},         {"-40000", "-40000"},
         {"042", "042"},   {"4x", "4x"},       {"", ""},               {"\x01" "40", "\x01" "8"},
         {"2147483647", "2147483647"},         {"-2147483648", "-2147483648"},
      };
      for (const auto& each : cases)
      {
         EXPECT_EQ(roundTrip(each.sent), each.received) << each.sent;
      }
   }

   TEST_F(RemoteCommands, TheStringTableSharesOneIdAcrossCaseAndCountsReferences)
   {
      // A tagged string is the tag byte and the id as text, so equal results here mean equal ids.
      EXPECT_EQ(run("return addTaggedString(\"Hello\") $= addTaggedString(\"hello\");"), "1");
      EXPECT_EQ(run("return 'Hello' $= 'hello';"), "1");
      const std::string tag = run("$t = addTaggedString(\"Lonely\"); return $t;");
      EXPECT_EQ(tag[0], NetStringTable::TagByte);
      // This call adds the second script reference to "Lonely"; the first came with $t.
      EXPECT_EQ(run("return getTaggedString(addTaggedString(\"Lonely\"));"), "Lonely");

      // Two script references: the string goes with the second removal.
      const U32 id = NetStringTable::tagId(tag.c_str());
      ConsoleCapture capture;
      run("removeTaggedString($t);");
      EXPECT_STREQ(gNetStringTable->lookupString(id), "Lonely");
      run("removeTaggedString($t);");
      EXPECT_EQ(gNetStringTable->lookupString(id), nullptr);
      EXPECT_TRUE(capture.texts().empty());

      // A script reference that is not held is reported and changes nothing.
      const U32 held = gNetStringTable->addString("Held");
      gNetStringTable->removeString(held, true);
      EXPECT_TRUE(printed(capture, "removeTaggedString failed!  Ref count is already 0 for string: Held"));
      EXPECT_STREQ(gNetStringTable->lookupString(held), "Held");
      gNetStringTable->removeString(held);
   }

   TEST_F(RemoteCommands, BuildTaggedStringStopsAtAMissingArgument)
   {
      // The text ends where %2 would go, so the space before it remains.
      EXPECT_EQ(run("return buildTaggedString('%1 hits %2', \"Bob\");"), "Bob hits ");
      EXPECT_EQ(run("return buildTaggedString('%1 hits %2', \"Bob\", \"Al\");"), "Bob hits Al");
      EXPECT_EQ(run("return buildTaggedString(\"\");"), "");
   }

   TEST_F(RemoteCommands, ExpansionPutsInTheFollowingArgumentsAndDropsMissingOnes)
   {
      const U32 id = gNetStringTable->addString("%1 hits %2");
      char buffer[RemoteCommandEvent::ExpandedSize];
      const char* bob[] = {"Bob"};
      // The result is the tag byte, the id, a space and then the text, so it can still be
      // recognised as tagged.
      RemoteCommandEvent::expand(buffer, id, 1, bob);
      EXPECT_EQ(std::string(buffer), "\x01" + std::to_string(id) + " Bob hits ");

      // A tagged argument gives its text after its prefix; an unknown string is <NULL>.
      const char* tagged[] = {"\x01" "99 Al", "x"};
      // The 99 is not looked up: "Al" is taken from the argument itself. Id 0 below has no string,
      // and with a count of 0 the argument list may be null.
      RemoteCommandEvent::expand(buffer, id, 2, tagged);
      EXPECT_EQ(std::string(buffer), "\x01" + std::to_string(id) + " Al hits x");
      RemoteCommandEvent::expand(buffer, 0, 0, nullptr);
      EXPECT_EQ(std::string(buffer), "\x01" "0 <NULL>");

      // A long expansion is cut at 1,023 characters.
      const std::string longText(600, 'a');
      const char* twice[] = {longText.c_str()};
      const U32 repeat = gNetStringTable->addString("%1%1");
      // Two times 600 characters is 1,200 before the prefix, so the text must be cut, leaving the
      // buffer's last byte for the terminator.
      RemoteCommandEvent::expand(buffer, repeat, 1, twice);
      EXPECT_EQ(strlen(buffer), RemoteCommandEvent::ExpandedSize - 1);
      gNetStringTable->removeString(id);
      gNetStringTable->removeString(repeat);
   }

   TEST_F(RemoteCommands, ACommandReachesTheServerAfterItsNameIsMapped)
   {
      connect();
      run("function serverCmdFoo(%client, %a, %b) { $got = %client @ \"|\" @ %a @ \"|\" @ %b; }");
      ConsoleCapture capture;
      run("commandToServer('Foo', 1, \"two\");");
      pump();
      const std::string server = run("return LocalClientConnection.getId();");
      // The server function gets the id of its own end of the connection as its first argument,
      // ahead of those sent.
      EXPECT_EQ(variable("got"), server + "|1|two");
      const std::vector<std::string> texts = capture.texts();
      // The slot number is not fixed by the test, so only the start of the line is compared.
      const auto mapping = std::find_if(texts.begin(), texts.end(), [](const std::string& line) {
         return line.rfind("Mapping string: Foo to index: ", 0) == 0;
      });
      EXPECT_NE(mapping, texts.end());
   }

   TEST_F(RemoteCommands, ACommandToTheClientExpandsItsTaggedArguments)
   {
      connect();
      // Cutting after the first space removes the tag byte and the id. What remains is "Bob hits
      // ", with nothing for the missing %2, and "Bob" still arrives as an argument of its own.
      run("function clientCmdShow(%text, %last) { $shown = getSubStr(%text, strpos(%text, \" \") + 1, 99) @ \"|\" @ %last; }");
      run("commandToClient(LocalClientConnection, 'Show', '%1 hits %2', \"Bob\");");
      pump();
      EXPECT_EQ(variable("shown"), "Bob hits |Bob");
   }

   TEST_F(RemoteCommands, AnUntaggedNameIsRefusedAndABadReceivedNameRunsNothing)
   {
      connect();
      ConsoleCapture capture;
      run("commandToServer(\"Foo\");");
      EXPECT_TRUE(printed(capture, "Remote Command Error - command must be a tag."));

      run("function serverCmd(%client) { $ran = 1; }");
      // This name is tagged, so it passes the check on sending and is refused at the receiving
      // end. $ran would show a call of the plain serverCmd.
      run("commandToServer('a;quit();');");
      pump();
      EXPECT_EQ(variable("ran"), "");
      EXPECT_TRUE(printed(capture, "Remote command refused: its name is not a function name."));
   }

   TEST_F(RemoteCommands, TrailingEmptyArgumentsAreDroppedAndInnerOnesKept)
   {
      TestNetConnection* connection = make<TestNetConnection>();
      run("function dummy() {}");
      // The count of 6 includes the name. Dropping the last two leaves the name, "a", the inner
      // empty text and "b", which is the 4 read below; the inner one must stay to keep "b" in its
      // place.
      const char* argv[] = {"\x01" "1", "a", "", "b", "", ""};
      RemoteCommandEvent::send(connection, 6, argv);
      U8 buffer[256] = {};
      BitStream stream(buffer, sizeof(buffer));
      connection->writeEventsDelivered(&stream);
      stream.setPosition(0);
      // No unordered events; then the first ordered one: its sequence, class id and count.
      EXPECT_FALSE(stream.readFlag());
      EXPECT_TRUE(stream.readFlag());
      EXPECT_FALSE(stream.readFlag());
      EXPECT_EQ(stream.readInt(7), 0u);
      // The class id has to be read to reach the count behind it.
      stream.readClassId(AbstractClassRep::NetClassTypeEvent, 0);
      EXPECT_EQ(stream.readInt(5), 4u);
   }

   TEST_F(RemoteCommands, AReceivedCountAboveTwentyOneIsABadPacket)
   {
      U8 buffer[16] = {};
      BitStream stream(buffer, sizeof(buffer));
      // Five bits can hold up to 31, so 22 is the first count that fits the field and is still
      // refused.
      stream.writeInt(22, 5);
      stream.setPosition(0);
      // The last error is static, so it is cleared before the check and again afterwards for other
      // tests.
      NetConnection::setLastError("%s", "");
      RemoteCommandEvent event;
      event.unpack(nullptr, &stream);
      EXPECT_STREQ(NetConnection::getLastError(), "Invalid packet.");
      NetConnection::setLastError("%s", "");
   }

   TEST_F(RemoteCommands, AThirtyThirdStringEvictsTheLeastRecentlyUsedSlot)
   {
      TestNetConnection* connection = make<TestNetConnection>();
      connection->setTranslatesStrings(true);
      ConnectionStringTable* table = connection->getStringTable();
      U32 ids[33];
      for (U32 i = 0; i < 33; i++)
      {
         ids[i] = gNetStringTable->addString(("slot" + std::to_string(i)).c_str());
      }
      // These 32 strings fill every slot, in the order of their ids.
      for (U32 i = 0; i < 32; i++)
      {
         table->checkString(ids[i]);
      }
      // Using the first again makes the second the least recently used.
      const U32 first = table->checkString(ids[0]);
      // Looking up a slot this way does not count as using it; otherwise the second string would
      // no longer be the oldest.
      const U32 second = table->getNetSendId(ids[1]);
      EXPECT_EQ(table->checkString(ids[32]), second);
      EXPECT_EQ(table->getNetSendId(ids[0]), first);
      // Zero is the answer for a string without a slot. The slot it lost now carries a new string,
      // which the other end has not acknowledged yet.
      EXPECT_EQ(table->getNetSendId(ids[1]), 0u);
      EXPECT_FALSE(table->isAcknowledged(second));

      // A mapped slot holds its string.
      for (U32 i = 0; i < 33; i++)
      {
         // The test gives up its own references, so only the slot's reference can keep "slot32"
         // alive.
         gNetStringTable->removeString(ids[i]);
      }
      EXPECT_STREQ(gNetStringTable->lookupString(ids[32]), "slot32");
   }

   TEST_F(RemoteCommands, ATestMessageIsPrintedWithItsConnection)
   {
      connect();
      ConsoleCapture capture;
      run("msg($client, \"hi\");");
      pump();
      // The receiving end's id.
      const std::string server = run("return LocalClientConnection.getId();");
      // The message was sent from $client, but the line names the receiving end, with two spaces
      // before the text.
      EXPECT_TRUE(printed(capture, "RMSG " + server + "  hi"));
   }
}
