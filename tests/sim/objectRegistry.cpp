// Registration, ids, names and the lookups of the Sim manager.

#include "support/simTestFixture.h"

#include "sim/scriptObject.h"
#include "sim/simDataBlock.h"
#include "sim/simDataBlockGroup.h"
#include "sim/simNameDictionary.h"

// Start-up alone makes these objects, so the table pins both their names and the ids that later
// tests count from. The root group stands apart from the run of ids: it holds the largest 32-bit
// value, which the counter does not hand out here.
TEST_F(SimTest, StartUpBuildsTheRootGroupAndItsNamedSetsAndGroupsInOrder)
{
   SimGroup* root = Sim::getRootGroup();
   ASSERT_NE(root, nullptr);
   EXPECT_EQ(root->getId(), 0xFFFFFFFFu);
   EXPECT_EQ(Sim::findObject("RootGroup"), root);
   const char* const names[] = {
      "ActiveActionMapSet", "GhostAlwaysSet",        "LightSet",       "WayPointSet", "fxReplicatorSet",
      "fxFoliageSet",       "ActionMapGroup",        "ClientGroup",    "GuiGroup",    "GuiDataGroup",
      "TCPGroup",           "ClientConnectionGroup", "ChunkFileGroup", "BehaviorSet", "DataBlockGroup"};
   ASSERT_EQ(root->size(), 15u);
   for (U32 i = 0; i < 15; i++)
   {
      EXPECT_STREQ(root->at(i)->getName(), names[i]);
      // The fifteen members take the ids 1091 to 1105 in list order, so a set or group added,
      // removed or moved in start-up shifts the ids after it. The first object a test makes
      // therefore gets 1106.
      EXPECT_EQ(root->at(i)->getId(), 1091 + i);
      EXPECT_EQ(Sim::findObject(names[i]), root->at(i));
   }
   EXPECT_STREQ(Sim::getDataBlockGroup()->getClassName(), "SimDataBlockGroup");
   EXPECT_STREQ(Sim::getGuiGroup()->getClassName(), "SimGroup");
   EXPECT_STREQ(Sim::getBehaviorSet()->getClassName(), "SimSet");
   EXPECT_EQ(Sim::getActiveActionMapSet()->getId(), 1091u);
}

TEST_F(SimTest, ObjectsGetTheNextIdOnceAndKeepItWhenRegisteredAgain)
{
   SimObject* first = make<SimObject>();
   SimObject* second = make<SimObject>();
   EXPECT_EQ(first->getId(), 1106u);
   EXPECT_EQ(second->getId(), 1107u);
   EXPECT_TRUE(first->isProperlyAdded());

   // Unregistering takes the object out of the id lookup and its group but does not destroy it. It
   // still carries 1107, which is why the second registration takes that id back instead of
   // drawing 1108.
   second->unregisterObject();
   EXPECT_FALSE(second->isProperlyAdded());
   EXPECT_TRUE(second->isRemoved());
   EXPECT_EQ(Sim::findObjectById(1107), nullptr);
   EXPECT_EQ(second->getGroup(), nullptr) << "unregistering leaves the group";
   EXPECT_TRUE(second->registerObject());
   EXPECT_EQ(second->getId(), 1107u);
   EXPECT_EQ(Sim::findObjectById(1107), second);
   // The object left its group when it was unregistered, so the test deletes it itself.
   second->deleteObject();

   // Deleted ids are never given again.
   EXPECT_EQ(make<SimObject>()->getId(), 1108u);
}

