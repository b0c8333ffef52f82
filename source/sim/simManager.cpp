/*
 * Starts and stops the simulation, hands out object and datablock ids, and turns the text that
 * scripts use for objects into pointers. init builds the id and name dictionaries, then the root
 * group and the named sets and groups under it; shutdown takes these down in reverse. A lookup
 * starts at the root group for a leading slash and in a dictionary for an id or name, and the
 * object found resolves the rest of the path. Lookups return null when the simulation is not
 * running, whereas taking an id asserts that it is.
 */
#include "sim/simManager.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformAssert.h"
#include "platform/platformString.h"
#include "sim/linkNames.h"
#include "sim/scriptGroup.h"
#include "sim/scriptObject.h"
#include "sim/simDataBlock.h"
#include "sim/simDataBlockGroup.h"
#include "sim/simIdDictionary.h"
#include "sim/simNameDictionary.h"
#include "sim/simObjectPtr.h"

namespace
{
   // Null while the simulation is not running. Both dictionaries are made and deleted together, so
   // findObject tests only this one.
   SimIdDictionary* gIdDictionary = nullptr;
   SimNameDictionary* gNameDictionary = nullptr;

   SimObjectId gNextObjectId = Sim::DynamicObjectIdFirst;
   SimObjectId gNextDataBlockId = Sim::DataBlockObjectIdFirst;
   U32 gDataBlockModifiedKey = 0;

   // Scripts may delete any of these, so they are held by pointers that clear themselves.
   SimObjectPtr<SimGroup> gRootGroup;
   SimObjectPtr<SimSet> gActiveActionMapSet;
   SimObjectPtr<SimSet> gGhostAlwaysSet;
   SimObjectPtr<SimSet> gLightSet;
   SimObjectPtr<SimSet> gWayPointSet;
   SimObjectPtr<SimSet> gfxReplicatorSet;
   SimObjectPtr<SimSet> gfxFoliageSet;
   SimObjectPtr<SimGroup> gActionMapGroup;
   SimObjectPtr<SimGroup> gClientGroup;
   SimObjectPtr<SimGroup> gGuiGroup;
   SimObjectPtr<SimGroup> gGuiDataGroup;
   SimObjectPtr<SimGroup> gTCPGroup;
   SimObjectPtr<SimGroup> gClientConnectionGroup;
   SimObjectPtr<SimGroup> gChunkFileGroup;
   SimObjectPtr<SimSet> gBehaviorSet;
   SimObjectPtr<SimDataBlockGroup> gDataBlockGroup;

   // Creates one of the start-up's named objects under the root group.
   template<class T>
   T* addNamedObject(SimObjectPtr<T>& pointer, const char* name)
   {
      T* object = new T();
      object->registerObjectNamed(name);
      // The flag makes every group but the root refuse the object, so a script cannot move it
      // elsewhere.
      object->markStartupObject();
      gRootGroup->addObject(object);
      pointer = object;
      return object;
   }

   // The first id the counter holds that no live object holds; the counter moves past it.
   SimObjectId takeFreeId(SimObjectId& counter)
   {
      // With the counter at 5 and ids 5 and 6 in use, this returns 7 and leaves the counter at 8.
      // The test for 0 matters when the counter wraps.
      while (counter == 0 || gIdDictionary->find(counter))
      {
         counter++;
      }
      return counter++;
   }
}

void Sim::init()
{
   LinkNames::forget();
   initEventQueue();
   // Both dictionaries must exist before the first object is registered below.
   gIdDictionary = new SimIdDictionary();
   gNameDictionary =
      new SimNameDictionary(SimNameDictionary::Link::Manager, SimNameDictionary::InitialBucketCount);

   SimGroup* root = new SimGroup();
   // Set before registration, because the id decides which chain of the id dictionary the object
   // enters.
   root->setId(RootGroupId);
   root->assignName("RootGroup");
   root->registerObject();
   root->markStartupObject();
   // addNamedObject adds to this group, so it must be set before the first of those calls.
   gRootGroup = root;

   // The counter outlives shutdown, so each start sets it back.
   gNextObjectId = DynamicObjectIdFirst;
   addNamedObject(gActiveActionMapSet, "ActiveActionMapSet");
   addNamedObject(gGhostAlwaysSet, "GhostAlwaysSet");
   addNamedObject(gLightSet, "LightSet");
   addNamedObject(gWayPointSet, "WayPointSet");
   addNamedObject(gfxReplicatorSet, "fxReplicatorSet");
   addNamedObject(gfxFoliageSet, "fxFoliageSet");
   addNamedObject(gActionMapGroup, "ActionMapGroup");
   addNamedObject(gClientGroup, "ClientGroup");
   addNamedObject(gGuiGroup, "GuiGroup");
   addNamedObject(gGuiDataGroup, "GuiDataGroup");
   addNamedObject(gTCPGroup, "TCPGroup");
   addNamedObject(gClientConnectionGroup, "ClientConnectionGroup");
   addNamedObject(gChunkFileGroup, "ChunkFileGroup");
   addNamedObject(gBehaviorSet, "BehaviorSet");
   addNamedObject(gDataBlockGroup, "DataBlockGroup");
}

