/*
 * Turns the collisions a trigger receives into onEnter, onStay and onLeave script calls by
 * comparing the ids touched in this tick with those of the last. The order within a tick matters:
 * preIntegrate() empties the current id set, onCollision() fills it, and postIntegrate() has
 * checkCollisions() compare the two sets, send the calls and swap the sets. Three flags choose
 * which calls are sent; they can be set as fields, by script methods or from a stream. Script run
 * by a call may delete the trigger, so the sending code watches for that.
 */
#include "O2D/o2dTrigger.h"

#include "O2D/o2dObjectStream.h"
#include "O2D/o2dSceneObjectDatablock.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "platform/platformString.h"
#include "platform/profiler.h"

ImplementConsoleClass(o2dTrigger);

namespace
{
   const char* const ClassName = "o2dTrigger";
}

// Setters for the fields registered in initPersistFields(). The cast is unchecked, so they may be
// registered for this class's fields only. The value is stored through the trigger's own setter,
// and the result is false.
struct o2dTrigger::Fields
{
   static o2dTrigger* trigger(ConsoleObject* object) { return static_cast<o2dTrigger*>(object); }

   static bool setEnterCallback(ConsoleObject* object, const char* data)
   {
      trigger(object)->setEnterCallback(strToBool(data));
      return false;
   }

   static bool setStayCallback(ConsoleObject* object, const char* data)
   {
      trigger(object)->setStayCallback(strToBool(data));
      return false;
   }

   static bool setLeaveCallback(ConsoleObject* object, const char* data)
   {
      trigger(object)->setLeaveCallback(strToBool(data));
      return false;
   }
};

void o2dTrigger::initPersistFields()
{
   typedef o2dTrigger O;
   addProtectedField("EnterCallback", TypeBool, Offset(mEnterCallback, O), &Fields::setEnterCallback);
   addProtectedField("StayCallback", TypeBool, Offset(mStayCallback, O), &Fields::setStayCallback);
   addProtectedField("LeaveCallback", TypeBool, Offset(mLeaveCallback, O), &Fields::setLeaveCallback);
   Parent::initPersistFields();
}

o2dTrigger::o2dTrigger()
{
   integratesAsTheBase<o2dTrigger>();
   // Enter and leave on, stay off: the same starting values as StreamFormat::Record. Without a
   // default datablock nothing is set here.
   if (o2dSceneObjectDatablock* defaults = o2dSceneObjectDatablock::getDefault())
   {
      defaults->setDataField(StringTable::insert("EnterCallback"), nullptr, "1");
      defaults->setDataField(StringTable::insert("StayCallback"), nullptr, "0");
      defaults->setDataField(StringTable::insert("LeaveCallback"), nullptr, "1");
   }
}

bool o2dTrigger::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   // onCollision() is the one place that adds ids to the sets, so a trigger with collisions
   // switched off would have nothing to report.
   setCollisionActive(true, true);
   setNoCollisionResponse(true);
   return true;
}

void o2dTrigger::copyTo(SimObject* object)
{
   Parent::copyTo(object);
   // An object of another class gets the base part alone. Only the flags are copied, not the ids
   // of what this trigger is touching.
   if (auto* destination = dynamic_cast<o2dTrigger*>(object))
   {
      destination->mEnterCallback = mEnterCallback;
      destination->mStayCallback = mStayCallback;
      destination->mLeaveCallback = mLeaveCallback;
   }
}

// ---- The tick -------------------------------------------------------------------------------------

void o2dTrigger::onCollision(const o2dCollisionStatus& status)
{
   PROFILE_START(O2D_o2dTrigger_onCollision);
   // The trigger may be on either side of the collision, so the other object is whichever side is
   // not this one.
   const o2dSceneObject* other = status.destinationObject == this ? status.sourceObject : status.destinationObject;
   if (other)
   {
      // One object can be reported several times in a tick but must count once. Keeping ids
      // instead of pointers lets onLeave name an object that has since been deleted.
      mSets[mCurrentSet].insertUnique(other->getId());
   }
   PROFILE_END();
}

