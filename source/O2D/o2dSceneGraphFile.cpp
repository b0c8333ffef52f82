// Scene files: a scene's settings and all its objects in one binary "2DSG" part, and the scene
// saved as script text, whose mounts performPostInit restores.
#include "O2D/o2dObjectFile.h"
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/fileStream.h"
#include "core/stringTable.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

namespace
{
   // The length byte gives at most 255 characters, which with the terminator just fill 256.
   constexpr U32 ClassNameSize = 256;
   constexpr const char* ClassName = "o2dSceneGraph";

   // Only scene objects come out of a scene file: any other class could do anything when made.
   bool isSceneObjectClass(const char* className)
   {
      // The walk starts at the class itself, so o2dSceneObject passes as well as what derives from
      // it. A name with no class rep ends the loop at once and gives false.
      const AbstractClassRep* sceneObject = o2dSceneObject::getStaticClassRep();
      for (const AbstractClassRep* rep = AbstractClassRep::findClassRep(className); rep; rep = rep->getParentClass())
      {
         if (rep == sceneObject)
         {
            return true;
         }
      }
      return false;
   }

   // One length byte and that many characters; false on a short read.
   bool readClassName(Stream& stream, char (&name)[ClassNameSize])
   {
      U8 length = 0;
      // A length of 0 skips the second read and gives an empty name. A length of 255 puts the
      // terminator at index 255, the last place.
      if (!stream.readU8(&length) || (length != 0 && !stream.read(length, name)))
      {
         return false;
      }
      name[length] = '\0';
      return true;
   }

   // Sets or clears the dynamic field on every object of the scene's ring.
   void setOnEveryObject(const o2dSceneGraph& graph, const char* field, bool numbered)
   {
      const StringTableEntry name = StringTable::insert(field);
      // Numbers start at 1 and follow the ring's order.
      S32 number = 1;
      for (o2dSceneObject* object = graph.getFirstSceneObject(); object; object = graph.getNextSceneObject(object))
      {
         // An unnumbered pass leaves the text empty, and it is the empty value that clears the
         // field.
         char text[16] = "";
         if (numbered)
         {
            strFormat(text, sizeof(text), "%d", number++);
         }
         object->setDataField(name, nullptr, text);
      }
   }
}

// The layouts of the scene part, one reader and one writer for each version. Both versions share
// the same settings and differ only in what version 2 puts between them and the object count.
struct o2dSceneGraph::StreamFormat
{
   // The settings are gathered here first and reach the graph only once the whole block has been
   // read, so a short read changes none of its members.
   struct Record
   {
      U32 version;
      F32 binSize;
      U32 binCount;
      bool useLayerSorting;
      bool lastInFrontSorting;
      S32 nextSerialId;
      F32 sceneTime;
      bool paused;
      o2dVector force;
      bool gravitic;
   };

   // The order of these reads is the file layout and must match writeSettings value for value.
   static o2dFieldReader& readSettings(Record& record, o2dFieldReader& in)
   {
      return in.read(record.binSize)
         .read(record.binCount)
         .read(record.useLayerSorting)
         .read(record.lastInFrontSorting)
         .read(record.nextSerialId)
         .read(record.sceneTime)
         .read(record.paused)
         .read(record.force)
         .read(record.gravitic);
   }

   // Version 2 holds three values after the settings that nothing reads.
   static bool readVersion2(Record& record, Stream& stream)
   {
      // The three values are read past so that the stream stands at the object count, where
      // loadSettingsAndObjects goes on.
      o2dFieldReader in(stream);
      U32 reserved;
      return readSettings(record, in).skipF32().skipF32().read(reserved).ok();
   }

   static bool readVersion3(Record& record, Stream& stream)
   {
      o2dFieldReader in(stream);
      return readSettings(record, in).ok();
   }

   static o2dFieldWriter& writeSettings(const o2dSceneGraph& graph, o2dFieldWriter& out)
   {
      return out.write(graph.mContainer.getBinSize())
         .write(graph.mContainer.getBinCount())
         .write(graph.mUseLayerSorting)
         .write(graph.mLastInFrontSorting)
         .write(graph.mNextSerialId)
         .write(graph.mSceneTime)
         .write(graph.mScenePaused)
         .write(graph.mConstantForce)
         .write(graph.mConstantForceGravitic);
   }

