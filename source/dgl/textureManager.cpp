/*
 * Keeps one record per texture in a doubly linked list, with named records also chained in a hash
 * table, and ties each record to its GL texture and, for some kinds, its bitmap. A load by name
 * looks for a known record, then for a file, then in the directories above, and hands the bitmap
 * to registration, which treats it by kind, uploads it and then keeps, frees or lets go of it.
 * TextureRef counts the users of a record and frees an unheld one with the last lock. create comes
 * before any registration; preDestroy and then destroy end the manager. In between, kill and
 * resurrect drop and remake the GL textures while the records, and so the references to them, stay
 * valid.
 */
#include "dgl/textureManager.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "core/resManager.h"
#include "core/utility.h"
#include "dgl/gBitmap.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "platform/serviceTrace.h"

S32 TextureManager::smTexelsLoaded = 0;

namespace
{
   constexpr U32 HashBuckets = 1023;
   // Sizes the fixed path buffers below, terminator included, so code that builds a path checks
   // its length against this first.
   constexpr U32 MaxNameLength = Platform::MaxPathLength;

   struct CallbackEntry
   {
      TextureManager::EventCallback callback;
      void* userData;
      U32 key;
   };

   bool sCreated = false;
   // True from kill until resurrect; it makes a second kill, or a resurrect without a kill, do
   // nothing.
   bool sKilled = false;
   TextureRecord* sListHead = nullptr;
   // Every bucket is empty whenever no manager exists: destroy frees each record, which
   // unlinks it. Kept here, the table takes no memory until a texture is named.
   LargeStatic TextureRecord* sHashTable[HashBuckets] = {};
   Vector<CallbackEntry> sCallbacks;
   U32 sNextCallbackKey = 0;

   void postEvent(U32 event)
   {
      // The size is read again on every pass, so a callback registered during an event still
      // receives that event.
      for (U32 i = 0; i < sCallbacks.size(); ++i)
      {
         sCallbacks[i].callback(event, sCallbacks[i].userData);
      }
   }

   // The halved, inverted and full-mip kinds get a chain here but no reduction in registerTexture,
   // so they are uploaded from level 0.
   bool buildsMipChain(U32 kind)
   {
      return kind == RegularTexture || kind == HeldTexture || kind == SkyTexture || kind == InteriorTexture ||
             kind == HalvedTexture || kind == InvertedHalvedTexture || kind == FullMipTexture ||
             kind == ClearedBorderTexture;
   }

   // The number of top mip levels to skip, as set by the preference for this kind. The value is
   // raw: registerTexture limits it to the levels the bitmap really has.
   S32 reductionPreference(U32 kind)
   {
      switch (kind)
      {
         case RegularTexture:
         case HeldTexture:
         case ClearedBorderTexture:
            return TextureManager::smMipReduction;
         case SkyTexture:
            return TextureManager::smSkyMipReduction;
         case InteriorTexture:
            return TextureManager::smInteriorMipReduction;
         default:
            return 0;
      }
   }

   // Removes the directory just above the file name (a/b/c/name becomes a/b/name); false when
   // the name has fewer than two '/'.
   bool climbOneDirectory(const char* name, char* climbed)
   {
      const char* fileSlash = strFindLastChar(name, '/');
      // A lone leading slash, as in "/name", has no directory in front of it to remove.
      if (fileSlash == nullptr || fileSlash == name)
      {
         return false;
      }
      const char* directorySlash = fileSlash - 1;
      while (directorySlash >= name && *directorySlash != '/')
      {
         --directorySlash;
      }
      if (directorySlash < name)
      {
         return false;
      }
      const dsize_t keep = static_cast<dsize_t>(directorySlash - name);
      // The result is shorter than the name, but the name itself may be of any length, so the
      // buffer is checked here.
      if (keep + strLength(fileSlash) >= MaxNameLength)
      {
         return false;
      }
      strCopyN(climbed, name, keep);
      climbed[keep] = '\0';
      strAppend(climbed, fileSlash);
      return true;
   }

