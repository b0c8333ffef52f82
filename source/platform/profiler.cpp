/*
 * Measures how long nested blocks of code take and prints the result as percentages. Markers put
 * themselves on the list sMarkers; startMeasuredBlock finds or makes the node for its marker under
 * mCurrent, and endMeasuredBlock adds the elapsed ticks to node, marker and parent. Nodes form a
 * tree by call path, while a marker sums over all its paths. Starts and ends must pair up.
 * Requests to enable or dump only set flags, acted on when the end of a measured block brings
 * mStackDepth to 0, so they cut no open block in half.
 */
#include "platform/profiler.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/stringTable.h"
#include "core/tVector.h"
#include "host/hostProcessor.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstdarg>

// One marker reached along one path of open blocks. nextInAll links the nodes for freeing,
// nextInBucket is the hash chain within the parent, and nextSibling lists the parent's children
// for printing. newNode only zeroes the memory, so zero must stay a valid start for each field and
// none may need a constructor.
struct ProfilerData
{
   // Must be a power of two, as the bucket is found by masking: hash 71 & 31 is bucket 7.
   static constexpr U32 BucketCount = 32;

   ProfilerMarker* marker;
   ProfilerData* nextOfMarker;
   ProfilerData* nextInAll;
   ProfilerData* nextInBucket;
   ProfilerData* parent;
   ProfilerData* nextSibling;
   ProfilerData* firstChild;
   ProfilerData* buckets[BucketCount];
   ProfilerData* lastSeenChild;
   U32 markerHash;
   // Open blocks inside this node that got no node of their own; endMeasuredBlock takes these off
   // first.
   S32 subDepth;
   U32 invokeCount;
   U64 startTime;
   F64 totalTime;
   F64 subTime;
};

Profiler* gProfiler = nullptr;

namespace
{
   // Set by constant initialisation, before any constructor runs, so static markers can register
   // in any order.
   ProfilerMarker* sMarkers = nullptr;
   U64 (*sClockSource)() = nullptr;

   U64 now()
   {
      return sClockSource != nullptr ? sClockSource() : HostProcessor::readCycleCounter();
   }

   // Elapsed ticks keep all 64 bits: 32 would wrap after about a second and a half at 3 GHz.
   F64 elapsedSince(U64 start)
   {
      return F64(now() - start);
   }

   ProfilerData* newNode()
   {
      ProfilerData* node = static_cast<ProfilerData*>(memAlloc(sizeof(ProfilerData)));
      memSet(node, 0, sizeof(ProfilerData));
      return node;
   }

   // A percentage of the whole run's own time; a run with no measured time gives 0.
   F64 percentOf(F64 part, F64 whole)
   {
      return whole != 0 ? 100.0 * part / whole : 0.0;
   }
}

// Where the lines of a dump go: the console, or a file with one line feed after each line.
struct DumpWriter
{
   FileStream* file = nullptr;

   // A line is cut at 511 characters.
   void line(const char* format, ...) __attribute__((format(printf, 2, 3)))
   {
      char text[512];
      va_list args;
      va_start(args, format);
      strFormatV(text, sizeof(text), format, args);
      va_end(args);
      if (file != nullptr)
      {
         file->write(strLength(text), text);
         file->write(1, "\n");
      }
      else
      {
         Con::print("%s", text);
      }
   }
};

// enableMarker and the dump tell markers apart by name alone, so a name may be used once.
ProfilerMarker::ProfilerMarker(const char* name) : mName(name), mHash(StringTable::hashString(name))
{
   for (ProfilerMarker* marker = sMarkers; marker != nullptr; marker = marker->mNextMarker)
   {
      if (strCompare(marker->mName, name) == 0)
      {
         AssertFatal(false, "ProfilerMarker - a marker of this name already exists.");
      }
   }
   mNextMarker = sMarkers;
   sMarkers = this;
}

// The root is not linked into mAllNodes, so reset keeps it and the destructor frees it separately.
Profiler::Profiler() : mThreadPointer(__builtin_thread_pointer())
{
   mRoot = newNode();
   mCurrent = mRoot;
   gProfiler = this;
}

Profiler::~Profiler()
{
   reset();
   memFree(mRoot);
   if (gProfiler == this)
   {
      gProfiler = nullptr;
   }
}

