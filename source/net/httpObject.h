#pragma once
// The script class HTTPObject: fetches a document over HTTP/1.1. It connects, sends a GET (or a
// form POST) once connected, skips the status line and the headers, takes a chunked body apart
// and hands the body to the script line by line through onLine.

#include "net/tcpObject.h"

class HTTPObject : public TCPObject
{
   typedef TCPObject Parent;

public:
   ConsoleClass(HTTPObject);

   enum ParseState
   {
      StatusLine = 0,
      Headers = 1,
      ChunkSizeLine = 2,
      Body = 3,
      Done = 4
   };

   // The request target's output, escaped, is cut to this many bytes.
   static constexpr U32 MaxTargetLength = 8189;

   HTTPObject();
   ~HTTPObject() override;

   // query may be null.
   void get(const char* address, const char* path, const char* query);
   // An empty query is none.
   void post(const char* address, const char* path, const char* query, const char* postText);

   U32 onReceive(const U8* buffer, U32 size) override;
   bool onLine(const char* line) override;
   void onConnected() override;
   void onConnectFailed() override;
   void onDisconnect() override;

private:
   void setRequest(const char* address, const char* path, const char* query, const char* postText);
   void freeRequest();
   void sendRequest();
   void readChunkSize(const char* line);

   char* mHost;
   char* mPath;
   char* mQuery;
   char* mPost;
   // The start of a line cut by a chunk's end, kept while the next chunk's size is read.
   Vector<char> mSavedLine;
   U32 mParseState;
   bool mChunked;
   U32 mChunkLeft;
};
