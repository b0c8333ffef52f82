/*
 * Packs values bit by bit into a byte buffer, lowest bit first, and reads them back the same way.
 * One cursor, mBitNum, serves both directions, each with its own limit; a read or write past its
 * limit sets mError and leaves the cursor in place. Numbers, vectors and strings are built on the
 * bit and flag calls, so a reader must make the calls matching the writer's, in the same order and
 * with the same widths. Strings use a fixed Huffman code and, when a string buffer is set, the
 * prefix shared with the previous string. The two growing streams at the end own their buffer and
 * enlarge it.
 */
#include "core/bitStream.h"

#include "console/consoleObject.h"

#include "math/mMathFn.h"
#include "math/mPoint.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

namespace
{
   constexpr U32 LeafCount = 256;
   constexpr U32 NodeCount = 2 * LeafCount - 1;
   constexpr U32 MaxStringLength = BitStream::StringBufferSize - 1;

   // How often each byte value occurs in the game's common texts. Every peer and every stored
   // stream builds the same code from these, so the counts, the weight rule and the tie-breaks
   // below are part of the wire format.
   struct CharacterCount
   {
      U8 character;
      U16 count;
   };
   constexpr CharacterCount CharacterCounts[] = {
      {9, 329},   {10, 21},    {32, 2809},  {33, 68},    {35, 27},    {37, 58},    {38, 3},     {39, 62},
      {40, 4},    {41, 7},     {44, 15},    {45, 65},    {46, 554},   {47, 3},     {48, 394},   {49, 404},
      {50, 189},  {51, 117},   {52, 30},    {53, 51},    {54, 27},    {55, 15},    {56, 34},    {57, 32},
      {58, 80},   {59, 1},     {60, 142},   {61, 3},     {62, 142},   {63, 39},    {65, 144},   {66, 125},
      {67, 44},   {68, 122},   {69, 275},   {70, 70},    {71, 135},   {72, 61},    {73, 127},   {74, 8},
      {75, 12},   {76, 113},   {77, 246},   {78, 122},   {79, 36},    {80, 185},   {81, 1},     {82, 149},
      {83, 309},  {84, 335},   {85, 12},    {86, 11},    {87, 14},    {88, 54},    {89, 151},   {92, 2},
      {95, 211},  {97, 2090},  {98, 344},   {99, 736},   {100, 993},  {101, 2872}, {102, 701},  {103, 605},
      {104, 646}, {105, 1552}, {106, 328},  {107, 305},  {108, 1240}, {109, 735},  {110, 1533}, {111, 1713},
      {112, 562}, {113, 3},    {114, 1775}, {115, 1149}, {116, 1469}, {117, 979},  {118, 407},  {119, 553},
      {120, 59},  {121, 279},  {122, 31},   {126, 68},
   };

   // Nodes 0 to 255 are the leaves, one per byte value; the others are made while building.
   struct HuffmanNode
   {
      U32 weight;
      // The child taken on a 0 bit, and below it the one taken on a 1 bit. Both stay 0 in a leaf,
      // which is recognised by its index being below LeafCount.
      U16 first;
      U16 second;
   };

   struct HuffmanTables
   {
      HuffmanNode nodes[NodeCount];
      U16 root;
      U32 codes[LeafCount];      // the path from the root, first step in the lowest bit
      U8 codeLengths[LeafCount]; // the depth
   };

   // Walks the tree and records each leaf's path. The step at depth d sets bit d for a second
   // child, so second, first, second gives code 5 with length 3.
   void assignCodes(HuffmanTables& tables, U16 node, U32 code, U32 depth)
   {
      if (node < LeafCount)
      {
         AssertFatal(depth <= 32, "BitStream - a Huffman code is longer than 32 bits.");
         tables.codes[node] = code;
         tables.codeLengths[node] = static_cast<U8>(depth);
         return;
      }
      assignCodes(tables, tables.nodes[node].first, code, depth + 1);
      assignCodes(tables, tables.nodes[node].second, code | (1u << depth), depth + 1);
   }

