/*
 * Registers a set of small classes with the console and checks the records AbstractClassRep builds
 * from them: names, namespaces, fields, network ids and checksums. Registering a class runs its
 * initPersistFields(), which usually calls its parent's first, so a base's function runs again for
 * its subclasses; some classes here count those runs or change their texts each time. The fixture
 * lists the classes once per process, before Con::init(). The order of listing matters, because
 * the class list runs newest first and the first spelling of a field name wins. All tests share
 * the same records and string table.
 */
#include "support/consoleCapture.h"
#include "support/consoleStateFixture.h"
#include "support/nativeCall.h"

#include "console/console.h"
#include "console/consoleObject.h"
#include "console/consoleTypes.h"
#include "core/crc.h"
#include "platform/platformString.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <strings.h>
#include <string>
#include <vector>

// A small class tree: a base with every kind of field, a plain subclass, a network object
// derived from the base and three network events of group 0.
class ClassTestBase : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   ConsoleClass(ClassTestBase);
   static void initPersistFields();

   // Returning false tells the caller that the value has been dealt with and must not be stored
   // again.
   static bool setHalved(ConsoleObject* object, const char* data);
   static const char* getTwice(ConsoleObject* object, const char* data);

   // Each member backs a different kind of field: plain, array, enum, one with its own setter and
   // getter, and one with the default pair.
   S32 count = 0;
   StringTableEntry names[3] = {nullptr, nullptr, nullptr};
   S32 shape = 0;
   S32 halved = 0;
   F32 scale = 1.0f;
};

class ClassTestDerived : public ClassTestBase
{
   typedef ClassTestBase Parent;

public:
   ConsoleClass(ClassTestDerived);
   static void initPersistFields();

   bool visible = false;
};

// Adds no fields or registration of its own. It differs from its base by its network group and
// type, which move it behind the plain classes in a sorted listing.
class ClassTestNetObject : public ClassTestBase
{
   typedef ClassTestBase Parent;

public:
   ConsoleClass(ClassTestNetObject);
};

// The only test class in two network groups, so it can have a different id in each.
class ClassTestDataBlock : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   ConsoleClass(ClassTestDataBlock);
};

// Event B is listed before event A on purpose: ids follow the names, and listing order would give
// another result.
class ClassTestEventB : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   ConsoleClass(ClassTestEventB);
};

class ClassTestEventA : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   ConsoleClass(ClassTestEventA);
};

class ClassTestEventC : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   ConsoleClass(ClassTestEventC);
};

// The second argument is a mask of network groups: 1 means group 0, and 1 | 2 puts the datablock
// in groups 0 and 1. The third is the network type, which has its own ids within each group.
ImplementConsoleClass(ClassTestBase) ImplementConsoleClass(ClassTestDerived)
   ImplementNetConsoleClass(ClassTestNetObject, 1, AbstractClassRep::NetClassTypeObject)
      ImplementNetConsoleClass(ClassTestDataBlock, 1 | 2, AbstractClassRep::NetClassTypeDataBlock)
         ImplementNetConsoleClass(ClassTestEventB, 1, AbstractClassRep::NetClassTypeEvent)
            ImplementNetConsoleClass(ClassTestEventA, 1, AbstractClassRep::NetClassTypeEvent)
               ImplementNetConsoleClass(ClassTestEventC, 1, AbstractClassRep::NetClassTypeEvent)

                  namespace
{
   // The tests write "square" and read back "Square", so the capitals here matter.
   const EnumTable::Entry gShapeEntries[] = {{0, "Circle"}, {1, "Square"}};
   const EnumTable gShapes = {2, gShapeEntries};

   // Holds each text handed to setHalved(), in order. A test that reads it clears it first.
   std::vector<std::string> gSetterCalls;
}

bool ClassTestBase::setHalved(ConsoleObject* object, const char* data)
{
   // Applies the value itself, so the field's type stores nothing.
   gSetterCalls.push_back(data);
   // Integer division, so "10" stores 5 and "11" would store 5 as well.
   static_cast<ClassTestBase*>(object)->halved = strToInt(data) / 2;
   return false;
}

// Joins the text the type produced with twice the member: a stored 5 gives "5/10". That shows the
// getter received both the text and the object.
const char* ClassTestBase::getTwice(ConsoleObject* object, const char* data)
{
   // The stored text may lie in the return buffer this result is about to take.
   const std::string stored = data;
   // The result lives in the console's return buffer, so a caller that wants to keep it has to
   // copy it.
   char* text = Con::allocReturnBuffer(32);
   strFormat(text, 32, "%s/%d", stored.c_str(), static_cast<ClassTestBase*>(object)->halved * 2);
   return text;
}

void ClassTestBase::initPersistFields()
{
   Parent::initPersistFields();
   // A group is stored as fields too: this adds "Namespace_Linking_begingroup", with the space
   // replaced, and endGroup() adds the matching end. Both count in the length of the field list.
   addGroup("Namespace Linking");
   addField("count", TypeS32, Offset(count, ClassTestBase), 1, nullptr, "How many.");
   addField("names", TypeString, Offset(names, ClassTestBase), 3);
   endGroup("Namespace Linking");
   // The field keeps the address of the table, so gShapes has to outlive the class record.
   addField("shape", TypeEnum, Offset(shape, ClassTestBase), 1, &gShapes);
   // Writes go through setHalved() and reads through getTwice(), not straight to the member.
   addProtectedField("halved", TypeS32, Offset(halved, ClassTestBase), &setHalved, &getTwice);
   addSingleProtectedField("scale", TypeF32, Offset(scale, ClassTestBase),
                           &ConsoleObject::defaultProtectedSetter, &ConsoleObject::defaultProtectedGetter,
                           "The scale.");
   // Has a name but no member, so there is no offset to give.
   addDeprecatedField("oldCount");
}

