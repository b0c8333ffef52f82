#pragma once
// One process-wide buffer for short-lived memory. A scope saves the water mark before its first
// allocation and restores it on every way out, which gives back everything taken after it.

#include "platform/types.h"

class ScratchAllocator
{
public:
   static constexpr U32 BufferSize = 3145728;

   // The library start-up creates the buffer and the library shutdown frees it.
   static void create();
   static void destroy();

   // Rounds the mark up to 8 bytes, returns the memory there and moves the mark past it.
   // A request that does not fit the rest of the buffer is a fatal error, never an overrun.
   static void* alloc(U32 size);
   static U32 getWaterMark();
   static void rewindTo(U32 mark);
   static U32 getSpaceLeft();

private:
   static U8* smBuffer;
   static U32 smWaterMark;
   static U32 smSize;
};

// Restores the water mark it found when it leaves its scope.
class ScratchMark
{
public:
   ScratchMark();
   ~ScratchMark();
   ScratchMark(const ScratchMark&) = delete;
   ScratchMark& operator=(const ScratchMark&) = delete;

private:
   U32 mMark;
};
