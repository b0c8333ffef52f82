// The "2DTM" stream of a tile map, the "2DTL" stream of a tile layer, and the files that hold them
// alone. Both streams come after the scene object's own part. Files are outside input: counts are
// checked against the bytes left before anything is made of them.
#include "O2D/o2dActiveTile.h"
#include "O2D/o2dAnimationController.h"
#include "O2D/o2dObjectFile.h"
#include "O2D/o2dTileLayer.h"
#include "O2D/o2dTileMap.h"
#include "console/console.h"
#include "core/fileStream.h"
#include "core/stringTable.h"
#include "sim/simManager.h"

namespace
{
   // Saves write MapVersion and LayerVersion. A layer load also takes OldLayerVersion, whose cells
   // lack the custom-data string. A change to the fields of either stream needs a new number here
   // and a matching branch in the reader.
   constexpr U32 MapVersion = 2;
   constexpr U32 LayerVersion = 3;
   constexpr U32 OldLayerVersion = 2;

   // Bounds the counts read from a file. A position at or past the end gives 0, where a plain
   // unsigned subtraction would wrap: size 10 at position 12 would come out as 4294967294.
   U32 bytesLeft(Stream& stream)
   {
      const U32 size = stream.getStreamSize();
      const U32 position = stream.getPosition();
      return size > position ? size - position : 0;
   }

   // The array reference holds each caller to a 256-character buffer at compile time. The stream's
   // status, asked for after the read, decides the result.
   bool readText(Stream& stream, char (&buffer)[256])
   {
      buffer[0] = '\0';
      stream.readString(buffer);
      return stream.getStatus() == Stream::Ok;
   }

   // The layer's header fields.
   struct LayerHeader
   {
      // The counts are signed, as in the stream, so readBody() can check them before it casts them
      // to U32.
      S32 countX = 0;
      S32 countY = 0;
      F32 sizeX = 0.0f;
      F32 sizeY = 0.0f;
      bool wrapX = false;
      bool wrapY = false;
      F32 panX = 0.0f;
      F32 panY = 0.0f;
      F32 autoPanX = 0.0f;
      F32 autoPanY = 0.0f;
   };
}

// ---- Tile layer -----------------------------------------------------------------------------------

struct o2dTileLayer::StreamFormat
{
   // Reads one cell in the order writeCell() wrote it: occupied flag, type, the type's own data,
   // physics, then strings and flags. An empty cell is the flag alone and counts as success. On
   // false, readBody() gives up on the whole layer.
   static bool readCell(o2dTileLayer& layer, Stream& stream, U32 version, S32 x, S32 y, o2dSceneGraph* graph,
                        o2dLoadedObjects& loaded, bool copy)
   {
      bool occupied = false;
      if (!stream.readBool(&occupied))
      {
         return false;
      }
      if (!occupied)
      {
         return true;
      }
      S32 type = -1;
      if (!stream.readS32(&type))
      {
         return false;
      }
      char name[256];
      switch (type)
      {
         case o2dTileMap::StaticTile:
         {
            // A name or frame that the layer refuses fails the load just as a short read does.
            S32 frame = 0;
            if (!readText(stream, name) || !stream.readS32(&frame) || !layer.setStaticTile(x, y, name, frame))
            {
               return false;
            }
            break;
         }
         case o2dTileMap::AnimatedTile:
         {
            // The flag was written as true when the cell was its node's sole user, so a cell that
            // shared its animation asks for a shared one again.
            bool unique = false;
            if (!readText(stream, name) || !stream.readBool(&unique) || !layer.setAnimatedTile(x, y, name, unique))
            {
               return false;
            }
            break;
         }
         case o2dTileMap::ActiveTile:
         {
            char datablock[256];
            if (!readText(stream, name) || !readText(stream, datablock))
            {
               return false;
            }
            cTileObject* tile = nullptr;
            // The object must exist before its data can be read: setActiveTile() makes it from the
            // class name, the lookup finds its tile, and the object then reads its own part of the
            // stream.
            if (layer.setActiveTile(x, y, name) == 0 || !layer.getTileObject(x, y, tile) || !tile)
            {
               return false;
            }
            o2dActiveTile* active = static_cast<o2dTileMap::cActiveTileNode*>(tile->node)->object;
            if (!active || !active->loadStream(stream))
            {
               return false;
            }
            break;
         }
         default:
            // No length stands in front of a cell's data, so an unknown type cannot be skipped and
            // the load has to stop.
            Con::warn("o2dTileLayer::loadStream() - Unknown Tile Type %d! (%d, %d)", type, x, y);
            return false;
      }
      cTileObject* tile = nullptr;
      layer.getTileObject(x, y, tile);
      // Stays empty for a version 2 layer, whose cells go straight from the physics part to the
      // script string.
      char customData[256] = "";
      char script[256];
      bool actioned = false;
      bool receive = false;
      bool flipX = false;
      bool flipY = false;
      // The chain runs from left to right and stops at the first failure, so its order is the
      // file's order and must match the end of writeCell().
      if (!tile->physics->loadStream(stream, graph, loaded, copy) ||
          (version >= LayerVersion && !readText(stream, customData)) || !readText(stream, script) ||
          !stream.readBool(&actioned) || !stream.readBool(&receive) || !stream.readBool(&flipX) ||
          !stream.readBool(&flipY))
      {
         return false;
      }
      // These fields are set only once all of them have been read. The texts sit in local buffers,
      // so the tile is given string-table entries, which outlive this call.
      tile->setCustomData(StringTable::insert(customData));
      tile->tileScript = StringTable::insert(script);
      tile->scriptActioned = actioned;
      tile->receiveCollision = receive;
      tile->flipX = flipX;
      tile->flipY = flipY;
      return true;
   }

