// Membership, order, ownership and lookups of sets and groups, and their script methods.

#include "support/simTestFixture.h"

#include "sim/simSetIterator.h"

#include <string>
#include <vector>

namespace
{
   // Group hooks of all GroupAware objects write to this one log in the order they run. It
   // outlives a test, so SetUp clears it.
   std::vector<std::string> gGroupCalls;

   // Records the group it belongs to at the moment a hook runs. onGroupRemove reads getGroup too,
   // so it relies on the old group still being set while the hook runs; a group cleared earlier
   // would be a null pointer here.
   class GroupAware : public SimObject
   {
   public:
      void onGroupAdd() override { gGroupCalls.push_back("add to " + std::to_string(getGroup()->getId())); }
      void onGroupRemove() override
      {
         gGroupCalls.push_back("remove from " + std::to_string(getGroup()->getId()));
      }
   };

   // Puts a space after each id, the last one too, so expected texts need a trailing space. Order
   // is part of the text, and an empty set gives empty text.
   std::string ids(SimSet* set)
   {
      std::string text;
      for (SimObject* member : *set)
      {
         text += std::to_string(member->getId()) + " ";
      }
      return text;
   }

   std::string id(SimObject* object)
   {
      return std::to_string(object->getId());
   }
}

class SetsAndGroups : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      gGroupCalls.clear();
   }
};

TEST_F(SetsAndGroups, ASetHoldsEachObjectOnce)
{
   SimSet* set = make<SimSet>();
   SimObject* object = make<SimObject>();
   set->addObject(object);
   set->addObject(object);
   EXPECT_EQ(set->size(), 1u);
   set->removeObject(object);
   // One removal empties the set, which would not be so if the second add had stored the object
   // again.
   EXPECT_TRUE(set->empty());
   EXPECT_FALSE(set->isMember(object));
}

TEST_F(SetsAndGroups, MembersLeaveFromAnyPlaceOfALongListInOrder)
{
   // Members are searched from both ends at once: places at either end, beside them and in the
   // middle, in a set and in a group, by removal and by deletion.
   const std::vector<std::vector<int>> leavingOrders = {
      {0, 39, 7, 8, 32, 31, 20}, {15, 16, 23, 24, 1, 38}, {19, 20, 21}, {39, 38, 37, 0, 1, 2}};
   // Each order gets a fresh set and group with the same 40 members, so both containers can be
   // compared with one expected list.
   for (const std::vector<int>& leaving : leavingOrders)
   {
      SimSet* set = make<SimSet>();
      SimGroup* group = make<SimGroup>();
      std::vector<SimObject*> members;
      for (int i = 0; i < 40; i++)
      {
         members.push_back(make<SimObject>());
         set->addObject(members.back());
         group->addObject(members.back());
      }
      for (size_t step = 0; step < leaving.size(); step++)
      {
         // The numbers in leaving are places in the original list, not in the shrinking set.
         SimObject* member = members[size_t(leaving[step])];
         // Every other one is deleted, which takes it out of both.
         if (step % 2 == 0)
         {
            member->deleteObject();
         }
         else
         {
            set->removeObject(member);
            group->removeObject(member);
            EXPECT_FALSE(set->isMember(member));
            // Deleted after the removals, so that the object, now in neither container, does not
            // outlive its use.
            member->deleteObject();
         }
         // Setting the entry to null keeps the others at their original places and marks this one
         // as gone for the comparison below.
         members[size_t(leaving[step])] = nullptr;
      }
      std::string expected;
      for (SimObject* member : members)
      {
         if (member)
         {
            // Walking the original list gives the survivors in the order they were added, which
            // both containers must have kept.
            expected += id(member) + " ";
            EXPECT_TRUE(set->isMember(member));
         }
      }
      EXPECT_EQ(ids(set), expected);
      EXPECT_EQ(ids(group), expected);
   }
}

TEST_F(SetsAndGroups, PushAndPopWorkAtTheEnd)
{
   SimSet* set = make<SimSet>();
   SimObject* a = make<SimObject>();
   SimObject* b = make<SimObject>();
   set->pushObject(a);
   set->pushObject(b);
   set->pushObject(a);
   // Pushing a member again moves it to the end, so a, b, a leaves b before a.
   EXPECT_EQ(ids(set), id(b) + " " + id(a) + " ");
   set->popObject();
   EXPECT_EQ(ids(set), id(b) + " ");
   set->popObject();
   // The set is already empty at this second call, and popping it again must do nothing.
   set->popObject();
   EXPECT_TRUE(set->empty());
}