   HuffmanTables buildHuffmanTables()
   {
      HuffmanTables tables;
      U16 list[LeafCount];
      for (U32 i = 0; i < LeafCount; ++i)
      {
         // A starting weight of 1 gives byte values absent from the counts a code too. Byte 101
         // ends with 1 + 2872 = 2873.
         tables.nodes[i] = {1, 0, 0};
         list[i] = static_cast<U16>(i);
      }
      for (const CharacterCount& entry : CharacterCounts)
      {
         tables.nodes[entry.character].weight += entry.count;
      }

      U32 listSize = LeafCount;
      U16 next = LeafCount;
      // Each round joins the two lightest entries, so 256 leaves take 255 rounds and fill nodes
      // 256 to 510, the last being the root.
      while (listSize > 1)
      {
         // One pass in list order with strict comparisons: among equal weights the earlier
         // entry wins the first place.
         U32 least = 0;
         U32 second = 0;
         U32 leastWeight = U32_MAX;
         U32 secondWeight = U32_MAX;
         for (U32 i = 0; i < listSize; ++i)
         {
            const U32 weight = tables.nodes[list[i]].weight;
            if (weight < leastWeight)
            {
               // The old least becomes the second. With weights 5, 3, 3 the first 3 displaces the
               // 5 into second place, then the other 3 replaces it there.
               second = least;
               secondWeight = leastWeight;
               least = i;
               leastWeight = weight;
            }
            else if (weight < secondWeight)
            {
               second = i;
               secondWeight = weight;
            }
         }
         tables.nodes[next] = {leastWeight + secondWeight, list[least], list[second]};
         const U32 earlier = least < second ? least : second;
         const U32 later = least < second ? second : least;
         // The joined node takes the earlier place and the last entry fills the later one. This
         // reordering decides later ties, so another way of closing the gap would change the
         // codes.
         list[earlier] = next;
         list[later] = list[listSize - 1];
         --listSize;
         ++next;
      }
      tables.root = list[0];
      assignCodes(tables, tables.root, 0, 0);
      return tables;
   }

   const HuffmanTables& huffmanTables()
   {
      // Built on the first call and shared by all streams afterwards.
      LargeStatic static const HuffmanTables tables = buildHuffmanTables();
      return tables;
   }

   // The length of a text of at most limit characters in a buffer that may lack a terminator.
   U32 boundedLength(const char* text, U32 limit)
   {
      U32 length = 0;
      // The limit is tested first, so the byte at text[limit] is never read.
      while (length < limit && text[length] != '\0')
      {
         ++length;
      }
      return length;
   }

   // Assembles the value byte by byte, so the result does not depend on the machine's byte order:
   // 4, 3, 2, 1 gives 0x01020304.
   U32 littleEndianWord(const U8* bytes)
   {
      return U32(bytes[0]) | U32(bytes[1]) << 8 | U32(bytes[2]) << 16 | U32(bytes[3]) << 24;
   }

   void storeLittleEndianWord(U32 value, U8* bytes)
   {
      for (U32 i = 0; i < 4; ++i)
      {
         bytes[i] = static_cast<U8>(value >> (8 * i));
      }
   }

   // 2^bitCount - 1 as a float: the largest packed value.
   F32 packedRange(S32 bitCount)
   {
      // The 64-bit shift keeps a count of 32 valid. Eight bits give 255, nine give 511.
      return static_cast<F32>((U64(1) << bitCount) - 1);
   }
}

// Both limits start at 0, so reading or writing even one bit fails until setBuffer is called.
BitStream::BitStream()
    : mBuffer(nullptr), mBitNum(0), mBufferSize(0), mError(false), mMaxReadBitNum(0), mMaxWriteBitNum(0),
      mStringBuffer(nullptr)
{
   setStatus(Ok);
}

BitStream::BitStream(void* buffer, S32 size, S32 maxWriteSize) : BitStream()
{
   setBuffer(buffer, size, maxWriteSize);
}

// Points the stream at the caller's memory, rewinds it and clears the error. A negative
// maxWriteSize means the same limit as for reading. The string buffer is left as it was, so a
// reused stream keeps the one set earlier.
void BitStream::setBuffer(void* buffer, S32 size, S32 maxWriteSize)
{
   const S32 writeSize = maxWriteSize < 0 ? size : maxWriteSize;
   AssertFatal(size >= 0 && size <= MaxBufferSize && writeSize <= MaxBufferSize,
               "BitStream::setBuffer - the buffer is beyond what a bit position addresses.");
   mBuffer = static_cast<U8*>(buffer);
   mBitNum = 0;
   mBufferSize = size;
   mMaxReadBitNum = size * 8;
   mMaxWriteBitNum = writeSize * 8;
   mError = false;
   setStatus(Ok);
}

void BitStream::setStringBuffer(char* buffer)
{
   mStringBuffer = buffer;
}

