#pragma once
// The handshake's connect hash: MD5's compression function applied once to one 16-word block,
// from MD5's initial state, without padding or length. The block is the address kind, the four
// address bytes as a big-endian word, the port, the connect sequence and the twelve words of the
// server's secret key.

#include "platform/types.h"

struct NetAddress;

namespace ConnectHash
{
   constexpr U32 KeyWordCount = 12;

   void compute(const NetAddress* address, U32 connectSequence, const U32 key[KeyWordCount], U32 hash[4]);
   // MD5's compression of one block from the initial state.
   void compressBlock(const U32 block[16], U32 state[4]);
   // Compares in constant time.
   bool equal(const U32 a[4], const U32 b[4]);
}
