/*
 * Tests how console namespaces are found, linked, extended and replaced by packages. The native
 * callbacks each return a fixed word, so the text that comes back from a call tells which
 * definition a lookup reached. The fixture prefixes names with the running test's name, fetches
 * namespaces through Namespace::find and runs a looked-up member directly. From there the tests go
 * through counted parent links, the sequence numbers that tell whether earlier lookups still hold,
 * members added in batches, and packages that put their members in front of a namespace's own and
 * take them away again.
 */
#include "support/consoleCapture.h"
#include "support/consoleStateFixture.h"

#include "console/console.h"

#include <string>
#include <vector>

namespace
{
   // The word returned by each of these callbacks is the test's evidence: "base" from a call means
   // that the lookup ended at a member registered with whichBase, whatever namespace now holds it.
   const char* whichBase(SimObject*, S32, const char**)
   {
      return "base";
   }

   const char* whichP1(SimObject*, S32, const char**)
   {
      return "p1";
   }

   const char* whichP2(SimObject*, S32, const char**)
   {
      return "p2";
   }

   const char* whichParent(SimObject*, S32, const char**)
   {
      return "parent";
   }

   const char* whichChild(SimObject*, S32, const char**)
   {
      return "child";
   }

   class NamespaceTest : public ConsoleStateTest
   {
   protected:
      // Every test gets names of its own: namespaces live for the whole process.
      StringTableEntry unique(const char* text)
      {
         // In a test called X the text "Thing" becomes "X_Thing". Package names take the same
         // route, so "p1" in two tests means two different packages.
         const std::string full =
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + text;
         return name(full.c_str());
      }

      // Both creates and fetches: the first call with a name makes the namespace and later calls
      // return the same one, so tests can call it again instead of keeping the pointer.
      Namespace* ns(const char* text, const char* package = nullptr)
      {
         return Namespace::find(unique(text), package ? unique(package) : nullptr);
      }

      static std::string call(Namespace* from, StringTableEntry function)
      {
         Namespace::Member* member = from->lookup(function);
         if (!member)
         {
            return "<none>";
         }
         // The function's own name fills argv[0], so a count of 1 is a call without arguments.
         const char* argv[] = {function};
         return member->execute(&gEvalState, 1, argv);
      }
   };
}

TEST_F(NamespaceTest, FindCreatesOneNamespacePerNameAndPackage)
{
   Namespace* plain = ns("Thing");
   // A name in other letter case must lead to the same namespace and not make a second one. The
   // package name is held to the same rule below.
   EXPECT_EQ(ns("THING"), plain);
   EXPECT_EQ(plain->getName(), unique("Thing"));
   EXPECT_EQ(plain->getPackage(), nullptr);
   Namespace* packaged = ns("Thing", "pkg");
   EXPECT_NE(packaged, plain);
   EXPECT_EQ(ns("thing", "PKG"), packaged);
   // A null name means the global namespace, which in turn has null as its own name.
   EXPECT_EQ(Con::lookupNamespace(nullptr), Namespace::global());
   EXPECT_EQ(Namespace::global()->getName(), nullptr);
   EXPECT_EQ(Con::lookupNamespace(unique("Thing")), plain);
}

