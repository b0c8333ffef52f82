// Times a document fetched over HTTP as a game meets it: a small server in this process serves
// 10 MB of 1,000-byte lines over 127.0.0.1, plain and chunked; the executable runs a game folder
// whose HTTPObject fetches it and counts the lines in onLine, against a plain reader that sends
// the same request, reads 1,500 bytes at a time and splits the lines itself. Both are timed from
// the request to the last line: the game times itself with getRealTime from onConnected, which
// runs just before its HTTPObject sends the request, so neither its start-up nor the connection
// counts, as for the reader.
//
//    build/bench/bench_http_fetch [runs]
//
// Each form runs runs times (5 by default), the engine and the reader in turn; the table shows
// the median of each and their ratio. Build with -DCMAKE_BUILD_TYPE=Release.

#include "wholeProcessRuns.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
   namespace fs = std::filesystem;

   constexpr size_t LineCount = 10000;
   constexpr size_t LineLength = 1000;
   constexpr size_t ChunkSize = 8192;

   std::string document()
   {
      std::string line(LineLength - 1, 'd');
      line += '\n';
      std::string text;
      text.reserve(LineCount * LineLength);
      for (size_t i = 0; i < LineCount; ++i)
      {
         text += line;
      }
      return text;
   }

   void sendAll(int socket, const std::string& bytes)
   {
      for (size_t sent = 0; sent < bytes.size();)
      {
         const ssize_t count = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
         if (count <= 0)
         {
            return;
         }
         sent += size_t(count);
      }
   }

   // Answers each connection's request with the document, chunked when the path says so, and
   // closes it.
   class DocumentServer
   {
   public:
      // Both responses are made here, so that no request waits for its response to be built.
      DocumentServer()
      {
         const std::string text = document();
         mPlain = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(text.size()) + "\r\n\r\n" + text;
         mChunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
         for (size_t at = 0; at < text.size(); at += ChunkSize)
         {
            const size_t length = std::min(ChunkSize, text.size() - at);
            char size[32];
            std::snprintf(size, sizeof(size), "%zx\r\n", length);
            mChunked.append(size).append(text, at, length).append("\r\n");
         }
         mChunked += "0\r\n\r\n";

         mSocket = socket(AF_INET, SOCK_STREAM, 0);
         sockaddr_in name = {};
         name.sin_family = AF_INET;
         name.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
         if (bind(mSocket, reinterpret_cast<const sockaddr*>(&name), sizeof(name)) != 0 || listen(mSocket, 8) != 0)
         {
            benchFail("the document server cannot listen");
         }
         socklen_t length = sizeof(name);
         getsockname(mSocket, reinterpret_cast<sockaddr*>(&name), &length);
         mPort = ntohs(name.sin_port);
         mThread = std::thread([this] { serve(); });
      }

      ~DocumentServer()
      {
         mStopping = true;
         shutdown(mSocket, SHUT_RDWR);
         close(mSocket);
         mThread.join();
      }

      int port() const { return mPort; }

   private:
      void serve()
      {
         while (!mStopping)
         {
            const int connection = accept(mSocket, nullptr, nullptr);
            if (connection < 0)
            {
               continue;
            }
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos)
            {
               const ssize_t count = recv(connection, buffer, sizeof(buffer), 0);
               if (count <= 0)
               {
                  break;
               }
               request.append(buffer, size_t(count));
            }
            sendAll(connection, request.rfind("GET /chunked ", 0) == 0 ? mChunked : mPlain);
            close(connection);
         }
      }

      std::string mPlain;
      std::string mChunked;
      int mSocket = -1;
      int mPort = 0;
      std::atomic<bool> mStopping = false;
      std::thread mThread;
   };

   // The plain reader: seconds from the request to the last line, and the lines it saw.
   std::pair<double, size_t> readPlainly(int port, const char* path)
   {
      const int connection = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in name = {};
      name.sin_family = AF_INET;
      name.sin_port = htons(uint16_t(port));
      name.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (connect(connection, reinterpret_cast<const sockaddr*>(&name), sizeof(name)) != 0)
      {
         benchFail("the plain reader cannot connect");
      }
      const auto start = std::chrono::steady_clock::now();
      sendAll(connection, std::string("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
      size_t lines = 0;
      std::string partial;
      char buffer[1500];
      for (;;)
      {
         const ssize_t count = recv(connection, buffer, sizeof(buffer), 0);
         if (count <= 0)
         {
            break;
         }
         const char* at = buffer;
         const char* end = buffer + count;
         for (const char* lineEnd; (lineEnd = static_cast<const char*>(memchr(at, '\n', size_t(end - at))));
              at = lineEnd + 1)
         {
            partial.append(at, lineEnd);
            ++lines;
            partial.clear();
         }
         partial.append(at, end);
      }
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      close(connection);
      return {seconds, lines};
   }

   std::string readFile(const fs::path& path)
   {
      std::ifstream in(path, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      return text.str();
   }

   // The game's "result <lines> <milliseconds>" line.
   std::pair<double, size_t> engineResult(const fs::path& game)
   {
      std::istringstream log(readFile(game / "console.log"));
      std::string line;
      while (std::getline(log, line))
      {
         if (line.rfind("result ", 0) == 0)
         {
            std::istringstream fields(line.substr(7));
            size_t lines = 0;
            double milliseconds = 0;
            fields >> lines >> milliseconds;
            return {milliseconds / 1000.0, lines};
         }
      }
      benchFail("the game logged no result");
   }
}

int main(int argc, char** argv)
{
   const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
   const fs::path root = fs::absolute(fs::path(argv[0]).parent_path() / "bench-http");
   const std::vector<std::string> environment = gameEnvironment(root);
   DocumentServer server;

   std::printf("%-10s %12s %12s %8s\n", "body", "engine s", "reader s", "ratio");
   for (const char* path : {"/plain", "/chunked"})
   {
      const fs::path game = root / (path + 1);
      fs::create_directories(game);
      std::ofstream(game / "main.cs")
         << "setLogMode(2);\n"
            "$lines = 0;\n"
            "function Fetch::onLine(%this, %line) { $lines++; }\n"
            "function Fetch::onDisconnect(%this) { echo(\"result \" @ $lines SPC getRealTime() - $start); quit(); }\n"
            "function Fetch::onConnected(%this) { $start = getRealTime(); }\n"
            "new HTTPObject(Fetch);\n"
            "Fetch.get(\"127.0.0.1:"
         << server.port() << "\", \"" << path << "\");\n";
      std::vector<double> engineTimes;
      std::vector<double> readerTimes;
      for (int i = 0; i < runs; ++i)
      {
         runProcess({ORBRIX_EXECUTABLE, "-project", game.string()}, environment, root / "engine-output.txt");
         const auto [engineSeconds, engineLines] = engineResult(game);
         const auto [readerSeconds, readerLines] = readPlainly(server.port(), path);
         // The reader counts the response's head (and chunk sizes) among its lines.
         if (engineLines != LineCount || readerLines < LineCount)
         {
            benchFail("lines counted: engine " + std::to_string(engineLines) + ", reader " +
                      std::to_string(readerLines));
         }
         engineTimes.push_back(engineSeconds);
         readerTimes.push_back(readerSeconds);
      }
      const double engine = median(engineTimes);
      const double reader = median(readerTimes);
      std::printf("%-10s %12.4f %12.4f %8.2f\n", path + 1, engine, reader, engine / reader);
      std::fflush(stdout);
   }
   return 0;
}