   // A fresh bitmap read from exactly this file, or null.
   GBitmap* readBitmapFile(const char* fileName)
   {
      if (gResourceManager == nullptr)
      {
         return nullptr;
      }
      ResourceInstance* instance = gResourceManager->loadInstance(fileName);
      // The resource manager returns whatever type the file loads as. Anything but a bitmap is
      // deleted below, and deleting null is harmless when nothing was loaded.
      GBitmap* bitmap = dynamic_cast<GBitmap*>(instance);
      if (bitmap == nullptr)
      {
         delete instance;
      }
      return bitmap;
   }

   // An RGBA bitmap whose colour is the RGB bitmap's and whose alpha is the alpha bitmap's.
   GBitmap* mergeAlpha(const GBitmap& colour, const GBitmap& alpha)
   {
      // Both bitmaps must have the same size, with three bytes per texel in the colour and one in
      // the alpha; loadBitmap checks this before calling. Only level 0 is written.
      const U32 width = colour.getWidth();
      const U32 height = colour.getHeight();
      GBitmap* merged = new GBitmap(width, height, GBitmap::RGBA);
      for (U32 y = 0; y < height; ++y)
      {
         const U8* rgb = colour.getAddress(0, y);
         const U8* a = alpha.getAddress(0, y);
         U8* out = merged->getAddress(0, y);
         for (U32 x = 0; x < width; ++x, rgb += 3, out += 4)
         {
            out[0] = rgb[0];
            out[1] = rgb[1];
            out[2] = rgb[2];
            out[3] = a[x];
         }
      }
      return merged;
   }

   // Uses alphaWidth as the number of columns to delete, so that field must still describe the old
   // table when this runs. Calling it again, or without a table, does no harm.
   void freeAlphaTable(TextureRecord* record)
   {
      if (record->alphaTable != nullptr)
      {
         for (U32 x = 0; x < record->alphaWidth; ++x)
         {
            delete[] record->alphaTable[x];
         }
         delete[] record->alphaTable;
      }
      record->alphaTable = nullptr;
      record->alphaWidth = 0;
      record->alphaHeight = 0;
   }

   // Drops the old table before the sizes change, since freeing needs the old width. The new
   // columns are uninitialised until fillAlphaRows has covered every row.
   void allocateAlphaTable(TextureRecord* record, U32 width, U32 height)
   {
      freeAlphaTable(record);
      record->alphaTable = new U8*[width];
      record->alphaWidth = width;
      record->alphaHeight = height;
      for (U32 x = 0; x < width; ++x)
      {
         record->alphaTable[x] = new U8[height];
      }
   }

   // Rows 0 to rows - 1 of the bitmap are the table's rows from firstRow on.
   void fillAlphaRows(TextureRecord* record, const GBitmap& bitmap, U32 firstRow, U32 rows)
   {
      // The bitmap must be at least alphaWidth wide, and firstRow + rows must not exceed
      // alphaHeight. With bands of 16 rows, the second call has firstRow 16 and its row 0 lands in
      // table row 16.
      for (U32 x = 0; x < record->alphaWidth; ++x)
      {
         for (U32 y = 0; y < rows; ++y)
         {
            ColorI color;
            bitmap.getColorBGR(x, y, color);
            record->alphaTable[x][firstRow + y] = color.alpha;
         }
      }
   }

   // Textures named ".pp" and bitmaps that ask for it keep their alpha for pixel-exact hit tests.
   bool wantsAlphaTable(const TextureRecord* record, const GBitmap& bitmap)
   {
      // The search matches ".pp" anywhere in the name, not just at its end. Unnamed textures can
      // only ask through the bitmap's flag.
      const bool wanted = (record->name != nullptr && strFindSubstring(record->name, ".pp") != nullptr) ||
                          bitmap.mAlphaTable;
      // A bitmap in another format gets no table, even when the name or the flag asks for one.
      return wanted && bitmap.getFormat() == GBitmap::RGBA;
   }

