// Static fields through their console types, dynamic fields, copying and the field methods.

#include "support/simTestFixture.h"

#include "console/consoleObject.h"
#include "console/consoleRegistration.h"
#include "sim/dynamicFieldDictionary.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
   class FieldHolder : public SimObject
   {
      typedef SimObject Parent;

   public:
      ConsoleClass(FieldHolder);

      // Own fields are registered before those of the parent. This order decides the index of each
      // field, so RegisteredFieldsAreCountedAndNamed depends on it.
      static void initPersistFields()
      {
         addGroup("Holder Fields");
         addField("count", TypeS32, Offset(mCount, FieldHolder));
         // The 4 is the element count and has to agree with the size of mValues; it bounds the
         // indexes that are written.
         addField("values", TypeF32, Offset(mValues, FieldHolder), 4);
         addField("label", TypeString, Offset(mLabel, FieldHolder));
         // The setter is asked before a value is stored; when it returns false, the member keeps
         // its value.
         addProtectedField("guarded", TypeS32, Offset(mGuarded, FieldHolder), &setGuarded);
         endGroup("Holder Fields");
         addDeprecatedField("oldField");
         Parent::initPersistFields();
      }

      // Records the field name and the text as given, not the value stored. The index of an array
      // element is not part of the report.
      void onStaticModified(const char* fieldName, const char* value) override
      {
         modified.push_back(std::string(fieldName) + "=" + value);
      }

      S32 mCount = 0;
      F32 mValues[4] = {0, 0, 0, 0};
      StringTableEntry mLabel = nullptr;
      // Starts at 1 and not 0, so that storing "ok", which reads as the number 0, can be told from
      // storing nothing.
      S32 mGuarded = 1;
      std::vector<std::string> modified;

   private:
      // Only "ok" passes.
      static bool setGuarded(ConsoleObject*, const char* data) { return std::string(data) == "ok"; }
   };

   ImplementConsoleClass(FieldHolder);
}

class ObjectFields : public SimTest
{
protected:
   static void SetUpTestSuite()
   {
      SimTest::SetUpTestSuite();
      // A class may be declared once for the process, while suite setup can run again when tests
      // are repeated; the flag keeps the second run from declaring it anew.
      static bool declared = false;
      if (!declared)
      {
         ConsoleDeclareClass(FieldHolder);
         // Runs after the declaration, so that the new class is included and gets its fields and
         // namespace before the first object is made.
         AbstractClassRep::initialize();
         declared = true;
      }
   }

   void SetUp() override
   {
      SimTest::SetUp();
      // A new holder for each test, so counts, values and the list of modifications start from
      // their defaults. The base setup comes first because make needs a running simulation.
      holder = make<FieldHolder>();
   }

   // Copies the text into a std::string, so expectations compare content and not addresses. It
   // relies on getDataField giving an empty string, and not null, for a field that is absent.
   std::string get(SimObject* object, const char* field, const char* index = nullptr)
   {
      return object->getDataField(name(field), index);
   }

   // Set anew in SetUp for each test; null only until then.
   FieldHolder* holder = nullptr;
};

TEST_F(ObjectFields, StaticFieldsAreWrittenAndReadThroughTheirTypes)
{
   holder->setDataField(name("count"), nullptr, "42");
   // The index is passed as text, just as scripts give it.
   holder->setDataField(name("values"), "2", "1.5");
   holder->setDataField(name("label"), nullptr, "Hello");
   EXPECT_EQ(holder->mCount, 42);
   EXPECT_EQ(holder->mValues[2], 1.5f);
   EXPECT_STREQ(holder->mLabel, "Hello");
   EXPECT_EQ(get(holder, "count"), "42");
   EXPECT_EQ(get(holder, "values", "2"), "1.5");
   EXPECT_EQ(get(holder, "values"), "") << "an array field is read with an index";
   // A single field behaves like an array of one: index 0 reads it and index 1 is out of range,
   // which gives an empty text.
   EXPECT_EQ(get(holder, "count", "0"), "42");
   EXPECT_EQ(get(holder, "count", "1"), "");
   EXPECT_EQ(holder->modified, (std::vector<std::string>{"count=42", "values=1.5", "label=Hello"}));
   EXPECT_EQ(holder->getFieldDictionary(), nullptr) << "static names never become dynamic fields";
}