void ClassTestDerived::initPersistFields()
{
   // With the parent first, the inherited fields open this class's list, and the list can begin
   // with the base's own records. FieldsBeforeBase shows what happens otherwise.
   Parent::initPersistFields();
   addSingleField("visible", TypeBool, Offset(visible, ClassTestDerived), "Shown or not.");
}

// A base and a subclass whose field and group names are written into the same buffers at each
// registration, so the subclass registers its inherited field from the same address with other
// text than the base did.
class RegistrationBufferBase : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   ConsoleClass(RegistrationBufferBase);
   static void initPersistFields();

   S32 value = 0;
};

class RegistrationBufferChild : public RegistrationBufferBase
{
   typedef RegistrationBufferBase Parent;

public:
   ConsoleClass(RegistrationBufferChild);
};

ImplementConsoleClass(RegistrationBufferBase) ImplementConsoleClass(RegistrationBufferChild)

   void RegistrationBufferBase::initPersistFields()
{
   // Static, so each registration passes the same addresses with new text. Anything that
   // recognised a text by its address alone would return the one from an earlier pass.
   static char group[32];
   static char name[32];
   static char docs[32];
   static U32 registrations = 0;
   // Counts the runs for both classes. The third run, for example, registers the group "Pass 3",
   // the field "value3" and the documentation "Docs 3".
   registrations++;
   strFormat(group, sizeof(group), "Pass %u", registrations);
   strFormat(name, sizeof(name), "value%u", registrations);
   strFormat(docs, sizeof(docs), "Docs %u", registrations);
   Parent::initPersistFields();
   addGroup(group);
   addField(name, TypeS32, Offset(value, RegistrationBufferBase), 1, nullptr, docs);
   endGroup(group);
}

// A base and a subclass with a registration of its own, whose field, documentation and group
// texts are written into the same buffers at each registration: lower case at odd ones, upper
// case at even ones. While the classes start, the base registers first and the subclass second.
class CaseBufferBase : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   ConsoleClass(CaseBufferBase);
   static void initPersistFields();

   S32 value = 0;
};

class CaseBufferChild : public CaseBufferBase
{
   typedef CaseBufferBase Parent;

public:
   ConsoleClass(CaseBufferChild);
   static void initPersistFields();
};

ImplementConsoleClass(CaseBufferBase) ImplementConsoleClass(CaseBufferChild)

   void CaseBufferBase::initPersistFields()
{
   static char group[32];
   static char name[32];
   static char docs[32];
   static U32 registrations = 0;
   // The counter goes up before the test, so the first run is number 1 and writes lower case, and
   // the second writes upper case.
   const bool upper = ++registrations % 2 == 0;
   strFormat(group, sizeof(group), "%s", upper ? "CASE BUFFER" : "case buffer");
   strFormat(name, sizeof(name), "%s", upper ? "CASEBUFFERVALUE" : "caseBufferValue");
   strFormat(docs, sizeof(docs), "%s", upper ? "CASE BUFFER DOCS" : "case buffer docs");
   Parent::initPersistFields();
   addGroup(group);
   addField(name, TypeS32, Offset(value, CaseBufferBase), 1, nullptr, docs);
   endGroup(group);
}

// Adds no field. Because the class has this function of its own, the base's registration runs a
// second time during start-up, now with the upper-case texts.
void CaseBufferChild::initPersistFields()
{
   Parent::initPersistFields();
}

// A subclass that registers a field of its own before its base's fields.
class FieldsBeforeBase : public ClassTestBase
{
   typedef ClassTestBase Parent;

public:
   ConsoleClass(FieldsBeforeBase);
   static void initPersistFields();

   S32 label = 0;
};

ImplementConsoleClass(FieldsBeforeBase)

   void FieldsBeforeBase::initPersistFields()
{
   // Placed before the parent's call, so the inherited fields start at place 1 and the class can't
   // share its base's records. Swapping the two lines would defeat the test that relies on this.
   addField("label", TypeS32, Offset(label, FieldsBeforeBase));
   Parent::initPersistFields();
}

// A base and a subclass whose records a test asks for subclass first. The base's field name is
// spelt as no other registration or script spells it, and the base counts its registrations.
class OnDemandBase : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   ConsoleClass(OnDemandBase);
   static void initPersistFields();

   // Goes up with each run of the base's registration, including runs made for the subclass, so a
   // test can see whether a lookup registered anything again.
   static U32 registrations;
   S32 value = 0;
};

class OnDemandChild : public OnDemandBase
{
   typedef OnDemandBase Parent;

public:
   ConsoleClass(OnDemandChild);
   static void initPersistFields();

   S32 extra = 0;
};

ImplementConsoleClass(OnDemandBase) ImplementConsoleClass(OnDemandChild)

   U32 OnDemandBase::registrations = 0;

void OnDemandBase::initPersistFields()
{
   registrations++;
   // The odd spelling is needed: if another class or script used this name first, its spelling
   // would win and the test could not tell whose it was.
   addField("OnDemand_SpelledValue", TypeS32, Offset(value, OnDemandBase));
}

void OnDemandChild::initPersistFields()
{
   Parent::initPersistFields();
   addField("onDemandExtra", TypeS32, Offset(extra, OnDemandChild));
}

// A class that is never listed, and a listed subclass that runs its registration as its own.
class UnlistedBase : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   ConsoleClass(UnlistedBase);
   static void initPersistFields();

   S32 value = 0;
};