// Whole bytes left to read, with a partly read byte counted as used: a limit of 10 bytes and a
// cursor at bit 12 leave 8.
S32 BitStream::getReadByteSize() const
{
   return mMaxReadBitNum / 8 - static_cast<S32>(getPosition());
}

namespace
{
   BitStream& packetStream()
   {
      static BitStream stream;
      return stream;
   }
}

// Rewinds and returns the one shared packet stream, so a packet must be sent before the next call
// starts another. The size limits reading only, and 0 or too large a size means MaxPacketSize;
// writing may always fill the whole packet.
BitStream* BitStream::getPacketStream(U32 size)
{
   LargeStatic static U8 packetBuffer[MaxPacketSize];
   const U32 readSize = size == 0 || size > MaxPacketSize ? MaxPacketSize : size;
   packetStream().setBuffer(packetBuffer, static_cast<S32>(readSize), MaxPacketSize);
   return &packetStream();
}

Net::Error BitStream::sendPacketStream(const NetAddress* address)
{
   BitStream& stream = packetStream();
   // The byte position rounds up, so 13 written bits go out as 2 bytes.
   return Net::sendto(address, stream.getBuffer(), S32(stream.getPosition()));
}

void BitStream::setLimitsToBufferSize()
{
   mMaxReadBitNum = mBufferSize * 8;
   mMaxWriteBitNum = mBufferSize * 8;
}

// Writes all the bits or none. Each group of up to 8 source bits is shifted to the cursor and
// merged under a mask, leaving neighbouring bits alone. At bit 5 a full byte puts its low 3 bits
// in bits 5 to 7 and its other 5 in the next byte.
void BitStream::writeBits(S32 bitCount, const void* source)
{
   if (bitCount == 0)
   {
      return;
   }
   // The sum is made in 64 bits so that a huge count cannot wrap around and pass the limit.
   if (bitCount < 0 || S64(mBitNum) + bitCount > mMaxWriteBitNum)
   {
      mError = true;
      return;
   }
   const U8* bytes = static_cast<const U8*>(source);
   for (S32 done = 0; done < bitCount; done += 8)
   {
      const S32 count = bitCount - done < 8 ? bitCount - done : 8;
      const U32 mask = (1u << count) - 1;
      const S32 position = mBitNum + done;
      const U32 shift = static_cast<U32>(position & 7);
      U8* target = mBuffer + (position >> 3);
      const U32 value = (bytes[done >> 3] & mask) << shift;
      const U32 targetMask = mask << shift;
      target[0] = static_cast<U8>((target[0] & ~targetMask) | value);
      // The next byte is touched only when the group spills into it; at the end of the buffer it
      // may not exist.
      if (shift + static_cast<U32>(count) > 8)
      {
         target[1] = static_cast<U8>((target[1] & ~(targetMask >> 8)) | (value >> 8));
      }
   }
   mBitNum += bitCount;
}

// Fills whole bytes, so the destination needs bitCount / 8 bytes rounded up, and the last may
// carry stream bits beyond bitCount, which readInt masks off. A failed read leaves the destination
// untouched.
void BitStream::readBits(S32 bitCount, void* destination)
{
   if (bitCount == 0)
   {
      return;
   }
   if (bitCount < 0 || S64(mBitNum) + bitCount > mMaxReadBitNum)
   {
      mError = true;
      return;
   }
   U8* bytes = static_cast<U8*>(destination);
   const S32 byteCount = (bitCount + 7) / 8;
   for (S32 i = 0; i < byteCount; ++i)
   {
      const S32 position = mBitNum + i * 8;
      const S32 index = position >> 3;
      const U32 shift = static_cast<U32>(position & 7);
      const U32 low = index < mBufferSize ? mBuffer[index] : 0;
      // The last wanted bits may lie in the buffer's final byte, so a missing next byte counts as
      // 0 instead of being read.
      const U32 high = shift != 0 && index + 1 < mBufferSize ? mBuffer[index + 1] : 0;
      bytes[i] = static_cast<U8>((low >> shift) | (high << (8 - shift)));
   }
   mBitNum += bitCount;
}

// Returns the value written, so a caller can branch on it as writeString does. When no room is
// left it returns false, whatever the value.
bool BitStream::writeFlag(bool value)
{
   if (mBitNum + 1 > mMaxWriteBitNum)
   {
      mError = true;
      return false;
   }
   const U8 bit = static_cast<U8>(1u << (mBitNum & 7));
   if (value)
   {
      mBuffer[mBitNum >> 3] |= bit;
   }
   else
   {
      mBuffer[mBitNum >> 3] &= static_cast<U8>(~bit);
   }
   ++mBitNum;
   return value;
}