// Change the source only while no block is open; otherwise a block's start and end come from
// different clocks. The unit is free, since dumps print ratios.
void Profiler::setClockSource(U64 (*source)())
{
   sClockSource = source;
}

ProfilerData* Profiler::findOrCreateChild(ProfilerMarker* marker)
{
   ProfilerData* parent = mCurrent;
   // Entering the same child again and again, as a loop does, skips the bucket search.
   if (parent->lastSeenChild != nullptr && parent->lastSeenChild->marker == marker)
   {
      return parent->lastSeenChild;
   }
   ProfilerData*& bucket = parent->buckets[marker->mHash & (ProfilerData::BucketCount - 1)];
   for (ProfilerData* child = bucket; child != nullptr; child = child->nextInBucket)
   {
      if (child->marker == marker)
      {
         return child;
      }
   }
   ProfilerData* child = newNode();
   child->marker = marker;
   child->markerHash = marker->mHash;
   child->parent = parent;
   child->nextOfMarker = marker->mFirstNode;
   marker->mFirstNode = child;
   child->nextInAll = mAllNodes;
   mAllNodes = child;
   child->nextInBucket = bucket;
   bucket = child;
   child->nextSibling = parent->firstChild;
   parent->firstChild = child;
   return child;
}

void Profiler::startMeasuredBlock(ProfilerMarker* marker)
{
   if (!onOwnThread())
   {
      return;
   }
   // Counted even while disabled, so that a later enable can wait for depth 0.
   mStackDepth++;
   if (!mEnabled)
   {
      return;
   }
   if (!marker->mEnabled || mCurrent->marker == marker)
   {
      // A disabled marker, or a marker entered again inside itself: the time stays with the
      // block that is open.
      mCurrent->subDepth++;
      return;
   }
   ProfilerData* node = findOrCreateChild(marker);
   marker->mInvokeCount++;
   node->invokeCount++;
   // Read after the lookup, so the cost of finding or allocating the node falls to the parent.
   node->startTime = now();
   mCurrent->lastSeenChild = node;
   mCurrent = node;
}

void Profiler::endMeasuredBlock()
{
   if (!onOwnThread())
   {
      return;
   }
   mStackDepth--;
   if (mEnabled)
   {
      // With a marker entered three times inside itself, subDepth is 2: two ends only lower it,
      // and the third closes the node with the whole time and one invocation.
      if (mCurrent->subDepth != 0)
      {
         mCurrent->subDepth--;
         return;
      }
      ProfilerData* node = mCurrent;
      ProfilerData* parent = node->parent;
      const F64 elapsed = elapsedSince(node->startTime);
      node->totalTime += elapsed;
      // Own time is total less sub. For A, B, A nested with 10, 6 and 2 ticks, A's marker gets
      // total 12 and sub 6, leaving 6 of its own: 4 outside B and 2 within it.
      parent->subTime += elapsed;
      node->marker->mTotalTime += elapsed;
      // The root has no marker.
      if (parent->marker != nullptr)
      {
         parent->marker->mSubTime += elapsed;
      }
      mCurrent = parent;
   }
   // With nothing open, mCurrent is the root. Restarting its startTime begins a new period for the
   // total that dump takes from it.
   if (mStackDepth == 0)
   {
      if (mDumpToConsole || mDumpToFile)
      {
         dump();
         mCurrent->startTime = now();
      }
      if (!mEnabled && mNextEnable)
      {
         mCurrent->startTime = now();
      }
      mEnabled = mNextEnable;
      refreshIdle();
   }
}

// Works at once, even inside open blocks: their ends then find mEnabled false and only lower
// mStackDepth. mNextEnable is left alone, so a profiler asked to run resumes when the stack
// empties.
void Profiler::reset()
{
   mEnabled = false;
   refreshIdle();
   while (mAllNodes != nullptr)
   {
      ProfilerData* next = mAllNodes->nextInAll;
      memFree(mAllNodes);
      mAllNodes = next;
   }
   for (ProfilerMarker* marker = sMarkers; marker != nullptr; marker = marker->mNextMarker)
   {
      marker->mTotalTime = 0;
      marker->mSubTime = 0;
      marker->mInvokeCount = 0;
      marker->mFirstNode = nullptr;
   }
   // mCurrent may point at a node just freed, as do the root's links, so all of them are cleared.
   mCurrent = mRoot;
   mRoot->firstChild = nullptr;
   memSet(mRoot->buckets, 0, sizeof(mRoot->buckets));
   mRoot->lastSeenChild = nullptr;
   mRoot->invokeCount = 0;
   mRoot->subDepth = 0;
   mRoot->startTime = 0;
   mRoot->totalTime = 0;
   mRoot->subTime = 0;
}

