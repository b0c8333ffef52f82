// The chain of script namespaces an object's methods are found through: its name, its script
// "class", its "superclass", then its engine class.

#include "support/scriptSimTest.h"
#include "support/simTestFixture.h"

#include "console/consoleRegistration.h"
#include "sim/scriptGroup.h"
#include "sim/scriptObject.h"

#include <string>
#include <vector>

namespace
{
   // Follows the parent links from the object's own namespace and returns the names nearest first,
   // which is the order a method search takes. An object without a namespace gives an empty
   // vector. Two linked namespaces that share a name, such as a package copy and the one below it,
   // appear as two equal entries.
   std::vector<std::string> chainOf(SimObject* object)
   {
      std::vector<std::string> names;
      for (Namespace* walk = object->getNamespace(); walk; walk = walk->getParent())
      {
         names.push_back(walk->getName() ? walk->getName() : "<global>");
      }
      return names;
   }

   // Has the signature of a string-returning console command and ignores its arguments, so a
   // result of "answered" shows that the lookup reached this function. The literal lives for the
   // whole run, so returning its address is fine.
   const char* answer(SimObject*, S32, const char**)
   {
      return "answered";
   }
}

TEST_F(SimTest, ANamedScriptObjectLinksItsNameClassAndSuperclass)
{
   ScriptObject* object = new ScriptObject();
   // The name and both class fields go in before registerObject, because registration is what
   // links the namespaces. Names set later wait for the next registration.
   object->assignName("LinkedThing");
   object->setDataField(name("class"), nullptr, "LinkedClass");
   object->setDataField(name("superclass"), nullptr, "LinkedSuper");
   ASSERT_TRUE(object->registerObject());
   Sim::getRootGroup()->addObject(object);
   const std::vector<std::string> expected = {"LinkedThing", "LinkedClass", "LinkedSuper", "ScriptObject",
                                              "SimObject"};
   EXPECT_EQ(chainOf(object), expected);
   // The std::string on the right makes this a comparison of text; two char pointers would be
   // compared by address.
   EXPECT_EQ(object->getDataField(name("class"), nullptr), std::string("LinkedClass"));
   EXPECT_EQ(call(object, {"getClassNamespace"}), "LinkedClass");
   EXPECT_EQ(call(object, {"getSuperClassNamespace"}), "LinkedSuper");

   // A method defined in the class namespace is found through the object.
   Con::lookupNamespace("LinkedClass")->addCommand(name("classMethod"), answer, "", 2, 2);
   // The command was added after the object had been linked. It is found because the search walks
   // the chain at the time of asking, not a list taken at registration.
   EXPECT_TRUE(object->isScriptMethod("classMethod"));
   // The method was added as "classMethod", so the lower case spelling shows that the lookup
   // ignores case. An empty name is answered with "0" and is no error.
   EXPECT_EQ(call(object, {"isMethod", "classmethod"}), "1");
   EXPECT_EQ(call(object, {"isMethod", ""}), "0");
   EXPECT_EQ(call(object, {"classMethod"}), "answered");

   // Deleting undoes the links, so another class may take the namespaces.
   object->deleteObject();
   // Namespaces outlive the object that linked them, so they can still be looked up here. A null
   // parent on each of the three shows that the whole chain was taken apart, not only its first
   // link.
   EXPECT_EQ(Con::lookupNamespace("LinkedThing")->getParent(), nullptr);
   EXPECT_EQ(Con::lookupNamespace("LinkedClass")->getParent(), nullptr);
   EXPECT_EQ(Con::lookupNamespace("LinkedSuper")->getParent(), nullptr);
}

TEST_F(SimTest, PlainObjectsLinkOnlyTheirName)
{
   SimObject* object = new SimObject();
   object->assignName("PlainLinked");
   // The class is set before registration, as in the test above, yet it stays out of the chain: a
   // bare SimObject does not link script classes, while SimSet and ScriptObject do.
   object->setClassNamespace("PlainClassIgnored");
   object->registerObject();
   Sim::getRootGroup()->addObject(object);
   EXPECT_EQ(chainOf(object), (std::vector<std::string>{"PlainLinked", "SimObject"}));
}