// Enough namespaces that the index by name grows more than once while they are made.
TEST_F(NamespaceTest, FindKeepsFindingEveryNamespaceAsTheirNumberGrows)
{
   // Each round makes one namespace without a package and one with, so 600 rounds make 1200.
   const U32 count = 600;
   std::vector<Namespace*> plain;
   std::vector<Namespace*> packaged;
   for (U32 i = 0; i < count; i++)
   {
      const std::string text = "Many" + std::to_string(i);
      plain.push_back(ns(text.c_str()));
      packaged.push_back(ns(text.c_str(), "pkg"));
      ASSERT_NE(plain.back(), packaged.back());
   }
   for (U32 i = 0; i < count; i++)
   {
      // The second pass spells the names as "many" and "PKG", so the grown index is also checked
      // for ignoring case. It must make no namespace, or the walk below would start at the wrong
      // one.
      const std::string text = "many" + std::to_string(i);
      EXPECT_EQ(ns(text.c_str()), plain[i]) << text;
      EXPECT_EQ(ns(text.c_str(), "PKG"), packaged[i]) << text;
   }
   // The list of every namespace still holds each of them once, newest first.
   Namespace* walk = Namespace::first();
   // The condition compares before it decrements, so the body sees 599 down to 0 although the
   // counter is unsigned. Within a round the packaged namespace was made last, so the newest-first
   // list gives it before the plain one.
   for (U32 i = count; i-- > 0;)
   {
      ASSERT_EQ(walk, packaged[i]);
      walk = walk->getNext();
      ASSERT_EQ(walk, plain[i]);
      walk = walk->getNext();
   }
}

TEST_F(NamespaceTest, ChildFindsParentMethodsAndHidesThemWithItsOwn)
{
   Namespace* parent = ns("Parent");
   Namespace* child = ns("Child");
   StringTableEntry inherited = unique("inherited");
   StringTableEntry overridden = unique("overridden");
   parent->addCommand(inherited, whichParent, "", 0, 0);
   parent->addCommand(overridden, whichParent, "", 0, 0);
   // This miss comes before the link on purpose: the lookup after linking must not be answered by
   // a remembered "not found".
   EXPECT_EQ(call(child, inherited), "<none>");

   ASSERT_TRUE(child->classLinkTo(parent));
   EXPECT_EQ(call(child, inherited), "parent");
   EXPECT_EQ(call(child, overridden), "parent");
   // The child has already found the parent's member under this name, so its own new member must
   // displace an answer given before.
   child->addCommand(overridden, whichChild, "", 0, 0);
   EXPECT_EQ(call(child, overridden), "child");
   EXPECT_EQ(call(parent, overridden), "parent");
   // Both kinds of lookup must give the very same Member, here the child's own.
   EXPECT_EQ(child->lookupRecursive(overridden), child->lookup(overridden));
   EXPECT_EQ(child->lookup(unique("missing")), nullptr);
}

TEST_F(NamespaceTest, NamespaceWithoutMembersFindsItsAncestorsMembers)
{
   Namespace* grandparent = ns("Grand");
   Namespace* parent = ns("Middle");
   Namespace* child = ns("Leaf");
   ASSERT_TRUE(parent->classLinkTo(grandparent));
   ASSERT_TRUE(child->classLinkTo(parent));
   // The member arrives after both links are made, and the two namespaces below it have no members
   // at all, so the lookup has to pass through two empty levels.
   grandparent->addCommand(unique("far"), whichParent, "", 0, 0);
   EXPECT_EQ(call(child, unique("far")), "parent");
   // Equal pointers show that descendants share the ancestor's Member and hold no copies of it.
   EXPECT_EQ(child->lookup(unique("far")), parent->lookup(unique("far")));
}

TEST_F(NamespaceTest, LookupsFollowLinksMadeAndBrokenAfterTheyFoundMembers)
{
   Namespace* parent = ns("Parent");
   Namespace* child = ns("Child");
   const StringTableEntry inherited = unique("inherited");
   const StringTableEntry own = unique("own");
   parent->addCommand(inherited, whichParent, "", 0, 0);
   child->addCommand(own, whichChild, "", 0, 0);
   EXPECT_EQ(call(child, own) + call(child, inherited), "child<none>");

   ASSERT_TRUE(child->classLinkTo(parent));
   // Linking again to the same parent succeeds and raises the link count to 2, so two unlinks are
   // needed before the parent is gone.
   ASSERT_TRUE(child->classLinkTo(parent));
   EXPECT_EQ(call(child, own) + call(child, inherited), "childparent");
   ASSERT_TRUE(child->unlinkClass(parent));
   // One of the two links is left, so the parent's member is still found.
   EXPECT_EQ(call(child, inherited), "parent");
   ASSERT_TRUE(child->unlinkClass(parent));
   EXPECT_EQ(call(child, own) + call(child, inherited), "child<none>");

   ASSERT_TRUE(child->classLinkTo(parent));
   // The parent gets these members after the child was linked and searched. The new name must show
   // through the child, while the name that the child already has must keep giving the child's
   // version.
   parent->addCommand(unique("later"), whichParent, "", 0, 0);
   parent->addCommand(own, whichParent, "", 0, 0);
   EXPECT_EQ(call(child, unique("later")) + call(child, own) + call(parent, own), "parentchildparent");
}