// Has no initPersistFields(), so the name resolves to the one inherited from UnlistedBase, and the
// unlisted class's field ends up in this class's list.
class ListedOverUnlisted : public UnlistedBase
{
   typedef UnlistedBase Parent;

public:
   ConsoleClass(ListedOverUnlisted);
};

ImplementConsoleClass(UnlistedBase) ImplementConsoleClass(ListedOverUnlisted)

   void UnlistedBase::initPersistFields()
{
   addField("Unlisted_SpelledValue", TypeS32, Offset(value, UnlistedBase));
}

namespace
{
   typedef AbstractClassRep::Field Field;

   // Lists the classes, starts the console and offers short helpers for field lookup, enumeration
   // and object ownership.
   class ClassRegistrationTest : public ConsoleStateTest
   {
   protected:
      // Class records are listed once per process, before the console starts.
      static void SetUpTestSuite()
      {
         ConsoleStateTest::SetUpTestSuite();
         // Google Test may run this setup again in the same process when tests are repeated, and
         // the records must not be listed twice.
         static bool declared = false;
         if (!declared)
         {
            // This order is what the first test expects to find reversed. Bases come before their
            // subclasses here, and UnlistedBase is left out so that ListedOverUnlisted has a
            // parent that was never listed.
            ConsoleDeclareClass(ClassTestBase);
            ConsoleDeclareClass(ClassTestDerived);
            ConsoleDeclareClass(ClassTestNetObject);
            ConsoleDeclareClass(ClassTestDataBlock);
            ConsoleDeclareClass(ClassTestEventB);
            ConsoleDeclareClass(ClassTestEventA);
            ConsoleDeclareClass(ClassTestEventC);
            ConsoleDeclareClass(RegistrationBufferBase);
            ConsoleDeclareClass(RegistrationBufferChild);
            ConsoleDeclareClass(CaseBufferBase);
            ConsoleDeclareClass(CaseBufferChild);
            ConsoleDeclareClass(FieldsBeforeBase);
            ConsoleDeclareClass(OnDemandBase);
            ConsoleDeclareClass(OnDemandChild);
            ConsoleDeclareClass(ListedOverUnlisted);
            declared = true;
         }
         // Has to come after the listing, because starting the console also sets up the listed
         // classes.
         Con::init();
      }

      // Interning ignores case, so the name may be given in any case and still yields the pointer
      // the field holds. A name nobody has used is added to the string table with this spelling.
      static const Field* field(AbstractClassRep* rep, const char* name)
      {
         return rep->findField(StringTable::insert(name));
      }

      // A console function gets its own name as the first argument, so it is put in front of the
      // given ones.
      static std::string enumerate(std::vector<const char*> args)
      {
         args.insert(args.begin(), "enumerateConsoleClasses");
         return callNative(args);
      }

      // The caller owns a created object, and this makes sure it is deleted. A null pointer is
      // fine: the result is simply empty.
      static std::unique_ptr<ConsoleObject> take(ConsoleObject* object)
      {
         return std::unique_ptr<ConsoleObject>(object);
      }

      static const char* classOf(const std::unique_ptr<ConsoleObject>& object)
      {
         return object && object->getClassRep() ? object->getClassRep()->getClassName() : "<none>";
      }
   };
}

TEST_F(ClassRegistrationTest, TheClassListRunsNewestFirst)
{
   std::vector<std::string> ours;
   for (AbstractClassRep* walk = AbstractClassRep::getClassList(); walk; walk = walk->getNextClass())
   {
      // Nine characters are the length of "ClassTest". This leaves out the engine's classes and
      // the test classes with other names.
      if (strCompareN(walk->getClassName(), "ClassTest", 9) == 0)
      {
         ours.push_back(walk->getClassName());
      }
   }
   const std::vector<std::string> expected = {"ClassTestEventC",    "ClassTestEventA",    "ClassTestEventB",
                                              "ClassTestDataBlock", "ClassTestNetObject", "ClassTestDerived",
                                              "ClassTestBase"};
   EXPECT_EQ(ours, expected);
   EXPECT_TRUE(AbstractClassRep::isInitialized());
}

TEST_F(ClassRegistrationTest, ClassesAreFoundAndCreatedByExactName)
{
   AbstractClassRep* base = AbstractClassRep::findClassRep("ClassTestBase");
   ASSERT_NE(base, nullptr);
   EXPECT_EQ(base, ClassTestBase::getStaticClassRep());
   // Class names are matched by exact case here, although field names and namespaces are found in
   // any case.
   EXPECT_EQ(AbstractClassRep::findClassRep("classtestbase"), nullptr);
   EXPECT_EQ(AbstractClassRep::findClassRep("NoSuchClass"), nullptr);

   auto derived = take(AbstractClassRep::createByName("ClassTestDerived"));
   EXPECT_STREQ(classOf(derived), "ClassTestDerived");
   // The cast proves that a real ClassTestDerived was built and not merely an object reporting
   // that name.
   EXPECT_NE(dynamic_cast<ClassTestDerived*>(derived.get()), nullptr);
   EXPECT_EQ(AbstractClassRep::createByName("CLASSTESTDERIVED"), nullptr);
   EXPECT_EQ(AbstractClassRep::createByName("NoSuchClass"), nullptr);

   // ConsoleObject has no class record, so a class derived directly from it has no parent class.
   EXPECT_EQ(base->getParentClass(), nullptr);
   EXPECT_EQ(ClassTestDerived::getStaticClassRep()->getParentClass(), base);
   ConsoleObject plain;
   EXPECT_EQ(plain.getClassRep(), nullptr);
}

