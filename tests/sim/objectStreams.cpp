// Object streams: the exact bytes written, the field filter, and restoring from good and damaged
// streams.

#include "support/scriptSimTest.h"
#include "support/memoryStream.h"
#include "support/scratchHome.h"

#include "sim/scriptObject.h"
#include "sim/simPersistence.h"
#include "sim/simSet.h"

#include <string>

namespace
{
   // Tests of the stream form build the expected bytes by hand with text, u32 and pair and compare
   // them with what bytesOf gets from the writer, so a change of the format shows up as a
   // difference in bytes. Restoring tests put the same pieces together into streams, whole or
   // damaged. Tests that need an object to write take it from makeLoose, and the fixture deletes
   // it at the end.
   class ObjectStreamTest : public ScriptSimTest
   {
   protected:
      // A string as the stream stores it: a length byte, then the characters.
      static std::string text(const std::string& value) { return std::string(1, char(value.size())) + value; }

      // The lowest byte comes first whatever the machine's own order is: 6 becomes 06 00 00 00.
      static std::string u32(U32 value)
      {
         std::string bytes;
         for (int i = 0; i < 4; i++)
         {
            bytes += char((value >> (8 * i)) & 0xFF);
         }
         return bytes;
      }

      // The name and the value each carry their own length byte, so the pair x and 5 takes four
      // bytes.
      static std::string pair(const std::string& name, const std::string& value) { return text(name) + text(value); }

      // A failed write is reported as a test failure, and the bytes written up to then are still
      // returned.
      static std::string bytesOf(SimObject* object)
      {
         MemoryStream stream;
         EXPECT_TRUE(Sim::writeObjectStream(object, &stream));
         return stream.bytes();
      }

      // A ScriptObject named A that belongs to no group, with the dynamic field x.
      ScriptObject* makeLoose()
      {
         ScriptObject* object = new ScriptObject;
         object->assignName("A");
         EXPECT_TRUE(object->registerObject());
         object->setDataField(name("x"), nullptr, "5");
         mLoose = object;
         return object;
      }

      void TearDown() override
      {
         // No group holds the loose object, so it is deleted here, before the base class tears
         // down its part.
         if (mLoose)
         {
            mLoose->deleteObject();
         }
         ScriptSimTest::TearDown();
      }

      // The object made by makeLoose, or null if the test made none. There is room for one, so a
      // test calls makeLoose at most once.
      SimObject* mLoose = nullptr;
   };
}

TEST_F(ObjectStreamTest, AnObjectIsWrittenAsClassNameNameAndFieldPairs)
{
   ScriptObject* object = makeLoose();
   // The count of 6 is five static fields and the dynamic x, which comes last. Fields with empty
   // values are written and counted too.
   const std::string expected = text("ScriptObject") + text("A") + u32(6) + pair("canSaveDynamicFields", "1") +
                                pair("internalName", "") + pair("parentGroup", "") + pair("superclass", "") +
                                pair("class", "") + pair("x", "5");
   EXPECT_EQ(bytesOf(object), expected);

   // Switching dynamic fields off drops x and lowers the count to 5, while the switch itself is
   // still written with its new value.
   object->setDataField(name("canSaveDynamicFields"), nullptr, "0");
   const std::string withoutDynamic = text("ScriptObject") + text("A") + u32(5) +
                                      pair("canSaveDynamicFields", "0") + pair("internalName", "") +
                                      pair("parentGroup", "") + pair("superclass", "") + pair("class", "");
   EXPECT_EQ(bytesOf(object), withoutDynamic);
}

TEST_F(ObjectStreamTest, TheScriptFilterListLeavesFieldsOutAndTheCountSaysSo)
{
   // The writer calls this script function to fill the filter list. The upper-case name shows that
   // filters ignore case. Two of the six fields go, which leaves the count of 4 below.
   run("function Filtered::buildFilterList(%this) { %this.addFieldFilter(\"INTERNALNAME\"); %this.addFieldFilter(\"x\"); }");
   ScriptObject* object = makeLoose();
   object->setClassNamespace("Filtered");
   object->linkNamespaces();
   // Filters added by other code do not survive: each write starts from an empty list.
   object->addFieldFilter("superclass");
   const std::string expected = text("ScriptObject") + text("A") + u32(4) + pair("canSaveDynamicFields", "1") +
                                pair("parentGroup", "") + pair("superclass", "") + pair("class", "Filtered");
   EXPECT_EQ(bytesOf(object), expected);
   // The list built during the write stays on the object afterwards, and single names can be taken
   // out of it.
   EXPECT_TRUE(object->isFiltered("X"));
   object->removeFieldFilter("x");
   EXPECT_FALSE(object->isFiltered("x"));
   EXPECT_TRUE(object->isFiltered("internalName"));
}

