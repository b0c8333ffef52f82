/*
 * Converts events between their structs and the little-endian record bytes that are queued and
 * journaled. One table of size limits per type serves both directions: write asserts that an event
 * fits it, and check refuses bytes that do not. Record bytes from outside must pass check before a
 * read overload sees them, because the reads do no bounds checks of their own. The byte offsets in
 * each writePayload must match those in the read overload for the same struct.
 */
#include "platform/event.h"

#include "core/littleEndian.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"

#include <bit>

namespace
{
   // Both limits are inclusive and count the header; a type of fixed size has them equal.
   struct SizeRange
   {
      U32 min;
      U32 max;
   };

   SizeRange sizeRangeOf(U16 type)
   {
      switch (type)
      {
         case InputEventType:
            return {24, 24};
         case MouseMoveEventType:
            return {16, 16};
         case PacketReceiveEventType:
            // From 20 bytes for an empty datagram to 1520 for one of 1500 bytes.
            return {PacketReceiveEvent::HeaderSize, PacketReceiveEvent::HeaderSize + MaxPacketDataSize};
         case TimeEventType:
            return {8, 8};
         case QuitEventType:
            return {EventHeaderSize, EventHeaderSize};
         case ConsoleEventType:
            // At least 5 bytes, since even an empty text carries its terminator.
            return {EventHeaderSize + 1, MaxEventSize};
         case SocketReceiveEventType:
            return {SocketReceiveEvent::HeaderSize, SocketReceiveEvent::HeaderSize + MaxPacketDataSize};
         case SocketAcceptEventType:
            return {28, 28};
         case SocketNotifyEventType:
            return {12, 12};
         default:
            // An unknown type is still held to the header and the largest record, so its bytes fit
            // a record buffer.
            return {EventHeaderSize, MaxEventSize};
      }
   }

   bool fitsType(U16 type, U32 size)
   {
      const SizeRange range = sizeRangeOf(type);
      return size >= range.min && size <= range.max;
   }

   // Stores the float's bit pattern, so a value comes back from a journal bit for bit.
   void writeF32(U8* bytes, F32 value)
   {
      writeLittleEndianU32(bytes, std::bit_cast<U32>(value));
   }

   F32 readF32(const U8* bytes)
   {
      return std::bit_cast<F32>(readLittleEndianU32(bytes));
   }

   // The fields end at byte 21 of 24; the last two bytes keep the zeros that write put there.
   void writePayload(const InputEvent& event, U8* bytes)
   {
      writeLittleEndianU32(bytes + 4, event.deviceInst);
      writeF32(bytes + 8, event.fValue);
      writeLittleEndianU16(bytes + 12, event.deviceType);
      writeLittleEndianU16(bytes + 14, event.objType);
      writeLittleEndianU16(bytes + 16, event.ascii);
      writeLittleEndianU16(bytes + 18, event.objInst);
      bytes[20] = event.action;
      bytes[21] = event.modifier;
   }

   void writePayload(const MouseMoveEvent& event, U8* bytes)
   {
      // Negative coordinates travel as their two's complement bits: -1 is stored as 0xFFFFFFFF,
      // and read casts it back to -1.
      writeLittleEndianU32(bytes + 4, U32(event.xPos));
      writeLittleEndianU32(bytes + 8, U32(event.yPos));
      bytes[12] = event.modifier;
   }

   void writePayload(const PacketReceiveEvent& event, U8* bytes)
   {
      memCopy(bytes + EventHeaderSize, event.sourceAddress, NetAddressSize);
      // Relies on the size check in write: with a size under 20 the unsigned subtraction would
      // wrap to a huge length.
      memCopy(bytes + PacketReceiveEvent::HeaderSize, event.data,
              event.size - PacketReceiveEvent::HeaderSize);
   }

   void writePayload(const TimeEvent& event, U8* bytes)
   {
      writeLittleEndianU32(bytes + 4, event.elapsedTime);
   }

   void writePayload(const ConsoleEvent& event, U8* bytes)
   {
      // The terminator comes from the size, whatever the text holds.
      memCopy(bytes + EventHeaderSize, event.data, event.size - EventHeaderSize - 1);
   }

   void writePayload(const SocketReceiveEvent& event, U8* bytes)
   {
      writeLittleEndianU32(bytes + 4, event.tag);
      memCopy(bytes + SocketReceiveEvent::HeaderSize, event.data,
              event.size - SocketReceiveEvent::HeaderSize);
   }

   void writePayload(const SocketAcceptEvent& event, U8* bytes)
   {
      writeLittleEndianU32(bytes + 4, event.portTag);
      writeLittleEndianU32(bytes + 8, event.connectionTag);
      memCopy(bytes + 12, event.address, NetAddressSize);
   }

   void writePayload(const SocketNotifyEvent& event, U8* bytes)
   {
      writeLittleEndianU32(bytes + 4, event.state);
      writeLittleEndianU32(bytes + 8, event.tag);
   }
}

