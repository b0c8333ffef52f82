#pragma once
// The application object: owner of the event queue and the journal. Producers on any thread
// post events; once per main-loop pass the main thread takes everything queued so far and
// hands each record to the handler of its type. The game's class overrides the handlers.

#include "core/tVector.h"
#include "platform/event.h"
#include "platform/types.h"

class FileStream;

class GameInterface
{
public:
   enum JournalMode
   {
      JournalOff = 0,
      JournalSave = 1,
      JournalPlay = 2
   };

   // Makes this the global application object and creates the queue mutex when there is none.
   GameInterface();
   virtual ~GameInterface();
   GameInterface(const GameInterface&) = delete;
   GameInterface& operator=(const GameInterface&) = delete;

   // The display layer's hooks: release and re-create every texture when its device changes,
   // and repaint everything at the next frame.
   virtual void releaseTextures() {}
   virtual void reloadTextures() {}
   virtual void refreshCanvas() {}

   // The life of the process: initialize, main-loop passes while running, then shutdown; when
   // initialize fails nothing else runs. Returns the exit status.
   virtual S32 main(S32 argc, const char** argv);
   virtual bool initialize(S32, const char**) { return false; }
   virtual void mainLoop() {}
   virtual void shutdown() {}

   // When set, shutdown finally starts the executable again.
   bool isRestarting() const { return mRestart; }
   void setRestart(bool restart) { mRestart = restart; }

   // Copies and queues the event; the only entry that any thread may call. While a journal plays
   // back, live events other than quit are dropped; while one records, each is written to it.
   virtual void postEvent(const Event& event);
   // Dispatches everything queued so far. Events posted meanwhile wait for the next call.
   virtual void processEvents();
   // Whether the next processEvents has anything to dispatch.
   bool hasQueuedEvents() const;
   // Hands one record to the handler of its type; ignored while not running or while an
   // assertion is being handled. record holds a record that EventRecord::check accepted.
   virtual void processEvent(const U8* record);

   virtual void processPacketReceiveEvent(const PacketReceiveEvent&) {}
   virtual void processMouseMoveEvent(const MouseMoveEvent&) {}
   virtual void processInputEvent(const InputEvent&) {}
   virtual void processQuitEvent(const QuitEvent&) {}
   virtual void processTimeEvent(const TimeEvent&) {}
   virtual void processConsoleEvent(const ConsoleEvent&) {}
   virtual void processSocketAcceptEvent(const SocketAcceptEvent&) {}
   virtual void processSocketReceiveEvent(const SocketReceiveEvent&) {}
   virtual void processSocketNotifyEvent(const SocketNotifyEvent&) {}

   // 0 unless start-up failed; a second copy that ends because the first runs is no failure.
   S32 getExitStatus() const { return mExitStatus; }
   void setExitStatus(S32 status) { mExitStatus = status; }

   bool isRunning() const { return mRunning; }
   void setRunning(bool running) { mRunning = running; }

   S32 getJournalMode() const { return mJournalMode; }
   bool isJournalWriting() const { return mJournalMode == JournalSave; }
   bool isJournalReading() const { return mJournalMode == JournalPlay; }

   // Recording runs until the process ends. The mode is set even when the file does not open.
   void saveJournal(const char* path);
   // breakFlag: stop the game when the journal ends, instead of going back to live input.
   void playJournal(const char* path, bool breakFlag);
   // One playback step: reads the next record and dispatches it directly.
   void stepJournal();

   static FileStream& getJournalStream();
   // Other parts of the system record the values they take while a journal records, and read
   // them back instead of the live values while it plays. Each returns the stream's success.
   static bool journalWriteU32(U32 value);
   static bool journalReadU32(U32* value);
   static bool journalWriteBytes(U32 size, const void* buffer);
   static bool journalReadBytes(U32 size, void* buffer);

private:
   void startJournal(S32 mode, const char* path);
   // A journal's end: stop the game when asked to, otherwise accept live input again.
   void endPlayback();

   // A record for an event, of the largest size: spare ones are reused, so that a stream of
   // events is not an allocation each. Called under the queue's lock.
   U8* takeRecord();

   S32 mJournalMode = JournalOff;
   bool mRunning = true;
   bool mJournalBreak = false;
   Vector<U8*> mEventQueue0;
   Vector<U8*> mEventQueue1;
   Vector<U8*>* mCurrentQueue = &mEventQueue0;
   // Records of dispatched events kept for reuse, at most MaxSpareRecords; under the queue's lock.
   static constexpr U32 MaxSpareRecords = 128;
   Vector<U8*> mSpareRecords;
   bool mRestart = false;
   S32 mExitStatus = 0;
};

// The one application object, which every producer and consumer of events uses.
extern GameInterface* Game;