   // The count of the objects written, then each one's class name and part; objects another
   // object made and manages are left to their owner.
   static bool writeObjects(o2dSceneGraph& graph, Stream& stream, U32 saveKey)
   {
      // loadObjects reads exactly as many entries as this count says, so both loops must leave out
      // the same objects: of five with two owner managed, the count is 3 and three entries follow.
      U32 count = 0;
      for (o2dSceneObject* object = graph.getFirstSceneObject(); object; object = graph.getNextSceneObject(object))
      {
         count += object->isOwnerManaged() ? 0 : 1;
      }
      if (!stream.writeU32(count))
      {
         return false;
      }
      // Ids run on from the first one given, and only written objects use one up: saveScene starts
      // at 1, so three entries get 1, 2 and 3.
      U32 serialiseId = graph.mFirstSerialiseId;
      for (o2dSceneObject* object = graph.getFirstSceneObject(); object; object = graph.getNextSceneObject(object))
      {
         if (object->isOwnerManaged())
         {
            continue;
         }
         stream.writeString(object->getClassName());
         // The stream's status is checked before the object writes its part, so a failed class
         // name also ends the save.
         if (stream.getStatus() != Stream::Ok || !object->saveStream(stream, saveKey, serialiseId++))
         {
            Con::warn("o2dSceneGraph::saveScene() - Could not Write Object Class '%s'(%d) to File for Scene-Save.",
                      object->getClassName(), S32(object->getId()));
            return false;
         }
      }
      return true;
   }

   static bool writeVersion2(o2dSceneGraph& graph, Stream& stream, U32 saveKey)
   {
      o2dFieldWriter out(stream);
      // The two zeros and the 1 fill the places that readVersion2 passes over.
      return writeSettings(graph, out).write(0.0f).write(0.0f).write(1U).ok() &&
             writeObjects(graph, stream, saveKey);
   }

   static bool writeVersion3(o2dSceneGraph& graph, Stream& stream, U32 saveKey)
   {
      o2dFieldWriter out(stream);
      return writeSettings(graph, out).ok() && writeObjects(graph, stream, saveKey);
   }

   // The writers put out the settings and the objects, but the readers take in only the settings:
   // the objects are made later by loadObjects, which needs the graph already set up.
   static constexpr o2dStreamVersion<Record, o2dSceneGraph> Versions[] = {
      {2, false, &readVersion2, &writeVersion2},
      {3, false, &readVersion3, &writeVersion3},
   };
};

// Opens the file, lets loadStream do the reading, then settles the outcome. A file that can't be
// opened leaves the scene as it was, while a failed read leaves it empty.
bool o2dSceneGraph::loadScene(const char* fileName)
{
   o2dObjectFile file;
   if (!file.openForRead(fileName, "o2dSceneGraph::loadScene()", "Scene-Load"))
   {
      return false;
   }
   const char* name = file.getName();
   // Script runs as objects leave and join (and may delete the scene itself).
   const SimObjectPtr<o2dSceneGraph> self(this);
   o2dLoadedObjects loaded;
   const bool read = loadStream(file.getStream(), this, loaded, false);
   file.close();
   // This comes before anything that touches a member, since the scene may be gone by now.
   if (self.isNull())
   {
      return false;
   }
   if (!read)
   {
      Con::warn("o2dSceneGraph::loadScene() - Could not read SceneGraph contents from file '%s' for Scene-Load.",
                name);
      // Some failures in loadObjects have cleared the scene already; this covers the rest, such as
      // bad settings or an entry cut short, so no half-loaded scene remains.
      clearScene(true);
      return false;
   }
   return true;
}