TEST_F(ObjectFields, AnIndexOutOfRangeStoresNothingButStillReportsTheWrite)
{
   // The array has four elements, so 0 to 3 are valid. 5 lies past the end and -1 before the
   // start; a write through either would touch memory of neighbouring members.
   holder->setDataField(name("values"), "5", "9");
   holder->setDataField(name("values"), "-1", "9");
   for (F32 value : holder->mValues)
   {
      EXPECT_EQ(value, 0.0f);
   }
   EXPECT_EQ(holder->modified, (std::vector<std::string>{"values=9", "values=9"}));
}

TEST_F(ObjectFields, AProtectedFieldWhoseSetterRefusesKeepsItsValue)
{
   holder->setDataField(name("guarded"), nullptr, "5");
   EXPECT_EQ(holder->mGuarded, 1);
   // The write is reported although the setter refused it, so a report says that a write was tried
   // and not that the value changed.
   EXPECT_EQ(holder->modified, (std::vector<std::string>{"guarded=5"}));
   holder->setDataField(name("guarded"), nullptr, "ok");
   // The setter only approves the text. The type then reads "ok" as an integer, which gives 0.
   EXPECT_EQ(holder->mGuarded, 0) << "the value given is stored, as its type reads it";
}

TEST_F(ObjectFields, MarkersAndDeprecatedFieldsAreNeitherStaticNorDynamic)
{
   // The second name is the marker that addGroup made from "Holder Fields", with an underscore for
   // the space.
   for (const char* field : {"oldField", "Holder_Fields_begingroup"})
   {
      holder->setDataField(name(field), nullptr, "x");
      EXPECT_EQ(get(holder, field), "");
      EXPECT_EQ(call(holder, {"getFieldType", field}), "");
   }
   // The names are known to the class, so a write to them does not fall through to a dynamic
   // field.
   EXPECT_EQ(holder->getFieldDictionary(), nullptr);
   EXPECT_TRUE(holder->modified.empty());
}

TEST_F(ObjectFields, DynamicFieldsLiveWhileTheyHaveAValue)
{
   SimObject* object = make<SimObject>();
   EXPECT_EQ(call(object, {"setFieldValue", "foo", "bar"}), "1");
   EXPECT_EQ(call(object, {"getFieldValue", "FOO"}), "bar");
   // The index is joined to the name, so "foo" with index "2" is the field "foo2" and can be read
   // either way.
   object->setDataField(name("foo"), "2", "second");
   EXPECT_EQ(call(object, {"getFieldValue", "foo2"}), "second");
   EXPECT_EQ(get(object, "foo", "2"), "second");
   EXPECT_EQ(call(object, {"getDynamicFieldCount"}), "2");

   // The version changes when a field comes or goes, so code that keeps a found entry can tell
   // whether it may still be used.
   const S32 version = object->getFieldDictionary()->getVersion();
   call(object, {"setFieldValue", "foo", "changed"});
   EXPECT_EQ(object->getFieldDictionary()->getVersion(), version) << "a new value is no new field";
   // An empty value removes the field. That changes the set of fields and raises the version by
   // one.
   call(object, {"setFieldValue", "foo", ""});
   EXPECT_EQ(object->getFieldDictionary()->getVersion(), version + 1);
   EXPECT_EQ(call(object, {"getDynamicFieldCount"}), "1");
   // With "foo" gone, "foo2" is the only field left and takes index 0.
   EXPECT_EQ(call(object, {"getDynamicField", "0"}), "foo2");
   EXPECT_EQ(call(object, {"getFieldValue", "foo"}), "");
}

TEST_F(ObjectFields, DynamicFieldsInEveryBucketAreCountedAndFreedWithTheirDictionary)
{
   // The leak checker sees a value left behind.
   DynamicFieldDictionary fields;
   for (S32 i = 0; i < 60; i++)
   {
      fields.setFieldValue(name(("field" + std::to_string(i)).c_str()), "value");
   }
   // Empties every third name, 0 to 57, which removes 20 of the 60 fields and leaves 40.
   for (S32 i = 0; i < 60; i += 3)
   {
      fields.setFieldValue(name(("field" + std::to_string(i)).c_str()), "");
   }
   // 1 is no multiple of 3, so this field still exists and is rewritten, not added. Clearing a
   // name that was never there adds nothing either, so the count stays at 40.
   fields.setFieldValue(name("field1"), "rewritten");
   fields.setFieldValue(name("neverThere"), "");
   EXPECT_EQ(fields.getFieldCount(), 40u);
}

