/*
 * Numbers outgoing data packets, checks the headers of incoming packets, and turns the peer's ack
 * mask into handleNotify calls. buildSendPacketHeader writes out the state that processRawPacket
 * updates, so pings and acks also report what has arrived. Sequences are kept as 32-bit counters,
 * of which the low 9 bits travel. A sender has to ask windowFull before it builds a data packet,
 * as the header builder does not.
 */
#include "net/connectionProtocol.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/bitStream.h"
#include "platform/platformString.h"

bool ConnectionProtocol::smLogging = false;

S32 NetStats::bitsSent = 0;
S32 NetStats::bitsReceived = 0;
S32 NetStats::ghostUpdates = 0;

namespace
{
   const char* const PacketTypeNames[] = {"DataPacket", "PingPacket", "AckPacket"};

   // A 9-bit wire value taken into the 512-block of reference, or the next block when that
   // would put it below reference.
   U32 extendSequence(U32 wire, U32 reference)
   {
      // With reference 510 a wire value of 3 gives 3, which is below 510, so the result is 515. An
      // old value jumps ahead the same way: 99 against reference 100 becomes 611, which
      // processRawPacket then drops as out of window.
      U32 value = wire | (reference & ~0x1FFu);
      if (value < reference)
      {
         value += 512;
      }
      return value;
   }
}

ConnectionProtocol::ConnectionProtocol() = default;

void ConnectionProtocol::buildSendPacketHeader(BitStream* stream, S32 packetType)
{
   // Bytes needed for the sequences since mLastRecvAckAck, rounded up: 10 of them give (10 + 7) >>
   // 3 = 2. processRawPacket keeps the distance at 32 or less, so 4 bytes are enough.
   const U32 ackByteCount = (mLastSeqRecvd - mLastRecvAckAck + 7) >> 3;
   AssertFatal(ackByteCount <= 4, "ConnectionProtocol::buildSendPacketHeader - too many ack bytes.");
   if (packetType == DataPacket)
   {
      mLastSendSeq++;
   }
   stream->writeFlag(true);
   stream->writeInt(mConnectSequence & 1, 1);
   stream->writeInt(mLastSendSeq, 9);
   stream->writeInt(mLastSeqRecvd, 9);
   stream->writeInt(U32(packetType), 2);
   stream->writeInt(ackByteCount, 3);
   if (ackByteCount > 0)
   {
      stream->writeInt(mAckMask, S32(ackByteCount * 8));
   }
   if (smLogging)
   {
      Con::print("build hdr %d %d", mLastSendSeq, packetType);
   }
   if (packetType == DataPacket)
   {
      mLastSeqRecvdAtSend[mLastSendSeq & 0x1F] = mLastSeqRecvd;
   }
}

void ConnectionProtocol::sendPingPacket()
{
   // The header takes 25 bits plus at most 32 of ack mask, so it fits in 8 bytes.
   U8 buffer[16] = {};
   BitStream stream(buffer, sizeof(buffer));
   buildSendPacketHeader(&stream, PingPacket);
   if (smLogging)
   {
      Con::print("send ping %d", mLastSendSeq);
   }
   sendPacket(&stream);
}

void ConnectionProtocol::sendAckPacket()
{
   U8 buffer[16] = {};
   BitStream stream(buffer, sizeof(buffer));
   buildSendPacketHeader(&stream, AckPacket);
   if (smLogging)
   {
      Con::print("send ack %d", mLastSendSeq);
   }
   sendPacket(&stream);
}

bool ConnectionProtocol::windowFull() const
{
   // The limit is below the 32 entries of mLastSeqRecvdAtSend, so no entry is overwritten while
   // its packet still waits for an answer.
   return mLastSendSeq - mHighestAckedSeq >= MaxUnackedPackets;
}

void ConnectionProtocol::processRawPacket(BitStream* stream)
{
   NetStats::bitsReceived = S32(stream->getStreamSize());

   stream->readFlag();
   const U32 connectBit = stream->readInt(1);
   const U32 wireSequence = stream->readInt(9);
   const U32 wireHighestAck = stream->readInt(9);
   const U32 packetType = stream->readInt(2);
   const U32 ackByteCount = stream->readInt(3);
   if (connectBit != (mConnectSequence & 1) || ackByteCount > 4 || packetType == InvalidPacketType)
   {
      return;
   }
   const U32 peerAckMask = ackByteCount > 0 ? stream->readInt(S32(ackByteCount * 8)) : 0;
   if (stream->hasError())
   {
      return;
   }

   const U32 sequence = extendSequence(wireSequence, mLastSeqRecvd);
   if (sequence > mLastSeqRecvd + 31)
   {
      return;
   }
   const U32 highestAck = extendSequence(wireHighestAck, mHighestAckedSeq);
   // Refuses an ack for a packet not sent yet; an ack older than mHighestAckedSeq ends here too,
   // once extendSequence has moved it up a block.
   if (highestAck > mLastSendSeq)
   {
      return;
   }

   if (smLogging)
   {
      for (U32 skipped = mLastSeqRecvd + 1; skipped < sequence; skipped++)
      {
         Con::print("Not recv %d", skipped);
      }
      Con::print("Recv %d %s", sequence, PacketTypeNames[packetType]);
   }

   // A shift of 32 leaves nothing of the old mask.
   const U32 shift = sequence - mLastSeqRecvd;
   mAckMask = shift >= 32 ? 0 : mAckMask << shift;
   if (packetType == DataPacket)
   {
      mAckMask |= 1;
   }

   for (U32 own = mHighestAckedSeq + 1; own <= highestAck; own++)
   {
      // Bit 0 of the peer's mask is highestAck itself: with highestAck 20, packet 17 is bit 3.
      const U32 bit = highestAck - own;
      const bool delivered = bit < 32 && (peerAckMask & (1u << bit)) != 0;
      if (smLogging)
      {
         Con::print("Ack %d %d", own, delivered);
      }
      handleNotify(delivered);
      if (delivered)
      {
         // The peer has now seen what this packet reported, so later masks need not reach back
         // beyond that sequence.
         mLastRecvAckAck = mLastSeqRecvdAtSend[own & 0x1F];
         if (!mConnectionEstablished)
         {
            mConnectionEstablished = true;
            handleConnectionEstablished();
         }
      }
   }

   if (sequence - mLastRecvAckAck > 32)
   {
      mLastRecvAckAck = sequence - 32;
   }
   mHighestAckedSeq = highestAck;

   if (packetType == PingPacket)
   {
      sendAckPacket();
   }
   keepAlive();

   if (sequence != mLastSeqRecvd)
   {
      // Set before handlePacket, so a packet built in there already reports the new sequence.
      mLastSeqRecvd = sequence;
      if (packetType == DataPacket)
      {
         handlePacket(stream);
      }
   }
}

ConsoleFunction(DNetSetLogging, void, 2, 2, "(enabled) Logs every connection packet header built and read.")
{
   ConnectionProtocol::setLogging(strToBool(argv[1]));
}

void registerConnectionProtocolFunctions()
{
   ConsoleDeclare(DNetSetLogging);
}
