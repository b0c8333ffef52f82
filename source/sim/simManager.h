#pragma once
// The simulation: the registry of every object (by id and by name), the fixed object tree that
// exists from start-up to shutdown, and the clock of timed events.
//
// Object ids: 3 to 1026 for datablocks, 1027 to 1089 for message objects, 1091 upward for every
// other object, never reused; the root group holds the id with all bits set. No two live objects
// ever share an id: a counter that reaches an id a live object holds skips it.

#include "platform/types.h"
#include "sim/simObject.h"

class SimDataBlockGroup;
class SimGroup;
class SimIdDictionary;
class SimNameDictionary;
class SimSet;

namespace Sim
{
   enum
   {
      DataBlockObjectIdFirst = 3,
      DataBlockObjectIdLast = 1026,
      MessageObjectIdFirst = 1027,
      MessageObjectIdLast = 1089,
      DynamicObjectIdFirst = 1091,
      RootGroupId = 0xFFFFFFFF,
   };

   // Creates the root group with its named sets and groups, and starts the event queue. The
   // console is up before.
   void init();
   // Deletes every object and stops the event queue.
   void shutdown();

   // A name, a decimal id, or a "/"-separated path from the root group ("/a/b"), from an id
   // ("1091/a") or from a name ("RootGroup/a"); null when nothing is found. A name that was never
   // interned finds nothing.
   SimObject* findObject(const char* text);
   SimObject* findObjectById(SimObjectId id);
   // Reads the decimal id at the start of text, up to the first non-digit; false when text does
   // not start with a digit or the number does not fit an id.
   bool parseObjectId(const char* text, SimObjectId* id);

   SimGroup* getRootGroup();
   SimSet* getActiveActionMapSet();
   SimSet* getGhostAlwaysSet();
   SimSet* getLightSet();
   SimSet* getWayPointSet();
   SimSet* getfxReplicatorSet();
   SimSet* getfxFoliageSet();
   SimGroup* getActionMapGroup();
   SimGroup* getClientGroup();
   SimGroup* getGuiGroup();
   SimGroup* getGuiDataGroup();
   SimGroup* getTCPGroup();
   SimGroup* getClientConnectionGroup();
   SimGroup* getChunkFileGroup();
   SimSet* getBehaviorSet();
   SimDataBlockGroup* getDataBlockGroup();

   // The root group and the named sets and groups that init creates: native code keeps them, so
   // scripts may neither delete them nor move them out of the root group.
   bool isStartupObject(const SimObject* object);

   // The registry itself, for the object model. Null outside init and shutdown.
   SimIdDictionary* getIdDictionary();
   SimNameDictionary* getNameDictionary();
   // The next object id (1091 upward) and the next datablock id (3 upward, past the datablock
   // range once 1024 were given), each skipping ids that live objects hold.
   SimObjectId takeNextObjectId();
   // Enters the object into the id dictionary under the id takeNextObjectId would give.
   void insertWithNextObjectId(SimObject* object);
   SimObjectId takeNextDataBlockId();
   // Raises the datablock modification counter and returns its new value, or (for a datablock
   // whose fields changed) its value before the rise.
   U32 raiseDataBlockModifiedKey();
   U32 takeDataBlockModifiedKey();
   // Deletes every datablock, the last first, and starts the datablock ids and the modification
   // counter again.
   void deleteDataBlocks();

   // ---- Timed events (the queue itself: sim/simEvent.h) ---------------------------------------------
   // Empties the queue and sets the clock to 0; part of init.
   void initEventQueue();
   // Deletes every pending event; the last step of shutdown.
   void shutdownEventQueue();
   // Removes every pending event whose destination is the object.
   void cancelPendingEvents(SimObject* object);
   // Runs every timed event that comes due within deltaMs and moves the clock on by it.
   void advanceTime(U32 deltaMs);
   U32 getCurrentTime();
   // Milliseconds of simulation time until the first pending event is due: 0 when one is due
   // already, U32_MAX when none is pending.
   U32 getTimeToNextEvent();
}