TEST_F(ObjectFields, ADynamicFieldRewrittenShorterLongerOrFromItsOwnTextHoldsTheNewText)
{
   DynamicFieldDictionary fields;
   const StringTableEntry slot = name("total");
   // Goes from long to short, through a removal, then to a longer text than any before, so the
   // storage has to shrink, vanish, return and grow.
   const char* const values[] = {"123456", "7", "", "12", "longer than before", "x"};
   for (const char* value : values)
   {
      fields.setFieldValue(slot, value);
      // A removed field gives null here, unlike getDataField on an object, so null is read as the
      // empty text.
      EXPECT_STREQ(fields.getFieldValue(slot) ? fields.getFieldValue(slot) : "", value);
   }
   fields.setFieldValue(slot, "abcdef");
   // The new text lies inside the field's own storage. It has to be taken before that storage is
   // overwritten or freed: "abcdef" from its third character is "cdef".
   fields.setFieldValue(slot, fields.getFieldValue(slot) + 2);
   EXPECT_STREQ(fields.getFieldValue(slot), "cdef");
   // The same with source and destination fully equal, which has to leave the text as it is.
   fields.setFieldValue(slot, fields.getFieldValue(slot));
   EXPECT_STREQ(fields.getFieldValue(slot), "cdef");
}

TEST_F(ObjectFields, ValuesAroundTheShortBlockKeepTheirTextWhileEntriesAreReused)
{
   // 15 characters fit an entry's own block, 16 take one from the heap; a removed field's entry
   // is the next one added, and the leak checker sees a heap block it kept.
   DynamicFieldDictionary fields;
   const StringTableEntry slot = name("edge");
   const StringTableEntry other = name("other");
   // The sizes step back and forth over the limit of 15 characters, and the two empty texts remove
   // the fields in between, so that freed entries are used again for texts of another size.
   const std::string values[] = {std::string(15, 'a'), std::string(16, 'b'), std::string(15, 'c'),
                                 std::string(40, 'd'), "", std::string(16, 'e'), "-2147483648", "",
                                 std::string(15, 'f')};
   for (const std::string& value : values)
   {
      fields.setFieldValue(slot, value.c_str());
      // Holds the text twice over, so 15 characters become 30. The shortest non-empty text here
      // has 11, which makes 22, so this field needs the heap even when the first one does not.
      fields.setFieldValue(other, value.empty() ? "" : (value + value).c_str());
      EXPECT_STREQ(fields.getFieldValue(slot) ? fields.getFieldValue(slot) : "", value.c_str());
      EXPECT_STREQ(fields.getFieldValue(other) ? fields.getFieldValue(other) : "", (value + value).c_str());
   }
   DynamicFieldDictionary::Entry* entry = fields.findEntry(slot);
   ASSERT_NE(entry, nullptr);
   // The smallest 32-bit integer is written as a subtraction because 2147483648 does not fit an
   // int before the minus is applied. The last argument is the length of the text, 11 characters
   // without the terminator.
   fields.setEntryInt(entry, -2147483647 - 1, "-2147483648", 11);
   EXPECT_STREQ(fields.getFieldValue(slot), "-2147483648");
   // Gives the number alone, so its text has to be made by the time the value is read.
   DynamicFieldDictionary::setEntryIntUnformatted(entry, 1234567890);
   EXPECT_STREQ(fields.getFieldValue(slot), "1234567890");
}

TEST_F(ObjectFields, AnIndexPastTheDynamicFieldsWarns)
{
   SimObject* object = make<SimObject>();
   // The object has no dynamic fields at all here, so even index 0 is past the end. After one
   // field is added, index 0 is valid and 1 is the first that is not.
   EXPECT_EQ(call(object, {"getDynamicField", "0"}), "");
   call(object, {"setFieldValue", "only", "1"});
   EXPECT_EQ(call(object, {"getDynamicField", "1"}), "");
   // Round brackets build a vector of two equal lines, one for each refused index.
   EXPECT_EQ(printed(), (std::vector<std::string>(2, "Invalid dynamic field index passed to "
                                                     "SimObject::getDynamicField!")));
}

TEST_F(ObjectFields, WithoutTheModificationFlagsFieldsAreNotReached)
{
   // An unknown name would normally become a dynamic field; with those shut, the write is dropped
   // and no dictionary is made.
   holder->setModDynamicFields(false);
   holder->setDataField(name("loose"), nullptr, "x");
   EXPECT_EQ(holder->getFieldDictionary(), nullptr);
   // Both kinds are shut now, so the write to "count" reaches neither the member nor a dynamic
   // field.
   holder->setModStaticFields(false);
   holder->setDataField(name("count"), nullptr, "3");
   EXPECT_EQ(holder->mCount, 0);
   // Dynamic fields alone are open again. The same write now succeeds, but past the member, which
   // stays 0.
   holder->setModDynamicFields(true);
   holder->setDataField(name("count"), nullptr, "3");
   EXPECT_EQ(holder->mCount, 0);
   EXPECT_EQ(get(holder, "count"), "3") << "with static fields shut, the name is a dynamic field";
}