   void buildWantedAlphaTable(TextureRecord* record, const GBitmap& bitmap)
   {
      if (wantsAlphaTable(record, bitmap))
      {
         allocateAlphaTable(record, bitmap.getWidth(), bitmap.getHeight());
         fillAlphaRows(record, bitmap, 0, bitmap.getHeight());
      }
   }
}

void TextureManager::create()
{
   AssertFatal(!sCreated, "TextureManager::create - already created!");
   sListHead = nullptr;
   sKilled = false;
   Con::addVariable("pref::OpenGL::force16BitTexture", TypeBool, &smForce16BitTexture);
   Con::addVariable("pref::OpenGL::forcePalettedTexture", TypeBool, &smForcePalettedTexture);
   Con::addVariable("pref::OpenGL::allowCompression", TypeBool, &smAllowCompression);
   Con::addVariable("pref::OpenGL::disableSubImage", TypeBool, &smDisableSubImage);
   Con::addVariable("pref::OpenGL::textureTrilinear", TypeBool, &smTextureTrilinear);
   Con::addVariable("pref::OpenGL::textureAnisotropy", TypeF32, &smTextureAnisotropy);
   sCreated = true;
   ServiceTrace::note("TextureManager::create");
}

// Zeroing each name matters: freeRecord skips a zero name, so a later destroy does not delete the
// same GL texture twice and needs no GL call for these records.
void TextureManager::preDestroy()
{
   AssertFatal(sCreated, "TextureManager::preDestroy - nothing to destroy!");
   for (TextureRecord* record = sListHead; record != nullptr; record = record->next)
   {
      if (record->texGLName != 0)
      {
         deleteGLNames(1, &record->texGLName);
         record->texGLName = 0;
      }
   }
   ServiceTrace::note("TextureManager::preDestroy");
}

void TextureManager::destroy()
{
   AssertFatal(sCreated, "TextureManager::destroy - nothing to destroy!");
   // freeRecord unlinks the head, so the list shrinks with each pass. Reference counts are not
   // consulted; references that outlive the manager are handled by the isCreated test in
   // TextureRef::unlock.
   while (sListHead != nullptr)
   {
      freeRecord(sListHead);
   }
   sCallbacks.clear();
   sCreated = false;
   sKilled = false;
   ServiceTrace::note("TextureManager::destroy");
}

bool TextureManager::isCreated()
{
   return sCreated;
}

U32 TextureManager::bucketOf(StringTableEntry name)
{
   // Interned names are compared by address, so the address is the key.
   uintptr_t address = reinterpret_cast<uintptr_t>(name);
   address ^= address >> 32;
   // The two low bits are dropped because aligned addresses share them. An address of 0x1000 with
   // an empty upper half gives 1024, which falls in bucket 1.
   return static_cast<U32>(address >> 2) % HashBuckets;
}

// Unnamed records join only the list, so find never returns them. The name must not change while
// the record is linked, because unlinkRecord works out the bucket from it again.
void TextureManager::linkRecord(TextureRecord* record)
{
   record->previous = nullptr;
   record->next = sListHead;
   if (sListHead != nullptr)
   {
      sListHead->previous = record;
   }
   sListHead = record;
   if (record->name != nullptr)
   {
      TextureRecord*& bucket = sHashTable[bucketOf(record->name)];
      record->hashNext = bucket;
      bucket = record;
   }
}

void TextureManager::unlinkRecord(TextureRecord* record)
{
   if (record->previous != nullptr)
   {
      record->previous->next = record->next;
   }
   else
   {
      sListHead = record->next;
   }
   if (record->next != nullptr)
   {
      record->next->previous = record->previous;
   }
   if (record->name != nullptr)
   {
      // Walks the links rather than the records, so removing the first record of a bucket needs no
      // special case.
      for (TextureRecord** link = &sHashTable[bucketOf(record->name)]; *link != nullptr; link = &(*link)->hashNext)
      {
         if (*link == record)
         {
            *link = record->hashNext;
            break;
         }
      }
   }
}