TEST_F(SimTest, TextsFindObjectsByNameIdAndPath)
{
   SimGroup* outer = make<SimGroup>("Outer");
   SimGroup* inner = new SimGroup();
   inner->registerObjectNamed("Inner");
   outer->addObject(inner);
   SimObject* leaf = new SimObject();
   leaf->registerObjectNamed("Leaf");
   inner->addObject(leaf);
   // Leaf is now in the group Inner and in this set as well. Both serve as the first part of a
   // path, so "1091/Leaf" and "ActiveActionMapSet/Leaf" reach it without passing Outer.
   SimSet* set = Sim::getActiveActionMapSet();
   set->addObject(leaf);

   const std::string outerId = std::to_string(outer->getId());
   const std::string leafId = std::to_string(leaf->getId());
   // Leading digits are read as an id and the text after them is ignored, as in the leaf's id
   // followed by "abc". A path fails as soon as one part fails: "99999/Leaf" finds nothing
   // although Leaf exists by itself, and "Outer/Inner/Leaf/More" stops because Leaf has no
   // members. The two large numbers sit on either side of the 32-bit limit: 4294967295 is the root
   // group's id, while 4294967296 must not wrap round to another id.
   const struct
   {
      std::string text;
      SimObject* expected;
   } cases[] = {
      {"Outer", outer},
      {"outer", outer},
      {outerId, outer},
      {leafId + "abc", leaf},
      {"Outer/Inner/Leaf", leaf},
      {"RootGroup/Outer/Inner", inner},
      {"/Outer/Inner/Leaf", leaf},
      {outerId + "/Inner/Leaf", leaf},
      {"1091/Leaf", leaf},
      {"ActiveActionMapSet/Leaf", leaf},
      {"Outer/Missing", nullptr},
      {"Outer/Inner/Leaf/More", nullptr},
      {"NoSuchNameAnywhere4711", nullptr},
      {"NoSuchNameAnywhere4711/Leaf", nullptr},
      {"99999", nullptr},
      {"99999/Leaf", nullptr},
      {"4294967296", nullptr},
      {"4294967295", Sim::getRootGroup()},
      {"0", nullptr},
      {"", nullptr},
      {"-1", nullptr},
   };
   for (const auto& c : cases)
   {
      EXPECT_EQ(Sim::findObject(c.text.c_str()), c.expected) << c.text;
   }
   EXPECT_EQ(Sim::findObject(nullptr), nullptr);
}

TEST_F(SimTest, ANameNeverInternedIsNotLookedUp)
{
   // The count is taken before the lookups, because a lookup that interned its text would add an
   // entry and raise it. The names must appear nowhere else in the tests, or they could already be
   // in the table and the comparison would prove nothing.
   const U32 entries = StringTable::getEntryCount();
   EXPECT_EQ(Sim::findObject("NeverSeenBeforeName1234"), nullptr);
   EXPECT_EQ(Sim::findObject("/NeverSeenBeforeName1234/x"), nullptr);
   EXPECT_EQ(StringTable::getEntryCount(), entries);
}

TEST_F(SimTest, OfTwoObjectsWithOneNameTheLaterIsFoundUntilItGoes)
{
   SimObject* older = make<SimObject>("Twin");
   // The names differ in case only and still count as one name. The dictionary keeps both entries
   // with the newer in front, so deleting that one uncovers the older.
   SimObject* newer = make<SimObject>("twin");
   EXPECT_EQ(Sim::findObject("Twin"), newer);
   newer->deleteObject();
   EXPECT_EQ(Sim::findObject("Twin"), older);
}

// A named member of a group is listed in the manager's dictionary, which plain names use, and in
// the group's own, which paths use. A rename has to take the old entry out of both and add the new
// one to both, or one kind of lookup would still answer to the old name.
TEST_F(SimTest, RenamingMovesTheObjectInBothNameDictionaries)
{
   SimGroup* group = make<SimGroup>("Holder");
   SimObject* object = make<SimObject>("Before");
   group->addObject(object);
   EXPECT_EQ(Sim::findObject("Holder/Before"), object);

   object->assignName("After");
   EXPECT_EQ(Sim::findObject("Before"), nullptr);
   EXPECT_EQ(Sim::findObject("Holder/Before"), nullptr);
   EXPECT_EQ(Sim::findObject("After"), object);
   EXPECT_EQ(Sim::findObject("Holder/After"), object);

   // An empty name given through the script method ends as a null name, not as an empty text, and
   // the object then has no entry in either dictionary.
   EXPECT_EQ(call(object, {"setName", ""}), "");
   EXPECT_EQ(object->getName(), nullptr);
   EXPECT_EQ(Sim::findObject("After"), nullptr);
   EXPECT_EQ(Sim::findObject("Holder/After"), nullptr);
   EXPECT_EQ(group->getNameDictionary().getCount(), 0u);
   // This asks the dictionary directly, without the parsing that findObject does first.
   EXPECT_EQ(Sim::getNameDictionary()->find(name("After")), nullptr);
}

