// Bitmaps larger than a texture may be, shown as a grid of textures of at most 256 x 256 texels.
#include "dgl/gBitmap.h"
#include "dgl/gPalette.h"
#include "dgl/textureManager.h"
#include "platform/platformMemory.h"

namespace
{
   // Head of the list that links the loaded records through next, newest first. Loading searches
   // it by name, and freeing and rebuilding walk it.
   ChunkedTextureRecord* sChunkedList = nullptr;

   U32 chunkCount(U32 size)
   {
      // Rounds up so that a partial chunk counts: with chunks of 256, a size of 256 gives 1 and
      // 257 gives 2.
      return (size + ChunkedTextureRecord::ChunkSize - 1) / ChunkedTextureRecord::ChunkSize;
   }
}

// Returns the one shared record for a name, cutting it on first use. The reference count is left
// alone here; ChunkedTextureRef raises it when it wraps the record.
ChunkedTextureRecord* TextureManager::loadChunkedTexture(const char* name)
{
   if (name == nullptr || !isCreated())
   {
      return nullptr;
   }
   // Records are matched by comparing entries, not characters, which relies on the table returning
   // the same entry for the same name.
   StringTableEntry entry = StringTable::insert(name);
   for (ChunkedTextureRecord* record = sChunkedList; record != nullptr; record = record->next)
   {
      if (record->name == entry)
      {
         return record;
      }
   }
   GBitmap* bitmap = loadBitmap(entry, true);
   if (bitmap == nullptr)
   {
      return nullptr;
   }
   ChunkedTextureRecord* record = new ChunkedTextureRecord;
   record->name = entry;
   record->width = bitmap->getWidth();
   record->height = bitmap->getHeight();
   record->columns = chunkCount(record->width);
   record->rows = chunkCount(record->height);
   record->next = sChunkedList;
   sChunkedList = record;
   // cutChunks takes its source from the record, so the bitmap is held there just for the call.
   // Afterwards the record keeps the textures and the size.
   record->bitmap = bitmap;
   cutChunks(record);
   delete record->bitmap;
   record->bitmap = nullptr;
   return record;
}

void TextureManager::cutChunks(ChunkedTextureRecord* record)
{
   const GBitmap* bitmap = record->bitmap;
   // A rebuild whose reload failed arrives here with null, and the record then keeps whatever
   // chunks it had.
   if (bitmap == nullptr)
   {
      return;
   }
   delete[] record->chunks;
   record->chunks = new TextureRef[record->columns * record->rows];
   const U32 bytesPerTexel = bitmap->getBytesPerTexel();
   for (U32 row = 0; row < record->rows; ++row)
   {
      const U32 top = row * ChunkedTextureRecord::ChunkSize;
      // The last row and column take the remainder: with chunks of 256, a height of 600 gives rows
      // of 256, 256 and 88.
      const U32 height = record->height - top < ChunkedTextureRecord::ChunkSize ? record->height - top
                                                                                 : ChunkedTextureRecord::ChunkSize;
      for (U32 column = 0; column < record->columns; ++column)
      {
         const U32 left = column * ChunkedTextureRecord::ChunkSize;
         const U32 width = record->width - left < ChunkedTextureRecord::ChunkSize ? record->width - left
                                                                                  : ChunkedTextureRecord::ChunkSize;
         GBitmap* chunk = new GBitmap(width, height, bitmap->getFormat());
         if (bitmap->getPalette() != nullptr)
         {
            // Each chunk receives its own palette copy, because the source bitmap is deleted once
            // the cutting is done.
            GPalette* palette = new GPalette(*bitmap->getPalette());
            chunk->setPalette(palette);
         }
         for (U32 y = 0; y < height; ++y)
         {
            // Copied row by row, since a source row can be wider than the chunk.
            memCopy(chunk->getAddress(0, y), bitmap->getAddress(left, top + y),
                    static_cast<dsize_t>(width) * bytesPerTexel);
         }
         record->chunks[column + row * record->columns] = TextureRef(registerTexture(nullptr, chunk, BitmapTexture, true));
      }
   }
}

// Drops the textures but keeps the records, so existing references stay valid. Until
// rebuildChunkedTextures runs, getSubTexture answers with an empty reference.
void TextureManager::freeChunkPieces()
{
   for (ChunkedTextureRecord* record = sChunkedList; record != nullptr; record = record->next)
   {
      delete[] record->chunks;
      record->chunks = nullptr;
   }
}

void TextureManager::rebuildChunkedTextures()
{
   for (ChunkedTextureRecord* record = sChunkedList; record != nullptr; record = record->next)
   {
      // Loading and rebuilding both clear the bitmap when they finish, so it is normally read
      // again by name here.
      if (record->bitmap == nullptr)
      {
         record->bitmap = loadBitmap(record->name, true);
      }
      cutChunks(record);
      delete record->bitmap;
      record->bitmap = nullptr;
   }
}

void TextureManager::removeChunkedTexture(ChunkedTextureRecord* record)
{
   // Walking the links rather than the records lets the head be unlinked like any other. This
   // comes before the deletes so that the list does not keep a dangling pointer.
   for (ChunkedTextureRecord** link = &sChunkedList; *link != nullptr; link = &(*link)->next)
   {
      if (*link == record)
      {
         *link = record->next;
         break;
      }
   }
   delete[] record->chunks;
   delete record->bitmap;
   delete record;
}

ChunkedTextureRef::ChunkedTextureRef(ChunkedTextureRecord* record) : mRecord(record)
{
   lock();
}

ChunkedTextureRef::ChunkedTextureRef(const ChunkedTextureRef& other) : mRecord(other.mRecord)
{
   lock();
}

ChunkedTextureRef& ChunkedTextureRef::operator=(const ChunkedTextureRef& other)
{
   // Releasing first when both share a record could drop its last lock and delete the record about
   // to be kept.
   if (other.mRecord != mRecord)
   {
      ChunkedTextureRecord* record = other.mRecord;
      unlock();
      mRecord = record;
      lock();
   }
   return *this;
}

void ChunkedTextureRef::lock()
{
   if (mRecord != nullptr)
   {
      mRecord->refCount++;
   }
}

void ChunkedTextureRef::unlock()
{
   if (mRecord == nullptr)
   {
      return;
   }
   // The last lock to go deletes the record, its chunks and its place in the list.
   if (--mRecord->refCount == 0)
   {
      TextureManager::removeChunkedTexture(mRecord);
   }
   // A reference that kept its record after giving its lock back would give it back twice.
   mRecord = nullptr;
}

TextureRef ChunkedTextureRef::getSubTexture(U32 column, U32 row) const
{
   // Chunks are null between freeing and rebuilding, so that is tested along with the grid bounds.
   if (mRecord == nullptr || mRecord->chunks == nullptr || column >= mRecord->columns || row >= mRecord->rows)
   {
      return TextureRef();
   }
   return mRecord->chunks[column + row * mRecord->columns];
}