TEST_F(NamespaceTest, ALinkBackToTheParentJustLeftGivesBackTheSequenceOfItsLookups)
{
   Namespace* top = ns("Top");
   Namespace* parent = ns("Parent");
   Namespace* other = ns("Other");
   Namespace* child = ns("Child");
   const StringTableEntry inherited = unique("inherited");
   parent->addCommand(inherited, whichParent, "", 0, 0);
   ASSERT_TRUE(child->classLinkTo(parent));
   // The sequence stands for the state in which lookups were answered. An equal value later means
   // that answers found under it hold again, so it may return only when nothing that affects them
   // has changed.
   const U64 linked = child->getLookupSequence();

   // Lookups made while the link is away have a sequence of their own, met again only when the
   // same link is away again.
   ASSERT_TRUE(child->unlinkClass(parent));
   const U64 away = child->getLookupSequence();
   EXPECT_NE(away, linked);
   EXPECT_EQ(call(child, inherited), "<none>");
   ASSERT_TRUE(child->classLinkTo(parent));
   // Only the link went away and came back, so the old number returns, and with it the answers
   // found under that number.
   EXPECT_EQ(child->getLookupSequence(), linked);
   EXPECT_EQ(call(child, inherited), "parent");
   ASSERT_TRUE(child->unlinkClass(parent));
   EXPECT_EQ(child->getLookupSequence(), away);
   ASSERT_TRUE(child->classLinkTo(parent));

   // Every change gives sequences never seen before, also after a count was taken back: a member
   // made anywhere, a link of the parent, a link to another parent.
   std::vector<U64> seen = {linked, away};
   // Compares the child's current sequence with every one recorded so far and then records it, so
   // each step is checked against all earlier states and not just the last. The order of the calls
   // is part of the test.
   const auto expectNew = [&](const char* change) {
      const U64 sequence = child->getLookupSequence();
      for (U64 before : seen)
      {
         EXPECT_NE(sequence, before) << change;
      }
      seen.push_back(sequence);
   };
   // The namespace changed here is not related to the child, yet the child's sequence must change:
   // a new member anywhere counts.
   ns("Elsewhere")->addCommand(unique("made"), whichBase, "", 0, 0);
   expectNew("member made");
   // The parent left is the same as before, but a member was made since the earlier unlink, so the
   // number recorded as away must not come back.
   ASSERT_TRUE(child->unlinkClass(parent));
   expectNew("away after a member was made");
   ns("Elsewhere")->addCommand(unique("madeAway"), whichBase, "", 0, 0);
   expectNew("member made, away");
   ASSERT_TRUE(child->classLinkTo(parent));
   expectNew("member made, back");

   ASSERT_TRUE(child->unlinkClass(parent));
   expectNew("away again");
   // The parent gains a parent of its own while the child is unlinked. Getting the old number back
   // on relinking would revive answers that know nothing of the members now reachable through Top.
   ASSERT_TRUE(parent->classLinkTo(top));
   ASSERT_TRUE(child->classLinkTo(parent));
   expectNew("parent linked meanwhile");
   top->addCommand(unique("fromTop"), whichBase, "", 0, 0);
   EXPECT_EQ(call(child, unique("fromTop")), "base");

   ASSERT_TRUE(child->unlinkClass(parent));
   expectNew("away from the linked parent");
   // A link to a different parent breaks the pairing of leaving and returning. Even the later
   // return to the first parent must then give a fresh number, though the chain looks as it did
   // before.
   ASSERT_TRUE(child->classLinkTo(other));
   expectNew("linked to another");
   EXPECT_EQ(call(child, inherited), "<none>");
   ASSERT_TRUE(child->unlinkClass(other));
   ASSERT_TRUE(child->classLinkTo(parent));
   expectNew("back to the first after another");
   EXPECT_EQ(call(child, inherited), "parent");
}

