#pragma once
// The application events: everything from outside the simulation reaches the game as one of
// these. A producer fills the record of its type and posts it to the application object. In the
// queue and in journal files an event is its record bytes: a 4-byte header (U16 type, U16 total
// size) and the payload, little-endian, `size` bytes long. The structs below are the producers'
// and handlers' view; they never travel as raw memory.

#include "platform/types.h"

enum EventType
{
   InputEventType = 0,
   MouseMoveEventType = 1,
   PacketReceiveEventType = 2,
   TimeEventType = 3,
   QuitEventType = 4,
   ConsoleEventType = 5,
   SocketReceiveEventType = 6,
   SocketAcceptEventType = 7,
   SocketNotifyEventType = 8
};

constexpr U32 EventHeaderSize = 4;
// The largest record that a journal can play back: the header and 3,072 bytes of payload.
constexpr U32 MaxEventSize = 3076;
constexpr U32 MaxPacketDataSize = 1500;
// The network layer's address record, carried as its bytes.
constexpr U32 NetAddressSize = 16;
// The console text with its terminator.
constexpr U32 MaxConsoleTextSize = MaxEventSize - EventHeaderSize;

struct Event
{
   U16 type;
   // The whole record in bytes, header included.
   U16 size;

protected:
   Event(U16 eventType, U16 eventSize) : type(eventType), size(eventSize) {}
};

struct InputEvent : public Event
{
   InputEvent() : Event(InputEventType, 24) {}

   U32 deviceInst = 0;
   F32 fValue = 0.0f;
   U16 deviceType = 0;
   U16 objType = 0;
   U16 ascii = 0;
   U16 objInst = 0;
   U8 action = 0;
   U8 modifier = 0;
};

struct MouseMoveEvent : public Event
{
   MouseMoveEvent() : Event(MouseMoveEventType, 16) {}

   // Client coordinates of the main window.
   S32 xPos = 0;
   S32 yPos = 0;
   U8 modifier = 0;
};

// size = datagram length + 20.
struct PacketReceiveEvent : public Event
{
   static constexpr U32 HeaderSize = EventHeaderSize + NetAddressSize;

   PacketReceiveEvent() : Event(PacketReceiveEventType, HeaderSize) {}

   U8 sourceAddress[NetAddressSize] = {};
   U8 data[MaxPacketDataSize];
};

struct TimeEvent : public Event
{
   TimeEvent() : Event(TimeEventType, 8) {}

   U32 elapsedTime = 0;
};

struct QuitEvent : public Event
{
   QuitEvent() : Event(QuitEventType, EventHeaderSize) {}
};

// size = text length + 5: the text is stored with its terminator.
struct ConsoleEvent : public Event
{
   ConsoleEvent() : Event(ConsoleEventType, EventHeaderSize + 1) {}

   char data[MaxConsoleTextSize] = {};
};

// size = received length + 8.
struct SocketReceiveEvent : public Event
{
   static constexpr U32 HeaderSize = EventHeaderSize + 4;

   SocketReceiveEvent() : Event(SocketReceiveEventType, HeaderSize) {}

   U32 tag = 0;
   U8 data[MaxPacketDataSize];
};

struct SocketAcceptEvent : public Event
{
   SocketAcceptEvent() : Event(SocketAcceptEventType, 28) {}

   U32 portTag = 0;
   U32 connectionTag = 0;
   U8 address[NetAddressSize] = {};
};

struct SocketNotifyEvent : public Event
{
   enum State
   {
      DNSResolved = 0,
      DNSFailed = 1,
      Connected = 2,
      ConnectFailed = 3,
      Disconnected = 4
   };

   SocketNotifyEvent() : Event(SocketNotifyEventType, 12) {}

   U32 state = 0;
   U32 tag = 0;
};

namespace EventRecord
{
   // True when the bytes hold one whole record that can be dispatched: a header whose size lies
   // within available and the record buffer, and a payload that fits its type (a console text
   // ends with its terminator). A type this system does not know passes with any such size; it
   // is ignored at dispatch.
   bool check(const U8* bytes, U32 available);

   U16 readType(const U8* bytes);
   U16 readSize(const U8* bytes);

   // Writes the event's size bytes; bytes has room for them. The event's size must fit its type.
   void write(const Event& event, U8* bytes);

   // Each reads a record that check accepted and whose type matches.
   void read(const U8* bytes, InputEvent& event);
   void read(const U8* bytes, MouseMoveEvent& event);
   void read(const U8* bytes, PacketReceiveEvent& event);
   void read(const U8* bytes, TimeEvent& event);
   void read(const U8* bytes, QuitEvent& event);
   void read(const U8* bytes, ConsoleEvent& event);
   void read(const U8* bytes, SocketReceiveEvent& event);
   void read(const U8* bytes, SocketAcceptEvent& event);
   void read(const U8* bytes, SocketNotifyEvent& event);
}
