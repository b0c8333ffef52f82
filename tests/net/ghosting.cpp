// Ghosting over local connections: the ghost-always phase, scoped objects and their ghost
// records, prioritised partial updates and their resends, and the receiver's checks of a ghost
// section.
#include "support/netTestClasses.h"
#include "support/scriptSimTest.h"

#include "core/bitStream.h"
#include "net/gameConnection.h"
#include "net/netInterface.h"
#include "platform/platformTime.h"

#include <algorithm>
#include <string>

namespace
{
   // Offers two ways to move ghosts. pump runs the whole network layer over simulated time, while
   // writeGhosts and sendGhosts handle single ghost sections by hand, so a test can decide which
   // ones get lost. The second way needs connectGhosting first, as the end pointers are null until
   // then.
   class Ghosting : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         registerNetTestClasses();
         // The list is static, so it would still hold the masks packed in earlier tests.
         TestNetObject::packedMasks.clear();
      }

      static void pump(U32 passes = 8)
      {
         for (U32 pass = 0; pass < passes; pass++)
         {
            // Time moves before the two ends run, so both see the new time. The default eight
            // passes move it by 512.
            Platform::advanceTime(64);
            GNet->processServer();
            GNet->processClient();
         }
      }

      static bool printed(const ConsoleCapture& capture, const std::string& line)
      {
         const std::vector<std::string> texts = capture.texts();
         return std::find(texts.begin(), texts.end(), line) != texts.end();
      }

      // A connected pair of test connections, the server's end ghosting to the client's, past
      // the ghost-always phase.
      void connectGhosting()
      {
         mClient = make<TestNetConnection>();
         ASSERT_EQ(std::string(mClient->connectLocal()), "");
         mServer = static_cast<TestNetConnection*>(NetConnection::getLocalClientConnection());
         mServer->setGhostFrom(true);
         mClient->setGhostTo(true);
         mServer->activateGhosting();
         // The ghost-always phase needs answers from the client, so packets go both ways until the
         // server reports ghosting, for four rounds at most.
         for (U32 i = 0; i < 4 && !mServer->isGhosting(); i++)
         {
            mServer->checkPacketSend(true);
            mClient->checkPacketSend(true);
         }
         ASSERT_TRUE(mServer->isGhosting());
      }

      // Writes the server's ghost section into the buffer; the index size less 3, or -1 when
      // the section is empty.
      S32 writeGhosts(U8* buffer, U32 size, TestNetConnection::GhostPacket** packet)
      {
         // The section starts with a flag, then four bits for the index size, then a flag that a
         // record follows; without a record it counts as empty too. The caller must hand the
         // packet record it gets back to ghostPacketArrived.
         BitStream stream(buffer, S32(size));
         *packet = mServer->writeGhosts(&stream);
         stream.setPosition(0);
         if (!stream.readFlag())
         {
            return -1;
         }
         const S32 idSize = S32(stream.readInt(4));
         return stream.readFlag() ? idSize : -1;
      }

      // Hands the server's next ghost section to the client and reports it delivered or lost.
      void sendGhosts(bool delivered)
      {
         U8 buffer[BitStream::MaxPacketSize] = {};
         // The section may use only 400 bytes of the buffer. A lost one never reaches the client,
         // but its packet record is still reported, since the server needs it to decide what to
         // send again.
         BitStream stream(buffer, 400);
         TestNetConnection::GhostPacket* packet = mServer->writeGhosts(&stream);
         if (delivered)
         {
            stream.setPosition(0);
            mClient->readGhosts(&stream);
         }
         mServer->ghostPacketArrived(packet, delivered);
      }

      TestNetConnection* mClient = nullptr;
      TestNetConnection* mServer = nullptr;
   };

   TEST_F(Ghosting, AScopeAlwaysObjectReachesTheClientAndItsChangesFollow)
   {
      ConsoleCapture capture;
      run("function onGhostAlwaysStarted(%count) { $started = %count; }"
          "function GameConnection::onGhostAlwaysObjectsReceived(%this) { $received = %this; }");
      // The object exists before ghosting is activated, which is why the start callback counts
      // one.
      run("$obj = new SimpleNetObject(); $c = new GameConnection(); $c.connectLocal();"
          "LocalClientConnection.activateGhosting();");
      pump();
      EXPECT_TRUE(printed(capture, "Got message: Hello World!"));
      EXPECT_TRUE(printed(capture, "Ghost Always objects received."));
      EXPECT_EQ(variable("started"), "1");
      EXPECT_EQ(variable("received"), run("return LocalClientConnection.getId();"));
      EXPECT_EQ(run("return $c.getGhostsActive();"), "1");
      // The one ghost-always object takes the highest index.
      EXPECT_EQ(run("return LocalClientConnection.getGhostID($obj);"), "4095");
      EXPECT_EQ(run("return LocalClientConnection.resolveObjectFromGhostIndex(4095);"), variable("obj"));
      // This is the client's own copy, which both ends know by the shared index 4095. Its id is
      // kept as text so that it can still be looked up after the reset has deleted the ghost.
      const std::string ghost = run("return $c.resolveGhostID(4095);");
      EXPECT_NE(ghost, "0");
      EXPECT_EQ(run(("return " + ghost + ".getGhostID();").c_str()), "4095");

      capture.clear();
      run("$obj.setMessage(\"Changed\");");
      pump();
      EXPECT_TRUE(printed(capture, "Got message: Changed"));

      run("LocalClientConnection.resetGhosting();");
      pump();
      EXPECT_EQ(run("return $c.getGhostsActive();"), "0");
      EXPECT_EQ(run("return isObject(" + ghost + ");"), "0");
   }

   TEST_F(Ghosting, GhostIndexesOutsideTheTableResolveToNothing)
   {
      run("$c = new GameConnection(); $c.connectLocal();");
      // The table ends at 4095, so 5000 and 4096 lie beyond it and -1 before it. Index 0 is in
      // range but unused, because ghosting was never activated.
      for (const char* index : {"5000", "4096", "-1", "0"})
      {
         EXPECT_EQ(run(std::string("return $c.resolveGhostID(") + index + ");"), "0") << index;
         EXPECT_EQ(run(std::string("return LocalClientConnection.resolveObjectFromGhostIndex(") + index + ");"), "0")
            << index;
      }
      ConsoleCapture capture;
      EXPECT_EQ(run("return $c.getGhostID(nothingByThatName);"), "-1");
      EXPECT_TRUE(printed(capture, "NetConnection::serverToGhostID - could not find specified object"));
   }

   TEST_F(Ghosting, SetScopeAlwaysOnAnObjectThatIsNotGhostableChangesNothing)
   {
      // A plain NetObject stays out of the set despite the call, while a SimpleNetObject is in it
      // from creation, without any call.
      run("$plain = new NetObject(); $plain.setScopeAlways();");
      EXPECT_EQ(run("return GhostAlwaysSet.isMember($plain);"), "0");
      run("$simple = new SimpleNetObject();");
      EXPECT_EQ(run("return GhostAlwaysSet.isMember($simple);"), "1");
   }

   TEST_F(Ghosting, TheIndexSizeFollowsTheLargestIndexInTheUpdateRange)
   {
      // Made before ghosting starts so that it takes the top index, while the object scoped later
      // gets index 0.
      run("$always = new SimpleNetObject();");
      connectGhosting();
      TestNetObject* object = make<TestNetObject>();
      call(object, {"scopeToClient", std::to_string(mServer->getId()).c_str()});
      U8 buffer[BitStream::MaxPacketSize] = {};
      TestNetConnection::GhostPacket* packet = nullptr;
      // Only index 0 waits: 3 bits, written as 0.
      EXPECT_EQ(writeGhosts(buffer, sizeof(buffer), &packet), 0);
      mServer->ghostPacketArrived(packet, true);
      // The ghost-always object sits at index 4095: 12 bits, written as 9.
      run("$always.setMessage(\"x\");");
      // Carries the changed bits over to the connections' ghost records. A test that writes
      // sections by hand has to do this first, or the change would not be in them.
      NetObject::collapseDirtyList();
      EXPECT_EQ(writeGhosts(buffer, sizeof(buffer), &packet), 9);
      mServer->ghostPacketArrived(packet, true);
   }

   TEST_F(Ghosting, AnObjectRemovedBeforeItWasSentNeverReachesTheClient)
   {
      connectGhosting();
      TestNetObject* object = make<TestNetObject>();
      call(object, {"scopeToClient", std::to_string(mServer->getId()).c_str()});
      object->deleteObject();
      U8 buffer[BitStream::MaxPacketSize] = {};
      TestNetConnection::GhostPacket* packet = nullptr;
      // The client never heard of the object, so neither a creation nor a deletion is written, and
      // no mask is ever packed.
      EXPECT_EQ(writeGhosts(buffer, sizeof(buffer), &packet), -1);
      mServer->ghostPacketArrived(packet, true);
      EXPECT_TRUE(TestNetObject::packedMasks.empty());
      EXPECT_EQ(mClient->getGhostsActive(), 0);
   }

   TEST_F(Ghosting, ADroppedUpdateResendsOnlyTheBitsNoLaterPacketCarries)
   {
      connectGhosting();
      TestNetObject* object = make<TestNetObject>();
      call(object, {"scopeToClient", std::to_string(mServer->getId()).c_str()});
      sendGhosts(true);
      ASSERT_EQ(mClient->getGhostsActive(), 1);

      object->setMaskBits(1 | 2);
      NetObject::collapseDirtyList();
      U8 first[BitStream::MaxPacketSize] = {};
      BitStream firstStream(first, 400);
      // Neither this stream nor the second is read by the client; what counts is the server's
      // record of the bits each packet carried.
      TestNetConnection::GhostPacket* lost = mServer->writeGhosts(&firstStream);
      object->setMaskBits(2);
      NetObject::collapseDirtyList();
      U8 second[BitStream::MaxPacketSize] = {};
      BitStream secondStream(second, 400);
      TestNetConnection::GhostPacket* later = mServer->writeGhosts(&secondStream);
      // The first packet is lost; the second still flies.
      mServer->ghostPacketArrived(lost, false);
      sendGhosts(true);
      mServer->ghostPacketArrived(later, true);
      // The creation packs every bit, the first update 1 | 2 = 3 and the second 2. When the first
      // is lost, its 3 less the 2 still in flight leaves 1, so the third section packs just 1.
      EXPECT_EQ(TestNetObject::packedMasks, (std::vector<U32>{0xFFFFFFFF, 3, 2, 1}));
   }

   TEST_F(Ghosting, ADroppedCreationIsSentAgainAndADeliveredDeletionFreesTheIndex)
   {
      connectGhosting();
      TestNetObject* object = make<TestNetObject>();
      call(object, {"scopeToClient", std::to_string(mServer->getId()).c_str()});
      // The lost creation leaves the client without a ghost, and the server writes it again in the
      // next section.
      sendGhosts(false);
      EXPECT_EQ(mClient->getGhostsActive(), 0);
      sendGhosts(true);
      EXPECT_EQ(mClient->getGhostsActive(), 1);
      EXPECT_EQ(mServer->getGhostIndex(object), 0);

      object->deleteObject();
      // This section carries the deletion, and reporting it delivered lets the server give out
      // index 0 again.
      sendGhosts(true);
      EXPECT_EQ(mClient->getGhostsActive(), 0);
      EXPECT_EQ(mClient->resolveGhost(0), nullptr);
      // The freed index goes to the next object.
      TestNetObject* next = make<TestNetObject>();
      call(next, {"scopeToClient", std::to_string(mServer->getId()).c_str()});
      sendGhosts(true);
      EXPECT_EQ(mServer->getGhostIndex(next), 0);
   }

   TEST_F(Ghosting, ABadGhostSectionIsAnInvalidPacket)
   {
      connectGhosting();
      const auto read = [this](const std::function<void(BitStream&)>& write) {
         U8 buffer[64] = {};
         BitStream stream(buffer, sizeof(buffer));
         write(stream);
         stream.setPosition(0);
         // Cleared before and after the read, so that one section's error can't pass for
         // another's.
         NetConnection::setLastError("%s", "");
         mClient->readGhosts(&stream);
         const std::string error = NetConnection::getLastError();
         NetConnection::setLastError("%s", "");
         return error;
      };
      // An index of 18 bits beyond the table.
      EXPECT_EQ(read([](BitStream& stream) {
                   stream.writeFlag(true);
                   // The size is written less 3, so 15 announces 18-bit indexes, the widest that
                   // four bits allow. That leaves room for 5000, although the table ends at 4095.
                   stream.writeInt(15, 4);
                   stream.writeFlag(true);
                   stream.writeInt(5000, 18);
                }),
                "Invalid packet.");
      // A kill of an index without a ghost.
      EXPECT_EQ(read([](BitStream& stream) {
                   stream.writeFlag(true);
                   stream.writeInt(0, 4);
                   stream.writeFlag(true);
                   // Size 0 means three-bit indexes. Index 3 is in range but has no ghost, and the
                   // flag after it asks for a deletion.
                   stream.writeInt(3, 3);
                   stream.writeFlag(true);
                }),
                "Invalid packet.");
      // A class id beyond the object classes.
      EXPECT_EQ(read([](BitStream& stream) {
                   stream.writeFlag(true);
                   stream.writeInt(0, 4);
                   stream.writeFlag(true);
                   stream.writeInt(3, 3);
                   // Without the deletion flag, an index that has no ghost yet announces a new
                   // object, so a class id of eight bits follows.
                   stream.writeFlag(false);
                   stream.writeInt(0xFF, 8);
                }),
                "Invalid packet.");
      // None of the refused sections may leave a ghost behind.
      EXPECT_EQ(mClient->getGhostsActive(), 0);
   }
}
