#pragma once
// The one texture manager: every texture of the program, found by (name, kind, clamp) and held by
// counted references. It keeps its records when the display device changes: kill deletes the GL
// textures, resurrect makes them again from kept bitmaps or from their files.

#include "core/stringTable.h"
#include "core/tVector.h"
#include "platform/types.h"

#include <functional>

class GBitmap;

// What the texture is for; the kind decides the bitmap's treatment, its mip levels, whether the
// record keeps the bitmap and how it survives a device change.
enum TextureKind : U32
{
   BitmapTexture = 0,           // one level, bitmap freed
   BitmapKeepTexture = 1,       // one level, bitmap kept; read again from its file on resurrection
   BitmapNoDownloadTexture = 2, // no GL texture, bitmap kept
   RegularTexture = 3,          // mip chain from the general reduction
   HeldTexture = 4,             // as regular, and held until clearTextureHolds
   CallerBitmapTexture = 5,     // every level the bitmap has; the caller keeps the bitmap
   SkyTexture = 6,              // mip chain from the sky reduction
   InteriorTexture = 7,         // mip chain from the interior reduction
   HalvedTexture = 8,           // every byte halved, full chain, trilinear
   InvertedHalvedTexture = 9,   // every byte inverted then halved, full chain, trilinear
   FullMipTexture = 10,         // full chain without reduction
   ClearedBorderTexture = 11,   // chain with zeroed borders, general reduction
   TransientTexture = 12        // one level; its owner registers it again after a device change
};

struct TextureRecord
{
   U32 texGLName = 0;
   StringTableEntry name = nullptr;
   GBitmap* bitmap = nullptr;
   // Column x holds the alpha of texels (x, 0) to (x, alphaHeight - 1).
   U8** alphaTable = nullptr;
   U32 alphaWidth = 0;
   U32 alphaHeight = 0;
   // Power-of-two size of the GL texture's level 0 before mip reduction.
   U32 texWidth = 0;
   U32 texHeight = 0;
   U32 bitmapWidth = 0;
   U32 bitmapHeight = 0;
   // The bitmap's size after mip reduction.
   U32 downloadedWidth = 0;
   U32 downloadedHeight = 0;
   U32 kind = BitmapTexture;
   bool filterNearest = false;
   bool clamp = false;
   bool holding = false;
   S32 refCount = 0;

private:
   friend class TextureManager;
   TextureRecord* next = nullptr;
   TextureRecord* previous = nullptr;
   TextureRecord* hashNext = nullptr;
};

// Holds one lock on a record; copies lock again.
class TextureRef
{
public:
   TextureRef() = default;
   TextureRef(TextureRecord* record);
   TextureRef(const TextureRef& other);
   TextureRef& operator=(const TextureRef& other);
   ~TextureRef() { unlock(); }

   // Loads the texture by name and holds it instead of the one held; true when one is held.
   bool set(const char* name, U32 kind = BitmapTexture, bool clamp = false);
   void lock();
   // Gives the lock back and empties the reference. Unheld records go with their last lock.
   void unlock();
   U32 getGLName() const;
   // Magnifies and minifies with the nearest texel from now on.
   void setFilterNearest();

   TextureRecord* getRecord() const { return mRecord; }
   TextureRecord* operator->() const { return mRecord; }
   explicit operator bool() const { return mRecord != nullptr; }

private:
   TextureRecord* mRecord = nullptr;
};

// A bitmap too large for one texture, cut into a grid of textures of at most 256 x 256.
struct ChunkedTextureRecord
{
   static constexpr U32 ChunkSize = 256;

   StringTableEntry name = nullptr;
   U32 columns = 0;
   U32 rows = 0;
   U32 width = 0;
   U32 height = 0;
   // Chunk (column c, row r) is element c + r * columns; null while the pieces are freed.
   TextureRef* chunks = nullptr;
   S32 refCount = 0;

private:
   friend class TextureManager;
   ChunkedTextureRecord* next = nullptr;
   GBitmap* bitmap = nullptr;
};

class ChunkedTextureRef
{
public:
   ChunkedTextureRef() = default;
   ChunkedTextureRef(ChunkedTextureRecord* record);
   ChunkedTextureRef(const ChunkedTextureRef& other);
   ChunkedTextureRef& operator=(const ChunkedTextureRef& other);
   ~ChunkedTextureRef() { unlock(); }

   void lock();
   // Gives the lock back and empties the reference; the last unlock removes the record.
   void unlock();
   // A locked reference to one chunk; empty when there is none.
   TextureRef getSubTexture(U32 column, U32 row) const;

   ChunkedTextureRecord* getRecord() const { return mRecord; }
   ChunkedTextureRecord* operator->() const { return mRecord; }

private:
   ChunkedTextureRecord* mRecord = nullptr;
};

class TextureManager
{
public:
   enum Event
   {
      TexturesKilled = 0,
      ResurrectionStarting = 1,
      ResurrectionDone = 2
   };
   typedef void (*EventCallback)(U32 event, void* userData);