TEST_F(SimTest, AClassNamespaceWithAnotherParentIsDroppedAndTheChainStaysBelow)
{
   SimSet* first = new SimSet();
   // A namespace has a single parent. This registration makes SimSet the parent of ContestedClass,
   // and the link holds as long as this object stays registered.
   first->setClassNamespace("ContestedClass");
   first->registerObject();
   Sim::getRootGroup()->addObject(first);

   ScriptObject* second = new ScriptObject();
   // Linking this class would need ScriptObject as the parent of ContestedClass, which already has
   // SimSet, so the request cannot be met without breaking the first object's chain.
   second->setClassNamespace("ContestedClass");
   second->registerObject();
   Sim::getRootGroup()->addObject(second);
   // The object has no name and its class was refused, so the chain starts at the engine class.
   // Registration itself still goes through.
   EXPECT_EQ(chainOf(second), (std::vector<std::string>{"ScriptObject", "SimObject"}));
   // The refused class is also cleared on the object, so it does not claim a namespace it is not
   // linked to.
   EXPECT_EQ(call(second, {"getClassNamespace"}), "");
   EXPECT_EQ(printed(), (std::vector<std::string>{
                           "Error: cannot change namespace parent linkage of ContestedClass from SimSet to "
                           "ScriptObject."}));
}

// An active package puts a copy of each namespace it defines methods in below that namespace:
// the object's methods come from the package, and deleting the object still undoes every link.
TEST_F(ScriptSimTest, AnObjectUnlinksThroughThePackageCopiesOfItsNamespaces)
{
   // Two functions share the name "which" in different namespaces, so the answer tells which one
   // comes first in the chain. The third extends the engine class, whose namespace gets a copy as
   // well.
   run("package LinkCopies {"
       " function CopiedThing::which(%this) { return \"thing\"; }"
       " function CopiedLinkClass::which(%this) { return \"class\"; }"
       " function ScriptObject::linkCopiesProbe(%this) { return \"engine class\"; }"
       "};");
   ScriptObject* object = new ScriptObject();
   object->assignName("CopiedThing");
   // Written in lower case, yet the chain below shows "CopiedLinkClass": both spellings reach the
   // one namespace that the package text already named.
   object->setClassNamespace("copiedlinkclass");
   ASSERT_TRUE(object->registerObject());
   Sim::getRootGroup()->addObject(object);
   // Activated after the object was linked, so the copies have to be fitted into a chain already
   // in use.
   run("activatePackage(LinkCopies);");
   // The package defines methods in three namespaces and each of them appears twice, while
   // SimObject, which it leaves alone, appears once: 3 * 2 + 1 = 7 entries.
   EXPECT_EQ(chainOf(object),
             (std::vector<std::string>{"CopiedThing", "CopiedThing", "CopiedLinkClass", "CopiedLinkClass",
                                       "ScriptObject", "ScriptObject", "SimObject"}));
   // The name comes before the class in the chain, so CopiedThing::which hides
   // CopiedLinkClass::which.
   EXPECT_EQ(call(object, {"which"}), "thing");
   EXPECT_EQ(call(object, {"linkCopiesProbe"}), "engine class");

   // The order matters: the object goes while the package is still active, so unlinking has to
   // pass through the copies. Deactivating first would leave only the plain chain to undo.
   object->deleteObject();
   run("deactivatePackage(LinkCopies);");
   EXPECT_EQ(Con::lookupNamespace("CopiedThing")->getParent(), nullptr);
   EXPECT_EQ(Con::lookupNamespace("CopiedLinkClass")->getParent(), nullptr);
   // The link between engine classes belongs to no object, so it is back in place once the copy is
   // gone.
   EXPECT_EQ(Con::lookupNamespace("ScriptObject")->getParent(), Con::lookupNamespace("SimObject"));

   // The class namespace is free again for an object of another engine class.
   SimSet* other = new SimSet();
   // A leftover link to ScriptObject would make this registration fail to link the class, as in
   // the contested case above, and print an error. The empty output at the end rules that out.
   other->setClassNamespace("CopiedLinkClass");
   ASSERT_TRUE(other->registerObject());
   Sim::getRootGroup()->addObject(other);
   EXPECT_EQ(chainOf(other), (std::vector<std::string>{"CopiedLinkClass", "SimSet", "SimObject"}));
   EXPECT_EQ(printed(), std::vector<std::string>{});
}

