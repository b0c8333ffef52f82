// Looking an object up by its id again after the registry changed in between: a lookup that was
// answered before must not be answered the same way once the object has gone or moved.

#include "support/simTestFixture.h"

#include "platform/platformString.h"
#include "sim/simIdDictionary.h"

#include <functional>

TEST_F(SimTest, IdLookupsFollowEveryChangeOfTheRegistry)
{
   struct Case
   {
      const char* change;
      // Changes the registry around the object that held id; returns what id must find now.
      std::function<SimObject*(SimObject* object, SimObjectId id)> apply;
   };
   const Case cases[] = {
      {"deleted",
       [](SimObject* object, SimObjectId)
       {
          object->deleteObject();
          return static_cast<SimObject*>(nullptr);
       }},
      {"deleted, its id taken by a new object",
       [](SimObject* object, SimObjectId id)
       {
          object->deleteObject();
          SimObject* successor = new SimObject();
          successor->setId(id);
          EXPECT_TRUE(successor->registerObject());
          Sim::getRootGroup()->addObject(successor);
          return successor;
       }},
      {"moved to another id",
       [](SimObject* object, SimObjectId id)
       {
          object->setId(id + 1000);
          EXPECT_EQ(Sim::findObjectById(id + 1000), object);
          return static_cast<SimObject*>(nullptr);
       }},
      {"another object registered",
       [](SimObject* object, SimObjectId)
       {
          make<SimObject>();
          return object;
       }},
   };
   for (const Case& test : cases)
   {
      SimObject* object = make<SimObject>();
      const SimObjectId id = object->getId();
      char idText[16];
      strFormat(idText, sizeof(idText), "%u", id);
      ASSERT_EQ(Sim::findObject(idText), object) << test.change;
      ASSERT_EQ(Sim::findObjectById(id), object) << test.change;
      SimObject* expected = test.apply(object, id);
      EXPECT_EQ(Sim::findObjectById(id), expected) << test.change;
      EXPECT_EQ(Sim::findObject(idText), expected) << test.change;
   }
}

TEST_F(SimTest, AnIdLookupIsNeverAnsweredForAnotherDictionary)
{
   SimObject object;
   object.setId(70000);
   {
      SimIdDictionary first;
      first.insert(&object);
      ASSERT_EQ(first.find(70000), &object);
      SimIdDictionary second;
      EXPECT_EQ(second.find(70000), nullptr) << "a dictionary beside it";
      first.remove(&object);
   }
   // Most likely at the address the first one had.
   SimIdDictionary later;
   EXPECT_EQ(later.find(70000), nullptr) << "a dictionary after it";
}