TextureRecord* TextureManager::firstRecord()
{
   return sListHead;
}

TextureRecord* TextureManager::nextRecord(const TextureRecord* record)
{
   return record->next;
}

// Names are compared by address, so the argument must come from the string table; an equal string
// stored elsewhere finds nothing. Kind and clamp are part of the key, so one name can have several
// records.
TextureRecord* TextureManager::find(StringTableEntry name, U32 kind, bool clamp)
{
   if (!sCreated || name == nullptr)
   {
      return nullptr;
   }
   for (TextureRecord* record = sHashTable[bucketOf(name)]; record != nullptr; record = record->hashNext)
   {
      if (record->name == name && record->kind == kind && record->clamp == clamp)
      {
         return record;
      }
   }
   return nullptr;
}

GBitmap* TextureManager::loadBitmap(const char* name, bool recurse)
{
   // The order is the order of preference, as the first readable file wins. Both lists need six
   // entries because the loop runs to six whichever is chosen.
   static const char* const Extensions[] = {"", ".jpg", ".png", ".gif", ".bmp", ""};
   static const char* const PalettedExtensions[] = {"", ".bm8", ".bmp", ".jpg", ".png", ".gif"};
   const bool paletted = smForcePalettedTexture && hasPalettedTexture();
   const char* const* extensions = paletted ? PalettedExtensions : Extensions;

   const dsize_t length = strLength(name);
   // ".alpha.jpg" is the longest suffix added below, so this one test covers every path built in
   // the loop.
   if (length + strLength(".alpha.jpg") >= MaxNameLength)
   {
      return nullptr;
   }
   char fileName[MaxNameLength];
   for (U32 i = 0; i < 6; ++i)
   {
      strCopy(fileName, name);
      strAppend(fileName, extensions[i]);
      GBitmap* bitmap = readBitmapFile(fileName);
      if (bitmap == nullptr)
      {
         continue;
      }
      // A JPEG stores no alpha, so an RGB one may have a companion: "tree.jpg" takes its alpha
      // from "tree.alpha.jpg".
      if (!paletted && strCompare(extensions[i], ".jpg") == 0 && bitmap->getFormat() == GBitmap::RGB)
      {
         strCopy(fileName, name);
         strAppend(fileName, ".alpha.jpg");
         GBitmap* alpha = readBitmapFile(fileName);
         // A companion of another size or with more than one byte per texel is ignored, and the
         // colour bitmap is returned without alpha.
         if (alpha != nullptr && alpha->getWidth() == bitmap->getWidth() &&
             alpha->getHeight() == bitmap->getHeight() && alpha->getBytesPerTexel() == 1)
         {
            GBitmap* merged = mergeAlpha(*bitmap, *alpha);
            delete bitmap;
            bitmap = merged;
         }
         delete alpha;
      }
      return bitmap;
   }

   char climbed[MaxNameLength];
   // Each call removes one directory, so "a/b/c/name" is tried as "a/b/name" and then "a/name",
   // where climbing fails and the recursion ends.
   if (recurse && climbOneDirectory(name, climbed))
   {
      return loadBitmap(climbed, true);
   }
   return nullptr;
}