// A failed read gives false, which lets the Huffman walk end.
bool BitStream::readFlag()
{
   if (mBitNum + 1 > mMaxReadBitNum)
   {
      mError = true;
      return false;
   }
   const bool value = (mBuffer[mBitNum >> 3] >> (mBitNum & 7)) & 1;
   ++mBitNum;
   return value;
}

// Only the low bitCount bits are sent, so the value must fit: 300 in 8 bits would arrive as 44.
void BitStream::writeInt(U32 value, S32 bitCount)
{
   AssertFatal(bitCount >= 1 && bitCount <= 32, "BitStream::writeInt - integers have 1 to 32 bits.");
   U8 bytes[4];
   storeLittleEndianWord(value, bytes);
   writeBits(bitCount, bytes);
}

void BitStream::writeClassId(U32 classId, U32 classType, U32 classGroup)
{
   AssertFatal(classId < AbstractClassRep::getNetClassCount(classGroup, classType),
               "BitStream::writeClassId - the class is not in the table.");
   const S32 bits = S32(AbstractClassRep::getNetClassBitSize(classGroup, classType));
   // When the table needs no bits nothing is written, and readClassId then takes the id as 0
   // without reading.
   if (bits > 0)
   {
      writeInt(classId, bits);
   }
}

S32 BitStream::readClassId(U32 classType, U32 classGroup)
{
   const S32 bits = S32(AbstractClassRep::getNetClassBitSize(classGroup, classType));
   const U32 id = bits > 0 ? readInt(bits) : 0;
   // The error may come from an earlier read, since it stays set. The id is compared with the
   // class count because the bits can hold numbers that name no class.
   if (mError || id >= AbstractClassRep::getNetClassCount(classGroup, classType))
   {
      return -1;
   }
   return S32(id);
}

U32 BitStream::readInt(S32 bitCount)
{
   AssertFatal(bitCount >= 1 && bitCount <= 32, "BitStream::readInt - integers have 1 to 32 bits.");
   U8 bytes[4] = {};
   readBits(bitCount, bytes);
   const U32 value = littleEndianWord(bytes);
   // Drops the neighbouring bits that readBits may deliver. A full 32 bits is handled apart
   // because shifting a 32-bit value by 32 is undefined. After a failed read the zeroed bytes give
   // 0.
   return bitCount == 32 ? value : value & ((1u << bitCount) - 1);
}

// Takes a value from 0 to 1 and truncates it to one of 64 steps: 0.5 becomes 31 and reads back as
// about 0.492, while 0 and 1 come back exactly.
void BitStream::writeFloat(F32 value)
{
   writeInt(static_cast<U32>(mTruncToS32(value * 63.0f)), 6);
}

F32 BitStream::readFloat()
{
   return static_cast<F32>(readInt(6)) / 63.0f;
}

// Maps -1 to 1 onto 0 to 2^bitCount - 1, truncating. In 8 bits 0 becomes 127 and reads back as
// about -0.004, so only the two ends are exact.
void BitStream::writeSignedFloat(F32 value, S32 bitCount)
{
   writeInt(static_cast<U32>(mTruncToS32((value + 1.0f) * 0.5f * packedRange(bitCount))), bitCount);
}

F32 BitStream::readSignedFloat(S32 bitCount)
{
   return static_cast<F32>(readInt(bitCount)) * 2.0f / packedRange(bitCount) - 1.0f;
}

// Sends a direction as two angles in 17 bits: the heading measured from the y axis, divided by pi,
// and the elevation, divided by half pi, both within -1 to 1. The vector's length is lost.
void BitStream::writeNormalVector(const Point3F& vector)
{
   const F32 phi = mAtan2F(vector.x, vector.y) / M_PI_F;
   const F32 theta = mAtan2F(vector.z, mSqrtF(vector.x * vector.x + vector.y * vector.y)) / M_HALFPI_F;
   writeSignedFloat(phi, 9);
   writeSignedFloat(theta, 8);
}

void BitStream::readNormalVector(Point3F* vector)
{
   const F32 phi = readSignedFloat(9) * M_PI_F;
   const F32 theta = readSignedFloat(8) * M_HALFPI_F;
   // The heading was taken as the arctangent of x over y, so x uses its sine and y its cosine. The
   // result has unit length up to rounding.
   vector->set(mSinF(phi) * mCosF(theta), mCosF(phi) * mCosF(theta), mSinF(theta));
}