TEST_F(SimTest, ANameThatIsTheClassNameIsReportedAndStillGiven)
{
   ScriptObject* object = new ScriptObject();
   object->assignName("scriptobject");
   // Compares string table entries, not text: both spellings give the same pointer because the
   // table ignores case.
   EXPECT_EQ(object->getName(), name("ScriptObject"));
   // An assertion that ends the test, since the next line reads element 0.
   ASSERT_EQ(printed().size(), 1u);
   EXPECT_EQ(printed()[0],
             "SimObject::assignName - Assigning name 'scriptobject' to instance of object with type "
             "'ScriptObject'. This can cause namespace linking issues.");
   // Never registered and in no group, so a plain delete is enough.
   delete object;
}

TEST_F(SimTest, ClassNamespacesSetByMethodTakeEffectAtTheNextRegistration)
{
   ScriptGroup* group = make<ScriptGroup>();
   // The group is already registered at this point, so the new class is stored but the chain
   // checked next is still the one built at registration.
   EXPECT_EQ(call(group, {"setClassNamespace", "LaterClass"}), "");
   EXPECT_EQ(chainOf(group), (std::vector<std::string>{"ScriptGroup", "SimGroup", "SimSet", "SimObject"}));
   EXPECT_EQ(call(group, {"setSuperClassNamespace"}), "") << "without an argument nothing changes";
   EXPECT_EQ(call(group, {"getSuperClassNamespace"}), "");

   // Registering again is what rebuilds the chain. The group leaves the root group before it is
   // unregistered and returns after it is registered, so the root never holds it in between.
   Sim::getRootGroup()->removeObject(group);
   group->unregisterObject();
   group->registerObject();
   Sim::getRootGroup()->addObject(group);
   EXPECT_EQ(chainOf(group)[0], "LaterClass");
}

TEST_F(SimTest, ClassQueriesFollowTheEngineClassChain)
{
   ScriptGroup* group = make<ScriptGroup>();
   EXPECT_EQ(call(group, {"getClassName"}), "ScriptGroup");
   // Matches base classes as well as the class itself, ignoring case: ScriptGroup derives from
   // SimGroup, which derives from SimSet. ScriptObject is not among its bases, so the next query
   // gives "0".
   EXPECT_EQ(call(group, {"isMemberOfClass", "simset"}), "1");
   EXPECT_EQ(call(group, {"isMemberOfClass", "ScriptObject"}), "0");
   EXPECT_EQ(call(group, {"getType"}), "0");
   call(group, {"dumpClassHierarchy"});
   // One line for each class, from the object's own class to the root of the hierarchy.
   EXPECT_EQ(printed(),
             (std::vector<std::string>{"ScriptGroup ->", "SimGroup ->", "SimSet ->", "SimObject ->"}));
}

TEST_F(SimTest, CopyToGivesTheScriptClassesAndRelinksTheSource)
{
   ScriptObject* source = new ScriptObject();
   source->setClassNamespace("CopiedClass");
   source->registerObject();
   Sim::getRootGroup()->addObject(source);
   ScriptObject* target = new ScriptObject();
   // The target is not yet registered, so it receives the class name only; its own link is made by
   // registerObject below. The source has to come out of the copy still linked, which the chain
   // check confirms.
   source->copyTo(target);
   EXPECT_STREQ(target->getClassNamespace(), "CopiedClass");
   EXPECT_EQ(chainOf(source)[0], "CopiedClass");
   target->registerObject();
   Sim::getRootGroup()->addObject(target);
   EXPECT_EQ(chainOf(target)[0], "CopiedClass");
}

