/*
 * Fetches a document over a TCP connection and passes its body on line by line. get and post only
 * copy the request and start connecting; the request text is built and sent once onConnected runs.
 * Received bytes enter through onReceive, which in a chunked body shows parseLine no more than the
 * current chunk, and finished lines reach onLine, where mParseState decides whether they are
 * protocol text or body. A chunked body alternates between size lines and data until a size of
 * zero ends it.
 */
#include "net/httpObject.h"

#include "console/console.h"
#include "core/utility.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "sim/simObjectPtr.h"

#include <utility>

ImplementConsoleClass(HTTPObject);

namespace
{
   // Bytes sent as '%' and two hex digits in the request target.
   bool isEscaped(U8 c)
   {
      // Because '%' is in the set, text that is already escaped is escaped again: "%20" goes out
      // as "%2520". Control bytes are in it too, so a line break in the path cannot end the
      // request line early.
      switch (c)
      {
         case ' ':
         case '"':
         case '#':
         case '$':
         case '%':
         case '&':
         case '\'':
         case '+':
         case '-':
         case '_':
         case '~':
            return true;
         default:
            return c < 32 || c >= 128;
      }
   }

   char* duplicateOrNone(const char* text)
   {
      return text != nullptr ? strDuplicate(text) : nullptr;
   }

   void appendText(Vector<char>& out, const char* text)
   {
      const U32 length = U32(strLength(text));
      const U32 kept = out.size();
      out.setSize(kept + length);
      memCopy(out.address() + kept, text, length);
   }

   // The target with each byte of the escape set as '%XX', cut where the next byte would pass
   // the limit.
   void appendEscapedTarget(Vector<char>& out, const char* path, const char* query)
   {
      static const char Hex[] = "0123456789ABCDEF";
      U32 written = 0;
      auto escape = [&out, &written](const char* text)
      {
         // The bytes are read unsigned so that the shift below yields a table index from 0 to 15:
         // 0xE9 becomes "%E9".
         for (const U8* walk = reinterpret_cast<const U8*>(text); *walk != 0; ++walk)
         {
            const U32 cost = isEscaped(*walk) ? 3 : 1;
            // An escape is not split: after 8,187 bytes a space would need 3 more, making 8,190,
            // so the text ends there.
            if (written + cost > HTTPObject::MaxTargetLength)
            {
               return false;
            }
            if (cost == 3)
            {
               out.push_back('%');
               out.push_back(Hex[*walk >> 4]);
               out.push_back(Hex[*walk & 0xF]);
            }
            else
            {
               out.push_back(char(*walk));
            }
            written += cost;
         }
         return true;
      };
      // A path that was cut gets no query, and the '?' counts toward the limit as well.
      if (escape(path) && query != nullptr)
      {
         escape("?") && escape(query);
      }
   }
}

HTTPObject::HTTPObject()
   : mHost(nullptr), mPath(nullptr), mQuery(nullptr), mPost(nullptr), mParseState(StatusLine), mChunked(false),
     mChunkLeft(0)
{
}

HTTPObject::~HTTPObject()
{
   freeRequest();
   memFree(mPost);
}

void HTTPObject::setRequest(const char* address, const char* path, const char* query, const char* postText)
{
   freeRequest();
   // freeRequest leaves the post text alone, so it is released separately, here and in the
   // destructor.
   memFree(mPost);
   mHost = strDuplicate(address);
   mPath = strDuplicate(path);
   mQuery = duplicateOrNone(query);
   mPost = duplicateOrNone(postText);
}

void HTTPObject::freeRequest()
{
   memFree(mHost);
   memFree(mPath);
   memFree(mQuery);
   mHost = nullptr;
   mPath = nullptr;
   mQuery = nullptr;
}

void HTTPObject::get(const char* address, const char* path, const char* query)
{
   setRequest(address, path, query, nullptr);
   connect(address);
}

void HTTPObject::post(const char* address, const char* path, const char* query, const char* postText)
{
   setRequest(address, path, query[0] != '\0' ? query : nullptr, postText);
   connect(address);
}

void HTTPObject::sendRequest()
{
   Vector<char> request;
   appendText(request, mPost != nullptr ? "POST " : "GET ");
   appendEscapedTarget(request, mPath != nullptr ? mPath : "", mQuery);
   appendText(request, " HTTP/1.1\r\nHost: ");
   if (mHost != nullptr)
   {
      const char* colon = strFindChar(mHost, ':');
      const U32 hostLength = U32(colon != nullptr ? colon - mHost : strLength(mHost));
      const U32 kept = request.size();
      request.setSize(kept + hostLength);
      memCopy(request.address() + kept, mHost, hostLength);
   }
   appendText(request, "\r\n");
   if (mPost != nullptr)
   {
      char headers[160];
      strFormat(headers, sizeof(headers),
                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: %u\r\n",
                U32(strLength(mPost)));
      appendText(request, headers);
   }
   appendText(request, "\r\n");
   if (mPost != nullptr)
   {
      appendText(request, mPost);
   }
   send(reinterpret_cast<const U8*>(request.address()), request.size());
}