TEST_F(ClassRegistrationTest, EachClassHasItsNamespaceUnderItsBaseClasses)
{
   AbstractClassRep* base = ClassTestBase::getStaticClassRep();
   AbstractClassRep* derived = ClassTestDerived::getStaticClassRep();
   ASSERT_NE(derived->getNameSpace(), nullptr);
   EXPECT_EQ(derived->getNameSpace(), Con::lookupNamespace("ClassTestDerived"));
   EXPECT_EQ(derived->getNameSpace()->getClassRep(), derived);
   EXPECT_EQ(derived->getNameSpace()->getParent(), base->getNameSpace());
   // With no parent class there is no parent namespace either: the chain ends here.
   EXPECT_EQ(base->getNameSpace()->getParent(), nullptr);
   EXPECT_EQ(ClassTestNetObject::getStaticClassRep()->getNameSpace()->getParent(), base->getNameSpace());

   // Every class's namespace is the one its name finds, in any case: the class record finds it
   // by a hash worked out while compiling.
   for (AbstractClassRep* walk = AbstractClassRep::getClassList(); walk; walk = walk->getNextClass())
   {
      std::string upper = walk->getClassName();
      for (char& c : upper)
      {
         // toupper() is undefined for negative values other than EOF, which a plain char may hold,
         // hence the cast.
         c = char(toupper(static_cast<unsigned char>(c)));
      }
      EXPECT_EQ(walk->getNameSpace(), Con::lookupNamespace(walk->getClassName())) << walk->getClassName();
      EXPECT_EQ(walk->getNameSpace(), Con::lookupNamespace(upper.c_str())) << walk->getClassName();
      EXPECT_EQ(walk->getNameSpace()->getClassRep(), walk) << walk->getClassName();
   }
}

TEST_F(ClassRegistrationTest, FieldsKeepTheirRegistrationOrderWithTheBaseClassFirst)
{
   std::vector<std::string> names;
   for (const Field& entry : ClassTestDerived::getStaticClassRep()->getFieldList())
   {
      names.push_back(entry.pFieldname);
   }
   // Eight entries come from the base, with the group marks around "count" and "names", and the
   // subclass's own field comes last.
   const std::vector<std::string> expected = {"Namespace_Linking_begingroup",
                                              "count",
                                              "names",
                                              "Namespace_Linking_endgroup",
                                              "shape",
                                              "halved",
                                              "scale",
                                              "oldCount",
                                              "visible"};
   // Field names are interned without case, so an engine class that registered "Visible" first
   // gives the entry its spelling.
   ASSERT_EQ(names.size(), expected.size());
   for (size_t i = 0; i < names.size(); i++)
   {
      EXPECT_EQ(strcasecmp(names[i].c_str(), expected[i].c_str()), 0) << names[i];
   }
   EXPECT_EQ(ClassTestBase::getStaticClassRep()->getFieldList().size(), expected.size() - 1);
   // Neither the event nor ConsoleObject registers a field, so the list is empty.
   EXPECT_TRUE(ClassTestEventA::getStaticClassRep()->getFieldList().empty());

   // Starting the classes again keeps every class's first list.
   AbstractClassRep::initialize();
   // Still nine entries: a second start must neither add the fields again nor drop them.
   EXPECT_EQ(ClassTestDerived::getStaticClassRep()->getFieldList().size(), expected.size());
}

TEST_F(ClassRegistrationTest, ASubclassListsItsFieldsInItsOwnOrderWhetherOrNotItBeginsWithItsBases)
{
   const AbstractClassRep::FieldList& base = ClassTestBase::getStaticClassRep()->getFieldList();
   for (AbstractClassRep* rep : {ClassTestDerived::getStaticClassRep(), FieldsBeforeBase::getStaticClassRep()})
   {
      const AbstractClassRep::FieldList& fields = rep->getFieldList();
      ASSERT_EQ(fields.size(), base.size() + 1) << rep->getClassName();
      // For FieldsBeforeBase the own field is at place 0 and the inherited ones start at 1. For
      // ClassTestDerived the inherited ones start at 0 and the own field is at place 8.
      const bool ownFirst = rep == FieldsBeforeBase::getStaticClassRep();
      const U32 firstInherited = ownFirst ? 1 : 0;
      EXPECT_EQ(fields[ownFirst ? 0 : base.size()].pFieldname, StringTable::insert(ownFirst ? "label" : "visible"));
      for (U32 i = 0; i < base.size(); i++)
      {
         const Field& inherited = fields[firstInherited + i];
         EXPECT_EQ(inherited.pFieldname, base[i].pFieldname) << rep->getClassName() << " " << i;
         EXPECT_EQ(inherited.offset, base[i].offset) << rep->getClassName() << " " << i;
         // A list that begins with its base's is the base's own fields.
         EXPECT_EQ(&inherited == &base[i], !ownFirst) << rep->getClassName() << " " << i;
      }
      // Place 0 of the inherited part is the group's begin mark, so "count" is at place 1. The
      // lookup must return the record in this class's list, which for FieldsBeforeBase is not the
      // base's.
      EXPECT_EQ(field(rep, "count"), &fields[firstInherited + 1]) << rep->getClassName();
   }
   // A subclass's field must not turn up in its base.
   EXPECT_EQ(field(ClassTestBase::getStaticClassRep(), "label"), nullptr);
}

