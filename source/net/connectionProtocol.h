#pragma once
// The sequencing layer under every connection. Data packets are numbered; each packet tells the
// peer which of its packets arrived, and the peer's answers become exactly one delivered-or-
// dropped notification per data packet sent, in order. Ping and ack packets keep the link alive.
// What packets carry, how they leave and what a notification means belong to the subclass.
//
// Header, least significant bit first: 1 (a connection packet), the connect sequence's low bit,
// 9 bits of the last sent sequence, 9 bits of the last received one, 2 bits of packet type,
// 3 bits of ack byte count and that many bytes of the ack mask.

#include "platform/types.h"

class BitStream;

// The statistics scripts read as $Stats::netBitsSent and the like.
namespace NetStats
{
   // The size limit of the stream the last packet was written into.
   extern S32 bitsSent;
   // The byte length of the last packet received.
   extern S32 bitsReceived;
   // Ghost records read.
   extern S32 ghostUpdates;
}

class ConnectionProtocol
{
public:
   enum PacketType
   {
      DataPacket = 0,
      PingPacket = 1,
      AckPacket = 2,
      InvalidPacketType = 3
   };

   // At most this many data packets are ever unacknowledged.
   static constexpr U32 MaxUnackedPackets = 30;

   ConnectionProtocol();
   virtual ~ConnectionProtocol() = default;

   // For a data packet the sequence advances first, and the window remembers what had arrived.
   void buildSendPacketHeader(BitStream* stream, S32 packetType = DataPacket);
   void sendPingPacket();
   void sendAckPacket();
   bool windowFull() const;

   // A packet routed to this connection. Malformed or out-of-window packets are dropped.
   virtual void processRawPacket(BitStream* stream);

   // The header's log lines of DNetSetLogging.
   static void setLogging(bool enabled) { smLogging = enabled; }
   static bool isLogging() { return smLogging; }

   U32 getLastSendSequence() const { return mLastSendSeq; }
   U32 getLastSeqRecvd() const { return mLastSeqRecvd; }
   U32 getHighestAckedSeq() const { return mHighestAckedSeq; }
   bool isConnectionEstablished() const { return mConnectionEstablished; }

protected:
   virtual void sendPacket(BitStream* stream) = 0;
   // Every accepted packet.
   virtual void keepAlive() = 0;
   virtual void handleConnectionEstablished() = 0;
   // Once per data packet sent, oldest first.
   virtual void handleNotify(bool delivered) = 0;
   // The payload of a new data packet.
   virtual void handlePacket(BitStream* stream) = 0;

   // Only the low bit travels; set when the connection is made.
   U32 mConnectSequence = 0;
   bool mConnectionEstablished = false;

private:
   static bool smLogging;

   // Entry s mod 32: the last received sequence when data packet s was sent.
   U32 mLastSeqRecvdAtSend[32] = {};
   U32 mLastSeqRecvd = 0;
   U32 mHighestAckedSeq = 0;
   U32 mLastSendSeq = 0;
   U32 mAckMask = 0;
   U32 mLastRecvAckAck = 0;
};

void registerConnectionProtocolFunctions();
