/*
 * Saves a tree of chunks to a file and builds it again. After two words, magic and file version,
 * each chunk is one record: a length byte, a bit-packed header, the data bytes, then the records
 * of its children, depth first. Saving and loading are mirrored recursions, so a change to the
 * layout must be made on both sides. The mappings from FourCC to class must be set up before a
 * load, which registers each chunk before it reads that chunk's children and hands the finished
 * root to the chunk file group.
 */
#include "core/chunkFile.h"

#include "console/console.h"
#include "console/consoleObject.h"
#include "console/consoleRegistration.h"
#include "core/bitStream.h"
#include "core/crc.h"
#include "core/fileStream.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

namespace
{
   // The bytes "OCHK" read as a little-endian word.
   constexpr U32 Magic = SimChunk::makeFourCC('O', 'C', 'H', 'K');
   constexpr U32 FourCCLength = 4;
   constexpr U32 MaxHeaderLength = 255;
   constexpr U32 CompactCountLimit = 0x80000000;
   // Writer and reader walk these widths in the same ascending order; changing them makes existing
   // files unreadable.
   constexpr S32 CompactCountWidths[] = {4, 8, 16, 24};

   // A value below 2^31 in as few bits as its size allows: a flag for 0, then a flag for each
   // width of 4, 8, 16 and 24 bits in turn, else 31 bits. Each flag follows only when the ones
   // before were 0.
   void writeCompactCount(BitStream& stream, U32 value)
   {
      // The widest form has 31 bits, so a larger value would lose its top bit. As an example of
      // the coding, 300 is not 0, below 16 or below 256, but is below 65,536: flags 0, 0, 0, 1 and
      // 16 bits, 20 bits in all.
      AssertFatal(value < CompactCountLimit, "writeCompactCount - the value needs more than 31 bits");
      if (stream.writeFlag(value == 0))
      {
         return;
      }
      for (S32 bits : CompactCountWidths)
      {
         if (stream.writeFlag(value < (1u << bits)))
         {
            stream.writeInt(value, bits);
            return;
         }
      }
      stream.writeInt(value, 31);
   }

   // Past the end of the header the flags read as false and the integer as zero, so the result is
   // 0; readHeader finds the failure in the stream's error flag.
   U32 readCompactCount(BitStream& stream)
   {
      if (stream.readFlag())
      {
         return 0;
      }
      for (S32 bits : CompactCountWidths)
      {
         if (stream.readFlag())
         {
            return stream.readInt(bits);
         }
      }
      return stream.readInt(31);
   }

   // The filling bits of a header are never read; zeros keep saved files the same from save to
   // save, although the scratch streams are reused.
   void fillToWholeByte(BitStream& stream)
   {
      // At bit 45, for example, 5 bits of the last byte are taken and 3 zeros follow.
      const S32 partial = stream.getBitPosition() & 7;
      if (partial != 0)
      {
         stream.writeInt(0, 8 - partial);
      }
   }

   // Shared by every save; a record's header and data go to the file before its children reuse
   // them.
   InfiniteBitStream& dataScratch()
   {
      static InfiniteBitStream stream;
      return stream;
   }

   // Separate from the data stream because saveInner writes the header while the chunk's data
   // still waits there.
   InfiniteBitStream& headerScratch()
   {
      static InfiniteBitStream stream;
      return stream;
   }

   struct ChunkHeader
   {
      U32 version;
      U32 dataLength;
      // Holds four characters at most when saved, but readString demands a buffer of 256 bytes.
      char fourCCText[BitStream::StringBufferSize];
      U32 childCount;
      // Covers the data bytes only, neither the header nor the children.
      U32 crc;
   };

   void writeHeader(Stream& stream, const ChunkHeader& header)
   {
      InfiniteBitStream& bits = headerScratch();
      bits.reset();
      writeCompactCount(bits, header.version);
      writeCompactCount(bits, header.dataLength);
      bits.writeString(header.fourCCText, FourCCLength);
      writeCompactCount(bits, header.childCount);
      bits.writeInt(header.crc, 32);
      fillToWholeByte(bits);

      const U32 length = bits.getPosition();
      AssertFatal(length <= MaxHeaderLength, "ChunkFile - a chunk header outgrew its length byte");
      stream.writeU8(U8(length));
      bits.writeToStream(stream);
   }