void o2dTrigger::preIntegrate(F32 sceneTime, F32 elapsed, o2dDebugStats& stats)
{
   Parent::preIntegrate(sceneTime, elapsed, stats);
   // Only the current set is emptied; the other still holds the last tick's ids for
   // checkCollisions(). With all three flags off both are emptied, so a callback switched on later
   // is not compared with old contacts.
   if (mEnterCallback || mStayCallback || mLeaveCallback)
   {
      mSets[mCurrentSet].clear();
   }
   else
   {
      mSets[0].clear();
      mSets[1].clear();
      mCurrentSet = 0;
   }
}

void o2dTrigger::postIntegrate(F32 sceneTime, F32 elapsed, o2dDebugStats& stats)
{
   // The callbacks may delete the trigger, so the base step runs only if it is still there.
   const SimObjectPtr<o2dTrigger> self(this);
   checkCollisions();
   if (!self.isNull())
   {
      Parent::postIntegrate(sceneTime, elapsed, stats);
   }
}

void o2dTrigger::checkCollisions()
{
   PROFILE_START(O2D_o2dTrigger_checkCollisions);
   // Emptied here rather than at the tick's start, so lists of a tick with every callback off are
   // never sent once a callback is switched on again.
   mEnterList.clear();
   mStayList.clear();
   mLeaveList.clear();
   // If the last tick touched 5 and 7 and this one touches 7 and 9, then 9 enters, 7 stays and 5
   // leaves. Each list is filled only when its callback is on.
   const IdTable& current = mSets[mCurrentSet];
   const IdTable& previous = mSets[1 - mCurrentSet];
   if (!current.empty())
   {
      previous.forEach(
         [&](U32 id)
         {
            if (current.contains(id))
            {
               if (mStayCallback)
               {
                  mStayList.push_back(id);
               }
            }
            else if (mLeaveCallback)
            {
               mLeaveList.push_back(id);
            }
         });
      if (mEnterCallback)
      {
         current.forEach(
            [&](U32 id)
            {
               if (!previous.contains(id))
               {
                  mEnterList.push_back(id);
               }
            });
      }
   }
   else if (mLeaveCallback)
   {
      // Nothing is touched in this tick, so every id of the last one has left.
      previous.forEach([&](U32 id) { mLeaveList.push_back(id); });
   }
   PROFILE_END();

   // The lists are complete before the first call, and they go out as enter, stay, leave. Each
   // profiler block is closed before a possible return, so that starts and ends stay paired.
   if (mEnterCallback && !mEnterList.empty())
   {
      PROFILE_START(O2D_o2dTrigger_onEnterCallback);
      const bool alive = sendCallbacks("onEnter", mEnterList);
      PROFILE_END();
      // The trigger is gone, so no member may be touched from here on, the set swap included.
      if (!alive)
      {
         return;
      }
   }
   if (mStayCallback && !mStayList.empty())
   {
      PROFILE_START(O2D_o2dTrigger_onStayCallback);
      const bool alive = sendCallbacks("onStay", mStayList);
      PROFILE_END();
      if (!alive)
      {
         return;
      }
   }
   if (mLeaveCallback && !mLeaveList.empty())
   {
      PROFILE_START(O2D_o2dTrigger_onLeaveCallback);
      const bool alive = sendCallbacks("onLeave", mLeaveList);
      PROFILE_END();
      if (!alive)
      {
         return;
      }
   }
   // The set just filled becomes the last tick's; the older one is emptied by the next
   // preIntegrate() and filled again.
   mCurrentSet = 1 - mCurrentSet;
}

bool o2dTrigger::sendCallbacks(const char* name, const Vector<SimObjectId>& ids)
{
   // Sent from a copy: a callback may run script that ticks the scene again, refilling the lists,
   // or delete the trigger.
   const Vector<SimObjectId> sent = ids;
   const SimObjectPtr<o2dTrigger> self(this);
   for (SimObjectId id : sent)
   {
      // The largest 32-bit id, 4294967295, takes 10 digits and the closing null, so 16 characters
      // are enough.
      char text[16];
      strFormat(text, sizeof(text), "%u", id);
      Con::callMethod(this, 2, name, text);
      // Checked after each call, before the next one uses this again. False tells
      // checkCollisions() to stop at once.
      if (self.isNull())
      {
         return false;
      }
   }
   return true;
}