TEST_F(ObjectFields, ADynamicFieldNameLongerThanItsBufferIsRefused)
{
   SimObject* object = make<SimObject>();
   const std::string longName(250, 'n');
   // The name and index are joined to 250 + 6 = 256 characters, one more than the limit of 255.
   object->setDataField(name(longName.c_str()), "123456", "x");
   EXPECT_EQ(object->getFieldDictionary(), nullptr);
   EXPECT_EQ(get(object, longName.c_str(), "123456"), "");
   // One message for two attempts: the write reports the long name, while the read just gives an
   // empty text.
   ASSERT_EQ(printed().size(), 1u);
   EXPECT_EQ(printed()[0], "SimObject::setDataField - the field name " + longName +
                              "123456 is longer than 255 characters.");
}

TEST_F(ObjectFields, CopyingTakesStaticFieldsOnlyFromTheSameClass)
{
   FieldHolder* source = make<FieldHolder>();
   source->setDataField(name("count"), nullptr, "9");
   source->setDataField(name("values"), "3", "2.5");
   source->setDataField(name("extra"), nullptr, "from source");
   holder->setDataField(name("kept"), nullptr, "mine");
   // Cleared so that an entry found later could only come from the copy.
   holder->modified.clear();
   holder->copyFieldsFrom(source);
   EXPECT_EQ(holder->mCount, 9);
   EXPECT_EQ(holder->mValues[3], 2.5f);
   // Dynamic fields are merged: those of the source are added and the holder's own field "kept"
   // stays.
   EXPECT_EQ(get(holder, "extra"), "from source");
   EXPECT_EQ(get(holder, "kept"), "mine");
   EXPECT_TRUE(holder->modified.empty()) << "copying reports no writes";

   SimObject* plain = make<SimObject>();
   // The classes differ, so the static "count" is left out and does not turn into a dynamic field
   // on the plain object.
   plain->copyFieldsFrom(source);
   EXPECT_EQ(get(plain, "extra"), "from source");
   EXPECT_EQ(get(plain, "count"), "") << "another class takes only the dynamic fields";
}

TEST_F(ObjectFields, RegisteredFieldsAreCountedAndNamed)
{
   // Four fields of its own and five from SimObject. The group markers and the deprecated field
   // are not counted.
   EXPECT_EQ(call(holder, {"getFieldCount"}), "9");
   const std::vector<std::string> names = {
      "count",        "values",      "label",      "guarded", "canSaveDynamicFields",
      "internalName", "parentGroup", "superclass", "class"};
   for (size_t i = 0; i < names.size(); i++)
   {
      EXPECT_EQ(call(holder, {"getField", std::to_string(i).c_str()}), names[i]);
   }
   // Valid indexes run from 0 to 8, so 9 is the first one past the end.
   EXPECT_EQ(call(holder, {"getField", "9"}), "");
   EXPECT_EQ(call(holder, {"getField", "-1"}), "");
   EXPECT_EQ(call(holder, {"getFieldType", "values"}), "float");
   EXPECT_EQ(call(holder, {"getFieldType", "parentGroup"}), "SimObjectPtr");
   EXPECT_EQ(call(holder, {"getFieldType", "nothing"}), "");
   EXPECT_EQ(holder->getFieldType(name("count")), TypeS32);
   // An unknown name gives 0 here, while the script method gives an empty text.
   EXPECT_EQ(holder->getFieldType(name("nothing")), 0);
}

TEST_F(ObjectFields, TheBaseFieldsPlaceTheObjectAndKeepItsNames)
{
   SimGroup* group = make<SimGroup>("FieldParent");
   // Writing the name of a group moves the object into it, and reading the field gives the name of
   // the current group.
   holder->setDataField(name("parentGroup"), nullptr, "FieldParent");
   EXPECT_EQ(holder->getGroup(), group);
   EXPECT_EQ(get(holder, "parentGroup"), "FieldParent");
   // A name that finds no group leaves the object where it was.
   holder->setDataField(name("parentGroup"), nullptr, "NoSuchGroup");
   EXPECT_EQ(holder->getGroup(), group);

   holder->setDataField(name("internalName"), nullptr, "inner");
   EXPECT_EQ(holder->getInternalName(), name("inner"));
   holder->setDataField(name("canSaveDynamicFields"), nullptr, "0");
   EXPECT_FALSE(holder->getCanSaveDynamicFields());
   EXPECT_EQ(get(holder, "canSaveDynamicFields"), "0");
}