// Marks the scene as loading while loadSettingsAndObjects runs. The marks are taken off on failure
// as well, since the list pointed to belongs to the caller and may end with its call.
bool o2dSceneGraph::loadStream(Stream& stream, o2dSceneGraph*, o2dLoadedObjects& loaded, bool)
{
   const SimObjectPtr<o2dSceneGraph> self(this);
   mLoadingScene = true;
   mLoadingObjects = &loaded;
   const bool read = loadSettingsAndObjects(stream, loaded);
   if (!self.isNull())
   {
      mLoadingScene = false;
      mLoadingObjects = nullptr;
   }
   return read;
}

bool o2dSceneGraph::loadSettingsAndObjects(Stream& stream, o2dLoadedObjects& loaded)
{
   StreamFormat::Record record;
   if (!o2dReadPart(ClassName, StreamHeaderId, StreamFormat::Versions, stream, record, record.version))
   {
      return false;
   }
   mNextSerialId = record.nextSerialId;
   // The count is compared while still unsigned, before the cast: 4294967295 would turn into -1 as
   // an S32.
   if (record.binCount > o2dSceneContainer::MaxBinCount || !isValidBinLayout(record.binSize, S32(record.binCount)))
   {
      return false;
   }
   const SimObjectPtr<o2dSceneGraph> self(this);
   initialise(record.binSize, S32(record.binCount), record.useLayerSorting, record.lastInFrontSorting);
   // Setting up anew deletes the old objects, which can run script, so the scene is checked before
   // its members are written below.
   if (self.isNull())
   {
      return false;
   }
   mScenePaused = record.paused;
   mSceneTime = record.sceneTime;
   setConstantForce(record.force, record.gravitic);
   U32 count;
   // The object count comes straight after the settings, as writeObjects puts it.
   return stream.readU32(&count) && loadObjects(stream, count, loaded);
}

bool o2dSceneGraph::loadObjects(Stream& stream, U32 count, o2dLoadedObjects& loaded)
{
   // The entries are read one at a time: the count is only what the file claims.
   const SimObjectPtr<o2dSceneGraph> self(this);
   for (U32 index = 0; index < count; index++)
   {
      char className[ClassNameSize];
      if (!readClassName(stream, className))
      {
         return false;
      }
      // The class is checked before anything is made, so a refused class never gets as far as its
      // constructor.
      ConsoleObject* created = isSceneObjectClass(className) ? AbstractClassRep::createByName(className) : nullptr;
      auto* object = dynamic_cast<o2dSceneObject*>(created);
      if (!object)
      {
         // This is null when the class was refused, and deleting null does nothing.
         delete created;
         Con::warn("o2dSceneGraph::loadScene() - Could not create Classname '%s' for Scene-Load.", className);
         clearScene(true);
         return false;
      }
      if (!object->registerObject())
      {
         Con::warn("o2dSceneGraph::loadScene() - Could not register object-class '%s' for Scene Load.", className);
         // Registration failed, so the object is deleted directly; once registered, it goes
         // through deleteObject instead, as below.
         delete object;
         clearScene(true);
         return false;
      }
      // Joining the scene can run script that deletes the object, so from here on the raw pointer
      // is used only after asking this one.
      const SimObjectPtr<o2dSceneObject> held(object);
      addToScene(object, true);
      if (self.isNull())
      {
         return false;
      }
      // Only an object still in this scene is listed, and it is listed before its own loadStream,
      // which is handed the list.
      if (!held.isNull() && held->getSceneGraph() == this)
      {
         loaded.push_back(object);
      }
      // An object that has left the scene but still exists reads its part all the same; otherwise
      // the next class name would be read from the middle of its data.
      if (held.isNull() || !object->loadStream(stream, this, loaded, false))
      {
         Con::warn("o2dSceneGraph::loadScene() - Could not read object-class '%s' for Scene-Load.", className);
         if (!held.isNull())
         {
            object->deleteObject();
         }
         if (!self.isNull())
         {
            clearScene(true);
         }
         return false;
      }
   }
   return true;
}

