#pragma once
// The profiler measures named blocks of code. Each measured site owns one marker, registered the
// first time the site runs, and brackets its code with PROFILE_START and PROFILE_END.

class ProfilerMarker
{
public:
   explicit ProfilerMarker(const char* name);
   const char* getName() const { return mName; }

private:
   const char* mName;
};

class Profiler
{
public:
   void startBlock(ProfilerMarker* marker);
   void endBlock();
};

// The profiler, or nullptr while none measures.
extern Profiler* gProfiler;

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