void HTTPObject::onConnected()
{
   // The parent's handler may end with this object deleted; the pointer is then null and no member
   // may be touched.
   SimObjectPtr<HTTPObject> self = this;
   Parent::onConnected();
   if (!self)
   {
      return;
   }
   sendRequest();
   // An object used for a second request may still be in Done, where onReceive discards
   // everything.
   mParseState = StatusLine;
   mChunked = false;
}

void HTTPObject::onConnectFailed()
{
   // The strings go before the parent is told, so that a new request started from its handler is
   // not freed here.
   freeRequest();
   Parent::onConnectFailed();
}

void HTTPObject::onDisconnect()
{
   freeRequest();
   Parent::onDisconnect();
}

U32 HTTPObject::onReceive(const U8* buffer, U32 size)
{
   if (mParseState == Done)
   {
      return size;
   }
   if (mParseState != Body)
   {
      return parseLine(buffer, 0, size);
   }
   if (!mChunked)
   {
      return parseLine(buffer, 0, size);
   }
   SimObjectPtr<HTTPObject> self = this;
   const bool chunkEndsHere = size >= mChunkLeft;
   // With 10 bytes left in the chunk and 25 received, parseLine sees 10. If it takes 4, 6 stay due
   // and the state remains Body.
   const U32 consumed = parseLine(buffer, 0, chunkEndsHere ? mChunkLeft : size);
   if (!self)
   {
      return consumed;
   }
   if (chunkEndsHere && consumed == mChunkLeft)
   {
      // The line goes on in the next chunk, after its size line.
      mSavedLine = std::move(partialLine());
      mParseState = ChunkSizeLine;
   }
   mChunkLeft -= consumed;
   return consumed;
}

bool HTTPObject::onLine(const char* line)
{
   switch (mParseState)
   {
      case StatusLine:
         mParseState = Headers;
         return true;
      case Headers:
         // The whole line is compared, ignoring letter case; other headers are skipped.
         if (strCompareNoCase(line, "transfer-encoding: chunked") == 0)
         {
            mChunked = true;
         }
         if (line[0] == '\0')
         {
            mParseState = mChunked ? ChunkSizeLine : Body;
         }
         return true;
      case ChunkSizeLine:
         // The line break that closes a chunk's data shows up here as an empty line before the
         // next size.
         if (line[0] != '\0')
         {
            readChunkSize(line);
         }
         return true;
      default:
         return Parent::onLine(line);
   }
}

void HTTPObject::readChunkSize(const char* line)
{
   U64 size = 0;
   bool tooLarge = false;
   // Reading stops at the first character that is not a hex digit: "1a;x" gives 1 * 16 + 10 = 26.
   for (const char* walk = line; !tooLarge && hexDigitValue(*walk) >= 0 && hexDigitValue(*walk) < 16; ++walk)
   {
      size = size * 16 + U64(hexDigitValue(*walk));
      tooLarge = size > 0xFFFFFFFFull;
   }
   if (tooLarge)
   {
      Con::error("HTTPObject - a chunk size does not fit 32 bits; the body ends there.");
      size = 0;
   }
   // A line split over chunks "ab" and "c" goes on from "ab", so it is delivered as "abc".
   partialLine() = std::move(mSavedLine);
   if (size != 0)
   {
      mChunkLeft = U32(size);
      mParseState = Body;
      return;
   }
   mParseState = Done;
   // The last line of the body may have no line break, so what is left of it is delivered now.
   if (!partialLine().empty())
   {
      deliverPartialLine();
   }
}

// ---- Script methods -------------------------------------------------------------------------------

ConsoleMethod(HTTPObject, get, void, 4, 5,
              "(address, requestURI [, query]) Fetches the document; its body arrives line by line through onLine.")
{
   // Script arguments start at argv[2], so a query is present only when argc is 5.
   object->get(argv[2], argv[3], argc > 4 ? argv[4] : nullptr);
}

ConsoleMethod(HTTPObject, post, void, 6, 6,
              "(address, requestURI, query, post) Sends the post text as a form and reads the answer as get does.")
{
   object->post(argv[2], argv[3], argv[4], argv[5]);
}

void registerHTTPObject()
{
   ConsoleDeclareClass(HTTPObject);
   ConsoleDeclareMethod(HTTPObject, get);
   ConsoleDeclareMethod(HTTPObject, post);
}
