/*
 * Records the results of socket calls in a journal and then repeats the calls in the same order
 * during playback. The handles and errors must come from the journal while the real network stays
 * untouched. Playback therefore uses other ports and addresses than the recording, so a call that
 * did reach the network would show.
 */
#include "support/loopbackClient.h"
#include "support/netTestGame.h"
#include "support/simTestFixture.h"

#include "net/net.h"

#include <filesystem>
#include <string>

namespace
{
   class SocketJournal : public SimTest
   {
   protected:
      void SetUp() override
      {
         SimTest::SetUp();
         Con::setVariable("Pref::Net::BindAddress", "127.0.0.1");
         // mkdtemp writes the final name over the X characters, so this has to be a writable array
         // and not a pointer to a literal.
         char folder[] = "/tmp/orbrix-net-journal-XXXXXX";
         ASSERT_NE(mkdtemp(folder), nullptr);
         mFolder = folder;
      }

      void TearDown() override
      {
         std::filesystem::remove_all(mFolder);
         Con::setVariable("Pref::Net::BindAddress", "");
         SimTest::TearDown();
      }

      std::string mFolder;
      NetTestGame mGame;
   };

   TEST_F(SocketJournal, SocketResultsAreRecordedAndPlayedBackWithoutTouchingTheNetwork)
   {
      const std::string journal = mFolder + "/net.jrn";
      const uint16_t port = LoopbackClient::freePort();
      const std::string address = "127.0.0.1:" + std::to_string(port);
      const U8 bytes[] = {'h', 'i'};
      mGame.saveJournal(journal.c_str());
      const NetSocket listener = Net::openListenSocket(port);
      const NetSocket connection = Net::connectSocket(address.c_str());
      // A send that is certain to fail, so that the journal holds an error as well as two valid
      // handles.
      const Net::Error sent = Net::sendOnSocket(InvalidSocket, bytes, 2);
      ASSERT_NE(listener, InvalidSocket);
      ASSERT_NE(connection, InvalidSocket);
      EXPECT_EQ(sent, Net::UnknownError);
      Net::closeSocket(listener);
      Net::closeSocket(connection);

      mGame.playJournal(journal.c_str(), false);
      const uint16_t otherPort = LoopbackClient::freePort();
      EXPECT_EQ(Net::openListenSocket(otherPort), listener);
      EXPECT_FALSE(LoopbackClient(otherPort).isConnected()) << "nothing listens during playback";
      // The recorded connection went to the listener's port, yet the same handle is returned for
      // another address.
      EXPECT_EQ(Net::connectSocket("127.0.0.1:9"), connection);
      EXPECT_EQ(Net::sendOnSocket(InvalidSocket, bytes, 2), sent);
      NetAddress nowhere;
      ASSERT_TRUE(Net::parseAddress("127.0.0.1:9", &nowhere));
      EXPECT_EQ(Net::sendto(&nowhere, bytes, 2), Net::NoError) << "nothing is sent during playback";
   }
}