TextureRecord* TextureManager::loadTexture(const char* name, U32 kind, bool clamp, bool quiet)
{
   if (!sCreated || name == nullptr || name[0] == '\0')
   {
      return nullptr;
   }
   StringTableEntry entry = StringTable::insert(name);
   // Asking again for the same name, kind and clamp returns the shared record without reading a
   // file. The count is not raised; the caller does that by putting the record in a TextureRef.
   if (TextureRecord* known = find(entry, kind, clamp))
   {
      return known;
   }
   if (GBitmap* bitmap = loadBitmap(entry, false))
   {
      return registerTexture(entry, bitmap, kind, clamp);
   }
   char climbed[MaxNameLength];
   if (climbOneDirectory(entry, climbed))
   {
      // The climb goes through loadTexture rather than loadBitmap, so the texture is registered
      // under the shorter name where its file was found. Requests from different subdirectories
      // then share one record. The quiet flag leaves any warning to the outermost call.
      if (TextureRecord* found = loadTexture(climbed, kind, clamp, true))
      {
         return found;
      }
   }
   if (quiet)
   {
      return nullptr;
   }
   if (GBitmap* bitmap = loadBitmap(entry, true))
   {
      return registerTexture(entry, bitmap, kind, clamp);
   }
   Con::warn("Could not locate texture: %s", name);
   return nullptr;
}

TextureRecord* TextureManager::registerTexture(const char* name, GBitmap* bitmap, U32 kind, bool clamp)
{
   AssertFatal(sCreated && bitmap != nullptr, "TextureManager::registerTexture - no manager or no bitmap");
   // Changes the given bitmap in place, in every channel, before the mip chain is built, so the
   // smaller levels come from the altered bytes. A byte of 200 becomes 100 when halved; inverted
   // first it is 55 and becomes 27.
   if (kind == InvertedHalvedTexture || kind == HalvedTexture)
   {
      U8* bits = bitmap->getWritableBits(0);
      const dsize_t size = static_cast<dsize_t>(bitmap->getWidth()) * bitmap->getHeight() * bitmap->getBytesPerTexel();
      for (dsize_t i = 0; i < size; ++i)
      {
         const U8 value = kind == InvertedHalvedTexture ? static_cast<U8>(~bits[i]) : bits[i];
         bits[i] = static_cast<U8>(value >> 1);
      }
   }

   StringTableEntry entry = name != nullptr ? StringTable::insert(name) : nullptr;
   TextureRecord* record = bindRecord(entry, bitmap, bitmap->getWidth(), bitmap->getHeight(), kind, clamp);
   record->holding = kind == HeldTexture;

   // Palettized texels are indices, and averaging indices would give unrelated colours, so such
   // bitmaps get no chain.
   if (bitmap->getFormat() != GBitmap::Palettized && buildsMipChain(kind))
   {
      bitmap->buildMipChain(kind == ClearedBorderTexture);
   }

   U32 reduction = 0;
   if ((kind == RegularTexture || kind == HeldTexture || kind == SkyTexture || kind == InteriorTexture ||
        kind == ClearedBorderTexture) &&
       bitmap->getNumMipLevels() >= 2)
   {
      const S32 preference = reductionPreference(kind);
      const U32 deepest = bitmap->getNumMipLevels() - 1;
      // Limited to the deepest level, with a negative preference counting as 0. With nine levels a
      // preference of 3 stays 3; with three levels it becomes 2.
      reduction = preference < 0 ? 0 : (static_cast<U32>(preference) < deepest ? static_cast<U32>(preference) : deepest);
   }
   // Each skipped level halves the side, but never below 1: 256 x 128 reduced by 3 gives 32 x 16,
   // and a side of 4 shifts to 0 and is stored as 1.
   record->downloadedWidth = record->bitmapWidth >> reduction ? record->bitmapWidth >> reduction : 1;
   record->downloadedHeight = record->bitmapHeight >> reduction ? record->bitmapHeight >> reduction : 1;

   if (kind != BitmapNoDownloadTexture)
   {
      uploadTexture(bitmap, clamp, reduction, kind, record);
   }

   // Must come before the bitmap is deleted below, since the alpha is read from it.
   buildWantedAlphaTable(record, *bitmap);

   if (kind == BitmapKeepTexture || kind == BitmapNoDownloadTexture)
   {
      return record;
   }
   if (kind != CallerBitmapTexture)
   {
      delete bitmap;
   }
   // The bitmap is now deleted or the caller's again. A pointer left here would be deleted a
   // second time by bindRecord or freeRecord.
   record->bitmap = nullptr;
   return record;
}