TEST_F(ClassRegistrationTest, FieldRecordsBuiltAtFirstUseKeepTheSpellingsAndSharingOfStartUp)
{
   // Start-up interned the names in registration order, so a name asked for in another case
   // before any record exists still gets the class's spelling.
   EXPECT_STREQ(StringTable::insert("ONDEMAND_SPELLEDVALUE"), "OnDemand_SpelledValue");
   EXPECT_STREQ(StringTable::insert("ondemandextra"), "onDemandExtra");
   // Also when the registration is inherited from a class that is not listed.
   EXPECT_STREQ(StringTable::insert("UNLISTED_SPELLEDVALUE"), "Unlisted_SpelledValue");

   // The subclass asked first builds its base's records first and shares them.
   AbstractClassRep* child = OnDemandChild::getStaticClassRep();
   AbstractClassRep* base = OnDemandBase::getStaticClassRep();
   // This first lookup on the subclass makes the records get built. Asking for the base's fields
   // before it would test the wrong order.
   const Field* extra = field(child, "ONDEMANDEXTRA");
   ASSERT_NE(extra, nullptr);
   EXPECT_STREQ(extra->pFieldname, "onDemandExtra");
   const AbstractClassRep::FieldList& childFields = child->getFieldList();
   const AbstractClassRep::FieldList& baseFields = base->getFieldList();
   ASSERT_EQ(childFields.size(), 2u);
   ASSERT_EQ(baseFields.size(), 1u);
   // Comparing addresses, not contents: the subclass's first field is the base's record itself.
   EXPECT_EQ(&childFields[0], &baseFields[0]);
   EXPECT_STREQ(baseFields[0].pFieldname, "OnDemand_SpelledValue");
   EXPECT_EQ(field(base, "onDemandExtra"), nullptr);

   // Built records are kept: asking again registers nothing.
   const U32 registrations = OnDemandBase::registrations;
   EXPECT_EQ(field(child, "OnDemand_SpelledValue"), &baseFields[0]);
   EXPECT_EQ(&child->getFieldList()[1], extra);
   EXPECT_EQ(field(base, "OnDemand_SpelledValue"), &baseFields[0]);
   EXPECT_EQ(OnDemandBase::registrations, registrations);

   const AbstractClassRep::FieldList& overUnlisted = ListedOverUnlisted::getStaticClassRep()->getFieldList();
   ASSERT_EQ(overUnlisted.size(), 1u);
   EXPECT_STREQ(overUnlisted[0].pFieldname, "Unlisted_SpelledValue");
   // The registration ran on behalf of the listed subclass only, so the unlisted class itself has
   // no fields.
   EXPECT_TRUE(UnlistedBase::getStaticClassRep()->getFieldList().empty());
}

TEST_F(ClassRegistrationTest, NamesRegisteredFromAReusedBufferTakeTheTextItHoldsAtEachRegistration)
{
   // Each class's fields hold the texts of its own registration pass, whatever pass that was.
   std::vector<std::string> passes;
   for (AbstractClassRep* rep :
        {RegistrationBufferBase::getStaticClassRep(), RegistrationBufferChild::getStaticClassRep()})
   {
      const AbstractClassRep::FieldList& fields = rep->getFieldList();
      // One field between a group's begin and end marks makes three records.
      ASSERT_EQ(fields.size(), 3u) << rep->getClassName();
      const std::string group = fields[0].pGroupname;
      // Searching backwards from position 0 can match only at the start, so this checks that the
      // text begins with "Pass ".
      ASSERT_EQ(group.rfind("Pass ", 0), 0u) << group;
      // Skips the five characters of "Pass ". The number is read from the record because the test
      // can't know how many registrations ran before; "Pass 2" leaves "2", and the other texts
      // must carry the same number.
      const std::string pass = group.substr(5);
      EXPECT_STREQ(fields[0].pFieldname, ("Pass_" + pass + "_begingroup").c_str());
      // These compare pointers, so the record must hold the string table's own entry. Group and
      // documentation texts are looked up case-sensitively, field names are not.
      EXPECT_EQ(fields[0].pGroupname, StringTable::insert(group.c_str(), true));
      EXPECT_EQ(fields[1].pFieldname, StringTable::insert(("value" + pass).c_str()));
      EXPECT_EQ(fields[1].pFieldDocs, StringTable::insert(("Docs " + pass).c_str(), true));
      EXPECT_STREQ(fields[2].pFieldname, ("Pass_" + pass + "_endgroup").c_str());
      EXPECT_EQ(fields[2].pGroupname, fields[0].pGroupname);
      passes.push_back(pass);
   }
   // Equal numbers would mean that one class took over the texts of the other's registration.
   EXPECT_NE(passes[0], passes[1]);
}

TEST_F(ClassRegistrationTest, StartUpInternsEachSpellingAReusedBufferHolds)
{
   // Documentation and group names are interned case-sensitively: the subclass's spelling is an
   // entry of its own, made while the classes started.
   for (const char* text : {"case buffer docs", "CASE BUFFER DOCS", "case buffer", "CASE BUFFER"})
   {
      // Starts as true so that the check passes only if the call itself reports that the text was
      // already there.
      bool inserted = true;
      StringTable::insert(text, U32(strLength(text)), true, &inserted);
      EXPECT_FALSE(inserted) << text;
   }
   // Field names ignore case: the first spelling answers for both.
   EXPECT_STREQ(StringTable::insert("CASEBUFFERVALUE"), "caseBufferValue");
   EXPECT_STREQ(StringTable::insert("CASE_BUFFER_BEGINGROUP"), "case_buffer_begingroup");
}