void Profiler::enable(bool enabled)
{
   mNextEnable = enabled;
   refreshIdle();
}

// The latest request wins: a console dump cancels a file dump, and the reverse.
void Profiler::dumpToConsole()
{
   mDumpToConsole = true;
   mDumpToFile = false;
   mDumpFileName[0] = '\0';
   refreshIdle();
}

void Profiler::dumpToFile(const char* fileName)
{
   // The terminator needs the last byte. A refused name leaves an earlier request in place.
   if (strLength(fileName) >= DumpFileNameSize)
   {
      Con::error("Profiler::dumpToFile - the file name is longer than %u characters.", DumpFileNameSize - 1);
      return;
   }
   mDumpToFile = true;
   mDumpToConsole = false;
   strCopy(mDumpFileName, fileName);
   refreshIdle();
}

void Profiler::enableMarker(const char* name, bool enabled)
{
   reset();
   const U32 length = strLength(name);
   if (length == 0)
   {
      return;
   }
   // "Render*" compares the first 6 characters; a lone "*" compares none and so matches every
   // marker.
   const bool prefix = name[length - 1] == '*';
   for (ProfilerMarker* marker = sMarkers; marker != nullptr; marker = marker->mNextMarker)
   {
      const bool matches = prefix ? strCompareN(marker->mName, name, length - 1) == 0
                                  : strCompare(marker->mName, name) == 0;
      if (matches)
      {
         marker->mEnabled = enabled;
      }
   }
}

// Relinks only the sibling list, largest total first; the buckets used for lookup stay as they
// are.
void Profiler::sortChildren(ProfilerData* node)
{
   Vector<ProfilerData*> children;
   for (ProfilerData* child = node->firstChild; child != nullptr; child = child->nextSibling)
   {
      children.push_back(child);
   }
   std::stable_sort(children.begin(), children.end(),
                    [](const ProfilerData* a, const ProfilerData* b) { return a->totalTime > b->totalTime; });
   node->firstChild = nullptr;
   // Pushing to the front from the smallest up leaves the largest first: totals 3, 9, 5 end as 9,
   // 5, 3.
   for (U32 i = children.size(); i > 0; i--)
   {
      children[i - 1]->nextSibling = node->firstChild;
      node->firstChild = children[i - 1];
   }
}

// Prints a node, clears its figures and goes down into its children. All levels share the one
// indent buffer, each adding two spaces and cutting them off again before it returns.
void Profiler::dumpTree(ProfilerData* node, char* indent, U32 indentLength, F64 total, DumpWriter& out)
{
   out.line("%7.3f %7.3f %8d %s%s", percentOf(node->totalTime, total),
            percentOf(node->totalTime - node->subTime, total), S32(node->invokeCount), indent,
            node->marker != nullptr ? node->marker->mName : "ROOT");
   node->totalTime = 0;
   node->subTime = 0;
   node->invokeCount = 0;

   // Deeper paths than the indent can show are printed at its deepest level.
   const U32 childIndent = indentLength + 2 < DumpFileNameSize ? indentLength + 2 : indentLength;
   indent[indentLength] = ' ';
   indent[indentLength + 1 < DumpFileNameSize ? indentLength + 1 : indentLength] = ' ';
   // Written last, because at the deepest level childIndent equals indentLength and the terminator
   // must replace the spaces.
   indent[childIndent] = '\0';
   // Sorting has to come before the recursion, which sets each printed child's total to 0.
   sortChildren(node);
   for (ProfilerData* child = node->firstChild; child != nullptr; child = child->nextSibling)
   {
      // Nodes outlive a dump, so one not entered since the last dump is skipped with everything
      // below it.
      if (child->invokeCount != 0)
      {
         dumpTree(child, indent, childIndent, total, out);
      }
   }
   indent[indentLength] = '\0';
}