TEST_F(SimTest, MethodCompletionOffersTheObjectsMethods)
{
   SimObject* object = make<SimObject>("CompletionTarget");
   // The 4 is the length of the typed part "getI". Both getId and getInternalName begin with it,
   // and getId comes first.
   EXPECT_STREQ(object->tabComplete("getI", 4, true), "getId");

   char input[64] = "CompletionTarget.getInt";
   // The completion is written into the buffer, so it needs room beyond the typed text.
   // "CompletionTarget." is 17 characters and "getInt" 6, hence cursor 23; with the 15 of
   // "getInternalName" the new cursor is 17 + 15 = 32.
   const U32 cursor = Con::tabComplete(input, 23, sizeof(input), true);
   EXPECT_STREQ(input, "CompletionTarget.getInternalName");
   EXPECT_EQ(cursor, 32u);

   object->deleteObject();
   char again[64] = "CompletionTarget.getInt";
   // With no object of that name there is nothing to complete, and the cursor comes back where it
   // was.
   EXPECT_EQ(Con::tabComplete(again, 23, sizeof(again), true), 23u) << "the object is gone";
}

TEST_F(SimTest, MethodsCarryTheirUsageTexts)
{
   const struct
   {
      const char* nameSpace;
      const char* method;
      const char* usage;
   } cases[] = {
      {"SimObject", "setName", "obj.setName(newName)"},
      {"SimObject", "getName", "obj.getName()"},
      {"SimObject", "getClassName", "obj.getClassName()"},
      {"SimObject", "call", "( %args ) - Dynamically call a method on an object."},
      {"SimObject", "setInternalName", "string InternalName"},
      {"SimObject", "getInternalName", "getInternalName returns the objects internal name"},
      {"SimObject", "isMemberOfClass",
       " isMemberOfClass(string classname) -- returns true if this object is a member of the specified "
       "class"},
      {"SimObject", "isMethod", "obj.isMethod(string method name)"},
      {"SimObject", "isChildOfGroup",
       " returns true, if we are in the specified simgroup - or a subgroup thereof"},
      {"SimObject", "dumpClassHierarchy", "obj.dumpClassHierarchy()"},
      {"SimObject", "setClassNamespace", ""},
      {"SimObject", "getSuperClassNamespace", ""},
   };
   for (const auto& c : cases)
   {
      Namespace::Member* member = Con::lookupNamespace(c.nameSpace)->lookup(name(c.method));
      // Ends the test on a missing method, because the next line reads through the pointer.
      ASSERT_NE(member, nullptr) << c.method;
      EXPECT_STREQ(member->mUsage, c.usage) << c.method;
   }
   // The limits count the function name itself, so 2 allows one argument. For a method the object
   // counts too: setFieldValue needs method, object, field and value, which makes 4.
   EXPECT_EQ(Namespace::global()->lookup(name("nameToID"))->mMaxArgs, 2);
   EXPECT_EQ(Con::lookupNamespace("SimObject")->lookup(name("setFieldValue"))->mMinArgs, 4);
}

TEST_F(SimTest, CallWithoutAMethodNameGivesNothing)
{
   SimObject* object = make<SimObject>();
   EXPECT_EQ(call(object, {"call"}), "");
}

TEST_F(SimTest, ClassNamesGivenAgainAreTheEntriesTheStringTableGives)
{
   // Names written in several cases, and names that begin alike, given in turn and again.
   const char* const names[] = {"RepeatedClass", "repeatedclass", "RepeatedOther", "REPEATEDCLASS",
                                "ReOther",       "",              "RepeatedClass", "ReOther"};
   // The second round gives names the string table already holds, starting right after the last
   // name of the first round.
   for (int round = 0; round < 2; round++)
   {
      for (const char* text : names)
      {
         // A fresh object on the stack for each name; it is never registered, so its destructor is
         // all the cleanup it needs.
         ScriptObject object;
         object.setDataField(name("class"), nullptr, text);
         object.setDataField(name("superclass"), nullptr, text);
         // A pointer comparison: the object has to hold the table's own entry, so "repeatedclass"
         // must give the same address as "RepeatedClass". The same text in another place would
         // fail.
         EXPECT_EQ(object.getClassNamespace(), StringTable::insert(text)) << text;
         EXPECT_EQ(object.getSuperClassNamespace(), StringTable::insert(text)) << text;
         EXPECT_STREQ(object.getDataField(name("class"), nullptr), StringTable::insert(text)) << text;
      }
   }
}