// Writes a flag for the coded form, an 8-bit length and the characters. Text beyond the limit is
// cut off without an error, and null is sent as an empty text, so the reader cannot tell the two
// apart.
void BitStream::writeHuffString(const char* text, U32 maxLength)
{
   const HuffmanTables& tables = huffmanTables();
   if (text == nullptr)
   {
      writeFlag(false);
      writeInt(0, 8);
      return;
   }
   const U32 length = boundedLength(text, maxLength < MaxStringLength ? maxLength : MaxStringLength);
   U32 codedBits = 0;
   for (U32 i = 0; i < length; ++i)
   {
      codedBits += tables.codeLengths[static_cast<U8>(text[i])];
   }

   // The coded form is used only when strictly shorter, so an empty text takes the plain form of 9
   // bits.
   if (codedBits < length * 8)
   {
      writeFlag(true);
      writeInt(length, 8);
      for (U32 i = 0; i < length; ++i)
      {
         const U8 character = static_cast<U8>(text[i]);
         U8 code[4];
         // The first step from the root is the lowest bit and writeBits sends that first, so the
         // reader can walk down the tree as bits arrive.
         storeLittleEndianWord(tables.codes[character], code);
         writeBits(tables.codeLengths[character], code);
      }
   }
   else
   {
      writeFlag(false);
      writeInt(length, 8);
      write(length, text);
   }
}

// The buffer must hold the sent length, up to 255, and a terminator.
void BitStream::readHuffString(char* buffer)
{
   const HuffmanTables& tables = huffmanTables();
   if (readFlag())
   {
      const U32 length = readInt(8);
      U32 count = 0;
      for (; count < length && !mError; ++count)
      {
         U16 node = tables.root;
         // When the data runs out every flag reads as false, so the walk goes on through first
         // children to a leaf and the outer loop then stops on the error.
         while (node >= LeafCount)
         {
            node = readFlag() ? tables.nodes[node].second : tables.nodes[node].first;
         }
         buffer[count] = static_cast<char>(node);
      }
      buffer[count] = '\0';
   }
   else
   {
      const U32 length = readInt(8);
      // Characters a failed read does not deliver stay 0, which ends the text there.
      memSet(buffer, 0, length + 1);
      read(length, buffer);
   }
}

bool BitStream::read(U32 size, void* buffer)
{
   // Sizes from 268435456 bytes on would overflow the signed bit count. The result is true even
   // then; the failure shows in mError.
   if (S64(size) * 8 > S32_MAX)
   {
      mError = true;
      return true;
   }
   readBits(static_cast<S32>(size * 8), buffer);
   return true;
}

bool BitStream::write(U32 size, const void* buffer)
{
   if (S64(size) * 8 > S32_MAX)
   {
      mError = true;
      return true;
   }
   writeBits(static_cast<S32>(size * 8), buffer);
   return true;
}

// Rounds up to whole bytes: bit 8 is position 1 and bit 9 is position 2. Passing the result to
// setPosition therefore moves a cursor inside a byte to the next byte boundary.
U32 BitStream::getPosition() const
{
   return static_cast<U32>((mBitNum + 7) >> 3);
}

bool BitStream::setPosition(U32 position)
{
   // Checks only what a bit position can address; the limits are tested by the next read or write.
   if (position > U32(MaxBufferSize))
   {
      return false;
   }
   mBitNum = static_cast<S32>(position * 8);
   return true;
}

U32 BitStream::getStreamSize()
{
   return static_cast<U32>(mBufferSize);
}

// With a string buffer, sends only what differs from the previous string. After "shape01", the
// text "shape02" goes out as a true flag, the count 6 and "2". Sender and receiver must handle the
// same strings in the same order, since each updates its own string buffer as it goes.
void BitStream::writeString(const char* text, U32 maxLength)
{
   if (text == nullptr)
   {
      text = "";
   }
   if (maxLength > MaxStringLength)
   {
      maxLength = MaxStringLength;
   }
   if (mStringBuffer == nullptr)
   {
      writeHuffString(text, maxLength);
      return;
   }

   U32 shared = 0;
   // A character that is not the terminator cannot equal the previous string's terminator, so the
   // loop also stops at the end of that string.
   while (shared < maxLength && text[shared] != '\0' && text[shared] == mStringBuffer[shared])
   {
      ++shared;
   }
   const U32 length = boundedLength(text, maxLength);
   memMove(mStringBuffer, text, length);
   mStringBuffer[length] = '\0';

   if (writeFlag(shared > 2))
   {
      writeInt(shared, 8);
      writeHuffString(text + shared, maxLength - shared);
   }
   else
   {
      writeHuffString(text, maxLength);
   }
}

