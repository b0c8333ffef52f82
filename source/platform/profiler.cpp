#include "platform/profiler.h"

// Nothing measures yet: gProfiler stays nullptr, so no block is ever started.

Profiler* gProfiler = nullptr;

ProfilerMarker::ProfilerMarker(const char* name) : mName(name) {}

void Profiler::startBlock(ProfilerMarker* marker)
{
   (void)marker;
}

void Profiler::endBlock() {}