TEST_F(NamespaceTest, AMemberNameIsKnownOnceAnyNamespaceHasHadIt)
{
   const StringTableEntry callback = unique("callback");
   EXPECT_FALSE(Namespace::anyMemberNamed(callback));
   // Asking twice shows that the question itself does not make the name known.
   EXPECT_FALSE(Namespace::anyMemberNamed(callback));
   ns("Holder")->addCommand(callback, whichBase, "", 0, 0);
   EXPECT_TRUE(Namespace::anyMemberNamed(callback));
   // The only holder loses its members and the name stays known. A true answer therefore means
   // only that such a member may exist, while false means that none was ever added.
   ns("Holder")->clearMembers();
   EXPECT_TRUE(Namespace::anyMemberNamed(callback));
}

TEST_F(NamespaceTest, ConflictingParentLinkIsRefused)
{
   Namespace* child = ns("Child");
   Namespace* parentA = ns("A");
   Namespace* parentB = ns("B");
   ASSERT_TRUE(child->classLinkTo(parentA));

   ConsoleCapture capture;
   // A namespace has one parent at a time. The refused link leaves the old parent in place and
   // logs a single error naming the child, the current parent and the wanted one.
   EXPECT_FALSE(child->classLinkTo(parentB));
   EXPECT_EQ(child->getParent(), parentA);
   const std::string expected = std::string("Error: cannot change namespace parent linkage of ") +
                                unique("Child") + " from " + unique("A") + " to " + unique("B") + ".";
   EXPECT_EQ(capture.lines(), (std::vector<CapturedLine>{{ConsoleLogEntry::Error, expected}}));
}

TEST_F(NamespaceTest, LinksThatCloseALoopAreRefused)
{
   // The parent comes first in linkNamespaces and the child second, so these two calls build
   // Bottom, then Middle above it, then Top.
   ASSERT_TRUE(Con::linkNamespaces(unique("Top"), unique("Middle")));
   ASSERT_TRUE(Con::linkNamespaces(unique("Middle"), unique("Bottom")));
   ConsoleCapture capture;
   // Bottom already reaches Top through Middle, so making Bottom the parent of Top would close a
   // loop. Linking a namespace to itself is the shortest such loop.
   EXPECT_FALSE(Con::linkNamespaces(unique("Bottom"), unique("Top")));
   EXPECT_FALSE(Con::linkNamespaces(unique("Self"), unique("Self")));
   EXPECT_EQ(ns("Top")->getParent(), nullptr);
   EXPECT_EQ(ns("Self")->getParent(), nullptr);
   // The two spaces after "from" are expected: Top has no parent, so nothing is printed in that
   // place.
   const std::string expected = std::string("Error: cannot change namespace parent linkage of ") +
                                unique("Top") + " from  to " + unique("Bottom") + ".";
   ASSERT_EQ(capture.texts().size(), 2u);
   EXPECT_EQ(capture.texts()[0], expected);
   // A name that nobody has makes the lookup run to the end of the chain, which it can reach only
   // if no loop was made.
   EXPECT_EQ(call(ns("Bottom"), unique("anything")), "<none>");
}

