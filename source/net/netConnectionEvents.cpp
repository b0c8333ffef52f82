// The events section of a connection's data packets: the send and receive queues, the section's
// wire format, and resends and delivery reports from packet notifications.
//
// The section: for each unordered event a 1 flag, its class id and its record, then a 0 flag;
// for each ordered event a 1 flag, a flag that is 1 when its sequence follows the previous
// one's (else the 7-bit sequence), its class id and its record, then a 0 flag.

#include "net/netConnection.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "net/netEvent.h"

namespace
{
   // Notes are recycled; their blocks go back when none is in use.
   ChunkAllocator& noteChunker()
   {
      static ChunkAllocator chunker(16376);
      return chunker;
   }
   void* sFreeNotes = nullptr;
   U32 sNotesInUse = 0;

   // An ordered event may be sent only this far past the last one acknowledged.
   constexpr S32 OrderedWindow = 126;
   // The receiving side's first "previous sequence".
   constexpr S32 FirstPreviousSequence = 254;
}

NetConnection::EventNote* NetConnection::allocNote()
{
   sNotesInUse++;
   if (sFreeNotes != nullptr)
   {
      EventNote* note = static_cast<EventNote*>(sFreeNotes);
      sFreeNotes = note->mNextEvent;
      return note;
   }
   return static_cast<EventNote*>(noteChunker().alloc(sizeof(EventNote)));
}

void NetConnection::freeNote(EventNote* note)
{
   note->mNextEvent = static_cast<EventNote*>(sFreeNotes);
   sFreeNotes = note;
   if (--sNotesInUse == 0)
   {
      sFreeNotes = nullptr;
      noteChunker().freeBlocks();
   }
}

void NetConnection::insertBySequence(EventNote** head, EventNote* note)
{
   EventNote** walk = head;
   while (*walk != nullptr && (*walk)->mSeqCount < note->mSeqCount)
   {
      walk = &(*walk)->mNextEvent;
   }
   note->mNextEvent = *walk;
   *walk = note;
}

bool NetConnection::postNetEvent(NetEvent* event)
{
   if (!mSendingEvents)
   {
      event->incRef();
      event->decRef();
      return false;
   }
   EventNote* note = allocNote();
   event->incRef();
   note->mEvent = event;
   note->mNextEvent = nullptr;
   if (event->getGuaranteeType() == NetEvent::GuaranteedOrdered)
   {
      note->mSeqCount = mNextSendEventSeq++;
      if (mSendEventQueueTail != nullptr)
      {
         mSendEventQueueTail->mNextEvent = note;
      }
      else
      {
         mSendEventQueueHead = note;
      }
      mSendEventQueueTail = note;
   }
   else
   {
      note->mSeqCount = -1;
      if (mUnorderedSendEventQueueTail != nullptr)
      {
         mUnorderedSendEventQueueTail->mNextEvent = note;
      }
      else
      {
         mUnorderedSendEventQueueHead = note;
      }
      mUnorderedSendEventQueueTail = note;
   }
   return true;
}

void NetConnection::postConnectionMessage(U32 message, U32 sequence, U32 ghostCount)
{
   postNetEvent(new ConnectionMessageEvent(sequence, message, ghostCount));
}

void NetConnection::eventWritePacket(BitStream* stream, PacketNotify* notify)
{
   EventNote* packHead = nullptr;
   EventNote** packTail = &packHead;
   const auto writeEvent = [&](EventNote* note) {
      stream->writeClassId(U32(note->mEvent->getClassRep()->getClassId(mNetClassGroup)),
                           AbstractClassRep::NetClassTypeEvent, mNetClassGroup);
      note->mEvent->pack(this, stream);
      note->mNextEvent = nullptr;
      *packTail = note;
      packTail = &note->mNextEvent;
   };

   while (mUnorderedSendEventQueueHead != nullptr && !stream->isFull())
   {
      EventNote* note = mUnorderedSendEventQueueHead;
      mUnorderedSendEventQueueHead = note->mNextEvent;
      stream->writeFlag(true);
      writeEvent(note);
   }
   if (mUnorderedSendEventQueueHead == nullptr)
   {
      mUnorderedSendEventQueueTail = nullptr;
   }
   stream->writeFlag(false);

   S32 previous = -2;
   while (mSendEventQueueHead != nullptr && !stream->isFull() &&
          mSendEventQueueHead->mSeqCount <= mLastAckedEventSeq + OrderedWindow)
   {
      EventNote* note = mSendEventQueueHead;
      mSendEventQueueHead = note->mNextEvent;
      stream->writeFlag(true);
      if (!stream->writeFlag(note->mSeqCount == previous + 1))
      {
         stream->writeInt(U32(note->mSeqCount), 7);
      }
      previous = note->mSeqCount;
      writeEvent(note);
   }
   if (mSendEventQueueHead == nullptr)
   {
      mSendEventQueueTail = nullptr;
   }
   stream->writeFlag(false);

   for (EventNote* walk = packHead; walk != nullptr; walk = walk->mNextEvent)
   {
      walk->mEvent->notifySent(this);
   }
   notify->eventList = packHead;
}