TEST_F(ObjectFields, EditorFlagsAreDynamicFields)
{
   // Neither field exists yet, and an absent flag counts as false.
   EXPECT_FALSE(holder->isLocked());
   EXPECT_FALSE(holder->isHidden());
   holder->setLocked(true);
   EXPECT_TRUE(holder->isLocked());
   EXPECT_EQ(get(holder, "locked"), "true");
   // Set as an ordinary field with "1", where setLocked stores "true"; both texts are read as
   // true.
   holder->setDataField(name("hidden"), nullptr, "1");
   EXPECT_TRUE(holder->isHidden());
   holder->setLocked(false);
   EXPECT_FALSE(holder->isLocked());
}

TEST_F(ObjectFields, DumpListsFieldsSortedAndEscapedThenMethods)
{
   SimObject* other = make<SimObject>();
   // SimObject has no static "count", so here it becomes a dynamic field. Copying it to the holder
   // gives that object a dynamic field with the name of a static one.
   other->setDataField(name("count"), nullptr, "shadow");
   other->setDataField(name("Zed"), nullptr, "last");
   other->setDataField(name("alpha"), nullptr, "tab\there");
   holder->copyDynamicFieldsFrom(other);
   // Goes to the static field, which comes first. The dump shows this value once and leaves the
   // hidden dynamic "count" out of the tagged fields.
   holder->setDataField(name("count"), nullptr, "5");
   holder->setDataField(name("label"), nullptr, "say \"hi\"");
   // Drops what was printed so far, so that the first captured line is the first line of the dump.
   mCapture.clear();
   call(holder, {"dump"});

   const std::vector<std::string>& lines = printed();
   // Sorting ignores case: "alpha" stands before "Zed", though a plain byte order would put the
   // capital first. Array elements get a line each, and tabs and quotes are written as escapes.
   const std::vector<std::string> fields = {
      "Member Fields:",
      "  canSaveDynamicFields = \"1\"",
      "  class = \"\"",
      "  count = \"5\"",
      "  guarded = \"1\"",
      "  internalName = \"\"",
      "  label = \"say \\\"hi\\\"\"",
      "  parentGroup = \"RootGroup\"",
      "  superclass = \"\"",
      "  values[0] = \"0\"",
      "  values[1] = \"0\"",
      "  values[2] = \"0\"",
      "  values[3] = \"0\"",
      "Tagged Fields:",
      "  alpha = \"tab\\there\"",
      "  Zed = \"last\"",
      "Methods:",
   };
   // Guards the iterator arithmetic below, which would run past the end if the dump were shorter
   // than the expected head.
   ASSERT_GT(lines.size(), fields.size());
   EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + fields.size()), fields);
   const std::vector<std::string> methods(lines.begin() + fields.size(), lines.end());
   EXPECT_NE(std::find(methods.begin(), methods.end(),
                       "  getId() - () The object's numeric id, by which "
                       "scripts can always find it."),
             methods.end());
   // getCount belongs to SimSet, which is not among the bases of the holder.
   EXPECT_EQ(std::find(methods.begin(), methods.end(), "  getCount() - set.getCount()"), methods.end())
      << "only methods visible from the object's namespace";
}

TEST_F(ObjectFields, ObjectPathsReadFieldsAcrossObjects)
{
   SimObject* first = make<SimObject>("PathFirst");
   SimObject* second = make<SimObject>("PathSecond");
   // The field holds the other object's name as text, and the path looks that name up when it is
   // read: PathFirst gives "PathSecond", whose "value" is 7.
   first->setDataField(name("link"), nullptr, "PathSecond");
   second->setDataField(name("value"), nullptr, "7");
   EXPECT_STREQ(Con::getVariable("PathFirst.link.value"), "7");
   // A path that breaks off, at a field without a value or at an unknown object, reads as empty
   // text and not as null.
   EXPECT_STREQ(Con::getVariable("PathFirst.missing.value"), "");
   EXPECT_STREQ(Con::getVariable("PathNobody.link"), "");
}