TEST_F(NamespaceTest, LinksAreCountedAndUnlinkedByCount)
{
   EXPECT_TRUE(Con::linkNamespaces(unique("Parent"), unique("Child")));
   EXPECT_TRUE(Con::linkNamespaces(unique("Parent"), unique("Child")));
   Namespace* child = ns("Child");
   // The second link to the same parent is counted rather than ignored, so the first unlink below
   // only lowers the count and the second one clears the parent.
   EXPECT_EQ(child->getLinkCount(), 2);

   EXPECT_TRUE(Con::unlinkNamespaces(unique("Parent"), unique("Child")));
   EXPECT_EQ(child->getParent(), ns("Parent"));
   EXPECT_TRUE(Con::unlinkNamespaces(unique("Parent"), unique("Child")));
   EXPECT_EQ(child->getParent(), nullptr);
   EXPECT_EQ(child->getLinkCount(), 0);
}

TEST_F(NamespaceTest, UnlinkFromAnotherParentIsRefused)
{
   ASSERT_TRUE(Con::linkNamespaces(unique("Parent"), unique("Child")));
   ConsoleCapture capture;
   EXPECT_FALSE(Con::unlinkNamespaces(unique("Other"), unique("Child")));
   EXPECT_EQ(ns("Child")->getParent(), ns("Parent"));
   // The message names the parent that the child really has, not the one passed to the refused
   // call.
   const std::string expected =
      std::string("Namespace::unlinkClass - cannot unlink namespace parent linkage for ") + unique("Child") +
      " for " + unique("Parent") + ".";
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{expected}));

   // Unlinking what was never linked cannot drive the count below zero.
   capture.clear();
   EXPECT_FALSE(Con::unlinkNamespaces(unique("Parent"), unique("Lonely")));
   EXPECT_EQ(ns("Lonely")->getLinkCount(), 0);
   EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(NamespaceTest, ClassLinkNeedsBothNamespaces)
{
   // A null on either side makes the call return false instead of linking.
   EXPECT_FALSE(Con::classLinkNamespaces(nullptr, ns("Child")));
   EXPECT_FALSE(Con::classLinkNamespaces(ns("Parent"), nullptr));
   EXPECT_TRUE(Con::classLinkNamespaces(ns("Parent"), ns("Child")));
   EXPECT_EQ(ns("Child")->getParent(), ns("Parent"));
}

TEST_F(NamespaceTest, MemberListHoldsTheNearestOfEachNameSortedIgnoringCase)
{
   Namespace* parent = ns("Parent");
   Namespace* child = ns("Child");
   child->classLinkTo(parent);
   parent->addCommand(name("Bravo"), whichParent, "", 0, 0);
   parent->addCommand(name("alpha"), whichParent, "", 0, 0);
   child->addCommand(name("bravo"), whichChild, "", 0, 0);
   child->addCommand(name("Charlie"), whichChild, "", 0, 0);

   Vector<Namespace::Member*> members;
   child->getMemberList(members);
   // Four commands were added but only three names remain, because "Bravo" and "bravo" are one
   // name.
   ASSERT_EQ(members.size(), 3u);
   EXPECT_STREQ(members[0]->mFunctionName, "alpha");
   // The text has the parent's spelling, which was entered in the string table first, although the
   // member is the child's. The check of mNamespace is what tells the two apart.
   EXPECT_STREQ(members[1]->mFunctionName, "Bravo");
   EXPECT_EQ(members[1]->mNamespace, child);
   EXPECT_STREQ(members[2]->mFunctionName, "Charlie");
}

