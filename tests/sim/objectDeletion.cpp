// Deletion: notifications, self-clearing pointers, group ownership and deletions that callbacks
// make while objects are being added or removed.

#include "support/simTestFixture.h"

#include "sim/simObjectPtr.h"
#include "sim/simSet.h"

#include <string>
#include <vector>

namespace
{
   // Shared by the recording classes below, because destructors run when the test no longer has an
   // object to ask. The entries stand in the order the events happened.
   std::vector<std::string> gLog;

   // Records its removal and destruction by id.
   class Recorder : public SimObject
   {
   public:
      // Writes its entry before the base class does its part, while the id is sure to be there.
      void onRemove() override
      {
         gLog.push_back("remove " + std::to_string(getId()));
         SimObject::onRemove();
      }
      // The id is still readable after removal, which lets the log pair each "destroy" with its
      // "remove".
      ~Recorder() override { gLog.push_back("destroy " + std::to_string(getId())); }
   };

   class RecordingGroup : public SimGroup
   {
   public:
      // Logged before SimGroup::onRemove, which goes on to remove the members. That is why a
      // group's entry comes ahead of those of its members.
      void onRemove() override
      {
         gLog.push_back("remove " + std::to_string(getId()));
         SimGroup::onRemove();
      }
      ~RecordingGroup() override { gLog.push_back("destroy " + std::to_string(getId())); }
   };

   // Watches others and records what it is told.
   class Watcher : public SimObject
   {
   public:
      // Keeps the id and not the pointer, since the object is about to go. One entry is added for
      // each notice, so a watch reported twice would show.
      void onDeleteNotify(SimObject* object) override { told.push_back(object->getId()); }
      std::vector<SimObjectId> told;
   };

   // While it is removed, deletes the objects it was given (itself among them, when asked).
   class Deleter : public SimObject
   {
   public:
      // Deleting itself in this loop works only if the deletion waits until the removal has ended,
      // because the loop goes on reading its own member vector and then calls the base class.
      void onRemove() override
      {
         for (SimObjectPtr<SimObject>& victim : victims)
         {
            // An earlier deletion may have taken this object too; its pointer has then cleared
            // itself and is skipped.
            if (victim)
            {
               victim->deleteObject();
            }
         }
         SimObject::onRemove();
      }
      std::vector<SimObjectPtr<SimObject>> victims;
   };

   // Deletes itself, or refuses, while it is being added.
   class FailingAdd : public SimObject
   {
   public:
      // The flag chooses how adding fails: true deletes the object from within onAdd, false just
      // returns false.
      explicit FailingAdd(bool deleteSelf) : mDeleteSelf(deleteSelf) {}
      bool onAdd() override
      {
         if (!SimObject::onAdd())
         {
            return false;
         }
         if (mDeleteSelf)
         {
            // Returns true afterwards, so a failed registration can only come from the deletion
            // and not from the result of onAdd.
            deleteObject();
            return true;
         }
         return false;
      }

   private:
      bool mDeleteSelf;
   };
}

class ObjectDeletion : public SimTest
{
protected:
   void SetUp() override
   {
      // The fixture's own setup comes first. The log outlives each test, so entries left from an
      // earlier one are dropped before the test body starts.
      SimTest::SetUp();
      gLog.clear();
   }
};

TEST_F(ObjectDeletion, SelfClearingPointersBecomeNullWhenTheObjectIsDeleted)
{
   SimObject* object = make<SimObject>();
   SimObjectPtr<SimObject> first = object;
   // A copy has to follow the object with a watch of its own, so both pointers are expected to
   // clear.
   SimObjectPtr<SimObject> second = first;
   SimObjectPtr<SimObject> moved;
   moved = object;
   // Assigning again has to end the watch on the first object. If it stayed, deleting that object
   // would clear a pointer that now refers to another one.
   moved = make<SimObject>();
   EXPECT_EQ(first.getObject(), object);
   object->deleteObject();
   EXPECT_TRUE(first.isNull());
   EXPECT_TRUE(second.isNull());
   EXPECT_FALSE(moved.isNull()) << "a pointer moved on no longer follows the first object";
}

TEST_F(ObjectDeletion, APointerThatGoesFirstLeavesNoNoticeBehind)
{
   SimObject* object = make<SimObject>();
   {
      // The end of this scope destroys the pointer while the object lives on, so its destructor
      // has to take its notice off the object.
      SimObjectPtr<SimObject> shortLived = object;
   }
   // Deleting now must not write through the pointer that is gone (the sanitizer would see it).
   object->deleteObject();
}

TEST_F(ObjectDeletion, WatchersAreToldOnceForEachWatchAndCanStopWatching)
{
   Watcher* watcher = make<Watcher>();
   SimObject* watched = make<SimObject>();
   SimObject* unwatched = make<SimObject>();
   watched->watchDeletion(watcher);
   unwatched->watchDeletion(watcher);
   // Called on the watcher with the watched object as argument, the reverse of watchDeletion.
   watcher->unwatchDeletion(unwatched);
   // Read now, because the object cannot be asked after its deletion.
   const SimObjectId watchedId = watched->getId();
   watched->deleteObject();
   unwatched->deleteObject();
   EXPECT_EQ(watcher->told, std::vector<SimObjectId>{watchedId});
}