   // False when the stream does not hold the whole header, or the header does not hold its
   // fields.
   bool readHeader(Stream& stream, ChunkHeader& header, bool& cutShort)
   {
      U8 length = 0;
      U8 bytes[MaxHeaderLength];
      // A length byte is at most 255, so the read cannot overrun the array.
      cutShort = !stream.readU8(&length) || !stream.read(length, bytes);
      if (cutShort)
      {
         return false;
      }
      // Limited to the header's own bytes: fields that run past them set the error flag instead of
      // taking data bytes.
      BitStream bits(bytes, length);
      header.version = readCompactCount(bits);
      header.dataLength = readCompactCount(bits);
      bits.readString(header.fourCCText);
      header.childCount = readCompactCount(bits);
      header.crc = bits.readInt(32);
      return !bits.hasError();
   }

   U32 fourCCFromText(const char* text)
   {
      U32 fourCC = 0;
      for (U32 i = 0; i < FourCCLength && text[i] != '\0'; ++i)
      {
         // The first character lands in the lowest byte, so "AB" gives 0x4241, and a shorter text
         // leaves the upper bytes zero. The U8 cast keeps characters above 127 from spreading sign
         // bits over the others.
         fourCC |= U32(U8(text[i])) << (8 * i);
      }
      return fourCC;
   }

   U32 bytesLeft(Stream& stream)
   {
      const U32 size = stream.getStreamSize();
      const U32 position = stream.getPosition();
      // A plain subtraction would wrap to a huge count if the position were past the size.
      return size > position ? size - position : 0;
   }

   ResourceInstance* createChunkFile(Stream& stream)
   {
      ChunkFile* file = new ChunkFile;
      if (!file->load(stream))
      {
         delete file;
         return nullptr;
      }
      return file;
   }
}

void ChunkFile::initChunkMappings()
{
   Con::print("Initializing chunk mappings...");
   SimChunk::clearChunkMappings();
   AbstractClassRep* chunkRep = SimChunk::getStaticClassRep();
   for (AbstractClassRep* rep = AbstractClassRep::getClassList(); rep; rep = rep->getNextClass())
   {
      // Only chunk classes are made: other classes' constructors may reach services that are
      // not up yet.
      AbstractClassRep* base = rep;
      // Climbs the parent classes until it meets SimChunk or runs out, which leaves null for
      // classes that are not chunks.
      while (base && base != chunkRep)
      {
         base = base->getParentClass();
      }
      if (base == nullptr)
      {
         continue;
      }
      // The FourCC is asked of an object, so each class is instantiated briefly; this one is never
      // registered.
      SimChunk* chunk = static_cast<SimChunk*>(rep->create());
      Con::print("   o '%s' maps to %s", chunk->getFourCCString(), rep->getClassName());
      SimChunk::addChunkMapping(chunk->getChunkFourCC(), rep);
      chunk->deleteObject();
   }
   gResourceManager->registerExtension(".chunk", createChunkFile);
}

bool ChunkFile::save(const char* fileName)
{
   if (mRoot.isNull())
   {
      Con::error("ChunkFile::save - there is no root chunk to save to '%s'.", fileName);
      return false;
   }
   FileStream stream;
   if (!gResourceManager->openFileForWrite(fileName, stream, File::Write))
   {
      Con::error("ChunkFile::save - cannot open '%s' for write.", fileName);
      return false;
   }
   // The chain stops at the first failed write; the final status check also catches errors from
   // writes whose results were not tested.
   const bool saved = stream.writeU32(Magic) && stream.writeU32(FileVersion) &&
                      saveInner(stream, mRoot, nullptr) && stream.getStatus() == Stream::Ok;
   if (!saved)
   {
      Con::error("ChunkFile::save - failed to write '%s'.", fileName);
   }
   return saved;
}