TextureRecord* TextureManager::registerKeptTexture(const char* name, GBitmap* bitmap, bool clamp)
{
   AssertFatal(sCreated && bitmap != nullptr, "TextureManager::registerKeptTexture - no manager or no bitmap");
   StringTableEntry entry = name != nullptr ? StringTable::insert(name) : nullptr;
   // The record has the regular kind but keeps its bitmap, unlike one from registerTexture. That
   // combination is how resurrect knows to upload from memory instead of reading a file.
   TextureRecord* record = bindRecord(entry, bitmap, bitmap->getWidth(), bitmap->getHeight(), RegularTexture, clamp);
   record->downloadedWidth = record->texWidth;
   record->downloadedHeight = record->texHeight;
   record->holding = false;
   uploadTexture(bitmap, clamp, 0, RegularTexture, record);
   buildWantedAlphaTable(record, *bitmap);
   return record;
}

TextureRecord* TextureManager::registerWrittenTexture(const char* name, U32 height, GBitmap& band, bool clamp,
                                                     const BandWriter& write)
{
   AssertFatal(sCreated, "TextureManager::registerWrittenTexture - no manager");
   StringTableEntry entry = name != nullptr ? StringTable::insert(name) : nullptr;
   TextureRecord* record = bindRecord(entry, nullptr, band.getWidth(), height, TransientTexture, clamp);
   record->holding = false;
   record->downloadedWidth = record->bitmapWidth;
   record->downloadedHeight = record->bitmapHeight;
   if (!wantsAlphaTable(record, band))
   {
      uploadWrittenTexture(band, clamp, record, write);
      return record;
   }
   // The table covers the full height, not just the band's, and must exist before the upload
   // starts because the wrapped writer fills it band by band.
   allocateAlphaTable(record, band.getWidth(), height);
   uploadWrittenTexture(band, clamp, record,
                        [&write, record](U32 firstRow, U32 rows, GBitmap& written)
                        {
                           // The alpha is copied right after the band is written, because the next
                           // band reuses the same bitmap.
                           write(firstRow, rows, written);
                           fillAlphaRows(record, written, firstRow, rows);
                        });
   return record;
}

// Reusing a known record leaves its address and reference count alone, so existing references show
// the new texture without being told. An unnamed texture gets a new record on every call.
TextureRecord* TextureManager::bindRecord(StringTableEntry name, GBitmap* bitmap, U32 width, U32 height, U32 kind,
                                          bool clamp)
{
   TextureRecord* record = find(name, kind, clamp);
   if (record != nullptr)
   {
      // Registering the bitmap the record already holds must not delete it, as it is stored again
      // below.
      if (record->bitmap != bitmap)
      {
         delete record->bitmap;
      }
      if (record->texGLName != 0)
      {
         deleteGLNames(1, &record->texGLName);
         record->texGLName = 0;
      }
   }
   else
   {
      record = new TextureRecord;
      record->name = name;
      record->kind = kind;
      linkRecord(record);
   }
   record->bitmap = bitmap;
   record->bitmapWidth = width;
   record->bitmapHeight = height;
   // A 200 x 100 bitmap gets a 256 x 128 texture; the bitmap's own size stays in bitmapWidth and
   // bitmapHeight.
   record->texWidth = nextPowerOfTwo(record->bitmapWidth);
   record->texHeight = nextPowerOfTwo(record->bitmapHeight);
   record->clamp = clamp;
   return record;
}

// Does not look at the reference count: callers make sure that nobody will use the record again.
// The record must be unlinked before it is deleted, or the list and its bucket would keep a
// dangling pointer.
void TextureManager::freeRecord(TextureRecord* record)
{
   if (record->texGLName != 0)
   {
      deleteGLNames(1, &record->texGLName);
   }
   delete record->bitmap;
   unlinkRecord(record);
   freeAlphaTable(record);
   delete record;
}

