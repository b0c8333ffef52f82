/*
 * Runs script HTTP objects against a loopback server inside the same test, and hands prepared
 * responses straight to an object for the chunked cases. Script callbacks append each delivered
 * line, and the disconnect, to one console variable, so a test compares the whole history as a
 * single string. Waits on the server's end take a pump that runs game passes, because the object
 * makes its progress there.
 */
#include "support/loopbackServer.h"
#include "support/netTestGame.h"
#include "support/scriptSimTest.h"
#include "support/tcpRecords.h"

#include "net/httpObject.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
   class HttpObjects : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         // The callbacks only append, so the log has to start empty. The brackets keep line
         // boundaries visible: "[ab][c]" and "[abc]" are different results.
         Con::setVariable("log", "");
         run("function HTTPObject::onLine(%this, %line) { $log = $log @ \"[\" @ %line @ \"]\"; }"
             "function HTTPObject::onDisconnect(%this) { $log = $log @ \"<closed>\"; }");
      }

      std::string log() const { return Con::getVariable("log"); }

      // The request the server reads: its head, and as many body bytes as bodyLength.
      std::string readRequest(LoopbackClient& peer, size_t bodyLength = 0)
      {
         // Lines keep their "\r\n", so the blank line that ends the head reads as exactly "\r\n".
         // An empty string means no line came, and ends the loop too.
         std::string request;
         auto pump = [this] { mGame.pass(); };
         for (std::string line = peer.readLine(pump); !line.empty(); line = peer.readLine(pump))
         {
            request += line;
            if (line == "\r\n")
            {
               break;
            }
         }
         return request + peer.read(bodyLength, pump);
      }

      // Starts the script's request and gives the server's end of its connection.
      std::unique_ptr<LoopbackClient> request(const std::string& call)
      {
         run(call);
         // Callers check the result for null before they use it.
         return mServer.accept([this] { mGame.pass(); });
      }

      NetTestGame mGame;
      LoopbackServer mServer;
   };

   TEST_F(HttpObjects, GetSendsTheEscapedTargetAndDeliversAPlainBodyUntilTheClose)
   {
      const std::string port = std::to_string(mServer.port());
      std::unique_ptr<LoopbackClient> peer =
         request("new HTTPObject(Page); Page.get(\"127.0.0.1:" + port + "\", \"/path\", \"a=1&b=2\");");
      ASSERT_NE(peer, nullptr);
      EXPECT_EQ(readRequest(*peer), "GET /path?a=1%26b=2 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");

      // No length or chunking is given, so only the close ends this body. "last" has no line end,
      // yet must arrive as a line before the disconnect callback.
      peer->send("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nfirst line\r\nlast");
      peer->disconnect();
      ASSERT_TRUE(mGame.passUntil([this] { return log().find("<closed>") != std::string::npos; }));
      EXPECT_EQ(log(), "[first line][last]<closed>");
   }

   TEST_F(HttpObjects, PostSendsItsTextAsAForm)
   {
      const std::string port = std::to_string(mServer.port());
      std::unique_ptr<LoopbackClient> peer = request("new HTTPObject(Form); Form.post(\"127.0.0.1:" + port +
                                                     "\", \"/submit\", \"\", \"x=1&y=two\");");
      ASSERT_NE(peer, nullptr);
      // The body "x=1&y=two" is 3 + 1 + 5 = 9 bytes and goes out unescaped. The empty query adds
      // no "?".
      EXPECT_EQ(readRequest(*peer, 9), "POST /submit HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                       "Content-Type: application/x-www-form-urlencoded\r\n"
                                       "Content-Length: 9\r\n\r\nx=1&y=two");
   }

   TEST_F(HttpObjects, TheTargetEscapesItsSetAndStopsAtItsLimit)
   {
      const std::string address = "127.0.0.1:" + std::to_string(mServer.port());
      auto pump = [this] { mGame.pass(); };
      // The slash and the equals sign stay as they are. The byte 0xE9 must become %E9, also where
      // char is signed.
      make<HTTPObject>()->get(address.c_str(), "/a b-c_d~e", "q=\"#$%'+\xe9");
      std::unique_ptr<LoopbackClient> peer = mServer.accept(pump);
      ASSERT_NE(peer, nullptr);
      EXPECT_EQ(readRequest(*peer),
                "GET /a%20b%2Dc%5Fd%7Ee?q=%22%23%24%25%27%2B%E9 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");

      // The path is 8,187 characters and the "?" makes 8,188. The "&" would need three more as
      // %26, so it is left out whole instead of being cut.
      const std::string path = "/" + std::string(8186, 'x');
      make<HTTPObject>()->get(address.c_str(), path.c_str(), "&");
      std::unique_ptr<LoopbackClient> longPeer = mServer.accept(pump);
      ASSERT_NE(longPeer, nullptr);
      EXPECT_EQ(readRequest(*longPeer), "GET " + path + "? HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
   }

   // Puts a record boundary between every two bytes, so sizes, line ends and data are all split.
   std::vector<std::string> oneByteRecords(const std::string& bytes)
   {
      std::vector<std::string> records;
      for (char byte : bytes)
      {
         records.push_back(std::string(1, byte));
      }
      return records;
   }

   struct ResponseCase
   {
      const char* name;
      std::vector<std::string> records;
      const char* lines;
   };

   TEST_F(HttpObjects, ChunkedBodiesAreJoinedAcrossChunks)
   {
      const std::string head = "HTTP/1.1 200 OK\r\nTRANSFER-ENCODING: Chunked\r\n\r\n";
      // Sizes are hexadecimal: 1a is 26, the 25 letters and their newline. In the record case, 6
      // counts "abcd" and its "\r\n". The zero chunk delivers an unfinished line and ends the
      // body, so "after" is dropped.
      const ResponseCase cases[] = {
         {"a line across two chunks", {head + "4\r\nab\nc\r\n", "3\r\ndef\r\n", "2\r\ng\n\r\n0\r\n\r\n"},
          "[ab][cdefg]"},
         {"a size with an extension", {head + "1a;ext=1\r\n" + std::string(25, 'y') + "\n\r\n0\r\n\r\nignored\n"},
          "[yyyyyyyyyyyyyyyyyyyyyyyyy]"},
         {"the last chunk ends the body", {head + "3\r\nend\r\n0\r\n\r\nafter\n"}, "[end]"},
         {"one byte at a time", oneByteRecords(head + "2\r\nok\r\n0\r\n"), "[ok]"},
         {"a chunk cut into records", {head + "6\r\nab", "cd\r\n", "\r\n0\r\n"}, "[abcd]"},
         {"headers without chunks", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, gzip\r\n\r\n4\r\n"}, "[4]"},
      };
      for (const ResponseCase& entry : cases)
      {
         SCOPED_TRACE(entry.name);
         Con::setVariable("log", "");
         HTTPObject* object = make<HTTPObject>();
         offerRecords(object, entry.records);
         EXPECT_EQ(log(), entry.lines);
         object->deleteObject();
      }
   }

   TEST_F(HttpObjects, AChunkSizeBeyondThirtyTwoBitsEndsTheBody)
   {
      HTTPObject* object = make<HTTPObject>();
      mCapture.clear();
      // Hexadecimal 100000000 is 2 to the 32nd, the first size that needs 33 bits. The unfinished
      // "abc" is still delivered as the body ends.
      offerRecords(object, {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc", "\r\n100000000\r\nlost\n"});
      EXPECT_EQ(log(), "[abc]");
      EXPECT_EQ(printed(), std::vector<std::string>{"HTTPObject - a chunk size does not fit 32 bits; the body ends there."});
   }
}