bool ChunkFile::saveInner(Stream& stream, SimObject* object, SimObject* parent)
{
   ChunkHeader header = {};
   SimChunk* chunk = dynamic_cast<SimChunk*>(object);
   if (chunk == nullptr)
   {
      // An empty record keeps the parent's child count true.
      Con::error("ChunkFile::saveInner - got unexpected class '%s' as child of object %d!",
                 object->getClassName(), parent ? S32(parent->getId()) : 0);
      writeHeader(stream, header);
      return stream.getStatus() == Stream::Ok;
   }

   InfiniteBitStream& data = dataScratch();
   data.reset();
   // The data is produced first because the header in front of it needs its length and checksum. A
   // writeChunk that started another save would overwrite this shared stream.
   chunk->writeChunk(data);
   header.version = chunk->getChunkVersion();
   header.dataLength = data.getPosition();
   strCopyN(header.fourCCText, chunk->getFourCCString(), FourCCLength);
   // Records have no end mark: the loader reads exactly this many children, so the loop below must
   // write one record for each.
   header.childCount = chunk->size();
   header.crc = computeCRC32(data.getBuffer(), header.dataLength);
   writeHeader(stream, header);
   data.writeToStream(stream);
   if (stream.getStatus() != Stream::Ok)
   {
      return false;
   }

   for (SimObject* member : *chunk)
   {
      if (!saveInner(stream, member, chunk))
      {
         return false;
      }
   }
   return true;
}

bool ChunkFile::load(Stream& stream)
{
   U32 magic = 0;
   U32 version = 0;
   if (!stream.readU32(&magic) || magic != Magic || !stream.readU32(&version))
   {
      Con::error("ChunkFile::load - unexpected header value!");
      return false;
   }
   if (version < FileVersion)
   {
      Con::error("ChunkFile::load - encountered file header version from the past!");
      return false;
   }
   if (version > FileVersion)
   {
      Con::error("ChunkFile::load - encountered file header version from the future!");
      return false;
   }

   // The root counts as nesting level 1.
   SimChunk* root = loadInner(stream, 1);
   if (root == nullptr)
   {
      return false;
   }
   mRoot = root;
   if (SimGroup* group = Sim::getChunkFileGroup())
   {
      group->addObject(root);
   }
   return true;
}