void BitStream::readString(char* buffer)
{
   if (mStringBuffer == nullptr)
   {
      readHuffString(buffer);
      return;
   }
   if (!readFlag())
   {
      readHuffString(buffer);
      const U32 length = boundedLength(buffer, MaxStringLength);
      // Remembered even when nothing was shared, because the next string may refer to it.
      memMove(mStringBuffer, buffer, length);
      mStringBuffer[length] = '\0';
      return;
   }

   // The sender only shares characters of the previous string, and the whole string fits the
   // string buffer; anything else is a malformed packet, of which only what fits is kept.
   U32 shared = readInt(8);
   char rest[StringBufferSize];
   readHuffString(rest);
   const U32 previousLength = boundedLength(mStringBuffer, MaxStringLength);
   U32 restLength = boundedLength(rest, MaxStringLength);
   if (shared > previousLength || shared + restLength > MaxStringLength)
   {
      mError = true;
      // Cuts the shared part to the previous string and then the rest to the room left: a count of
      // 9 after a 4-character string becomes 4.
      shared = shared < previousLength ? shared : previousLength;
      restLength = restLength < MaxStringLength - shared ? restLength : MaxStringLength - shared;
   }
   // The shared characters are already in place from the previous string, so only the rest is
   // copied behind them.
   memCopy(mStringBuffer + shared, rest, restLength);
   mStringBuffer[shared + restLength] = '\0';
   memMove(buffer, mStringBuffer, shared + restLength + 1);
}

// Allocates the buffer this stream owns; the destructor frees whatever mBuffer then points to, so
// it must remain memory from memAlloc or memRealloc.
ResizeBitStream::ResizeBitStream()
{
   const S32 size = 2 * MinimumFreeSpace;
   void* buffer = memAlloc(size);
   memSet(buffer, 0, size);
   setBuffer(buffer, size);
}

ResizeBitStream::~ResizeBitStream()
{
   memFree(mBuffer);
}

// Refuses a size beyond MaxBufferSize with nothing changed. Otherwise the cursor stays where it
// is, but the memory may move, so pointers taken into the buffer earlier must not be used.
bool ResizeBitStream::resizeBuffer(S64 size)
{
   if (size > MaxBufferSize)
   {
      return false;
   }
   mBuffer = static_cast<U8*>(memRealloc(mBuffer, static_cast<dsize_t>(size)));
   // Needs the old mBufferSize to find the new bytes, so the size is updated only afterwards.
   if (size > mBufferSize)
   {
      memSet(mBuffer + mBufferSize, 0, static_cast<dsize_t>(size - mBufferSize));
   }
   mBufferSize = static_cast<S32>(size);
   setLimitsToBufferSize();
   return true;
}

void ResizeBitStream::ensureFreeSpace()
{
   const S64 position = getPosition();
   if (mBufferSize - position < MinimumFreeSpace)
   {
      // Growing to twice the minimum beyond the cursor leaves room for MinimumFreeSpace more bytes
      // before the next growth.
      resizeBuffer(position + 2 * MinimumFreeSpace);
   }
}

void InfiniteBitStream::ensureSpace(U32 extraBytes)
{
   // Keeps MinimumFreeSpace bytes free beyond the coming write, so at position 100 with 3 extra
   // bytes the buffer must hold 103 more than that minimum.
   const S64 needed = S64(getPosition()) + MinimumFreeSpace + extraBytes;
   if (mBufferSize < needed)
   {
      resizeBuffer(needed);
   }
}

// The buffer keeps its grown size, so refilling the stream to the same length needs no new memory.
void InfiniteBitStream::reset()
{
   mBitNum = 0;
}

void InfiniteBitStream::writeToStream(Stream& stream)
{
   // Includes the last, partly filled byte whole.
   stream.write(getPosition(), mBuffer);
}

void InfiniteBitStream::writeBits(S32 bitCount, const void* source)
{
   if (bitCount > 0)
   {
      // Dividing and adding 1 covers a partial byte: 12 bits ask for 2 bytes. Growth must come
      // first, because the base call tests the limit that growing raises.
      ensureSpace(static_cast<U32>(bitCount / 8 + 1));
   }
   BitStream::writeBits(bitCount, source);
}

bool InfiniteBitStream::writeFlag(bool value)
{
   ensureSpace(1);
   return BitStream::writeFlag(value);
}