TEST_F(ClassRegistrationTest, FieldRecordsHoldTypeOffsetCountAndInternedTexts)
{
   AbstractClassRep* rep = ClassTestDerived::getStaticClassRep();

   const Field* begin = field(rep, "Namespace_Linking_begingroup");
   ASSERT_NE(begin, nullptr);
   // Group marks sit in the field list like other fields, but with a type of their own and no
   // elements, so code that walks the list must tell them apart by type.
   EXPECT_EQ(begin->type, AbstractClassRep::StartGroupFieldType);
   EXPECT_STREQ(begin->pGroupname, "Namespace Linking");
   EXPECT_EQ(begin->elementCount, 0u);
   EXPECT_FALSE(begin->groupExpand);
   const Field* end = field(rep, "Namespace_Linking_endgroup");
   ASSERT_NE(end, nullptr);
   EXPECT_EQ(end->type, AbstractClassRep::EndGroupFieldType);
   EXPECT_STREQ(end->pGroupname, "Namespace Linking");

   // Found although the case differs, because both spellings intern to the same entry.
   const Field* count = field(rep, "COUNT");
   ASSERT_NE(count, nullptr);
   EXPECT_EQ(count->pFieldname, StringTable::insert("count"));
   EXPECT_EQ(count->type, TypeS32);
   EXPECT_EQ(count->elementCount, 1u);
   // Only the two marks carry the group's name. A field inside the group is tied to it by its
   // place between them.
   EXPECT_EQ(count->pGroupname, nullptr);
   EXPECT_EQ(count->pFieldDocs, StringTable::insert("How many.", true));
   ClassTestDerived object;
   // Offsets count from the ConsoleObject part of the object, so the address is taken after that
   // cast, not from the derived object.
   const U8* start = reinterpret_cast<const U8*>(static_cast<ConsoleObject*>(&object));
   EXPECT_EQ(count->offset, U32(reinterpret_cast<const U8*>(&object.count) - start));

   const Field* names = field(rep, "names");
   ASSERT_NE(names, nullptr);
   EXPECT_EQ(names->elementCount, 3u);
   // Registered without documentation, which is stored as null and not as an empty text.
   EXPECT_EQ(names->pFieldDocs, nullptr);

   const Field* visible = field(rep, "visible");
   ASSERT_NE(visible, nullptr);
   EXPECT_EQ(visible->type, TypeBool);
   EXPECT_STREQ(visible->pFieldDocs, "Shown or not.");

   const Field* shape = field(rep, "shape");
   ASSERT_NE(shape, nullptr);
   EXPECT_EQ(shape->table, &gShapes);

   const Field* old = field(rep, "oldCount");
   ASSERT_NE(old, nullptr);
   EXPECT_EQ(old->type, AbstractClassRep::DeprecatedFieldType);
   // No elements, so there is nothing to read or write behind a deprecated name.
   EXPECT_EQ(old->elementCount, 0u);
   EXPECT_EQ(old->pFieldDocs, nullptr);

   EXPECT_EQ(field(rep, "noSuchField"), nullptr);
   // A null name is allowed and finds nothing.
   EXPECT_EQ(rep->findField(nullptr), nullptr);
}

TEST_F(ClassRegistrationTest, EveryClassFindsEachFieldNameAtItsFirstField)
{
   // Names of no field, enough of them that some share a filter bit with a field of each class.
   std::vector<StringTableEntry> strangers;
   // Interned first, because findField() compares string table entries. With 256 names, some
   // should pass the quick filter and be turned away only by the full search.
   for (U32 i = 0; i < 256; i++)
   {
      strangers.push_back(StringTable::insert(("noSuchField" + std::to_string(i)).c_str()));
   }
   U32 classesWithFields = 0;
   for (AbstractClassRep* rep = AbstractClassRep::getClassList(); rep; rep = rep->getNextClass())
   {
      const AbstractClassRep::FieldList& fields = rep->getFieldList();
      classesWithFields += fields.empty() ? 0 : 1;
      for (U32 i = 0; i < fields.size(); i++)
      {
         const Field& entry = fields[i];
         // A list may hold the same name more than once, and then a lookup must answer with the
         // earliest record. The inner loop finds that one by plain search, to compare with the
         // class's faster way.
         const Field* first = &entry;
         for (U32 earlier = 0; earlier < i; earlier++)
         {
            if (fields[earlier].pFieldname == entry.pFieldname)
            {
               first = &fields[earlier];
               break;
            }
         }
         EXPECT_EQ(rep->findField(entry.pFieldname), first) << rep->getClassName() << "." << entry.pFieldname;
      }
      for (StringTableEntry stranger : strangers)
      {
         EXPECT_EQ(rep->findField(stranger), nullptr) << rep->getClassName() << "." << stranger;
      }
   }
   // Guards against a run where the loops above had almost nothing to check.
   EXPECT_GT(classesWithFields, 1u);
}

TEST_F(ClassRegistrationTest, FieldsReadAndWriteTheirMembersThroughTheirTypes)
{
   AbstractClassRep* rep = ClassTestDerived::getStaticClassRep();
   ClassTestDerived object;
   U8* base = reinterpret_cast<U8*>(static_cast<ConsoleObject*>(&object));
   // Writes straight through the field's type at its offset. It skips the setter, so it suits only
   // ordinary fields.
   auto write = [&](const char* name, S32 index, const char* value)
   {
      const Field* entry = field(rep, name);
      Con::setData(entry->type, base + entry->offset, index, 1, &value, entry->table);
   };
   // Returns a copy, because the text from getData() may sit in a buffer that a later call uses
   // again.
   auto read = [&](const char* name, S32 index) -> std::string
   {
      const Field* entry = field(rep, name);
      return Con::getData(entry->type, base + entry->offset, index, entry->table);
   };

   write("count", 0, "12");
   EXPECT_EQ(object.count, 12);
   write("names", 2, "last");
   // Only element 2 was written. A non-null first element would mean the index was ignored.
   EXPECT_EQ(object.names[0], nullptr);
   EXPECT_STREQ(object.names[2], "last");
   EXPECT_EQ(read("names", 2), "last");
   // The enum ignores case when reading a text, stores the number 1, and gives back the table's
   // spelling.
   write("shape", 0, "square");
   EXPECT_EQ(object.shape, 1);
   EXPECT_EQ(read("shape", 0), "Square");
   write("visible", 0, "true");
   EXPECT_TRUE(object.visible);
   EXPECT_EQ(read("count", 0), "12");
}