S32 TextureManager::clearHolds()
{
   if (!sCreated)
   {
      return 0;
   }
   // Records are collected first and freed afterwards, because freeing one inside the walk would
   // destroy the next pointer the loop is about to read.
   Vector<TextureRecord*> unused;
   for (TextureRecord* record = sListHead; record != nullptr; record = record->next)
   {
      if (!record->holding)
      {
         continue;
      }
      if (record->refCount != 0)
      {
         // Still in use, so only the hold is dropped; the last TextureRef::unlock then frees it
         // like any other record. It is not part of the returned count.
         record->holding = false;
      }
      else
      {
         unused.push_back(record);
      }
   }
   for (U32 i = 0; i < unused.size(); ++i)
   {
      freeRecord(unused[i]);
   }
   return static_cast<S32>(unused.size());
}

// The returned key is what unregisterEventCallback takes. The counter is not reset by destroy, so
// a key kept from an earlier manager does not match a new registration until the counter wraps.
U32 TextureManager::registerEventCallback(EventCallback callback, void* userData)
{
   sCallbacks.push_back({callback, userData, sNextCallbackKey});
   return sNextCallbackKey++;
}

void TextureManager::unregisterEventCallback(U32 key)
{
   for (U32 i = 0; i < sCallbacks.size(); ++i)
   {
      if (sCallbacks[i].key == key)
      {
         sCallbacks.erase(i);
         return;
      }
   }
}

void TextureManager::kill()
{
   if (!sCreated || sKilled)
   {
      return;
   }
   sKilled = true;
   // Callbacks run before any GL name is deleted here, so they can still reach the textures they
   // are about to lose.
   postEvent(TexturesKilled);
   freeChunkPieces();
   Vector<U32> names;
   for (TextureRecord* record = sListHead; record != nullptr; record = record->next)
   {
      if (record->kind != BitmapNoDownloadTexture && record->texGLName != 0)
      {
         names.push_back(record->texGLName);
         // With the name at zero, getGLName reports no texture and a later bindRecord does not
         // delete a name GL may have given out again.
         record->texGLName = 0;
      }
   }
   if (names.size() != 0)
   {
      deleteGLNames(names.size(), names.address());
   }
}

void TextureManager::resurrect()
{
   if (!sCreated || !sKilled)
   {
      return;
   }
   sKilled = false;
   freeChunkPieces();
   // Posted before the snapshot, so records that callbacks register here are included in it if
   // their kind qualifies.
   postEvent(ResurrectionStarting);

   // Registering again may relink a record at the head; walking a snapshot keeps every record
   // visited once.
   Vector<TextureRecord*> records;
   for (TextureRecord* record = sListHead; record != nullptr; record = record->next)
   {
      // The no-download kind has no GL texture to remake, and transient textures are registered
      // again by their owners.
      if (record->kind != BitmapNoDownloadTexture && record->kind != TransientTexture)
      {
         records.push_back(record);
      }
   }
   for (U32 i = 0; i < records.size(); ++i)
   {
      TextureRecord* record = records[i];
      // A regular record with a bitmap came from registerKeptTexture. kill has zeroed its GL name,
      // so it can be uploaded directly without binding the record again.
      if (record->bitmap != nullptr && record->kind == RegularTexture)
      {
         uploadTexture(record->bitmap, record->clamp, 0, record->kind, record);
         continue;
      }
      if (record->bitmap != nullptr && record->kind == BitmapKeepTexture)
      {
         // Dropping the kept copy makes a named record fall through to the file read below, so the
         // new texture shows the file's present contents.
         delete record->bitmap;
         record->bitmap = nullptr;
      }
      if (record->bitmap != nullptr)
      {
         registerTexture(record->name, record->bitmap, record->kind, record->clamp);
         continue;
      }
      if (record->name == nullptr)
      {
         // An unnamed texture is made again by its owner, from the event callbacks.
         continue;
      }
      GBitmap* bitmap = loadBitmap(record->name, true);
      if (bitmap == nullptr)
      {
         // Nothing to make it from: the record stays without a GL texture.
         Con::error("Error resurrecting the texture cache.\nPossible cause: a bitmap was deleted during the "
                    "course of gameplay.");
         continue;
      }
      // Name, kind and clamp are the record's own key, so bindRecord finds this same record and
      // the references to it stay valid.
      registerTexture(record->name, bitmap, record->kind, record->clamp);
   }
   rebuildChunkedTextures();
   postEvent(ResurrectionDone);
}