void Sim::shutdown()
{
   // A script may already have deleted the root group. Otherwise its members go with it, and their
   // removal still needs the dictionaries and the event queue, which is why those are taken down
   // afterwards.
   if (gRootGroup)
   {
      gRootGroup->deleteObject();
   }
   delete gNameDictionary;
   gNameDictionary = nullptr;
   delete gIdDictionary;
   gIdDictionary = nullptr;
   shutdownEventQueue();
   LinkNames::forget();
}

namespace
{
   // Reads the decimal id at the start of text; returns where the digits end, or null when there
   // are none or the value does not fit an id. Ids are read for every method call, so the digits
   // are tested here rather than through the locale.
   const char* readObjectId(const char* text, SimObjectId* id)
   {
      const char* walk = text;
      U64 value = 0;
      for (; *walk >= '0' && *walk <= '9'; walk++)
      {
         value = value * 10 + U64(*walk - '0');
         // Tested after each digit, so the 64-bit value cannot overflow however long the text is:
         // "4294967295" is accepted and "4294967296" gives null.
         if (value > U32_MAX)
         {
            return nullptr;
         }
      }
      if (walk == text)
      {
         return nullptr;
      }
      *id = SimObjectId(value);
      // For "12/gun" the id is 12 and the returned pointer stands at the slash, where findObject
      // goes on.
      return walk;
   }
}

// Only the leading digits are read, and id is left untouched on failure.
bool Sim::parseObjectId(const char* text, SimObjectId* id)
{
   return readObjectId(text, id) != nullptr;
}

SimObject* Sim::findObject(const char* text)
{
   if (!text || !gIdDictionary)
   {
      return nullptr;
   }
   // A leading slash starts the path at the root group: "/Foo/bar" asks it for "Foo/bar".
   if (text[0] == '/')
   {
      return gRootGroup ? gRootGroup->findObject(text + 1) : nullptr;
   }
   const char* slash;
   SimObject* object;
   SimObjectId id;
   if (const char* idEnd = readObjectId(text, &id))
   {
      // A bare id, as every method call passes, needs no search for a path.
      slash = *idEnd ? strFindChar(idEnd, '/') : nullptr;
      object = gIdDictionary->find(id);
   }
   else if (text[0] >= '0' && text[0] <= '9')
   {
      // The text starts with a digit but its number does not fit an id; it is not tried as a name.
      return nullptr;
   }
   else
   {
      slash = strFindChar(text, '/');
      const U32 length = slash ? U32(slash - text) : U32(strLength(text));
      // lookupn finds only names already in the string table; a name missing there belongs to no
      // object, so the dictionary is not asked.
      const StringTableEntry name = StringTable::lookupn(text, length);
      object = name ? gNameDictionary->find(name) : nullptr;
   }
   if (!object || !slash)
   {
      return object;
   }
   // For "Foo/bar/baz" the object Foo is asked for "bar/baz"; a group takes "bar" from its members
   // and passes "baz" on in the same way.
   return object->findObject(slash + 1);
}

SimObject* Sim::findObjectById(SimObjectId id)
{
   return gIdDictionary ? gIdDictionary->find(id) : nullptr;
}

// SimGroup::addObject asks this before it takes a member; null gives false.
bool Sim::isStartupObject(const SimObject* object)
{
   return object != nullptr && (object->getFlags() & SimObject::StartupObject) != 0;
}

SimGroup* Sim::getRootGroup()
{
   return gRootGroup;
}

SimSet* Sim::getActiveActionMapSet()
{
   return gActiveActionMapSet;
}

SimSet* Sim::getGhostAlwaysSet()
{
   return gGhostAlwaysSet;
}

SimSet* Sim::getLightSet()
{
   return gLightSet;
}

SimSet* Sim::getWayPointSet()
{
   return gWayPointSet;
}

