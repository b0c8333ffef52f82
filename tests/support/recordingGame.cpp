/*
 * Turns each dispatched event into one line of text, and supplies a set of sample events with the
 * lines expected for them. Numbers print in decimal and raw bytes as hex, so a test can compare a
 * whole history as plain strings. The handlers' formats, the values set in the SampleEvents
 * constructor and the literals in lines() depend on one another: a change to one needs the others
 * adjusted.
 */
#include "support/recordingGame.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
   std::string bytesText(const U8* bytes, U32 count)
   {
      std::string text;
      for (U32 i = 0; i < count; ++i)
      {
         // Two digits and the terminating zero fit with a byte to spare; the padding in "%02x"
         // keeps byte boundaries readable, 0x0a giving "0a".
         char hex[4];
         std::snprintf(hex, sizeof(hex), "%02x", bytes[i]);
         text += hex;
      }
      return text;
   }

   std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

   std::string format(const char* pattern, ...)
   {
      char buffer[4096];
      va_list args;
      va_start(args, pattern);
      // Text beyond 4095 characters is cut off instead of overrunning the buffer.
      std::vsnprintf(buffer, sizeof(buffer), pattern, args);
      va_end(args);
      return buffer;
   }
}

void RecordingGame::processInputEvent(const InputEvent& e)
{
   handled.push_back(format("input %u %g %u %u %u %u %u %u", e.deviceInst, e.fValue, e.deviceType, e.objType,
                            e.ascii, e.objInst, e.action, e.modifier));
}

void RecordingGame::processMouseMoveEvent(const MouseMoveEvent& e)
{
   handled.push_back(format("mouse %d %d %u", e.xPos, e.yPos, e.modifier));
}

void RecordingGame::processPacketReceiveEvent(const PacketReceiveEvent& e)
{
   // The size counts the header too and must be at least HeaderSize, because the difference
   // becomes an unsigned byte count.
   handled.push_back("packet " + bytesText(e.sourceAddress, NetAddressSize) + " " +
                     bytesText(e.data, e.size - PacketReceiveEvent::HeaderSize));
}

void RecordingGame::processTimeEvent(const TimeEvent& e)
{
   handled.push_back(format("time %u", e.elapsedTime));
   elapsedTimes.push_back(e.elapsedTime);
   // Runs last, so the callback already finds its own event in both lists. Calling an empty
   // std::function would throw.
   if (onTime)
   {
      onTime(e);
   }
}

void RecordingGame::processQuitEvent(const QuitEvent&)
{
   handled.push_back("quit");
}

void RecordingGame::processConsoleEvent(const ConsoleEvent& e)
{
   handled.push_back(format("console %s", e.data));
}

void RecordingGame::processSocketReceiveEvent(const SocketReceiveEvent& e)
{
   handled.push_back(format("socket receive %u ", e.tag) +
                     bytesText(e.data, e.size - SocketReceiveEvent::HeaderSize));
}

void RecordingGame::processSocketAcceptEvent(const SocketAcceptEvent& e)
{
   handled.push_back(format("socket accept %u %u ", e.portTag, e.connectionTag) +
                     bytesText(e.address, NetAddressSize));
}

void RecordingGame::processSocketNotifyEvent(const SocketNotifyEvent& e)
{
   handled.push_back(format("socket notify %u %u", e.state, e.tag));
}

SampleEvents::SampleEvents()
{
   input.deviceInst = 1;
   input.fValue = -0.5f;
   input.deviceType = 2;
   input.objType = 10;
   input.ascii = 'q';
   input.objInst = 0x1234;
   input.action = 4;
   input.modifier = 0x21;

   mouseMove.xPos = -7;
   mouseMove.yPos = 480;
   mouseMove.modifier = 0x04;

   for (U32 i = 0; i < NetAddressSize; ++i)
   {
      packet.sourceAddress[i] = U8(0xa0 + i);
      socketAccept.address[i] = U8(0x10 + i);
   }
   // The zero in the middle shows that the payload's length comes from the size, not from a
   // terminator.
   const U8 datagram[] = {0xde, 0xad, 0x00, 0xbe, 0xef};
   std::memcpy(packet.data, datagram, sizeof(datagram));
   packet.size = U16(PacketReceiveEvent::HeaderSize + sizeof(datagram));

   time.elapsedTime = 0x01020304;

   const char text[] = "echo(\"hi\");";
   std::memcpy(console.data, text, sizeof(text));
   // sizeof counts the terminating zero, which the "%s" in processConsoleEvent needs: 11
   // characters make 12 bytes.
   console.size = U16(EventHeaderSize + sizeof(text));

   socketReceive.tag = 77;
   socketReceive.data[0] = 'o';
   socketReceive.data[1] = 'k';
   socketReceive.size = U16(SocketReceiveEvent::HeaderSize + 2);

   socketAccept.portTag = 5;
   socketAccept.connectionTag = 6;

   socketNotify.state = SocketNotifyEvent::Connected;
   socketNotify.tag = 9;
}

std::vector<const Event*> SampleEvents::all() const
{
   // Same order as lines(), so the two pair up by index. The pointers lead into this object and
   // are valid only while it lives.
   return {&input, &mouseMove, &packet, &time, &quit, &console, &socketReceive, &socketAccept, &socketNotify};
}

std::vector<std::string> SampleEvents::lines()
{
   return {"input 1 -0.5 2 10 113 4660 4 33",
           "mouse -7 480 4",
           "packet a0a1a2a3a4a5a6a7a8a9aaabacadaeaf dead00beef",
           "time 16909060",
           "quit",
           "console echo(\"hi\");",
           "socket receive 77 6f6b",
           "socket accept 5 6 101112131415161718191a1b1c1d1e1f",
           "socket notify 2 9"};
}