TEST_F(ClassRegistrationTest, ProtectedFieldsCarryTheirSetterAndGetter)
{
   AbstractClassRep* rep = ClassTestBase::getStaticClassRep();
   ClassTestBase object;
   const Field* halved = field(rep, "halved");
   ASSERT_NE(halved, nullptr);
   EXPECT_EQ(halved->elementCount, 1u);

   // The object model's write: the setter first, the type only when it agrees.
   gSetterCalls.clear();
   const char* value = "10";
   // setHalved() returns false, so the type's write is skipped. If it ran as well, it would
   // replace the 5 with 10.
   if (halved->setDataFn(&object, value))
   {
      Con::setData(halved->type, reinterpret_cast<U8*>(&object) + halved->offset, 0, 1, &value);
   }
   EXPECT_EQ(gSetterCalls, std::vector<std::string>{"10"});
   EXPECT_EQ(object.halved, 5);
   // The type turns the stored 5 into text first, and the getter then adds twice the value:
   // "5/10".
   const std::string text = halved->getDataFn(&object, Con::getData(halved->type, &object.halved, 0));
   EXPECT_EQ(text, "5/10");

   // Ordinary fields and protected fields without a getter use the defaults.
   const Field* count = field(rep, "count");
   EXPECT_EQ(count->setDataFn, &ConsoleObject::defaultProtectedSetter);
   EXPECT_EQ(count->getDataFn, &ConsoleObject::defaultProtectedGetter);
   // The default setter agrees to any text, which leaves the storing to the field's type.
   EXPECT_TRUE(count->setDataFn(&object, "anything"));
   const char* same = "same";
   // Compares addresses: the default getter passes the text on without copying it.
   EXPECT_EQ(count->getDataFn(&object, same), same);
   EXPECT_EQ(field(rep, "scale")->getDataFn, &ConsoleObject::defaultProtectedGetter);
}

TEST_F(ClassRegistrationTest, NetworkClassesGetIdsInNameOrderPerGroupAndType)
{
   const U32 group0 = 0;
   const U32 events = AbstractClassRep::NetClassTypeEvent;
   // The engine's own seven events (connection messages, file chunks and requests, ghost-always
   // objects, strings, remote commands, test messages) sort after the test's.
   EXPECT_EQ(AbstractClassRep::getNetClassCount(group0, events), 10u);
   EXPECT_EQ(AbstractClassRep::getNetClassBitSize(group0, events), 4u);
   EXPECT_EQ(ClassTestEventA::getStaticClassRep()->getClassId(0), 0);
   EXPECT_EQ(ClassTestEventB::getStaticClassRep()->getClassId(0), 1);
   EXPECT_EQ(ClassTestEventC::getStaticClassRep()->getClassId(0), 2);
   // The events are in group 0 only, and -1 means no id in the group asked about.
   EXPECT_EQ(ClassTestEventA::getStaticClassRep()->getClassId(1), -1);

   // One class needs one bit; an empty table none.
   const U32 dataBlocks = AbstractClassRep::NetClassTypeDataBlock;
   AbstractClassRep* dataBlock = ClassTestDataBlock::getStaticClassRep();
   // The engine has no datablock in group 1, so the test's own is alone there and gets id 0.
   EXPECT_EQ(AbstractClassRep::getNetClassCount(1, dataBlocks), 1u);
   EXPECT_EQ(AbstractClassRep::getNetClassBitSize(1, dataBlocks), 1u);
   // In group 0 the engine's own datablocks whose names sort before the test's come first.
   S32 sortedBefore = 0;
   // The place is counted from the class list, so the test still holds when the engine gains or
   // loses datablocks. Bit 1 of the mask selects group 0, and the names are compared byte by byte.
   for (AbstractClassRep* rep = AbstractClassRep::getClassList(); rep != nullptr; rep = rep->getNextClass())
   {
      if (rep->getClassType() == S32(dataBlocks) && (rep->getClassGroupMask() & 1) != 0 &&
          std::strcmp(rep->getClassName(), dataBlock->getClassName()) < 0)
      {
         sortedBefore++;
      }
   }
   EXPECT_EQ(dataBlock->getClassId(0), sortedBefore);
   EXPECT_EQ(dataBlock->getClassId(1), 0);
   EXPECT_EQ(dataBlock->getClassId(2), -1);
   // The number of groups is itself one past the last valid group, and asking for it gives -1.
   EXPECT_EQ(dataBlock->getClassId(AbstractClassRep::NetClassGroupsCount), -1);
   EXPECT_EQ(AbstractClassRep::getNetClassCount(3, events), 0u);
   EXPECT_EQ(AbstractClassRep::getNetClassBitSize(3, events), 0u);

   // Plain classes travel nowhere.
   AbstractClassRep* base = ClassTestBase::getStaticClassRep();
   EXPECT_EQ(base->getClassType(), AbstractClassRep::NetClassTypeNone);
   EXPECT_EQ(base->getClassGroupMask(), 0u);
   EXPECT_EQ(base->getClassId(0), -1);
}