void Profiler::dump()
{
   const bool wasEnabled = mEnabled;
   // Writing the dump may itself enter measured blocks. With measuring off and the depth raised,
   // they are not recorded and cannot reach depth 0, which would start the dump again.
   mEnabled = false;
   mStackDepth++;

   Vector<ProfilerMarker*> markers;
   F64 total = 0;
   for (ProfilerMarker* marker = sMarkers; marker != nullptr; marker = marker->mNextMarker)
   {
      markers.push_back(marker);
      // Own times add up to the time of the outermost blocks: A with 10 ticks around B with 6
      // gives 4 + 6 = 10.
      total += marker->mTotalTime - marker->mSubTime;
   }
   std::stable_sort(markers.begin(), markers.end(),
                    [](const ProfilerMarker* a, const ProfilerMarker* b)
                    { return a->mTotalTime - a->mSubTime > b->mTotalTime - b->mSubTime; });

   FileStream file;
   DumpWriter out;
   bool writing = mDumpToConsole;
   if (!writing && mDumpToFile && mDumpFileName[0] != '\0')
   {
      char fullPath[Platform::MaxPathLength];
      if (gResourceManager != nullptr && Platform::makeFullPath(mDumpFileName, fullPath, sizeof(fullPath)) &&
          gResourceManager->openFileForWrite(fullPath, file))
      {
         out.file = &file;
         writing = true;
      }
      else
      {
         Con::error("Profiler::dumpToFile - cannot write the profile to '%s'.", mDumpFileName);
      }
   }

   // If the file could not be opened, the figures are kept for a later dump, but the request is
   // dropped below.
   if (writing)
   {
      out.line("Profiler Data Dump:");
      out.line("Ordered by non-sub total time -");
      out.line("%%NSTime  %% Time  Invoke #  Name");
      for (ProfilerMarker* marker : markers)
      {
         // Own time comes first here, while the tree further down puts total time first.
         out.line("%7.3f %7.3f %8d %s", percentOf(marker->mTotalTime - marker->mSubTime, total),
                  percentOf(marker->mTotalTime, total), S32(marker->mInvokeCount), marker->mName);
         marker->mTotalTime = 0;
         marker->mSubTime = 0;
         marker->mInvokeCount = 0;
      }
      out.line("%s", "");
      out.line("Ordered by stack trace total time -");
      out.line("%% Time  %% NSTime  Invoke #  Name");
      // No endMeasuredBlock closes the root, so its total is taken here. It includes time outside
      // any block, which the divisor lacks: 200 ticks with 50 in blocks print as 400 percent.
      mRoot->totalTime = elapsedSince(mRoot->startTime);
      char indent[DumpFileNameSize] = {};
      dumpTree(mRoot, indent, 0, total, out);
   }
   file.close();

   mStackDepth--;
   mEnabled = wasEnabled;
   mDumpToConsole = false;
   mDumpToFile = false;
   mDumpFileName[0] = '\0';
   refreshIdle();
}

namespace
{
   // The one profiler, measuring on the thread that runs static initialisation.
   Profiler sProfiler;
}

// The argument counts include the function's name, so 3 means two arguments. It discards all
// figures through enableMarker's reset.
ConsoleFunction(profilerMarkerEnable, void, 3, 3, "(markerName, enable)")
{
   if (gProfiler != nullptr)
   {
      gProfiler->enableMarker(argv[1], strToBool(argv[2]));
   }
}

// Shows its effect only when the stack next empties, as the two dump functions do.
ConsoleFunction(profilerEnable, void, 2, 2, "(enable)")
{
   if (gProfiler != nullptr)
   {
      gProfiler->enable(strToBool(argv[1]));
   }
}

ConsoleFunction(profilerDump, void, 1, 1, "()")
{
   if (gProfiler != nullptr)
   {
      gProfiler->dumpToConsole();
   }
}

ConsoleFunction(profilerDumpToFile, void, 2, 2, "(filename)")
{
   if (gProfiler != nullptr)
   {
      gProfiler->dumpToFile(argv[1]);
   }
}

ConsoleFunction(profilerReset, void, 1, 1, "()")
{
   if (gProfiler != nullptr)
   {
      gProfiler->reset();
   }
}

// Groups the console functions defined above.
void registerProfilerFunctions()
{
   ConsoleGroupBegin(Profiler, "Profiler functionality.");
   ConsoleDeclare(profilerMarkerEnable);
   ConsoleDeclare(profilerEnable);
   ConsoleDeclare(profilerDump);
   ConsoleDeclare(profilerDumpToFile);
   ConsoleDeclare(profilerReset);
   ConsoleGroupEnd(Profiler);
}
