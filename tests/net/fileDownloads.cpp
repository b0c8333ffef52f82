// File downloads between the two ends of a local connection. Both ends share one resource
// manager, so each reads and writes in a game folder of its own: the current directory is the
// client's while the client reads the server's packets and the server's while the server reads.
#include "support/netTestClasses.h"
#include "support/scriptSimTest.h"

#include "core/bitStream.h"
#include "core/resManager.h"
#include "core/resourceTypes.h"
#include "net/fileDownloadEvents.h"
#include "platform/platformFileSystem.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
   namespace fs = std::filesystem;

   // Reads in binary mode so that bytes compare unchanged. A file that can't be opened gives an
   // empty string, so a test that expects an empty file has to check separately that it exists.
   std::string readFile(const fs::path& path)
   {
      std::ifstream in(path, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      return text.str();
   }

   // Gives each test a temporary folder with a server and a client half. connectNeeding sets up
   // the object and both connection ends, then exchange carries packets between them while
   // switching the current directory. The two end pointers are null until connectNeeding has run.
   class FileDownloads : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         registerNetTestClasses();
         // The resource manager is global, so the types are registered only when png has no
         // creator yet.
         if (gResourceManager->getCreateFunction("x.png") == nullptr)
         {
            registerResourceTypes();
         }
         TestNetConnection::log.clear();
         char base[] = "/tmp/orbrix-downloads-XXXXXX";
         ASSERT_NE(mkdtemp(base), nullptr);
         mBase = base;
         mServerFolder = mBase / "server";
         mClientFolder = mBase / "client";
         // Only the server gets an art folder, so saving art/pic.png at the client has to create
         // that folder too.
         fs::create_directories(mServerFolder / "art");
         fs::create_directories(mClientFolder);
         mPreviousDirectory = Platform::getCurrentDirectory();
         gResourceManager->setWriteablePath("");
      }

      void TearDown() override
      {
         run("$NetConnection::neverUploadFiles = \"\"; $NetConnection::neverDownloadFiles = \"\";");
         // The process has to leave the temporary folder before it is deleted at the end of
         // tear-down.
         Platform::setCurrentDirectory(mPreviousDirectory.c_str());
         ScriptSimTest::TearDown();
         gResourceManager->removePath((mBase.string() + "*").c_str());
         fs::remove_all(mBase);
      }

      void serverFile(const char* name, const std::string& contents)
      {
         // The temporary stream is closed at the end of this statement, so the file is complete on
         // disk before addPath is called.
         std::ofstream(mServerFolder / name, std::ios::binary) << contents;
         gResourceManager->addPath(mServerFolder.c_str());
      }

      // A ghost-always object that needs the file, then a connection that ghosts it.
      void connectNeeding(const char* fileName)
      {
         // Relative names resolve in the server's folder during this set-up. The object exists
         // before ghosting is activated, so it is among the ghost-always objects the client must
         // load first.
         Platform::setCurrentDirectory(mServerFolder.c_str());
         TestFileNetObject* object = new TestFileNetObject();
         strcpy(object->fileName, fileName);
         ASSERT_TRUE(object->registerObject());
         Sim::getRootGroup()->addObject(object);

         mClient = make<TestNetConnection>();
         ASSERT_EQ(std::string(mClient->connectLocal()), "");
         // The server's end exists only after connectLocal. The cast is unchecked and relies on
         // that end being a TestNetConnection as well.
         mServer = static_cast<TestNetConnection*>(NetConnection::getLocalClientConnection());
         mServer->setGhostFrom(true);
         mClient->setGhostTo(true);
         mServer->activateGhosting();
      }

      void exchange(U32 rounds = 40)
      {
         // An end may be deleted while a packet is being read. These references then turn null,
         // while the raw member pointers would dangle, so the loop decides by the references
         // whether to go on.
         SimObjectPtr<NetConnection> client(mClient);
         SimObjectPtr<NetConnection> server(mServer);
         for (U32 i = 0; i < rounds && client != nullptr && server != nullptr; i++)
         {
            // A local packet is read within the send call, so the reader's folder is made current
            // before the other end sends.
            Platform::setCurrentDirectory(mClientFolder.c_str());
            mServer->checkPacketSend(true);
            Platform::setCurrentDirectory(mServerFolder.c_str());
            if (client != nullptr)
            {
               mClient->checkPacketSend(true);
            }
         }
      }

      static bool printed(const ConsoleCapture& capture, const std::string& line)
      {
         const std::vector<std::string> texts = capture.texts();
         return std::find(texts.begin(), texts.end(), line) != texts.end();
      }

      fs::path mBase;
      fs::path mServerFolder;
      fs::path mClientFolder;
      std::string mPreviousDirectory;
      TestNetConnection* mClient = nullptr;
      TestNetConnection* mServer = nullptr;
   };

   TEST_F(FileDownloads, OnlyRelativeResourceFileNamesTravel)
   {
      // A name passes only as a relative path to a resource that isn't a script. art/../x.png is
      // refused although it would resolve inside the game folder, and so are drive letters and
      // backslashes.
      const struct
      {
         const char* name;
         bool allowed;
      } cases[] = {
         {"art/pic.png", true}, {"pic.png", true},     {"main.cs", false},    {"../x.png", false},
         {"/tmp/x.png", false}, {"art/../x.png", false}, {"prefs.cs", false}, {"", false},
         {"c:x.png", false},    {"art\\x.png", false},
      };
      for (const auto& each : cases)
      {
         EXPECT_EQ(NetConnection::isTransferableFileName(each.name), each.allowed) << each.name;
      }
   }

   TEST_F(FileDownloads, AMissingFileIsDownloadedAndTheObjectThenLoads)
   {
      // 63 x 32 bytes: the whole file goes in the first burst of chunks.
      std::string contents(2016, '\0');
      // Neighbouring chunks get different bytes: byte 0 is 0, byte 32 is 224 and byte 64 is 192,
      // as the pattern repeats only after 256 bytes. A chunk swapped with its neighbour therefore
      // fails the comparison.
      for (size_t i = 0; i < contents.size(); i++)
      {
         contents[i] = char(i * 7);
      }
      serverFile("art/pic.png", contents);
      ConsoleCapture capture;
      connectNeeding("art/pic.png");
      exchange();
      EXPECT_TRUE(printed(capture, "Sending request for file art/pic.png"));
      EXPECT_TRUE(printed(capture, "Sending file 'art/pic.png'."));
      EXPECT_TRUE(printed(capture, "Saving file art/pic.png."));
      EXPECT_EQ(readFile(mClientFolder / "art/pic.png"), contents);
      EXPECT_TRUE(mServer->isGhosting());
      EXPECT_EQ(mClient->getGhostsActive(), 1);
      EXPECT_TRUE(TestNetConnection::log.size() == 2) << TestNetConnection::log.back();
   }

   TEST_F(FileDownloads, AnEmptyFileNeedsNoChunk)
   {
      serverFile("art/empty.png", "");
      connectNeeding("art/empty.png");
      exchange();
      EXPECT_TRUE(fs::exists(mClientFolder / "art/empty.png"));
      EXPECT_EQ(fs::file_size(mClientFolder / "art/empty.png"), 0u);
      EXPECT_TRUE(mServer->isGhosting());
   }

   TEST_F(FileDownloads, EitherSideMayRefuseAndTheObjectsErrorEndsTheConnection)
   {
      // Both ends live in one process and see the same variables, so setting one at a time tests
      // each refusal separately. In both cases sending never starts, and the missing file ends as
      // an invalid packet.
      for (const char* variable : {"$NetConnection::neverDownloadFiles", "$NetConnection::neverUploadFiles"})
      {
         TestNetConnection::log.clear();
         serverFile("art/pic.png", "data");
         run((std::string(variable) + " = true;").c_str());
         ConsoleCapture capture;
         connectNeeding("art/pic.png");
         exchange();
         EXPECT_FALSE(fs::exists(mClientFolder / "art/pic.png")) << variable;
         EXPECT_FALSE(printed(capture, "Sending file 'art/pic.png'.")) << variable;
         EXPECT_EQ(TestNetConnection::log.back(), "error: Invalid packet.") << variable;
         run((std::string(variable) + " = \"\";").c_str());
         // Both ends go before the next round, which connects a new pair.
         mServer->deleteObject();
         mClient->deleteObject();
      }
   }

   TEST_F(FileDownloads, AServerSendsNoScriptAndNothingOutsideTheGameFolder)
   {
      // The script really exists in the server's folder, so its refusal comes from the kind of
      // name. The message is still the one for a missing file.
      std::ofstream(mServerFolder / "main.cs") << "quit();";
      serverFile("art/pic.png", "data");
      Platform::setCurrentDirectory(mServerFolder.c_str());
      TestNetConnection* server = make<TestNetConnection>();
      ConsoleCapture capture;
      for (const char* name : {"main.cs", "../x.png", "/tmp/x.png"})
      {
         EXPECT_FALSE(server->startSendingFile(name)) << name;
         EXPECT_TRUE(printed(capture, std::string("No such file '") + name + "'.")) << name;
      }
   }

   TEST_F(FileDownloads, ChunksAndSizesWithoutADownloadAreInvalidPackets)
   {
      TestNetConnection* client = make<TestNetConnection>();
      // Reads the last error and clears it, so that each step below sees only what its own call
      // reported.
      const auto error = [] {
         const std::string text = NetConnection::getLastError();
         NetConnection::setLastError("%s", "");
         return text;
      };
      const U8 data[4] = {1, 2, 3, 4};
      // With no download in progress, an empty chunk is ignored but four bytes are an error.
      client->chunkReceived(data, 0);
      EXPECT_EQ(error(), "");
      client->chunkReceived(data, 4);
      EXPECT_EQ(error(), "Invalid packet.");
      client->startFileDownload(10);
      EXPECT_EQ(error(), "Invalid packet.");
      client->startFileDownload(NetConnection::MaxDownloadSize + 1);
      EXPECT_EQ(error(), "Invalid packet.");
   }
}
