#include "platform/gameInterface.h"

#include "console/console.h"
#include "core/fileStream.h"
#include "core/littleEndian.h"
#include "host/hostInputWait.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "platform/threads/mutex.h"

GameInterface* Game = nullptr;

namespace
{
   // Guards the receiving queue, the choice of it, the journal mode and the journal's writes.
   // Created by the first application object at the latest and kept for the life of the
   // process, since other threads may post at any time.
   Mutex& queueMutex()
   {
      static Mutex* mutex = new Mutex();
      return *mutex;
   }

   // The journal, shared by recording and playback. A journal is a plain concatenation, in the
   // order they happened, of the posted event records and the values that other parts of the
   // system took from outside, so that a later run can replay them in place of live input.
   LargeStatic FileStream sJournal;

   class QueueLock
   {
   public:
      QueueLock() { queueMutex().lock(); }
      ~QueueLock() { queueMutex().unlock(); }
      QueueLock(const QueueLock&) = delete;
      QueueLock& operator=(const QueueLock&) = delete;
   };

   void freeRecords(Vector<U8*>& queue)
   {
      for (U8* record : queue)
      {
         memFree(record);
      }
      queue.clear();
   }

   template<class T>
   T readRecord(const U8* record)
   {
      T event;
      EventRecord::read(record, event);
      return event;
   }
}

GameInterface::GameInterface()
{
   queueMutex();
   Game = this;
}

GameInterface::~GameInterface()
{
   freeRecords(mEventQueue0);
   freeRecords(mEventQueue1);
   freeRecords(mSpareRecords);
   if (Game == this)
   {
      Game = nullptr;
   }
}

void GameInterface::postEvent(const Event& event)
{
   {
      QueueLock lock;
      // Live input has no effect during playback, but the user can still quit.
      if (mJournalMode == JournalPlay && event.type != QuitEventType)
      {
         return;
      }
      U8* record = takeRecord();
      EventRecord::write(event, record);
      if (mJournalMode == JournalSave)
      {
         // Flushed at once, so the journal is complete after every event.
         sJournal.write(event.size, record);
         sJournal.flush();
      }
      mCurrentQueue->push_back(record);
   }
   Host::signalInput();
}

U8* GameInterface::takeRecord()
{
   if (mSpareRecords.empty())
   {
      return static_cast<U8*>(memAlloc(MaxEventSize));
   }
   U8* record = mSpareRecords.last();
   mSpareRecords.pop_back();
   return record;
}

bool GameInterface::hasQueuedEvents() const
{
   QueueLock lock;
   return !mCurrentQueue->empty();
}

void GameInterface::processEvents()
{
   Vector<U8*>* taken;
   {
      QueueLock lock;
      taken = mCurrentQueue;
      mCurrentQueue = taken == &mEventQueue0 ? &mEventQueue1 : &mEventQueue0;
   }
   // Outside the lock, so that handlers may post; what they post waits for the next pass.
   for (U32 i = 0; i < taken->size(); ++i)
   {
      processEvent((*taken)[i]);
   }
   {
      QueueLock lock;
      for (U8* record : *taken)
      {
         if (mSpareRecords.size() < MaxSpareRecords)
         {
            mSpareRecords.push_back(record);
         }
         else
         {
            memFree(record);
         }
      }
   }
   taken->clear();
}