TEST_F(SetsAndGroups, ReorderMovesInFrontOfTheTargetOrToTheEnd)
{
   SimSet* set = make<SimSet>();
   SimObject* a = make<SimObject>();
   SimObject* b = make<SimObject>();
   SimObject* c = make<SimObject>();
   SimObject* outsider = make<SimObject>();
   for (SimObject* member : {a, b, c})
   {
      set->addObject(member);
   }
   // The first argument moves in front of the second: a b c becomes c a b.
   EXPECT_TRUE(set->reOrder(c, a));
   EXPECT_EQ(ids(set), id(c) + " " + id(a) + " " + id(b) + " ");
   // Moving a member in front of itself, or the last one to the end, succeeds and changes nothing.
   EXPECT_TRUE(set->reOrder(c, c));
   EXPECT_TRUE(set->reOrder(b, nullptr));
   EXPECT_EQ(ids(set), id(c) + " " + id(a) + " " + id(b) + " ");
   EXPECT_TRUE(set->reOrder(c, nullptr));
   EXPECT_EQ(ids(set), id(a) + " " + id(b) + " " + id(c) + " ");
   // Both arguments have to be members; a refused call leaves the order as it was.
   EXPECT_FALSE(set->reOrder(outsider, a));
   EXPECT_FALSE(set->reOrder(a, outsider));
   EXPECT_EQ(ids(set), id(a) + " " + id(b) + " " + id(c) + " ");
}

TEST_F(SetsAndGroups, AddingAGroupMemberToAnotherGroupMovesIt)
{
   SimGroup* first = make<SimGroup>("FirstHome");
   SimGroup* second = make<SimGroup>("SecondHome");
   GroupAware* object = new GroupAware();
   object->registerObjectNamed("Mover");
   first->addObject(object);
   second->addObject(object);
   EXPECT_EQ(object->getGroup(), second);
   EXPECT_TRUE(first->empty());
   // A path lookup goes by the group an object is in now, so the old path must stop working once
   // the object has moved.
   EXPECT_EQ(Sim::findObject("FirstHome/Mover"), nullptr);
   EXPECT_EQ(Sim::findObject("SecondHome/Mover"), object);
   // The old group's removal comes before the new group's add, so the object is not reported in
   // two groups at once.
   const std::vector<std::string> expected = {"add to " + id(first), "remove from " + id(first),
                                              "add to " + id(second)};
   EXPECT_EQ(gGroupCalls, expected);
}

TEST_F(SetsAndGroups, AGroupRefusesItselfAndAGroupThatHoldsIt)
{
   SimGroup* outer = make<SimGroup>();
   SimGroup* inner = make<SimGroup>();
   outer->addObject(inner);
   EXPECT_EQ(call(outer, {"add", id(outer).c_str()}), "");
   // If inner took outer, the two groups would hold each other and a walk up through the owners
   // would not end. The refusal leaves outer where it was, in the root group.
   inner->addObject(outer);
   const std::vector<std::string> expected = {"SimGroup::addObject - (" + id(outer) + ") can't add self!",
                                              "SimGroup::addObject - (" + id(inner) + ") can't add (" +
                                                 id(outer) + "), which holds this group!"};
   EXPECT_EQ(printed(), expected);
   EXPECT_EQ(outer->size(), 1u);
   EXPECT_EQ(outer->getGroup(), Sim::getRootGroup());
}