TEST_F(SimTest, AGroupsNameDictionaryGrowsAndStillFindsEveryMember)
{
   SimGroup* group = make<SimGroup>("Crowd");
   std::vector<SimObject*> members;
   for (int i = 0; i < 30; i++)
   {
      const std::string memberName = "Member" + std::to_string(i);
      SimObject* member = new SimObject();
      member->registerObjectNamed(memberName.c_str());
      group->addObject(member);
      members.push_back(member);
      // Growth comes with the thirtieth member: the table has 29 buckets while it holds up to 29
      // names, and 59, which is 2 * 29 + 1, once i reaches 29.
      EXPECT_EQ(group->getNameDictionary().getBucketCount(), i < 29 ? 29u : 59u);
   }
   // The lookups run after the growth, when the entries have been spread over the new buckets, so
   // an entry lost on the way would show here.
   for (int i = 0; i < 30; i++)
   {
      const std::string path = "Crowd/Member" + std::to_string(i);
      EXPECT_EQ(Sim::findObject(path.c_str()), members[i]) << path;
   }
}

TEST_F(SimTest, TwoObjectsOfOneNameStayInOrderWhenTheDictionaryGrows)
{
   SimGroup* group = make<SimGroup>("Growing");
   SimObject* older = new SimObject();
   older->registerObjectNamed("Same");
   group->addObject(older);
   SimObject* newer = new SimObject();
   newer->registerObjectNamed("Same");
   group->addObject(newer);
   // With the two twins the group ends at 42 members, past the 29 that the first table takes.
   // Moving the entries must keep the newer twin ahead of the older; a move that turned their
   // order round would make the path find the older one.
   for (int i = 0; i < 40; i++)
   {
      SimObject* filler = new SimObject();
      filler->registerObjectNamed(("Filler" + std::to_string(i)).c_str());
      group->addObject(filler);
   }
   // Without this check the test could pass with no growth at all.
   EXPECT_GT(group->getNameDictionary().getBucketCount(), 29u);
   EXPECT_EQ(Sim::findObject("Growing/Same"), newer);
}

TEST_F(SimTest, NoTwoLiveObjectsShareAnId)
{
   SimObject* holder = make<SimObject>();
   SimObject* intruder = new SimObject();
   // The refused object was never registered, so below it is freed with a plain delete and not
   // with deleteObject.
   EXPECT_FALSE(intruder->registerObjectWithId(holder->getId()));
   EXPECT_EQ(Sim::findObjectById(holder->getId()), holder);
   ASSERT_EQ(printed().size(), 1u);
   EXPECT_EQ(printed()[0], "SimObject::registerObject - id " + std::to_string(holder->getId()) +
                              " is held by another object.");
   delete intruder;

   // An explicit id ahead of the counter is skipped when the counter reaches it.
   SimObject* ahead = new SimObject();
   // With the holder at 1106, this object takes 1107 while the counter still points there. The
   // next ordinary registration finds 1107 held and moves on to 1108, the holder's id plus 2.
   EXPECT_TRUE(ahead->registerObjectWithId(holder->getId() + 1));
   Sim::getRootGroup()->addObject(ahead);
   SimObject* next = make<SimObject>();
   EXPECT_EQ(next->getId(), holder->getId() + 2);

   // setId on a registered object refuses a held id and keeps its own.
   next->setId(ahead->getId());
   EXPECT_EQ(next->getId(), holder->getId() + 2);
   // A free id is accepted, and the object moves in the id lookup: 5000 finds it and its former id
   // finds nothing.
   next->setId(5000);
   EXPECT_EQ(Sim::findObjectById(5000), next);
   EXPECT_EQ(Sim::findObjectById(holder->getId() + 2), nullptr);
}