   // Checks the header, rebuilds the grid to its size, then fills the cells. A bad header is found
   // before the old grid is destroyed; a failure among the cells leaves the new grid filled up to
   // that point.
   static bool readBody(o2dTileLayer& layer, Stream& stream, U32 version, o2dSceneGraph* graph,
                        o2dLoadedObjects& loaded, bool copy)
   {
      LayerHeader header;
      o2dFieldReader in(stream);
      in.read(header.countX).read(header.countY).read(header.sizeX).read(header.sizeY);
      in.read(header.wrapX).read(header.wrapY).read(header.panX).read(header.panY);
      in.read(header.autoPanX).read(header.autoPanY);
      if (!in.ok())
      {
         return false;
      }
      if (!isValidTileCount(header.countX, header.countY))
      {
         Con::warn("o2dTileLayer::loadStream() - Invalid Tile Count [%d/%d]", header.countX, header.countY);
         return false;
      }
      if (!isValidTileSize(header.sizeX, header.sizeY))
      {
         Con::warn("o2dTileLayer::loadStream() - Invalid Tile Size [%f/%f]", header.sizeX, header.sizeY);
         return false;
      }
      // Every cell takes one byte at least.
      if (U64(header.countX) * U64(header.countY) > bytesLeft(stream))
      {
         // A header of 1000 by 1000 cells with 500 bytes left ends here, before a grid of a
         // million cells is made.
         return false;
      }
      layer.destroyTileGrid();
      layer.createLayer(U32(header.countX), U32(header.countY), header.sizeX, header.sizeY);
      layer.setWrap(header.wrapX, header.wrapY);
      layer.setPanPosition(header.panX, header.panY);
      layer.setAutoPan(header.autoPanX, header.autoPanY);
      // Column by column, as in writeBody(): a layer of 3 by 2 cells comes in as (0,0), (0,1),
      // (1,0), (1,1), (2,0), (2,1). Swapping the loops would put the tiles of saved files in the
      // wrong cells.
      for (S32 x = 0; x < header.countX; x++)
      {
         for (S32 y = 0; y < header.countY; y++)
         {
            if (!readCell(layer, stream, version, x, y, graph, loaded, copy))
            {
               return false;
            }
         }
      }
      return true;
   }

