// Looking an object up by its id again after the registry changed in between: a lookup that was
// answered before must not be answered the same way once the object has gone or moved.

#include "support/simTestFixture.h"

#include "platform/platformString.h"
#include "sim/simIdDictionary.h"

#include <functional>
#include <memory>
#include <vector>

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

TEST_F(SimTest, AnIdDictionaryFindsEveryObjectWhileItGrowsAndObjectsLeave)
{
   // Dense ids, and ids that share their low bits at every table size the dictionary passes.
   std::vector<SimObjectId> ids;
   for (SimObjectId id = 1; id <= 700; id++)
   {
      ids.push_back(id);
   }
   SimObjectId base = 1000000;
   for (SimObjectId step = 64; step <= 65536; step *= 2, base += 1000000)
   {
      for (SimObjectId k = 1; k <= 8; k++)
      {
         ids.push_back(base + k * step);
      }
   }
   std::vector<std::unique_ptr<SimObject>> objects;
   SimIdDictionary dictionary;
   for (SimObjectId id : ids)
   {
      objects.push_back(std::make_unique<SimObject>());
      objects.back()->setId(id);
      dictionary.insert(objects.back().get());
   }
   for (const auto& object : objects)
   {
      ASSERT_EQ(dictionary.find(object->getId()), object.get()) << object->getId();
   }
   for (size_t i = 0; i < objects.size(); i += 2)
   {
      dictionary.remove(objects[i].get());
   }
   for (size_t i = 0; i < objects.size(); i++)
   {
      EXPECT_EQ(dictionary.find(objects[i]->getId()), i % 2 ? objects[i].get() : nullptr) << objects[i]->getId();
   }
   EXPECT_EQ(dictionary.find(701), nullptr);
   for (size_t i = 0; i < objects.size(); i += 2)
   {
      dictionary.insert(objects[i].get());
   }
   for (const auto& object : objects)
   {
      EXPECT_EQ(dictionary.find(object->getId()), object.get()) << object->getId();
   }
   for (const auto& object : objects)
   {
      dictionary.remove(object.get());
   }
}