// The order of the tests matters: each one makes the bytes that the next one reads certain to
// exist.
bool EventRecord::check(const U8* bytes, U32 available)
{
   if (available < EventHeaderSize)
   {
      return false;
   }
   const U16 type = readType(bytes);
   const U32 size = readSize(bytes);
   // A header that declares 24 bytes when only 10 are available is refused here, before its
   // payload is touched.
   if (size > available || !fitsType(type, size))
   {
      return false;
   }
   // The size is at least 5 here for a console event, so the last byte lies in the payload and not
   // in the header.
   return type != ConsoleEventType || bytes[size - 1] == 0;
}

U16 EventRecord::readType(const U8* bytes)
{
   return readLittleEndianU16(bytes);
}

U16 EventRecord::readSize(const U8* bytes)
{
   return readLittleEndianU16(bytes + 2);
}

void EventRecord::write(const Event& event, U8* bytes)
{
   AssertFatal(fitsType(event.type, event.size),
               "EventRecord::write: the event's size does not fit its type.");
   // Clearing first gives padding bytes and the console terminator their zeros, so equal events
   // give equal records and no stale bytes of a reused buffer reach the journal.
   memSet(bytes, 0, event.size);
   writeLittleEndianU16(bytes, event.type);
   writeLittleEndianU16(bytes + 2, event.size);
   // The type alone selects the cast, so the event must really be the struct that belongs to its
   // type.
   switch (event.type)
   {
      case InputEventType:
         writePayload(static_cast<const InputEvent&>(event), bytes);
         break;
      case MouseMoveEventType:
         writePayload(static_cast<const MouseMoveEvent&>(event), bytes);
         break;
      case PacketReceiveEventType:
         writePayload(static_cast<const PacketReceiveEvent&>(event), bytes);
         break;
      case TimeEventType:
         writePayload(static_cast<const TimeEvent&>(event), bytes);
         break;
      case ConsoleEventType:
         writePayload(static_cast<const ConsoleEvent&>(event), bytes);
         break;
      case SocketReceiveEventType:
         writePayload(static_cast<const SocketReceiveEvent&>(event), bytes);
         break;
      case SocketAcceptEventType:
         writePayload(static_cast<const SocketAcceptEvent&>(event), bytes);
         break;
      case SocketNotifyEventType:
         writePayload(static_cast<const SocketNotifyEvent&>(event), bytes);
         break;
      // A quit event is complete with its header; an unknown type keeps a zeroed payload.
      default:
         break;
   }
}

// The struct's constructor has already set type and size, so the overloads for fixed sizes fill
// only the payload fields.
void EventRecord::read(const U8* bytes, InputEvent& event)
{
   event.deviceInst = readLittleEndianU32(bytes + 4);
   event.fValue = readF32(bytes + 8);
   event.deviceType = readLittleEndianU16(bytes + 12);
   event.objType = readLittleEndianU16(bytes + 14);
   event.ascii = readLittleEndianU16(bytes + 16);
   event.objInst = readLittleEndianU16(bytes + 18);
   event.action = bytes[20];
   event.modifier = bytes[21];
}

void EventRecord::read(const U8* bytes, MouseMoveEvent& event)
{
   event.xPos = S32(readLittleEndianU32(bytes + 4));
   event.yPos = S32(readLittleEndianU32(bytes + 8));
   event.modifier = bytes[12];
}

void EventRecord::read(const U8* bytes, PacketReceiveEvent& event)
{
   // The size must come from the record, because the constructor leaves it at that of an empty
   // packet. Handlers get the data length from it; bytes of data past that length are not set.
   event.size = readSize(bytes);
   memCopy(event.sourceAddress, bytes + EventHeaderSize, NetAddressSize);
   memCopy(event.data, bytes + PacketReceiveEvent::HeaderSize, event.size - PacketReceiveEvent::HeaderSize);
}

void EventRecord::read(const U8* bytes, TimeEvent& event)
{
   event.elapsedTime = readLittleEndianU32(bytes + 4);
}

void EventRecord::read(const U8*, QuitEvent&) {}

void EventRecord::read(const U8* bytes, ConsoleEvent& event)
{
   event.size = readSize(bytes);
   // Unlike the write side, this copies the terminator too; check has made sure that it is there.
   memCopy(event.data, bytes + EventHeaderSize, event.size - EventHeaderSize);
}

void EventRecord::read(const U8* bytes, SocketReceiveEvent& event)
{
   event.size = readSize(bytes);
   event.tag = readLittleEndianU32(bytes + 4);
   // A record of 108 bytes yields 100 bytes of data after the 8-byte header and tag.
   memCopy(event.data, bytes + SocketReceiveEvent::HeaderSize, event.size - SocketReceiveEvent::HeaderSize);
}

void EventRecord::read(const U8* bytes, SocketAcceptEvent& event)
{
   event.portTag = readLittleEndianU32(bytes + 4);
   event.connectionTag = readLittleEndianU32(bytes + 8);
   memCopy(event.address, bytes + 12, NetAddressSize);
}

void EventRecord::read(const U8* bytes, SocketNotifyEvent& event)
{
   event.state = readLittleEndianU32(bytes + 4);
   event.tag = readLittleEndianU32(bytes + 8);
}