// When the textures are already killed, the first call does nothing and this only resurrects them.
void TextureManager::flush()
{
   kill();
   resurrect();
}

TextureRef::TextureRef(TextureRecord* record) : mRecord(record)
{
   lock();
}

TextureRef::TextureRef(const TextureRef& other) : mRecord(other.mRecord)
{
   lock();
}

// The old record is released by the destructor of the local reference at the end of the block.
// Assigning the same record changes nothing, so its count cannot pass through zero.
TextureRef& TextureRef::operator=(const TextureRef& other)
{
   if (other.mRecord != mRecord)
   {
      // The new record is locked before the old one is given back, so a slot that moves between
      // records sharing one bitmap never frees what it is about to show.
      TextureRef previous;
      previous.mRecord = mRecord;
      mRecord = other.mRecord;
      lock();
   }
   return *this;
}

// The new texture is loaded before the old one is released, and getting the same record back
// leaves the count untouched. A failed load still releases the old texture, leaves the reference
// empty and returns false.
bool TextureRef::set(const char* name, U32 kind, bool clamp)
{
   TextureRecord* record = TextureManager::loadTexture(name, kind, clamp, false);
   if (record != mRecord)
   {
      unlock();
      mRecord = record;
      lock();
   }
   return mRecord != nullptr;
}

void TextureRef::lock()
{
   if (mRecord != nullptr)
   {
      mRecord->refCount++;
   }
}

void TextureRef::unlock()
{
   // destroy has already freed the records, so a reference that outlives the manager, such as a
   // static one, must not touch its pointer.
   if (!TextureManager::isCreated())
   {
      return;
   }
   if (mRecord != nullptr)
   {
      mRecord->refCount--;
      // A held record stays loaded at a count of zero, ready for the next user, until clearHolds
      // frees it. A count below zero means more unlocks than locks.
      if (mRecord->holding)
      {
         if (mRecord->refCount < 0)
         {
            Con::error("Texture holding out of balance: %d (0x%x)", mRecord->refCount,
                       static_cast<U32>(mRecord->refCount));
         }
      }
      else if (mRecord->refCount == 0)
      {
         TextureManager::freeRecord(mRecord);
      }
   }
   mRecord = nullptr;
}

// Zero means an empty reference or a record without a GL texture, as between kill and resurrect.
U32 TextureRef::getGLName() const
{
   return mRecord != nullptr ? mRecord->texGLName : 0;
}

void TextureRef::setFilterNearest()
{
   if (mRecord == nullptr)
   {
      return;
   }
   // The flag belongs to the record, so it affects every reference that shares it. Without a GL
   // texture only the flag is set.
   mRecord->filterNearest = true;
   if (mRecord->texGLName != 0)
   {
      TextureManager::applyNearestFilter(mRecord);
   }
}

ConsoleFunction(clearTextureHolds, S32, 1, 1,
                "() Frees every held texture that nothing uses any more and returns how many were freed.")
{
   return TextureManager::clearHolds();
}

ConsoleFunction(flushTextureCache, void, 1, 1, "() Deletes every texture and makes them again.")
{
   TextureManager::flush();
}

void registerTextureManagerFunctions()
{
   ConsoleDeclare(clearTextureHolds);
   ConsoleDeclare(flushTextureCache);
}