TEST_F(ClassRegistrationTest, CreationByIdChecksGroupTypeAndId)
{
   const U32 events = AbstractClassRep::NetClassTypeEvent;
   // Id 1 is the second event by name, although it was listed first.
   EXPECT_STREQ(classOf(take(AbstractClassRep::createById(0, events, 1))), "ClassTestEventB");
   EXPECT_STREQ(classOf(take(AbstractClassRep::createById(0, AbstractClassRep::NetClassTypeObject, 0))),
                "ClassTestNetObject");

   // Ids can come from peers: anything outside the tables creates nothing.
   EXPECT_EQ(AbstractClassRep::createById(0, events, 10), nullptr);
   EXPECT_EQ(AbstractClassRep::createById(0, events, 0xFFFFFFFFu), nullptr);
   // The id would be valid in group 0, but group 1 has no events.
   EXPECT_EQ(AbstractClassRep::createById(1, events, 0), nullptr);
   EXPECT_EQ(AbstractClassRep::createById(AbstractClassRep::NetClassGroupsCount, events, 0), nullptr);
   EXPECT_EQ(AbstractClassRep::createById(0, AbstractClassRep::NetClassTypesCount, 0), nullptr);
   // Converted to unsigned, -1 becomes the largest type number and must fail the range check like
   // any other.
   EXPECT_EQ(AbstractClassRep::createById(0, U32(-1), 0), nullptr);
   EXPECT_EQ(AbstractClassRep::getNetClassCount(AbstractClassRep::NetClassGroupsCount, events), 0u);
   EXPECT_EQ(AbstractClassRep::getNetClassBitSize(0, AbstractClassRep::NetClassTypesCount), 0u);
}

TEST_F(ClassRegistrationTest, AGroupsClassChecksumCoversItsClassNamesInIdOrder)
{
   // Rebuilds the checksum's input by hand: types in order, ids in order within each type, and a
   // zero byte after each name. The zero keeps "ab", "c" apart from "a", "bc".
   for (U32 group = 0; group < AbstractClassRep::NetClassGroupsCount; group++)
   {
      std::string names;
      for (U32 type = 0; type < AbstractClassRep::NetClassTypesCount; type++)
      {
         for (U32 id = 0; id < AbstractClassRep::getNetClassCount(group, type); id++)
         {
            // The name is read from a created object, so each network class is also built and
            // deleted once here.
            names += classOf(take(AbstractClassRep::createById(group, type, id)));
            names += '\0';
         }
      }
      // The stored checksum is the bitwise inverse of what computeCRC32() returns for these bytes.
      EXPECT_EQ(AbstractClassRep::getClassCRC(group), ~computeCRC32(names.data(), U32(names.size()))) << group;
   }
   // The groups hold different classes, so equal checksums would suggest that the group was
   // ignored.
   EXPECT_NE(AbstractClassRep::getClassCRC(0), AbstractClassRep::getClassCRC(1));
   EXPECT_EQ(AbstractClassRep::getClassCRC(AbstractClassRep::NetClassGroupsCount), 0u);
}

TEST_F(ClassRegistrationTest, EnumerationListsABaseClassAndItsDescendantsByTypeThenName)
{
   // The network object sorts after the plain classes although its name comes first.
   EXPECT_EQ(enumerate({"ClassTestBase"}), "ClassTestBase\tClassTestDerived\tFieldsBeforeBase\tClassTestNetObject");
   EXPECT_EQ(enumerate({"ClassTestDerived"}), "ClassTestDerived");
   EXPECT_EQ(enumerate({"ClassTestEventA"}), "ClassTestEventA");
   // An unknown base gives an empty text, and so does a known one in the wrong case.
   EXPECT_EQ(enumerate({"NoSuchClass"}), "");
   EXPECT_EQ(enumerate({"classtestbase"}), "");

   // Without a base every class is listed, sorted the same way.
   const std::string all = enumerate({});
   std::vector<AbstractClassRep*> listed;
   size_t start = 0;
   // Splits the text at the tabs. The last name has no tab after it, so the step then goes one
   // past the end, which stops the loop.
   while (start <= all.size())
   {
      const size_t tab = all.find('\t', start);
      const std::string name = all.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
      listed.push_back(AbstractClassRep::findClassRep(name.c_str()));
      ASSERT_NE(listed.back(), nullptr) << name;
      start = tab == std::string::npos ? all.size() + 1 : tab + 1;
   }
   U32 classCount = 0;
   for (AbstractClassRep* walk = AbstractClassRep::getClassList(); walk; walk = walk->getNextClass())
   {
      classCount++;
   }
   // Equal counts together with the strict order below mean that each class is listed exactly
   // once.
   EXPECT_EQ(listed.size(), classCount);
   for (size_t i = 1; i < listed.size(); i++)
   {
      // Type decides first and the name only between equal types. The comparison is strict, so a
      // class listed twice in a row would fail.
      const bool ordered = listed[i - 1]->getClassType() < listed[i]->getClassType() ||
                           (listed[i - 1]->getClassType() == listed[i]->getClassType() &&
                            strCompare(listed[i - 1]->getClassName(), listed[i]->getClassName()) < 0);
      EXPECT_TRUE(ordered) << listed[i - 1]->getClassName() << " before " << listed[i]->getClassName();
   }

   // Created only now, so it holds just the two lines printed for the call with one argument too
   // many.
   ConsoleCapture capture;
   EXPECT_EQ(enumerate({"a", "b"}), "");
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{"::enumerateConsoleClasses - wrong number of arguments.",
                                       "usage: enumerateConsoleClasses(<\"base class\">);"}));
}