TEST_F(ObjectStreamTest, ASetRoundTripsWithItsMembersThroughFiles)
{
   ScratchHome home;
   ASSERT_TRUE(home.enter("orbrix-streams"));
   run("new SimSet(Party) { new ScriptObject(Knight) { hp = 12; }; new ScriptObject(Mage); };");
   const std::string file = home.path("party.obj");
   EXPECT_EQ(run("return saveObject(Party, \"" + file + "\");"), "1");
   // Deleting a set leaves its members alive, so each is deleted by name. Otherwise the checks
   // after loading could find the old objects instead of the restored ones.
   run("Party.delete(); Knight.delete(); Mage.delete();");

   const std::string id = run("return loadObject(\"" + file + "\");");
   EXPECT_NE(id, "0");
   EXPECT_EQ(run("return Party.getId();"), id);
   // The members come back in the order in which they were in the set.
   EXPECT_EQ(run("return Party.getCount() SPC Party.getObject(0).getName() SPC Party.getObject(1).getName();"),
             "2 Knight Mage");
   EXPECT_EQ(run("return Knight.hp;"), "12");
   run("Party.delete(); Knight.delete(); Mage.delete();");
   EXPECT_EQ(run("return saveObject(NoSuchObject, \"" + file + "\");"), "0");
   EXPECT_EQ(run("return loadObject(\"" + home.path("missing.obj") + "\");"), "0");
   home.leave();
}

TEST_F(ObjectStreamTest, ValuesLongerThanTheFormatAllowsAreCutWithAWarning)
{
   ScriptObject* object = makeLoose();
   object->setDataField(name("x"), nullptr, std::string(300, 'v').c_str());
   const std::string bytes = bytesOf(object);
   // The last 257 bytes are the name's single character, the length byte 255 and 255 characters of
   // the value. One length byte cannot count further, so 45 of the 300 characters are lost. The
   // substr drops the name's own length byte.
   EXPECT_EQ(bytes.substr(bytes.size() - 257), text("x").substr(1) + text(std::string(255, 'v')));
   EXPECT_EQ(printed().back(), "SimObject::writeObject - The value of field \"x\" is cut to 255 characters.");
}

TEST_F(ObjectStreamTest, AnUnknownClassIsReportedAndRestoresNothing)
{
   // Apart from its class the stream is complete, with an empty name and no fields, so the class
   // alone causes the refusal.
   MemoryStream stream(text("NoSuchClass") + text("") + u32(0));
   EXPECT_EQ(Sim::restoreObjectStream(&stream), nullptr);
   EXPECT_EQ(printed().back(), "Sim::restoreObjectStream - Could not create object of class \"NoSuchClass\"");
}

TEST_F(ObjectStreamTest, DamagedStreamsAreRefusedAndLeaveNothingRegistered)
{
   const std::string member = text("ScriptObject") + text("Member") + u32(0);
   // Each stream is sound up to the one spot that its label names. The literal after \x05 is split
   // because a hex escape would otherwise take a and b as further digits. The huge counts must be
   // refused for lack of bytes.
   const struct
   {
      const char* what;
      std::string bytes;
   } cases[] = {
      {"ends inside the name", text("ScriptObject") + "\x05" "ab"},
      {"field count beyond the bytes", text("ScriptObject") + text("X") + u32(0xFFFFFFFF)},
      {"ends inside a pair", text("ScriptObject") + text("X") + u32(1) + text("field")},
      {"member count beyond the bytes", text("SimSet") + text("S") + u32(0) + u32(1000000)},
      {"second member missing", text("SimSet") + text("S") + u32(0) + u32(2) + member},
      {"not a SimObject", text("ConsoleObject") + text("") + u32(0)},
   };
   for (const auto& damaged : cases)
   {
      MemoryStream stream(damaged.bytes);
      EXPECT_EQ(Sim::restoreObjectStream(&stream), nullptr) << damaged.what;
      // A null result is not enough: in the case of the missing second member, the set and its
      // first member have already been read and must be gone again.
      EXPECT_EQ(Sim::findObject("X"), nullptr) << damaged.what;
      EXPECT_EQ(Sim::findObject("S"), nullptr) << damaged.what;
      EXPECT_EQ(Sim::findObject("Member"), nullptr) << damaged.what;
   }

   // Sets nested past the limit are refused rather than followed.
   std::string nested;
   // The loop runs one time more than the limit, and each set announces one member, the next set.
   // With the member added at the end the stream is complete, so depth is the only reason to
   // refuse it.
   for (int depth = 0; depth <= Sim::MaxSetNesting; depth++)
   {
      nested += text("SimSet") + text("") + u32(0) + u32(1);
   }
   MemoryStream deep(nested + member);
   EXPECT_EQ(Sim::restoreObjectStream(&deep), nullptr);
   EXPECT_EQ(Sim::findObject("Member"), nullptr);
}