TEST_F(NamespaceTest, AddingAMemberReusesTheSlotOfTheSameName)
{
   Namespace* space = ns("Space");
   space->addCommand(unique("f"), whichParent, "first", 1, 2);
   Namespace::Member* first = space->lookup(unique("f"));
   // "F" and "f" are the same name, so the existing member is overwritten in place. The pointer
   // taken before stays valid and shows the new usage text and argument limits, and a null mNext
   // proves that no second member was put in the list.
   space->addCommand(unique("F"), whichChild, "second", 1, 4);
   EXPECT_EQ(space->lookup(unique("f")), first);
   EXPECT_EQ(call(space, unique("f")), "child");
   EXPECT_STREQ(first->mUsage, "second");
   EXPECT_EQ(first->mMinArgs, 1);
   EXPECT_EQ(first->mMaxArgs, 4);
   EXPECT_EQ(first->mNext, nullptr);
}

// A batch finds members through its own index: members made before it, in an earlier batch, and
// in a namespace it left and came back to must each be found again rather than made twice.
TEST_F(NamespaceTest, AMemberBatchReusesTheSlotsOfMembersMadeBeforeIt)
{
   Namespace* first = ns("First");
   Namespace* second = ns("Second");
   first->addCommand(unique("before"), whichParent, "", 0, 0);
   // Counts a namespace's own list link by link. A lookup would stop at the first match and hide a
   // duplicate, but the count shows it.
   const auto count = [](Namespace* space)
   {
      U32 members = 0;
      for (Namespace::Member* walk = space->getMembers(); walk; walk = walk->mNext)
      {
         members++;
      }
      return members;
   };

   Namespace::beginMemberBatch();
   // The adds go to First, then Second, then First again. "BEFORE" must match the member made
   // ahead of the batch and "inbatch" the one made two adds earlier, so First ends with 2 members
   // after four adds in all.
   first->addCommand(unique("inBatch"), whichP1, "", 0, 0);
   second->addCommand(unique("other"), whichP1, "", 0, 0);
   first->addCommand(unique("BEFORE"), whichP1, "", 0, 0);
   first->addCommand(unique("inbatch"), whichP2, "", 0, 0);
   Namespace::endMemberBatch();
   EXPECT_EQ(count(first), 2u);

   // The next batch begins in the namespace the last one ended in.
   Namespace::beginMemberBatch();
   first->addCommand(unique("inBatch"), whichChild, "", 0, 0);
   second->addCommand(unique("other"), whichP2, "", 0, 0);
   Namespace::endMemberBatch();
   EXPECT_EQ(count(first), 2u);
   EXPECT_EQ(count(second), 1u);
   EXPECT_EQ(call(first, unique("before")), "p1");
   EXPECT_EQ(call(first, unique("inBatch")), "child");
   EXPECT_EQ(call(second, unique("other")), "p2");
}

// A batch adding more members than its index was made for still finds each name once.
TEST_F(NamespaceTest, AMemberBatchLargerThanStartUpFindsEveryNameOnce)
{
   Namespace* space = ns("Large");
   constexpr U32 Names = 5000;
   const auto nameOf = [this](U32 i) { return unique(("member" + std::to_string(i)).c_str()); };
   Namespace::beginMemberBatch();
   for (U32 i = 0; i < Names; i++)
   {
      space->addCommand(nameOf(i), whichP1, "", 0, 0);
   }
   // Adds every seventh name again, 0, 7 and so on up to 4998, which is 715 names. They must
   // overwrite their members, so 5715 adds still leave 5000.
   for (U32 i = 0; i < Names; i += 7)
   {
      space->addCommand(nameOf(i), whichP2, "", 0, 0);
   }
   Namespace::endMemberBatch();

   U32 members = 0;
   for (Namespace::Member* walk = space->getMembers(); walk; walk = walk->mNext)
   {
      members++;
   }
   EXPECT_EQ(members, Names);
   EXPECT_EQ(call(space, nameOf(0)), "p2");
   EXPECT_EQ(call(space, nameOf(1)), "p1");
   // 4998 is 7 times 714, so it was overwritten by the second loop. 4999, the last name added, was
   // not.
   EXPECT_EQ(call(space, nameOf(4998)), "p2");
   EXPECT_EQ(call(space, nameOf(4999)), "p1");
}