// Returns a registered chunk that the caller still has to add to its parent or group, or null
// after reporting the error and deleting the chunk it had made.
SimChunk* ChunkFile::loadInner(Stream& stream, U32 depth)
{
   const U32 recordStart = stream.getPosition();
   // The file's nesting drives this recursion, so the limit bounds the use of the call stack.
   if (depth > MaxNestingDepth)
   {
      Con::error("ChunkFile::loadInner - chunks are nested deeper than %u levels.", MaxNestingDepth);
      return nullptr;
   }

   ChunkHeader header;
   bool cutShort = false;
   if (!readHeader(stream, header, cutShort))
   {
      Con::error(cutShort ? "ChunkFile::loadInner - the chunk record at byte %u is cut short."
                          : "ChunkFile::loadInner - the chunk header at byte %u is damaged.",
                 recordStart);
      return nullptr;
   }
   // Checked before the allocation, so a damaged length cannot request up to 2 GB for data the
   // stream does not have.
   if (header.dataLength > bytesLeft(stream))
   {
      Con::error("ChunkFile::loadInner - the chunk record at byte %u is cut short.", recordStart);
      return nullptr;
   }

   const U32 fourCC = fourCCFromText(header.fourCCText);
   SimChunk* created = SimChunk::createChunkFromFourCC(fourCC);
   // A class that supports version 2 reads a version 1 record itself, but a version 3 record goes
   // to UnknownChunk. Either way readChunk gets the version from the file.
   if (created->getChunkVersion() < header.version)
   {
      Con::warn("ChunkFile::loadInner - found a '%s' chunk with version %d; highest supported version is %d. "
                "Treating as unknown chunk...",
                header.fourCCText, S32(header.version), S32(created->getChunkVersion()));
      created->deleteObject();
      created = new UnknownChunk;
   }

   U8* data = static_cast<U8*>(memAlloc(header.dataLength != 0 ? header.dataLength : 1));
   bool read = stream.read(header.dataLength, data);
   if (read)
   {
      // The chunk reads from a copy of just its own bytes. It cannot run into the next record, and
      // reading less than it was given does not shift where that record begins.
      BitStream dataStream(data, S32(header.dataLength));
      // The checksum is passed on rather than compared here; a false result rejects the record.
      read = created->readChunk(dataStream, header.dataLength, header.version, header.crc, fourCC);
   }
   // Freed on success too, so readChunk must copy whatever it wants to keep.
   memFree(data);
   if (!read)
   {
      Con::error("ChunkFile::loadInner - the data of the '%s' chunk at byte %u is damaged.",
                 header.fourCCText, recordStart);
      created->deleteObject();
      return nullptr;
   }

   // Script callbacks of registration may delete any chunk of the tree.
   SimObjectPtr<SimChunk> chunk = created;
   if (!created->registerObject())
   {
      // The failed registration may already have deleted the chunk, so the raw pointer is not used
      // here.
      if (!chunk.isNull())
      {
         chunk->deleteObject();
      }
      Con::error("ChunkFile::loadInner - the '%s' chunk at byte %u could not be registered.",
                 header.fourCCText, recordStart);
      return nullptr;
   }

   // A damaged count cannot keep this going: once the stream runs out, the next record fails and
   // ends the load.
   for (U32 i = 0; i < header.childCount; ++i)
   {
      SimChunk* child = loadInner(stream, depth + 1);
      if (child == nullptr || chunk.isNull())
      {
         // A child in hand means the parent vanished while it loaded. Nothing holds the child yet,
         // so it is deleted here; a failed child has already reported its own error.
         if (child != nullptr)
         {
            child->deleteObject();
            Con::error("ChunkFile::loadInner - the '%s' chunk at byte %u was deleted while it loaded.",
                       header.fourCCText, recordStart);
         }
         if (!chunk.isNull())
         {
            chunk->deleteObject();
         }
         return nullptr;
      }
      chunk->addObject(child);
   }
   // Catches a deletion the loop did not see: during registration of a chunk without children, or
   // while the last child was added.
   if (chunk.isNull())
   {
      Con::error("ChunkFile::loadInner - the '%s' chunk at byte %u was deleted while it loaded.",
                 header.fourCCText, recordStart);
   }
   return chunk;
}

ConsoleFunction(saveChunkFile, bool, 3, 3,
                "(SimChunk chunk, Filename file)Write a chunk hierarchy to a file.")
{
   SimChunk* root = dynamic_cast<SimChunk*>(Sim::findObject(argv[1]));
   if (root == nullptr)
   {
      Con::error("writeChunkFile - Unable to locate root chunk '%s'", argv[1]);
      return false;
   }
   ChunkFile file;
   file.setRoot(root);
   if (!file.save(argv[2]))
   {
      Con::error("writeChunkFile - Failed to save '%s' to '%s'", argv[1], argv[2]);
      return false;
   }
   return true;
}

ConsoleFunction(loadChunkFile, S32, 2, 2, "(Filename file)Read a chunk hierarchy from a file.")
{
   ResourceObject* object = gResourceManager->load(argv[1]);
   // Another resource type of that name is no chunk file either.
   ChunkFile* file = object ? dynamic_cast<ChunkFile*>(object->mInstance) : nullptr;
   if (file == nullptr)
   {
      if (object != nullptr)
      {
         // The load succeeded, so its lock must be given back although the type is wrong.
         gResourceManager->unlock(object);
      }
      Con::error("loadChunkFile - failed to open '%s'", argv[1]);
      return 0;
   }
   SimChunk* root = file->getRoot();
   // Taken before the unlock, after which the file object may no longer be used.
   const S32 id = root ? S32(root->getId()) : 0;
   gResourceManager->unlock(object);
   return id;
}

// Must run before initChunkMappings, which maps only the classes it finds in the class list at
// that moment.
void registerChunkFileFunctions()
{
   // The class list runs newest first: UnknownChunk then comes before SimChunk, so records of
   // SimChunk's FourCC load as UnknownChunk.
   ConsoleDeclareClass(SimChunk);
   ConsoleDeclareClass(TextChunk);
   ConsoleDeclareClass(UnknownChunk);
   ConsoleDeclare(saveChunkFile);
   ConsoleDeclare(loadChunkFile);
}