bool o2dSceneGraph::saveScene(const char* fileName)
{
   o2dObjectFile file;
   if (!file.openForWrite(fileName, "o2dSceneGraph::saveScene()", "Scene-Save"))
   {
      return false;
   }
   FileStream& stream = file.getWriteStream();
   const char* name = file.getName();
   const SimObjectPtr<o2dSceneGraph> self(this);
   // Pending deletions are carried out before writing, so that objects on their way out are not
   // counted or saved. This can delete the scene too, hence the check after it.
   processDeleteRequests(true);
   if (self.isNull())
   {
      stream.close();
      return false;
   }
   // The flush is part of the result, so a write that fails only when the buffer is emptied still
   // counts as a failed save.
   const bool saved = saveStream(stream, nextSaveKey(), 1) && stream.flush();
   stream.close();
   if (!saved)
   {
      Con::warn("o2dSceneGraph::saveScene() - Could not write SceneGraph contents to file '%s' for Scene-Save.", name);
      return false;
   }
   return true;
}

bool o2dSceneGraph::saveStream(Stream& stream, U32 saveKey, U32 firstSerialiseId)
{
   // A second call with the same key writes nothing and reports success, so one save writes the
   // scene once.
   if (saveKey == mLastSaveKey)
   {
      return true;
   }
   // The key is noted before writing, so a call made during the write returns at once. The first
   // id is kept in a member because the version writers are not passed it.
   mLastSaveKey = saveKey;
   mFirstSerialiseId = firstSerialiseId;
   return o2dWritePart(ClassName, StreamHeaderId, StreamFormat::Versions, *this, stream, saveKey);
}

void o2dSceneGraph::write(Stream& stream, U32 tabStop, U32 flags)
{
   // Only a tile map that is a member now is taken out, and so only such a one is put back at the
   // end.
   o2dSceneObject* tileMap = mGlobalTileMap && isMember(mGlobalTileMap) ? mGlobalTileMap.getObject() : nullptr;
   if (tileMap)
   {
      SimSet::removeObject(tileMap);
   }
   // The numbers go out as dynamic fields in the objects' script text. They serve that text alone,
   // so they are cleared again after the parent has written it.
   setOnEveryObject(*this, "mountID", true);
   Parent::write(stream, tabStop, flags);
   setOnEveryObject(*this, "mountID", false);
   setOnEveryObject(*this, "mountToID", false);
   if (tileMap)
   {
      addObject(tileMap);
   }
}

void o2dSceneGraph::performPostInit()
{
   // A mount can run script, which may change the ring: the objects are taken as they were,
   // each looked up again.
   Vector<SimObjectId> ids;
   for (o2dSceneObject* object = getFirstSceneObject(); object; object = getNextSceneObject(object))
   {
      ids.push_back(object->getId());
   }
   const SimObjectPtr<o2dSceneGraph> self(this);
   for (SimObjectId id : ids)
   {
      // An object deleted by an earlier mount is no longer found by its id and is skipped.
      if (auto* object = dynamic_cast<o2dSceneObject*>(Sim::findObjectById(id)))
      {
         object->postInit();
      }
      if (self.isNull())
      {
         return;
      }
   }
   // The fields are cleared only after the last postInit, since a mount may refer to an object
   // that comes later in the list.
   setOnEveryObject(*this, "mountID", false);
   setOnEveryObject(*this, "mountToID", false);
   clearLastAdded();
}

// ---- Script methods ---------------------------------------------------------------------------------

ConsoleMethod(o2dSceneGraph, loadScene, bool, 3, 3, "(file) Replaces the scene's contents with a scene file's.")
{
   return object->loadScene(argv[2]);
}

ConsoleMethod(o2dSceneGraph, saveScene, bool, 3, 3, "(file) Writes the scene and all its objects to a scene file.")
{
   return object->saveScene(argv[2]);
}

ConsoleMethod(o2dSceneGraph, performPostInit, void, 2, 2,
              "() After a saved script of the scene has run: mounts its objects again.")
{
   object->performPostInit();
}

void registerO2DSceneGraphFiles()
{
   ConsoleDeclareMethod(o2dSceneGraph, loadScene);
   ConsoleDeclareMethod(o2dSceneGraph, saveScene);
   ConsoleDeclareMethod(o2dSceneGraph, performPostInit);
}