// A batch makes the lookup tables stale once, as it ends: a member it adds in front of an
// inherited one is found by the next lookup.
TEST_F(NamespaceTest, AMemberBatchMakesEarlierLookupsStaleAsItEnds)
{
   ASSERT_TRUE(Con::linkNamespaces(unique("Parent"), unique("Child")));
   ns("Parent")->addCommand(unique("shared"), whichParent, "", 0, 0);
   // Finds the parent's member through the child first, so that there is an earlier answer for the
   // batch to make stale.
   EXPECT_EQ(call(ns("Child"), unique("shared")), "parent");

   Namespace::beginMemberBatch();
   ns("Child")->addCommand(unique("shared"), whichChild, "", 0, 0);
   Namespace::endMemberBatch();
   EXPECT_EQ(call(ns("Child"), unique("shared")), "child");
}

TEST_F(NamespaceTest, ScriptFunctionWithoutBodyReturnsEmptyText)
{
   Namespace* space = ns("Space");
   // A null code block with offset 0 registers a function that is declared but has nothing to run.
   space->addFunction(unique("declared"), nullptr, 0, nullptr);
   Namespace::Member* member = space->lookup(unique("declared"));
   ASSERT_NE(member, nullptr);
   EXPECT_EQ(member->mType, Namespace::Member::ScriptFunctionType);
   EXPECT_EQ(call(space, unique("declared")), "");
}

TEST_F(NamespaceTest, PackageReplacesAndRestoresDefinitions)
{
   Namespace* base = ns("Base");
   StringTableEntry f = unique("f");
   StringTableEntry g = unique("g");
   base->addCommand(f, whichBase, "", 0, 0);
   base->addCommand(g, whichBase, "", 0, 0);
   // Putting a member into a namespace of package p1 is enough to make p1 known as a package. No
   // separate declaration is needed.
   ns("Base", "p1")->addCommand(f, whichP1, "", 0, 0);
   StringTableEntry p1 = unique("p1");
   EXPECT_TRUE(Namespace::isPackage(p1));
   EXPECT_FALSE(Namespace::isPackage(unique("undeclared")));

   Namespace::activatePackage(p1);
   // The package defines only f. A call to g finds nothing there and goes on to the original
   // definition.
   EXPECT_EQ(call(base, f), "p1");
   EXPECT_EQ(call(base, g), "base");
   // The replaced definition is reachable as the parent version.
   EXPECT_EQ(base->getParent(), ns("Base", "p1"));
   // While the package is active the two namespaces have exchanged members: base answers with the
   // package's f, and the package's namespace, now its parent, answers with the original.
   EXPECT_EQ(call(base->getParent(), f), "base");

   // Activating an active package again must change nothing. A second exchange would bring the
   // original f back to the front.
   Namespace::activatePackage(p1);
   EXPECT_EQ(Namespace::getActivePackageCount(), 1u);
   EXPECT_EQ(call(base, f), "p1");

   Namespace::deactivatePackage(p1);
   EXPECT_EQ(Namespace::getActivePackageCount(), 0u);
   EXPECT_EQ(call(base, f), "base");
   EXPECT_EQ(base->getParent(), nullptr);
   EXPECT_EQ(ns("Base", "p1")->getParent(), nullptr);
   // Members record the namespace they belong to, so deactivation must restore that owner along
   // with the definitions.
   EXPECT_EQ(base->lookup(f)->mNamespace, base);
}