   static void create();
   // Deletes every GL texture; the records stay until destroy frees them.
   static void preDestroy();
   static void destroy();
   static bool isCreated();

   // Deletes the GL textures and keeps the records.
   static void kill();
   // Makes the GL textures again, by kind, from kept bitmaps or from the files.
   static void resurrect();
   static void flush();

   // The record of (name, kind, clamp), loaded from its file when not known; null when neither.
   static TextureRecord* loadTexture(const char* name, U32 kind, bool clamp, bool quiet = false);
   // A new bitmap read from the first file the name finds, which the caller owns; null when
   // there is none.
   static GBitmap* loadBitmap(const char* name, bool recurse);
   // The record takes over the bitmap (see TextureKind for what it does with it).
   static TextureRecord* registerTexture(const char* name, GBitmap* bitmap, U32 kind, bool clamp);
   // Fills the top rows of the band with the texture's next rows, given the first of them.
   using BandWriter = std::function<void(U32 firstRow, U32 rows, GBitmap& band)>;
   // A one-level transient texture of the band's width, format and flags and of the given height
   // (both sides powers of two), whose texels write gives band after band, top to bottom. No bitmap
   // of the whole texture is ever made: each band goes to GL while it is still in the cache.
   static TextureRecord* registerWrittenTexture(const char* name, U32 height, GBitmap& band, bool clamp,
                                                const BandWriter& write);
   // The rows of a band of rowBytes-long rows that a written texture is best given at a time.
   static U32 bandRows(U32 rowBytes);
   // A regular texture without a mip chain whose record keeps the bitmap for refresh.
   static TextureRecord* registerKeptTexture(const char* name, GBitmap* bitmap, bool clamp);
   static TextureRecord* find(StringTableEntry name, U32 kind, bool clamp);
   // Uploads the record's kept bitmap into its GL texture again.
   static void refresh(TextureRecord* record);
   // Frees every held record that no reference holds and lets the others go with their last
   // unlock; returns how many were freed.
   static S32 clearHolds();
   static void freeRecord(TextureRecord* record);

   static U32 registerEventCallback(EventCallback callback, void* userData);
   static void unregisterEventCallback(U32 key);

   // Creates and fills the record's GL texture from the bitmap's levels from startLevel on.
   static bool uploadTexture(GBitmap* bitmap, bool clamp, U32 startLevel, U32 kind, TextureRecord* record);
   // Creates the record's one-level GL texture and fills it band by band.
   static bool uploadWrittenTexture(GBitmap& band, bool clamp, TextureRecord* record, const BandWriter& write);
   // The GL source format, source type and internal format the bitmap uploads with.
   static void chooseFormats(const GBitmap& bitmap, U32& sourceFormat, U32& sourceType, U32& internalFormat);
   // The bitmap itself when both sides are powers of two, else a new copy of level 0 padded by
   // repeating its last column and row, which the caller frees.
   static const GBitmap* createPaddedBitmap(const GBitmap* bitmap);

   // The chunked texture of that name, cut from its file when not known; its count is not
   // raised.
   static ChunkedTextureRecord* loadChunkedTexture(const char* name);
   static void freeChunkPieces();
   static void rebuildChunkedTextures();

   // The first record of the list of every record, newest first, and the one after a record.
   static TextureRecord* firstRecord();
   static TextureRecord* nextRecord(const TextureRecord* record);

   // Texels loaded into textures so far; scripts read it as $Video::numTexelsLoaded.
   static S32 smTexelsLoaded;

   // The texture preferences ($pref::OpenGL::).
   static bool smForce16BitTexture;
   static bool smForcePalettedTexture;
   static bool smAllowCompression;
   static bool smDisableSubImage;
   static bool smTextureTrilinear;
   static F32 smTextureAnisotropy;
   // Mip reductions, 0 to 5.
   static S32 smMipReduction;
   static S32 smSkyMipReduction;
   static S32 smInteriorMipReduction;

private:
   friend class ChunkedTextureRef;
   friend class TextureRef;

   // The record of (name, kind, clamp), made or emptied of its old bitmap and texture, holding bitmap
   // (which may be null) and sized width x height.
   static TextureRecord* bindRecord(StringTableEntry name, GBitmap* bitmap, U32 width, U32 height, U32 kind,
                                    bool clamp);
   // The GL parameters of the bound texture: its levels, filters and wrapping.
   static void applyParameters(const TextureRecord* record, U32 maxLevel, U32 kind, bool clamp);
   static void linkRecord(TextureRecord* record);
   static void unlinkRecord(TextureRecord* record);
   static U32 bucketOf(StringTableEntry name);
   static void cutChunks(ChunkedTextureRecord* record);
   static void removeChunkedTexture(ChunkedTextureRecord* record);
   // Deletes GL texture names; the names are set to 0 by the caller.
   static void deleteGLNames(U32 count, const U32* names);
   static void applyNearestFilter(const TextureRecord* record);
   // Whether the context has the paletted-texture extension.
   static bool hasPalettedTexture();
};