   // Mirror of readCell(): a write added here needs its read there, in the same place.
   static bool writeCell(Stream& stream, const cTileObject* tile, U32 saveKey)
   {
      if (!stream.writeBool(tile != nullptr))
      {
         return false;
      }
      if (!tile)
      {
         return true;
      }
      if (!stream.writeS32(S32(tile->node->type)))
      {
         return false;
      }
      switch (tile->node->type)
      {
         case o2dTileMap::StaticTile:
         {
            const auto* node = static_cast<const o2dTileMap::cStaticTileNode*>(tile->node);
            const o2dImageMapDatablock* map = node->imageMap.getObject();
            // The image map is stored by name, which is how readCell() asks for it; a missing or
            // unnamed one becomes an empty string.
            stream.writeString(map && map->getName() ? map->getName() : "");
            if (!stream.writeS32(S32(node->frame)))
            {
               return false;
            }
            break;
         }
         case o2dTileMap::AnimatedTile:
         {
            const auto* node = static_cast<const o2dTileMap::cAnimationTileNode*>(tile->node);
            const o2dAnimationDatablock* animation = node->controller->getAnimation();
            stream.writeString(animation && animation->getName() ? animation->getName() : "");
            // With a use count of 3 the flag is false for all three cells; with a count of 1 it is
            // true.
            if (!stream.writeBool(node->useCount <= 1))
            {
               return false;
            }
            break;
         }
         case o2dTileMap::ActiveTile:
         {
            o2dActiveTile* active = static_cast<const o2dTileMap::cActiveTileNode*>(tile->node)->object;
            const o2dActiveTileDatablock* datablock = active ? active->getDatablock() : nullptr;
            stream.writeString(active ? active->getClassName() : "");
            stream.writeString(datablock && datablock->getName() ? datablock->getName() : "");
            // A tile whose object is gone cannot be written, and the whole save fails with it.
            if (!active || !active->saveStream(stream, saveKey))
            {
               return false;
            }
            break;
         }
      }
      if (!tile->physics->saveStream(stream, saveKey, 0))
      {
         return false;
      }
      stream.writeString(tile->getCustomData());
      stream.writeString(tile->tileScript);
      // The writeString() calls above are not checked one by one; the stream's status at the end
      // covers them.
      return stream.writeBool(tile->scriptActioned) && stream.writeBool(tile->receiveCollision) &&
             stream.writeBool(tile->flipX) && stream.writeBool(tile->flipY) && stream.getStatus() == Stream::Ok;
   }

   // The fields go out in the order and with the types readBody() expects, which is why the
   // unsigned counts are cast to S32.
   static bool writeBody(o2dTileLayer& layer, Stream& stream, U32 saveKey)
   {
      o2dFieldWriter out(stream);
      out.write(S32(layer.mTileCountX)).write(S32(layer.mTileCountY)).write(layer.mTileSizeX).write(layer.mTileSizeY);
      out.write(layer.mWrapX).write(layer.mWrapY).write(layer.mPanX).write(layer.mPanY);
      out.write(layer.mAutoPanX).write(layer.mAutoPanY);
      if (!out.ok())
      {
         return false;
      }
      for (U32 x = 0; x < layer.mTileCountX; x++)
      {
         for (U32 y = 0; y < layer.mTileCountY; y++)
         {
            // The grid is stored row by row while the stream goes column by column: a layer of 3
            // by 2 cells has its indices visited as 0, 3, 1, 4, 2, 5.
            if (!writeCell(stream, layer.mGrid[x + y * layer.mTileCountX], saveKey))
            {
               return false;
            }
         }
      }
      return true;
   }
};

// Needs an owner, because the map owns the nodes that the tiles refer to.
bool o2dTileLayer::loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy)
{
   if (!mOwner)
   {
      Con::error("Cannot load tile layer! Layer not in a valid tile map.");
      return false;
   }
   if (!Parent::loadStream(stream, graph, loaded, copy))
   {
      return false;
   }
   U32 version = 0;
   if (!o2dObjectStream::readHeader(stream, "o2dTileLayer", StreamHeaderId, version))
   {
      return false;
   }
   if (version != LayerVersion && version != OldLayerVersion)
   {
      o2dObjectStream::reportUnknownVersion("o2dTileLayer", version);
      return false;
   }
   // Version 2 is still read, after a notice; the version is passed down so that readCell() can
   // leave out the custom data.
   if (version == OldLayerVersion)
   {
      o2dObjectStream::reportDeprecatedLoad("o2dTileLayer", version);
   }
   return StreamFormat::readBody(*this, stream, version, graph, loaded, copy);
}