TEST_F(ObjectDeletion, WatchesEndedInAnyOrderLeaveTheOthersTold)
{
   // Three watchers each watch three objects, so every notice list holds several entries; watches
   // end from the front, the middle and the end of those lists before and while objects go.
   struct Case
   {
      const char* what;
      // Indexes into the watchers and the watched objects for the one watch to end; -1 for both
      // ends none.
      int unwatcher;
      int unwatched;
   } cases[] = {{"the newest watch", 2, 2}, {"the oldest watch", 0, 0}, {"a middle watch", 1, 1}, {"none", -1, -1}};
   for (const Case& c : cases)
   {
      Watcher* watchers[3];
      SimObject* watched[3];
      for (int i = 0; i < 3; i++)
      {
         watchers[i] = make<Watcher>();
         watched[i] = make<SimObject>();
      }
      for (SimObject* object : watched)
      {
         // Nine watches in all: each object is watched by all three watchers, added in the same
         // order.
         for (Watcher* watcher : watchers)
         {
            object->watchDeletion(watcher);
         }
      }
      if (c.unwatcher >= 0)
      {
         watchers[c.unwatcher]->unwatchDeletion(watched[c.unwatched]);
      }
      // The middle watcher goes first and is told nothing more.
      watchers[1]->deleteObject();
      std::vector<SimObjectId> ids;
      for (SimObject* object : watched)
      {
         // The id is taken just before the object goes, so ids[i] belongs to watched[i] in the
         // checks below.
         ids.push_back(object->getId());
         object->deleteObject();
      }
      // Watcher 1 has been deleted, so only the other two can still be asked.
      for (int w : {0, 2})
      {
         std::vector<SimObjectId> expected;
         for (int i = 0; i < 3; i++)
         {
            // Only the pair of both indexes is left out. In the first case watcher 2 expects
            // ids[0] and ids[1], while watcher 0 expects all three. In the case of the middle
            // watch the ended one belonged to the deleted watcher, so both that remain expect all
            // three.
            if (w != c.unwatcher || i != c.unwatched)
            {
               expected.push_back(ids[i]);
            }
         }
         EXPECT_EQ(watchers[w]->told, expected) << c.what << ", watcher " << w;
         // Deleted here so that no watcher of this case is left when the next one starts.
         watchers[w]->deleteObject();
      }
   }
}

TEST_F(ObjectDeletion, AnObjectMayWatchItselfAndBeWatchedTwice)
{
   Watcher* watcher = make<Watcher>();
   SimObject* watched = make<SimObject>();
   watcher->watchDeletion(watcher);
   watched->watchDeletion(watcher);
   watched->watchDeletion(watcher);
   // Two equal watches are in place and one call ends one of them, so one notice remains to be
   // given.
   watcher->unwatchDeletion(watched);
   const SimObjectId watchedId = watched->getId();
   watched->deleteObject();
   EXPECT_EQ(watcher->told, std::vector<SimObjectId>{watchedId}) << "one of the two watches was ended";
   // Its own watch ends with it, on either side.
   watcher->deleteObject();
}

TEST_F(ObjectDeletion, AWatcherThatGoesFirstIsNotToldLater)
{
   Watcher* watcher = make<Watcher>();
   SimObject* watched = make<SimObject>();
   watched->watchDeletion(watcher);
   // The watched object still holds a notice for this watcher. Deleting the watcher has to remove
   // it, or the next deletion would call into an object that is gone.
   watcher->deleteObject();
   watched->deleteObject();
}

TEST_F(ObjectDeletion, DeletingAMemberTakesItOutOfEverySetButDeletingASetLeavesItsMembers)
{
   SimSet* first = make<SimSet>();
   SimSet* second = make<SimSet>();
   SimObject* shared = make<SimObject>();
   SimObject* stays = make<SimObject>();
   // A set does not own its members, so the same object may be in both.
   first->addObject(shared);
   second->addObject(shared);
   first->addObject(stays);
   shared->deleteObject();
   // Only "stays" is left in the first set, and the second set is empty.
   EXPECT_EQ(first->size(), 1u);
   EXPECT_EQ(second->size(), 0u);

   first->deleteObject();
   EXPECT_TRUE(stays->isProperlyAdded());
   stays->deleteObject();
}