TEST_F(SetsAndGroups, AGroupRefusesEveryGroupAboveIt)
{
   SimGroup* top = make<SimGroup>();
   SimGroup* middle = make<SimGroup>();
   SimGroup* bottom = make<SimGroup>();
   top->addObject(middle);
   middle->addObject(bottom);
   // top is two levels above bottom and middle is one, so the check has to follow the owners all
   // the way up and not stop at the direct one.
   bottom->addObject(top);
   bottom->addObject(middle);
   const std::vector<std::string> expected = {
      "SimGroup::addObject - (" + id(bottom) + ") can't add (" + id(top) + "), which holds this group!",
      "SimGroup::addObject - (" + id(bottom) + ") can't add (" + id(middle) + "), which holds this group!"};
   EXPECT_EQ(printed(), expected);
   EXPECT_EQ(top->getGroup(), Sim::getRootGroup());
   EXPECT_EQ(bottom->size(), 0u);

   // A group beside it is taken.
   SimGroup* beside = make<SimGroup>();
   bottom->addObject(beside);
   EXPECT_EQ(beside->getGroup(), bottom);
}

TEST_F(SetsAndGroups, ChildOfGroupFollowsTheOwningGroupsUp)
{
   SimGroup* outer = make<SimGroup>();
   SimGroup* inner = make<SimGroup>();
   SimObject* leaf = make<SimObject>();
   outer->addObject(inner);
   inner->addObject(leaf);
   EXPECT_TRUE(leaf->isChildOfGroup(outer));
   // A group counts as a child of itself, because the walk up starts at the object and not at its
   // owner.
   EXPECT_TRUE(inner->isChildOfGroup(inner));
   EXPECT_FALSE(outer->isChildOfGroup(inner));
   EXPECT_EQ(call(leaf, {"isChildOfGroup", id(outer).c_str()}), "1");
   EXPECT_EQ(call(leaf, {"isChildOfGroup", "RootGroup"}), "0") << "names are not accepted";
   // 4294967295 is the root group's id as an unsigned 32-bit number. The same bits written as -1
   // are not accepted here.
   EXPECT_EQ(call(leaf, {"isChildOfGroup", "4294967295"}), "1");
   EXPECT_EQ(call(leaf, {"isChildOfGroup", "-1"}), "0");
   EXPECT_EQ(call(leaf, {"isChildOfGroup", id(leaf).c_str()}), "0") << "not a group";
   EXPECT_EQ(call(leaf, {"getGroup"}), id(inner));
   // Registered by hand and put in no group, so getGroup has none to report and gives -1. With no
   // group to hold it, the test deletes it itself.
   SimObject* loose = new SimObject();
   loose->registerObject();
   EXPECT_EQ(call(loose, {"getGroup"}), "-1");
   loose->deleteObject();
}

TEST_F(SetsAndGroups, InternalNamesAreFoundInMembersAndNestedSets)
{
   SimSet* set = make<SimSet>();
   SimSet* nested = make<SimSet>();
   SimObject* direct = make<SimObject>();
   SimObject* deep = make<SimObject>();
   set->addObject(nested);
   set->addObject(direct);
   nested->addObject(deep);
   direct->assignInternalName("Handle");
   call(deep, {"setInternalName", "Inside"});
   EXPECT_EQ(call(deep, {"getInternalName"}), "Inside");

   // The script method ignores case, so "handle" finds "Handle".
   EXPECT_EQ(call(set, {"findObjectByInternalName", "handle"}), id(direct));
   // Nested sets are searched just when the extra argument asks for it; without it, a name found
   // deeper gives 0.
   EXPECT_EQ(call(set, {"findObjectByInternalName", "Inside"}), "0");
   EXPECT_EQ(call(set, {"findObjectByInternalName", "Inside", "1"}), id(deep));
   EXPECT_EQ(set->findObjectByInternalName("HANDLE"), nullptr) << "native callers compare bytes";
   EXPECT_EQ(set->findObjectByInternalName(name("Handle")), direct);
}

