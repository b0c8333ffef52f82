#pragma once
// The profiler measures named blocks of code on the main thread. Each measured site owns one
// marker, registered the first time the site runs, and brackets its code with PROFILE_START and
// PROFILE_END. Blocks nest into a call tree; a dump reports each marker's own cost and the cost
// of every path through the tree, at the end of the outermost block.

#include "platform/types.h"

struct ProfilerData;

class ProfilerMarker
{
public:
   // Registers the marker; a name must be unique.
   explicit ProfilerMarker(const char* name);
   ProfilerMarker(const ProfilerMarker&) = delete;
   ProfilerMarker& operator=(const ProfilerMarker&) = delete;

   const char* getName() const { return mName; }

private:
   friend class Profiler;

   const char* mName;
   U32 mHash;
   ProfilerData* mFirstNode = nullptr;
   ProfilerMarker* mNextMarker;
   F64 mTotalTime = 0;
   F64 mSubTime = 0;
   U32 mInvokeCount = 0;
   bool mEnabled = true;
};

class Profiler
{
public:
   // Makes this the global profiler, measuring on the calling thread.
   Profiler();
   ~Profiler();
   Profiler(const Profiler&) = delete;
   Profiler& operator=(const Profiler&) = delete;

   // While nothing is measured or waiting to be dumped, a block only counts its depth on the
   // profiler's thread, inline, so that the blocks left in hot code cost next to nothing.
   void startBlock(ProfilerMarker* marker)
   {
      if (mIdle)
      {
         if (onOwnThread())
         {
            mStackDepth++;
         }
         return;
      }
      startMeasuredBlock(marker);
   }
   void endBlock()
   {
      if (mIdle)
      {
         if (onOwnThread())
         {
            mStackDepth--;
         }
         return;
      }
      endMeasuredBlock();
   }

   // Whether blocks only count their depth: code that runs no script may then leave its blocks
   // out, as their starts and ends would cancel.
   bool isIdle() const { return mIdle; }

   // Clears every measurement; measuring pauses until the outermost block ends.
   void reset();
   // Takes effect when the outermost block ends, so a pass is never half measured.
   void enable(bool enabled);
   // Each request replaces the other; the dump happens when the outermost block ends.
   void dumpToConsole();
   // A name longer than 255 characters is refused with a console error.
   void dumpToFile(const char* fileName);
   // A name ending in '*' sets every marker whose name starts with the text before it. Clears
   // every measurement first.
   void enableMarker(const char* name, bool enabled);

   static constexpr U32 DumpFileNameSize = 256;

   // For tests: the clock reads this function instead of the processor's cycle counter;
   // nullptr gives the counter back.
   static void setClockSource(U64 (*source)());

private:
   // The thread's own control block: telling threads apart needs no call.
   bool onOwnThread() const { return __builtin_thread_pointer() == mThreadPointer; }
   // Whether a block has anything to do beyond counting its depth.
   void refreshIdle() { mIdle = !mEnabled && !mNextEnable && !mDumpToConsole && !mDumpToFile; }
   void startMeasuredBlock(ProfilerMarker* marker);
   void endMeasuredBlock();
   void dump();
   void dumpTree(ProfilerData* node, char* indent, U32 indentLength, F64 total, struct DumpWriter& out);
   void sortChildren(ProfilerData* node);
   ProfilerData* findOrCreateChild(ProfilerMarker* marker);

   ProfilerData* mCurrent;
   ProfilerData* mRoot;
   ProfilerData* mAllNodes = nullptr;
   const void* mThreadPointer;
   S32 mStackDepth = 0;
   bool mIdle = true;
   bool mEnabled = false;
   bool mNextEnable = false;
   bool mDumpToConsole = false;
   bool mDumpToFile = false;
   char mDumpFileName[DumpFileNameSize] = {};
};

// The profiler, or nullptr while none exists.
extern Profiler* gProfiler;

inline bool isProfilerIdle()
{
   return gProfiler == nullptr || gProfiler->isIdle();
}

#define PROFILE_START(name)                                                                                  \
   static ProfilerMarker profilerMarker##name(#name);                                                        \
   if (gProfiler != nullptr)                                                                                 \
   {                                                                                                         \
      gProfiler->startBlock(&profilerMarker##name);                                                          \
   }

#define PROFILE_END()                                                                                        \
   if (gProfiler != nullptr)                                                                                 \
   {                                                                                                         \
      gProfiler->endBlock();                                                                                 \
   }