SimSet* Sim::getfxReplicatorSet()
{
   return gfxReplicatorSet;
}

SimSet* Sim::getfxFoliageSet()
{
   return gfxFoliageSet;
}

SimGroup* Sim::getActionMapGroup()
{
   return gActionMapGroup;
}

SimGroup* Sim::getClientGroup()
{
   return gClientGroup;
}

SimGroup* Sim::getGuiGroup()
{
   return gGuiGroup;
}

SimGroup* Sim::getGuiDataGroup()
{
   return gGuiDataGroup;
}

SimGroup* Sim::getTCPGroup()
{
   return gTCPGroup;
}

SimGroup* Sim::getClientConnectionGroup()
{
   return gClientConnectionGroup;
}

SimGroup* Sim::getChunkFileGroup()
{
   return gChunkFileGroup;
}

SimSet* Sim::getBehaviorSet()
{
   return gBehaviorSet;
}

SimDataBlockGroup* Sim::getDataBlockGroup()
{
   return gDataBlockGroup;
}

SimIdDictionary* Sim::getIdDictionary()
{
   return gIdDictionary;
}

SimNameDictionary* Sim::getNameDictionary()
{
   return gNameDictionary;
}

SimObjectId Sim::takeNextObjectId()
{
   AssertFatal(gIdDictionary, "Sim::takeNextObjectId - the simulation is not running");
   // The id is not reserved in the dictionary, but the counter has moved past it, so the next call
   // gives another.
   return takeFreeId(gNextObjectId);
}

void Sim::insertWithNextObjectId(SimObject* object)
{
   AssertFatal(gIdDictionary, "Sim::insertWithNextObjectId - the simulation is not running");
   // Chooses the id and enters the object in one step, so no other object can get the id in
   // between.
   gIdDictionary->insertWithFreeId(object, gNextObjectId);
}

SimObjectId Sim::takeNextDataBlockId()
{
   AssertFatal(gIdDictionary, "Sim::takeNextDataBlockId - the simulation is not running");
   return takeFreeId(gNextDataBlockId);
}

U32 Sim::raiseDataBlockModifiedKey()
{
   return ++gDataBlockModifiedKey;
}

U32 Sim::takeDataBlockModifiedKey()
{
   // Hands out the value before raising it: with the counter at 5 this returns 5 and leaves 6,
   // where raiseDataBlockModifiedKey would return 6.
   return gDataBlockModifiedKey++;
}

void Sim::deleteDataBlocks()
{
   if (SimDataBlockGroup* group = getDataBlockGroup())
   {
      // Counting down keeps a deletion from shifting the members still to be visited, and an empty
      // group ends the loop at once although the index is unsigned.
      for (U32 i = group->size(); i-- > 0;)
      {
         // A deletion may take other datablocks with it.
         if (i < group->size())
         {
            group->at(i)->deleteObject();
         }
      }
   }
   // With the datablocks deleted, keys and ids start over, so the next datablocks take ids from
   // the start of the range again.
   gDataBlockModifiedKey = 0;
   gNextDataBlockId = DataBlockObjectIdFirst;
}

// ---- Script functions -----------------------------------------------------------------------------

ConsoleFunction(nameToID, S32, 2, 2, "nameToID(object)")
{
   SimObject* object = Sim::findObject(argv[1]);
   // -1 tells scripts that nothing was found.
   return object ? S32(object->getId()) : -1;
}

ConsoleFunction(isObject, bool, 2, 2, "isObject(object)")
{
   // Scripts pass "0" for no object, so it is answered without a search.
   if (strCompare(argv[1], "0") == 0 || !argv[1][0])
   {
      return false;
   }
   return Sim::findObject(argv[1]) != nullptr;
}

ConsoleFunction(deleteDataBlocks, void, 1, 1, "Cleans up all datablocks.")
{
   Sim::deleteDataBlocks();
}

void registerSimFunctions()
{
   ConsoleDeclare(nameToID);
   ConsoleDeclare(isObject);
   ConsoleDeclare(deleteDataBlocks);
}

void registerSimClasses()
{
   // Base classes stand ahead of the classes derived from them, as SimSet does before SimGroup.
   ConsoleDeclareClass(SimObject);
   ConsoleDeclareClass(SimSet);
   ConsoleDeclareClass(SimGroup);
   ConsoleDeclareClass(ScriptObject);
   ConsoleDeclareClass(ScriptGroup);
   ConsoleDeclareClass(SimDataBlock);
   ConsoleDeclareClass(SimDataBlockGroup);
}