TEST_F(SetsAndGroups, ScriptMethodsAddRemoveCountAndIndex)
{
   SimSet* set = make<SimSet>();
   SimObject* a = make<SimObject>("MemberA");
   SimObject* b = make<SimObject>();
   // An unknown name is reported and skipped, and the arguments after it are still added, hence
   // the count of 2.
   EXPECT_EQ(call(set, {"add", "MemberA", "NotThere", id(b).c_str()}), "");
   EXPECT_EQ(call(set, {"getCount"}), "2");
   EXPECT_EQ(call(set, {"getObject", "1"}), id(b));
   EXPECT_EQ(call(set, {"getObject", "-1"}), "-1");
   // Valid indexes run from 0 to the count less one, so with two members 2 is already out of
   // range.
   EXPECT_EQ(call(set, {"getObject", "2"}), "-1");
   EXPECT_EQ(call(set, {"isMember", "MemberA"}), "1");
   EXPECT_EQ(call(set, {"isMember", "NotThere"}), "0");
   EXPECT_EQ(call(set, {"remove", "NotThere", "MemberA"}), "");
   EXPECT_EQ(call(set, {"isMember", id(a).c_str()}), "0");
   // MemberA still exists but has left the set, and it gets the same message as a name that finds
   // no object.
   EXPECT_EQ(call(set, {"remove", "MemberA"}), "");
   const std::vector<std::string> expected = {
      "Set::add: Object \"NotThere\" doesn't exist",
      "Set::getObject index out of range.",
      "Set::getObject index out of range.",
      "SimSet::isMember: NotThere is not an object.",
      "Set::remove: Object \"NotThere\" does not exist in set",
      "Set::remove: Object \"MemberA\" does not exist in set",
   };
   EXPECT_EQ(printed(), expected);
   EXPECT_EQ(call(set, {"clear"}), "");
   EXPECT_EQ(call(set, {"getCount"}), "0");
}

TEST_F(SetsAndGroups, ScriptMethodsReorderMembers)
{
   SimSet* set = make<SimSet>();
   SimObject* a = make<SimObject>();
   SimObject* b = make<SimObject>();
   SimObject* c = make<SimObject>();
   for (SimObject* member : {a, b, c})
   {
      set->addObject(member);
   }
   call(set, {"bringToFront", id(c).c_str()});
   EXPECT_EQ(ids(set), id(c) + " " + id(a) + " " + id(b) + " ");
   call(set, {"pushToBack", id(c).c_str()});
   EXPECT_EQ(ids(set), id(a) + " " + id(b) + " " + id(c) + " ");
   // c goes in front of b, so a b c becomes a c b.
   call(set, {"reorderChild", id(c).c_str(), id(b).c_str()});
   EXPECT_EQ(ids(set), id(a) + " " + id(c) + " " + id(b) + " ");
   // Unknown names leave the order alone and print nothing, unlike those given to add and remove.
   call(set, {"reorderChild", id(c).c_str(), "NoSuchObject"});
   call(set, {"bringToFront", "NoSuchObject"});
   EXPECT_EQ(ids(set), id(a) + " " + id(c) + " " + id(b) + " ");
   EXPECT_TRUE(printed().empty());
}

TEST_F(SetsAndGroups, ListObjectsPrintsEveryMember)
{
   SimSet* set = make<SimSet>();
   SimObject* named = make<SimObject>("Listed");
   SimGroup* group = make<SimGroup>();
   set->addObject(named);
   set->addObject(group);
   call(set, {"listObjects"});
   // An object without a name has no comma and quoted part. The class is followed by a space and
   // then the marks, of which a plain object has none, so its line ends in the space.
   const std::vector<std::string> expected = {"   " + id(named) + ",\"Listed\": SimObject ",
                                              "   " + id(group) + ": SimGroup (g)"};
   EXPECT_EQ(printed(), expected);
}

TEST_F(SetsAndGroups, TheDepthFirstWalkYieldsASetBeforeItsMembers)
{
   SimSet* top = make<SimSet>();
   SimSet* empty = make<SimSet>();
   SimSet* nested = make<SimSet>();
   SimObject* a = make<SimObject>();
   SimObject* b = make<SimObject>();
   SimObject* c = make<SimObject>();
   top->addObject(a);
   top->addObject(nested);
   nested->addObject(b);
   nested->addObject(empty);
   top->addObject(c);

   std::vector<SimObject*> walked;
   // The walk ends when it yields a null pointer, so that is the loop's condition.
   for (SimSetIterator walk(top); *walk; ++walk)
   {
      walked.push_back(*walk);
   }
   // nested comes before its member b, empty comes up though it holds nothing, and the walk then
   // returns to top for c. The starting set itself is not yielded.
   EXPECT_EQ(walked, (std::vector<SimObject*>{a, nested, b, empty, c}));
   EXPECT_EQ(*SimSetIterator(empty), nullptr);
}