void NetConnection::eventPacketDropped(PacketNotify* notify)
{
   EventNote* walk = notify->eventList;
   notify->eventList = nullptr;
   while (walk != nullptr)
   {
      EventNote* next = walk->mNextEvent;
      switch (walk->mEvent->getGuaranteeType())
      {
         case NetEvent::Unguaranteed:
            walk->mEvent->notifyDelivered(this, false);
            walk->mEvent->decRef();
            freeNote(walk);
            break;
         case NetEvent::Guaranteed:
            walk->mNextEvent = mUnorderedSendEventQueueHead;
            mUnorderedSendEventQueueHead = walk;
            if (mUnorderedSendEventQueueTail == nullptr)
            {
               mUnorderedSendEventQueueTail = walk;
            }
            break;
         default:
            insertBySequence(&mSendEventQueueHead, walk);
            if (walk->mNextEvent == nullptr)
            {
               mSendEventQueueTail = walk;
            }
            break;
      }
      walk = next;
   }
}

void NetConnection::eventPacketReceived(PacketNotify* notify)
{
   EventNote* walk = notify->eventList;
   notify->eventList = nullptr;
   while (walk != nullptr)
   {
      EventNote* next = walk->mNextEvent;
      if (walk->mEvent->getGuaranteeType() != NetEvent::GuaranteedOrdered)
      {
         walk->mEvent->notifyDelivered(this, true);
         walk->mEvent->decRef();
         freeNote(walk);
      }
      else
      {
         insertBySequence(&mNotifyEventList, walk);
      }
      walk = next;
   }
   while (mNotifyEventList != nullptr && mNotifyEventList->mSeqCount == mLastAckedEventSeq + 1)
   {
      EventNote* note = mNotifyEventList;
      mNotifyEventList = note->mNextEvent;
      mLastAckedEventSeq++;
      note->mEvent->notifyDelivered(this, true);
      note->mEvent->decRef();
      freeNote(note);
   }
}

void NetConnection::processEvent(NetEvent* event)
{
   event->process(this);
   event->decRef();
}

void NetConnection::eventReadPacket(BitStream* stream)
{
   // Processing runs script, which may delete this connection.
   SimObjectPtr<NetConnection> self(this);
   bool unordered = true;
   S32 previous = FirstPreviousSequence;
   for (;;)
   {
      bool more = stream->readFlag();
      if (unordered && !more)
      {
         unordered = false;
         more = stream->readFlag();
      }
      if (!more)
      {
         break;
      }

      S32 sequence = -1;
      if (!unordered)
      {
         sequence = stream->readFlag() ? (previous + 1) & 0x7F : S32(stream->readInt(7));
         previous = sequence;
      }

      const S32 classId = stream->readClassId(AbstractClassRep::NetClassTypeEvent, mNetClassGroup);
      ConsoleObject* created =
         classId < 0 ? nullptr
                     : AbstractClassRep::createById(mNetClassGroup, AbstractClassRep::NetClassTypeEvent, U32(classId));
      NetEvent* event = dynamic_cast<NetEvent*>(created);
      if (event == nullptr)
      {
         delete created;
         setLastError("Invalid packet.");
         return;
      }
      const S32 direction = event->getClassRep()->getNetEventDirection();
      if ((direction == AbstractClassRep::NetEventDirServerToClient && !isConnectionToServer()) ||
          (direction == AbstractClassRep::NetEventDirClientToServer && isConnectionToServer()))
      {
         delete event;
         setLastError("Invalid Packet.");
         return;
      }
      event->setSourceId(getId());
      event->unpack(this, stream);
      if (getLastError()[0] == '\0' && stream->hasError())
      {
         // The record ran past the end of the packet.
         setLastError("Invalid packet.");
      }
      if (getLastError()[0] != '\0')
      {
         delete event;
         return;
      }

      event->incRef();
      if (unordered)
      {
         processEvent(event);
         if (self == nullptr || getLastError()[0] != '\0')
         {
            return;
         }
         continue;
      }

      sequence |= mNextRecvEventSeq & ~0x7F;
      if (sequence < mNextRecvEventSeq)
      {
         sequence += 128;
      }
      EventNote** walk = &mWaitSeqEvents;
      while (*walk != nullptr && (*walk)->mSeqCount < sequence)
      {
         walk = &(*walk)->mNextEvent;
      }
      if (*walk != nullptr && (*walk)->mSeqCount == sequence)
      {
         // A peer repeating a sequence would grow the queue without end.
         event->decRef();
         setLastError("Invalid packet.");
         return;
      }
      EventNote* note = allocNote();
      note->mEvent = event;
      note->mSeqCount = sequence;
      note->mNextEvent = *walk;
      *walk = note;
   }

   while (mWaitSeqEvents != nullptr && mWaitSeqEvents->mSeqCount == mNextRecvEventSeq)
   {
      EventNote* note = mWaitSeqEvents;
      mWaitSeqEvents = note->mNextEvent;
      mNextRecvEventSeq++;
      NetEvent* event = note->mEvent;
      freeNote(note);
      processEvent(event);
      if (self == nullptr || getLastError()[0] != '\0')
      {
         return;
      }
   }
}

void NetConnection::eventOnRemove()
{
   for (EventNote** queue : {&mSendEventQueueHead, &mUnorderedSendEventQueueHead, &mWaitSeqEvents, &mNotifyEventList})
   {
      while (*queue != nullptr)
      {
         EventNote* note = *queue;
         *queue = note->mNextEvent;
         note->mEvent->decRef();
         freeNote(note);
      }
   }
   mSendEventQueueTail = nullptr;
   mUnorderedSendEventQueueTail = nullptr;
}