TEST_F(NamespaceTest, PackagesStackAndDeactivateWithEverythingAfterThem)
{
   Namespace* base = ns("Base");
   Namespace* parent = ns("Parent");
   base->classLinkTo(parent);
   StringTableEntry f = unique("f");
   base->addCommand(f, whichBase, "", 0, 0);
   parent->addCommand(unique("up"), whichParent, "", 0, 0);
   ns("Base", "p1")->addCommand(f, whichP1, "", 0, 0);
   ns("Base", "p2")->addCommand(f, whichP2, "", 0, 0);

   Namespace::activatePackage(unique("p1"));
   Namespace::activatePackage(unique("p2"));
   // The package activated last wins. The inherited member is still found, since the real parent
   // now sits behind both package copies.
   EXPECT_EQ(call(base, f), "p2");
   EXPECT_EQ(call(base, unique("up")), "parent");

   // Removing p1 also removes p2, which was activated on top of it. The count falls from 2 to 0,
   // and the original parent is again directly above base.
   Namespace::deactivatePackage(unique("p1"));
   EXPECT_EQ(Namespace::getActivePackageCount(), 0u);
   EXPECT_EQ(call(base, f), "base");
   EXPECT_EQ(base->getParent(), parent);
}

TEST_F(NamespaceTest, NewClassLinksLandBelowPackageCopies)
{
   Namespace* base = ns("Base");
   ns("Base", "p1")->addCommand(unique("f"), whichP1, "", 0, 0);
   Namespace::activatePackage(unique("p1"));
   // With p1 active, base's direct parent is the package copy, so the new link goes in behind it:
   // base, then the copy, then Parent. Deactivation takes out the middle one and the link stays.
   ASSERT_TRUE(base->classLinkTo(ns("Parent")));
   EXPECT_EQ(ns("Base", "p1")->getParent(), ns("Parent"));
   Namespace::deactivatePackage(unique("p1"));
   EXPECT_EQ(base->getParent(), ns("Parent"));
}

TEST_F(NamespaceTest, UnlinkAndRelinkBracketADeclaration)
{
   Namespace* base = ns("Base");
   base->addCommand(unique("f"), whichBase, "", 0, 0);
   ns("Base", "p1")->addCommand(unique("f"), whichP1, "", 0, 0);
   Namespace::activatePackage(unique("p1"));
   // No namespace belongs to this package, yet it takes a place in the active list, at index 1
   // after p1, and must return to that place after relinking.
   Namespace::activatePackage(unique("empty"));

   // Takes the packages off so that the next addCommand replaces base's own f. Done while p1 was
   // active, it would overwrite the f that p1 has put there.
   Namespace::unlinkPackages();
   EXPECT_EQ(Namespace::getActivePackageCount(), 0u);
   base->addCommand(unique("f"), whichChild, "", 0, 0);
   Namespace::relinkPackages();

   EXPECT_EQ(Namespace::getActivePackageCount(), 2u);
   EXPECT_EQ(Namespace::getActivePackage(1), unique("empty"));
   EXPECT_EQ(call(base, unique("f")), "p1");
   Namespace::deactivatePackage(unique("p1"));
   // The definition made between unlinking and relinking shows only now, because p1 hid it until
   // it was deactivated.
   EXPECT_EQ(call(base, unique("f")), "child");
}

TEST_F(NamespaceTest, ThePackageLimitIs512)
{
   for (S32 i = 0; i < Namespace::MaxActivePackages; i++)
   {
      Namespace::activatePackage(unique(("pkg" + std::to_string(i)).c_str()));
   }
   EXPECT_EQ(Namespace::getActivePackageCount(), 512u);

   ConsoleCapture capture;
   // One package past the limit is turned away with a message at the Normal level, not as an
   // error, and the active ones stay as they are.
   Namespace::activatePackage(unique("oneTooMany"));
   const std::string expected =
      std::string("ActivatePackage(") + unique("oneTooMany") + ") failed - Max package limit reached: 512";
   EXPECT_EQ(capture.lines(), (std::vector<CapturedLine>{{ConsoleLogEntry::Normal, expected}}));
   EXPECT_EQ(Namespace::getActivePackageCount(), 512u);

   // The first package activated lies under all the others, so removing it empties the whole list.
   Namespace::deactivatePackage(unique("pkg0"));
   EXPECT_EQ(Namespace::getActivePackageCount(), 0u);
}