// ---- Stream ---------------------------------------------------------------------------------------

struct o2dTrigger::StreamFormat
{
   struct Record
   {
      U32 version = 0;
      bool enterCallback = true;
      bool stayCallback = false;
      bool leaveCallback = true;
   };
   typedef o2dStreamVersion<Record, o2dTrigger> Version;

   // The three flags must be read in the order writeVersion3() writes them.
   static bool readVersion3(Record& record, Stream& stream)
   {
      o2dFieldReader reader(stream);
      return reader.read(record.enterCallback).read(record.stayCallback).read(record.leaveCallback).ok();
   }

   static bool writeVersion3(o2dTrigger& trigger, Stream& stream, U32)
   {
      o2dFieldWriter writer(stream);
      return writer.write(trigger.mEnterCallback).write(trigger.mStayCallback).write(trigger.mLeaveCallback).ok();
   }

   // Both loading and saving go through this table. A new layout needs an entry of its own with
   // its own reader and writer.
   static constexpr Version Versions[] = {{3, false, &readVersion3, &writeVersion3}};
};

bool o2dTrigger::loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy)
{
   if (!Parent::loadStream(stream, graph, loaded, copy))
   {
      return false;
   }
   // The flags are read into a local record first, so a failed read leaves the trigger's own flags
   // as they were.
   StreamFormat::Record record;
   if (!o2dReadPart(ClassName, TriggerStreamHeaderId, StreamFormat::Versions, stream, record, record.version))
   {
      return false;
   }
   mEnterCallback = record.enterCallback;
   mStayCallback = record.stayCallback;
   mLeaveCallback = record.leaveCallback;
   return true;
}

bool o2dTrigger::saveStream(Stream& stream, U32 saveKey, U32 serialiseId)
{
   // A trigger met again under the same key is not written twice; the call still reports success.
   if (saveKey == mLastSaveKey)
   {
      return true;
   }
   mLastSaveKey = saveKey;
   return Parent::saveStream(stream, saveKey, serialiseId) &&
          o2dWritePart(ClassName, TriggerStreamHeaderId, StreamFormat::Versions, *this, stream, saveKey);
}

// ---- Script interface ---------------------------------------------------------------------------

ConsoleMethod(o2dTrigger, setEnterCallback, void, 2, 3, "([setting]) Whether \"onEnter\" is sent; on without an argument.")
{
   // An argc of 2 means no setting was given, and argv[2] is then not read.
   object->setEnterCallback(argc < 3 || strToBool(argv[2]));
}

ConsoleMethod(o2dTrigger, setStayCallback, void, 2, 3, "([setting]) Whether \"onStay\" is sent; on without an argument.")
{
   object->setStayCallback(argc < 3 || strToBool(argv[2]));
}

ConsoleMethod(o2dTrigger, setLeaveCallback, void, 2, 3, "([setting]) Whether \"onLeave\" is sent; on without an argument.")
{
   object->setLeaveCallback(argc < 3 || strToBool(argv[2]));
}

ConsoleMethod(o2dTrigger, getEnterCallback, bool, 2, 2, "() Whether \"onEnter\" is sent.")
{
   return object->getEnterCallback();
}

ConsoleMethod(o2dTrigger, getStayCallback, bool, 2, 2, "() Whether \"onStay\" is sent.")
{
   return object->getStayCallback();
}

ConsoleMethod(o2dTrigger, getLeaveCallback, bool, 2, 2, "() Whether \"onLeave\" is sent.")
{
   return object->getLeaveCallback();
}

void registerO2DTrigger()
{
   ConsoleDeclareClass(o2dTrigger);
   ConsoleDeclareMethod(o2dTrigger, setEnterCallback);
   ConsoleDeclareMethod(o2dTrigger, setStayCallback);
   ConsoleDeclareMethod(o2dTrigger, setLeaveCallback);
   ConsoleDeclareMethod(o2dTrigger, getEnterCallback);
   ConsoleDeclareMethod(o2dTrigger, getStayCallback);
   ConsoleDeclareMethod(o2dTrigger, getLeaveCallback);
}