void GameInterface::processEvent(const U8* record)
{
   if (!mRunning || PlatformAssert::isProcessing())
   {
      return;
   }
   switch (EventRecord::readType(record))
   {
      case InputEventType:
         processInputEvent(readRecord<InputEvent>(record));
         break;
      case MouseMoveEventType:
         processMouseMoveEvent(readRecord<MouseMoveEvent>(record));
         break;
      case PacketReceiveEventType:
         processPacketReceiveEvent(readRecord<PacketReceiveEvent>(record));
         break;
      case TimeEventType:
         processTimeEvent(readRecord<TimeEvent>(record));
         break;
      case QuitEventType:
         processQuitEvent(readRecord<QuitEvent>(record));
         break;
      case ConsoleEventType:
         processConsoleEvent(readRecord<ConsoleEvent>(record));
         break;
      case SocketReceiveEventType:
         processSocketReceiveEvent(readRecord<SocketReceiveEvent>(record));
         break;
      case SocketAcceptEventType:
         processSocketAcceptEvent(readRecord<SocketAcceptEvent>(record));
         break;
      case SocketNotifyEventType:
         processSocketNotifyEvent(readRecord<SocketNotifyEvent>(record));
         break;
      default:
         break;
   }
}

void GameInterface::startJournal(S32 mode, const char* path)
{
   // Under the lock: a post on another thread may be writing to the stream that opens here.
   QueueLock lock;
   mJournalMode = mode;
   sJournal.open(path, mode == JournalSave ? File::Write : File::Read);
}

void GameInterface::endPlayback()
{
   if (mJournalBreak)
   {
      mRunning = false;
      return;
   }
   QueueLock lock;
   mJournalMode = JournalOff;
}

void GameInterface::saveJournal(const char* path)
{
   startJournal(JournalSave, path);
}

void GameInterface::playJournal(const char* path, bool breakFlag)
{
   mJournalBreak = breakFlag;
   startJournal(JournalPlay, path);
}

void GameInterface::stepJournal()
{
   if (mJournalMode != JournalPlay)
   {
      return;
   }
   // The journal is outside input: a record is read only when the file holds all of it, and
   // only into the record buffer.
   const U32 offset = sJournal.getPosition();
   const U32 streamSize = sJournal.getStreamSize();
   const U32 remaining = streamSize > offset ? streamSize - offset : 0;
   U8 record[MaxEventSize];
   if (remaining < EventHeaderSize)
   {
      if (remaining != 0)
      {
         Con::error("Journal: the record at byte %u is cut short; playback ends.", offset);
      }
      endPlayback();
      return;
   }
   if (!sJournal.read(EventHeaderSize, record))
   {
      endPlayback();
      return;
   }
   const U32 size = EventRecord::readSize(record);
   if (size < EventHeaderSize || size > MaxEventSize)
   {
      Con::error("Journal: the record at byte %u declares %u bytes; playback ends.", offset, size);
      endPlayback();
      return;
   }
   if (size > remaining)
   {
      Con::error("Journal: the record at byte %u is cut short; playback ends.", offset);
      endPlayback();
      return;
   }
   if (!sJournal.read(size - EventHeaderSize, record + EventHeaderSize))
   {
      endPlayback();
      return;
   }
   if (!EventRecord::check(record, size))
   {
      Con::error("Journal: the record at byte %u does not fit its event type; playback ends.", offset);
      endPlayback();
      return;
   }
   if (mJournalBreak && sJournal.getPosition() == sJournal.getStreamSize())
   {
      // There may be no debugger to break into; say so and go on.
      Con::print("Journal: the last record is next; break requested.");
   }
   processEvent(record);
}

FileStream& GameInterface::getJournalStream()
{
   return sJournal;
}

bool GameInterface::journalWriteU32(U32 value)
{
   U8 bytes[4];
   writeLittleEndianU32(bytes, value);
   return journalWriteBytes(sizeof(bytes), bytes);
}

bool GameInterface::journalReadU32(U32* value)
{
   U8 bytes[4];
   if (!journalReadBytes(sizeof(bytes), bytes))
   {
      return false;
   }
   *value = readLittleEndianU32(bytes);
   return true;
}

bool GameInterface::journalWriteBytes(U32 size, const void* buffer)
{
   // Posts on other threads write records to the same stream.
   QueueLock lock;
   return sJournal.write(size, buffer);
}

bool GameInterface::journalReadBytes(U32 size, void* buffer)
{
   return sJournal.read(size, buffer);
}