TEST_F(SimTest, DatablocksTakeTheirOwnRangeAndLeaveItPast1024)
{
   // Clearing the datablocks also sets their id and key counters back, so the exact numbers below
   // do not depend on datablocks made earlier.
   Sim::deleteDataBlocks();
   std::vector<SimDataBlock*> blocks;
   for (int i = 0; i < 1025; i++)
   {
      SimDataBlock* block = new SimDataBlock();
      // The id is assigned before registration, which then keeps it; this is how a datablock gets
      // an id of its own range.
      block->assignId();
      ASSERT_TRUE(block->registerObject());
      blocks.push_back(block);
   }
   EXPECT_EQ(blocks.front()->getId(), 3u);
   // The range starts at 3, so its 1024 ids end at 3 + 1023 = 1026.
   EXPECT_EQ(blocks[1023]->getId(), 1026u);
   EXPECT_EQ(blocks[1024]->getId(), 1027u);
   EXPECT_EQ(Sim::getDataBlockGroup()->size(), 1024u);
   // The block after the range still registers, but it joins no group, and clearing the datablock
   // group would not reach it. The test deletes it by hand for that reason.
   EXPECT_EQ(blocks[1024]->getGroup(), nullptr);
   EXPECT_EQ(blocks.front()->getModifiedKey(), 1u);
   EXPECT_EQ(blocks[1024]->getModifiedKey(), 1025u);
   blocks[1024]->deleteObject();

   Sim::deleteDataBlocks();
   EXPECT_TRUE(Sim::getDataBlockGroup()->empty());
   SimDataBlock* again = new SimDataBlock();
   again->assignId();
   ASSERT_TRUE(again->registerObject());
   EXPECT_EQ(again->getId(), 3u);
   EXPECT_EQ(again->getModifiedKey(), 1u);
}

TEST_F(SimTest, TheDatablockCounterSkipsIdsThatLiveObjectsHold)
{
   Sim::deleteDataBlocks();
   SimObject* message = new SimObject();
   // This object takes an id inside the datablock range, so the counter gives 3, passes over 4 and
   // gives 5.
   ASSERT_TRUE(message->registerObjectWithId(4));
   Sim::getRootGroup()->addObject(message);

   SimDataBlock* first = new SimDataBlock();
   first->assignId();
   first->registerObject();
   SimDataBlock* second = new SimDataBlock();
   second->assignId();
   second->registerObject();
   EXPECT_EQ(first->getId(), 3u);
   EXPECT_EQ(second->getId(), 5u);

   // A datablock that holds an id of its range keeps it.
   SimDataBlock* explicitId = new SimDataBlock();
   // The id 900 lies between 3 and 1026, so assignId leaves it alone. The block is never
   // registered, and a plain delete is enough.
   explicitId->setId(900);
   explicitId->assignId();
   EXPECT_EQ(explicitId->getId(), 900u);
   delete explicitId;
}

TEST_F(SimTest, AWrittenStaticFieldGivesADatablockANewKey)
{
   Sim::deleteDataBlocks();
   SimDataBlock* block = new SimDataBlock();
   block->assignId();
   block->registerObject();
   EXPECT_EQ(block->getModifiedKey(), 1u);
   // A write to a static field stores the current counter and raises it afterwards. Registration
   // left the counter at 1, so the first write stores 1 again and only the second one shows 2.
   block->setDataField(name("internalName"), nullptr, "x");
   EXPECT_EQ(block->getModifiedKey(), 1u) << "the key before the rise";
   block->setDataField(name("internalName"), nullptr, "y");
   EXPECT_EQ(block->getModifiedKey(), 2u);
   // A dynamic field does not touch the key.
   block->setDataField(name("someDynamicField"), nullptr, "y");
   EXPECT_EQ(block->getModifiedKey(), 2u);
}

TEST_F(SimTest, SimFunctionsReportIdsAndExistence)
{
   SimObject* object = make<SimObject>("Present");
   EXPECT_EQ(callFunction({"nameToID", "Present"}), std::to_string(object->getId()));
   // The id is printed as a signed number, so the root group's 0xFFFFFFFF comes out as -1, the
   // same text as for a missing object. Only isObject tells the two apart.
   EXPECT_EQ(callFunction({"nameToID", "RootGroup"}), "-1");
   EXPECT_EQ(callFunction({"nameToID", "Absent"}), "-1");
   EXPECT_EQ(callFunction({"isObject", "RootGroup"}), "1");
   EXPECT_EQ(callFunction({"isObject", "Present"}), "1");
   EXPECT_EQ(callFunction({"isObject", "Absent"}), "0");
   EXPECT_EQ(callFunction({"isObject", "0"}), "0");
   EXPECT_EQ(callFunction({"isObject", ""}), "0");

   Sim::deleteDataBlocks();
   SimDataBlock* block = new SimDataBlock();
   block->assignId();
   block->registerObject();
   EXPECT_EQ(callFunction({"deleteDataBlocks"}), "");
   EXPECT_TRUE(Sim::getDataBlockGroup()->empty());
}