TEST_F(ObjectDeletion, DeletingAGroupRemovesAndDestroysItsMembersHighestIdFirst)
{
   RecordingGroup* group = new RecordingGroup();
   // Fixed ids make the expected log exact. The members are added out of id order, so the order of
   // removal cannot come from the order of adding.
   ASSERT_TRUE(group->registerObjectWithId(2000));
   for (SimObjectId id : {2200u, 2100u, 2150u})
   {
      Recorder* member = new Recorder();
      ASSERT_TRUE(member->registerObjectWithId(id));
      group->addObject(member);
   }
   RecordingGroup* nested = new RecordingGroup();
   ASSERT_TRUE(nested->registerObjectWithId(2120));
   group->addObject(nested);
   Recorder* nestedMember = new Recorder();
   // 2300 is the highest id of all, but its object sits in the nested group. It is removed right
   // after 2120, which shows that ids are compared within one group and a nested group is finished
   // before the next member.
   ASSERT_TRUE(nestedMember->registerObjectWithId(2300));
   nested->addObject(nestedMember);

   group->deleteObject();
   // A group's own destructor body runs before its members go.
   const std::vector<std::string> expected = {"remove 2000",  "remove 2200",  "remove 2150",  "remove 2120",
                                              "remove 2300",  "remove 2100",  "destroy 2000", "destroy 2200",
                                              "destroy 2150", "destroy 2120", "destroy 2300", "destroy 2100"};
   // The whole removal pass comes before the first destruction, so no member is destroyed while
   // another still has its onRemove to run.
   EXPECT_EQ(gLog, expected);
   EXPECT_EQ(Sim::findObjectById(2200), nullptr);
   EXPECT_EQ(Sim::findObjectById(2300), nullptr);
}

TEST_F(ObjectDeletion, CallbacksMayDeleteOtherMembersItselfOrTheGroupWhileAGroupIsRemoved)
{
   struct Case
   {
      const char* what;
      // Index into the victims array below: low, middle, high, group.
      int victim;
   } cases[] = {
      {"a member not yet removed", 0}, {"a member already removed", 2}, {"itself", 1}, {"the group", 3}};
   for (const Case& c : cases)
   {
      SimGroup* group = make<SimGroup>();
      // Registered in turn, so the ids rise from low to high and removal starts at high. When the
      // middle object deletes its victim, high has been removed and low has not, which is what the
      // case texts refer to.
      SimObject* low = new Recorder();
      low->registerObject();
      group->addObject(low);
      Deleter* middle = new Deleter();
      middle->registerObject();
      group->addObject(middle);
      SimObject* high = new Recorder();
      high->registerObject();
      group->addObject(high);
      SimObject* victims[] = {low, middle, high, group};
      middle->victims.push_back(victims[c.victim]);
      const SimObjectId highId = high->getId();
      // In the last case the group is deleted again from within its own deletion, so a raw pointer
      // could not tell whether it is gone; this one clears itself.
      SimObjectPtr<SimObject> watchGroup = group;
      group->deleteObject();
      EXPECT_TRUE(watchGroup.isNull()) << c.what;
      EXPECT_EQ(Sim::findObjectById(highId), nullptr) << c.what;
   }
}

TEST_F(ObjectDeletion, AMemberDeletingItselfWhileItsGroupIsRemovedDoesNotOutliveTheGroup)
{
   SimGroup* group = make<SimGroup>();
   Deleter* member = new Deleter();
   member->registerObject();
   group->addObject(member);
   member->victims.push_back(member);
   // The group is unregistered and not deleted, so that it is still there to be looked at after
   // its members' removal.
   Sim::getRootGroup()->removeObject(group);
   group->unregisterObject();
   EXPECT_TRUE(group->empty()) << "the member was deleted once its removal had ended";
   // No longer registered and already out of the root group, so the test destroys it directly.
   delete group;
}

TEST_F(ObjectDeletion, RegistrationFailsForAnObjectThatRefusesOrIsDeletedWhileAdded)
{
   for (bool deleteSelf : {false, true})
   {
      FailingAdd* object = new FailingAdd(deleteSelf);
      // Even when the object deleted itself in onAdd it has to stay in memory until the caller is
      // done, since the checks that follow still call its methods.
      EXPECT_FALSE(object->registerObject());
      EXPECT_FALSE(object->isProperlyAdded());
      EXPECT_EQ(Sim::findObjectById(object->getId()), nullptr);
      // The caller deletes it.
      object->deleteObject();
   }
}

TEST_F(ObjectDeletion, DeletingAnObjectNeverRegisteredClearsItsPointers)
{
   SimObject* object = new SimObject();
   SimObjectPtr<SimObject> pointer = object;
   SimSet* set = make<SimSet>();
   // A set accepts an object that was never registered, and the deletion has to take it out of
   // there as well.
   set->addObject(object);
   object->deleteObject();
   EXPECT_TRUE(pointer.isNull());
   EXPECT_TRUE(set->empty());
}

TEST_F(ObjectDeletion, TheDeleteMethodDeletes)
{
   SimObject* object = make<SimObject>("Doomed");
   SimObjectPtr<SimObject> pointer = object;
   // The object is deleted while one of its own methods is being called, and the call still
   // returns an empty string.
   EXPECT_EQ(call(object, {"delete"}), "");
   EXPECT_TRUE(pointer.isNull());
   // The name is free as well: looking it up no longer finds an object.
   EXPECT_EQ(Sim::findObject("Doomed"), nullptr);
}