// A second call with the same key writes nothing and reports success. The key is stored before the
// writing starts, so another attempt needs a new one, such as saveTileLayer() takes from
// nextSaveKey().
bool o2dTileLayer::saveStream(Stream& stream, U32 saveKey, U32 serialiseId)
{
   if (saveKey == mLastSaveKey)
   {
      return true;
   }
   mLastSaveKey = saveKey;
   return Parent::saveStream(stream, saveKey, serialiseId) &&
          o2dObjectStream::writeHeader(stream, "o2dTileLayer", StreamHeaderId, LayerVersion) &&
          StreamFormat::writeBody(*this, stream, saveKey);
}

bool o2dTileLayer::loadTileLayer(const char* fileName)
{
   if (!mOwner)
   {
      Con::error("Cannot load tile layer! Layer not in a valid tile map.");
      return false;
   }
   // A file that cannot be opened leaves the layer as it was.
   o2dObjectFile file;
   if (!file.openForRead(fileName, "o2dTileMap::loadTileLayer()", "Tile-Layer Load"))
   {
      return false;
   }
   const char* name = file.getName();
   // The old content is cleared before the read, so a failed read does not bring it back.
   clearLayer();
   o2dLoadedObjects loaded;
   const bool read = loadStream(file.getStream(), getSceneGraph(), loaded, true);
   file.close();
   if (!read)
   {
      Con::warn("o2dTileMap::loadTileLayer() - Could not Read from Stream '%s' for Tile-Layer Load.", name);
      return false;
   }
   // Reached on success alone, so the file name is remembered only for a layer that was read in
   // full.
   resetLayer();
   mLayerFile = StringTable::insert(name, true);
   return true;
}

bool o2dTileLayer::saveTileLayer(const char* fileName)
{
   if (!mOwner)
   {
      return false;
   }
   o2dSceneGraph* graph = mOwner->getSceneGraph();
   if (!graph)
   {
      Con::warn("o2dTileLayer::saveTileLayer() - Cannot Save without SceneGraph!");
      return false;
   }
   o2dObjectFile file;
   if (!file.openForWrite(fileName, "o2dTileMap::saveTileLayer()", "Tile-Layer Save"))
   {
      return false;
   }
   FileStream& stream = file.getWriteStream();
   const char* name = file.getName();
   // The flush is part of the result: data that cannot be written out at the end makes the save
   // fail. The stream is closed on either outcome.
   const bool saved = saveStream(stream, graph->nextSaveKey(), 0) && stream.flush();
   stream.close();
   if (!saved)
   {
      Con::warn("o2dTileMap::saveTileLayer() - Could not Save to Stream '%s' for Tile-Layer Save.", name);
      return false;
   }
   // The name is interned before the callback because script in onLayerSaved may delete this
   // layer; the guard pointer is then null and no member is touched. During the callback
   // mLayerFile still holds its earlier value.
   const StringTableEntry savedName = StringTable::insert(name, true);
   const SimObjectPtr<o2dTileLayer> self(this);
   Con::callMethod(this, 1, "onLayerSaved");
   if (self)
   {
      mLayerFile = savedName;
   }
   return true;
}

// ---- Tile map -------------------------------------------------------------------------------------

bool o2dTileMap::loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy)
{
   // Reads the base part, the header, the layer count and then the layers, which are added to
   // those the map already has.
   if (!Parent::loadStream(stream, graph, loaded, copy))
   {
      return false;
   }
   U32 version = 0;
   if (!o2dObjectStream::readHeader(stream, "o2dTileMap", StreamHeaderId, version))
   {
      return false;
   }
   if (version != MapVersion)
   {
      o2dObjectStream::reportUnknownVersion("o2dTileMap", version);
      return false;
   }
   S32 count = 0;
   if (!stream.readS32(&count))
   {
      return false;
   }
   // Every layer takes one byte at least.
   if (count > 0 && U32(count) > bytesLeft(stream))
   {
      // A count of 5000 with 200 bytes left stops here, before a layer is made.
      return false;
   }
   for (S32 index = 0; index < count; index++)
   {
      // A layer that fails to register is still this function's to delete. Once adopted it is in
      // the map's list, so a failed read leaves it there, along with those read before it.
      auto* layer = new o2dTileLayer(this);
      if (!layer->registerObject())
      {
         delete layer;
         return false;
      }
      adoptLayer(layer);
      if (!layer->loadStream(stream, graph, loaded, copy))
      {
         return false;
      }
   }
   return true;
}

// Keeps the same once-per-key rule as the layer's saveStream().
bool o2dTileMap::saveStream(Stream& stream, U32 saveKey, U32 serialiseId)
{
   if (saveKey == mLastSaveKey)
   {
      return true;
   }
   mLastSaveKey = saveKey;
   if (!Parent::saveStream(stream, saveKey, serialiseId) ||
       !o2dObjectStream::writeHeader(stream, "o2dTileMap", StreamHeaderId, MapVersion) ||
       !stream.writeS32(S32(mLayers.size())))
   {
      return false;
   }
   for (U32 index = 0; index < mLayers.size(); index++)
   {
      // The ids follow on from the map's own: with serialiseId 0, three layers get 1, 2 and 3.
      if (!mLayers[index]->saveStream(stream, saveKey, serialiseId + 1 + index))
      {
         return false;
      }
   }
   return true;
}

void o2dTileMap::readyLoadedLayers()
{
   for (o2dTileLayer* layer : mLayers)
   {
      layer->resetLayer();
      layer->setEnabledFlag(true);
      layer->setVisible(true);
      layer->setModStaticFields(true);
      layer->setModDynamicFields(true);
   }
   // Applies to the map itself, not to its layers.
   setLifetime(0.0f);
}

bool o2dTileMap::loadTileMap(const char* fileName)
{
   o2dSceneGraph* graph = getSceneGraph();
   if (!graph)
   {
      Con::warn("o2dTileMap::loadTileMap() - Cannot Load without SceneGraph!");
      return false;
   }
   // A file that cannot be opened leaves the map's layers as they were.
   o2dObjectFile file;
   if (!file.openForRead(fileName, "o2dTileMap::loadTileMap()", "TileMap Load"))
   {
      return false;
   }
   const char* name = file.getName();
   // loadStream() appends, so without this the file's layers would join the old ones. If the read
   // then fails, the old layers are gone and readyLoadedLayers() is not run.
   deleteAllLayers();
   o2dLoadedObjects loaded;
   const bool read = loadStream(file.getStream(), graph, loaded, true);
   file.close();
   if (!read)
   {
      Con::warn("o2dTileMap::loadTileMap() - Could not Read from Stream '%s' for TileMap Load.", name);
      return false;
   }
   readyLoadedLayers();
   return true;
}

bool o2dTileMap::saveTileMap(const char* fileName)
{
   // This check and the next come before the file is opened, so a refused save does not touch an
   // existing file.
   if (mLayers.empty())
   {
      Con::warn("o2dTileMap::saveTileMap() - Cannot Save without at least a single Tile Layer!");
      return false;
   }
   o2dSceneGraph* graph = getSceneGraph();
   if (!graph)
   {
      Con::warn("o2dTileMap::saveTileMap() - Cannot Save without SceneGraph!");
      return false;
   }
   o2dObjectFile file;
   if (!file.openForWrite(fileName, "o2dTileMap::saveTileMap()", "TileMap Save"))
   {
      return false;
   }
   FileStream& stream = file.getWriteStream();
   const char* name = file.getName();
   const bool saved = saveStream(stream, graph->nextSaveKey(), 0) && stream.flush();
   stream.close();
   if (!saved)
   {
      Con::warn("o2dTileMap::saveTileMap() - Could not Save to Stream '%s' for TileMap Save.", name);
      return false;
   }
   return true;
}

bool o2dTileMap::loadTileMapDataBlock(const char* datablockName)
{
   if (!getSceneGraph())
   {
      Con::warn("o2dTileMap::loadTileMapDataBlock() - Cannot process without SceneGraph!");
      return false;
   }
   // A name that finds nothing and an object of another class both come out of the cast as null
   // and end in the warning below.
   auto* datablock =
      o2dBaseDatablock::getIfValid(dynamic_cast<o2dSceneObjectDatablock*>(Sim::findObject(datablockName)));
   if (!datablock)
   {
      Con::warn("o2dTileMap::loadTileMapDataBlock() - Couldn't find TileMap datablock (%s)", datablockName);
      return false;
   }
   // The map names its configuration, but the datablock's settings are not applied to it.
   holdConfigDatablock(datablock);
   // The datablock stays held even if this load fails.
   return loadTileMap(datablock->getDataField(StringTable::insert("tilemapFile"), nullptr));
}
