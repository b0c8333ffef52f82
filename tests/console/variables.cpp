/*
 * Checks how script variables store, convert and find their values, from single entries up to
 * dictionaries, call frames and variables bound to native memory. The Con accessors work on names
 * and text, while many tests reach past them to the VariableEntry in gEvalState.globalVars to see
 * its integer, float and text forms. Those three forms must agree after each store, whatever kind
 * of value was there before, so several tests repeat a store over an integer, a text and a float.
 * The dictionary and frame tests check that tables grow, empty and are shared without losing or
 * leaking entries.
 */
#include "support/consoleCapture.h"
#include "support/consoleStateFixture.h"

#include "console/console.h"
#include "console/consoleTypes.h"

#include <bit>
#include <cmath>
#include <string>
#include <vector>

namespace
{
   class VariableTest : public ConsoleStateTest
   {
   protected:
      // The warning switch is global, so it is turned off here even when a test fails halfway;
      // otherwise later tests would see extra console lines.
      void TearDown() override
      {
         Con::warnUndefinedVariables = false;
         ConsoleStateTest::TearDown();
      }

      // Finds or creates: add returns the existing entry when the name is already there, so
      // repeated calls with one name give the same entry.
      VariableEntry* global(const char* fullName) { return gEvalState.globalVars.add(name(fullName)); }

      // The kinds of value a number store may replace: an integer, a text and a float, none of
      // them a value the number tests store.
      static constexpr const char* PreviousKinds[] = {"int", "text", "float"};
      // Only the first letter of kind is looked at, and anything but 'i' or 't' stores the float.
      // The three values differ in their number forms, so a form left over from the earlier store
      // shows up in the tests.
      static void storePrevious(VariableEntry* entry, const char* kind)
      {
         if (kind[0] == 'i')
         {
            entry->setIntValue(7);
         }
         else if (kind[0] == 't')
         {
            entry->setStringValue("7.5");
         }
         else
         {
            entry->setFloatValue(-2.5f);
         }
      }
   };
}

TEST_F(VariableTest, AccessorsAddTheDollarAndIgnoreCase)
{
   Con::setVariable("Game::Name", "Orbrix");
   EXPECT_STREQ(Con::getVariable("$game::name"), "Orbrix");
   EXPECT_NE(gEvalState.globalVars.lookup(name("$GAME::NAME")), nullptr);

   // A null value empties the variable but does not remove it: the text reads "" and the entry can
   // still be looked up.
   Con::setVariable("$cleared", nullptr);
   EXPECT_STREQ(Con::getVariable("cleared"), "");
   EXPECT_NE(gEvalState.globalVars.lookup(name("$cleared")), nullptr);
}

TEST_F(VariableTest, TypedAccessorsWriteTextAndReadWithDefaults)
{
   Con::setBoolVariable("flag", true);
   Con::setIntVariable("count", -12);
   Con::setFloatVariable("ratio", 0.25f);
   EXPECT_STREQ(Con::getVariable("flag"), "1");
   EXPECT_STREQ(Con::getVariable("count"), "-12");
   EXPECT_STREQ(Con::getVariable("ratio"), "0.25");
   EXPECT_TRUE(Con::getBoolVariable("flag"));
   EXPECT_EQ(Con::getIntVariable("count"), -12);
   EXPECT_FLOAT_EQ(Con::getFloatVariable("ratio"), 0.25f);

   // Missing or empty variables give the default; set ones are read as text.
   EXPECT_TRUE(Con::getBoolVariable("missing", true));
   EXPECT_EQ(Con::getIntVariable("missing", 7), 7);
   EXPECT_FLOAT_EQ(Con::getFloatVariable("missing", 1.5f), 1.5f);
   Con::setVariable("empty", "");
   EXPECT_EQ(Con::getIntVariable("empty", 3), 3);
   Con::setVariable("word", "TRUE");
   EXPECT_TRUE(Con::getBoolVariable("word", false));
   Con::setVariable("word", "yes");
   // The variable is set, so the default of true is not used, and "yes" does not count as true.
   // "TRUE" above does, whatever its case.
   EXPECT_FALSE(Con::getBoolVariable("word", true));
}

TEST_F(VariableTest, TextValuesKeepNumericFormsOfShortTexts)
{
   VariableEntry* entry = global("$v");
   entry->setStringValue("12abc");
   // The number forms come from the leading digits: "12abc" reads as 12, and the rest is ignored.
   EXPECT_EQ(entry->getIntValue(), 12);
   EXPECT_FLOAT_EQ(entry->getFloatValue(), 12.0f);
   EXPECT_EQ(entry->getType(), VariableEntry::TypeInternalString);

   // This text has 300 characters and begins with a digit, yet both number forms are 0. Long texts
   // are not parsed as numbers, so the 5 must not show up.
   const std::string longText = "5" + std::string(299, 'x');
   entry->setStringValue(longText.c_str());
   EXPECT_EQ(entry->getIntValue(), 0);
   EXPECT_FLOAT_EQ(entry->getFloatValue(), 0.0f);
   EXPECT_EQ(entry->getStringValue(), longText);

   // The buffer shrinks its recorded length and grows again without losing text.
   entry->setStringValue("short");
   EXPECT_STREQ(entry->getStringValue(), "short");
   entry->setStringValue(longText.c_str());
   EXPECT_EQ(entry->getStringValue(), longText);

   // A variable set from its own text, or from the end of it.
   entry->setStringValue(entry->getStringValue());
   // Source and destination are the same memory here, so a store that freed or overwrote its
   // buffer before copying would lose the text.
   EXPECT_EQ(entry->getStringValue(), longText);
   // The source now points into the middle of the entry's own text. Skipping 295 of 300 characters
   // leaves the last five.
   entry->setStringValue(entry->getStringValue() + 295);
   EXPECT_STREQ(entry->getStringValue(), "xxxxx");
}

TEST_F(VariableTest, TextsKeptInTheEntryAndOnTheHeapReadBackWhole)
{
   // Short texts live in the entry and longer ones on the heap: every store and append across
   // that border, over numbers and emptied texts, keeps the text a plain string would hold.
   struct Step
   {
      char op; // 's' store, 'a' append, 'i' integer, 'f' float, 'e' empty
      std::string text;
   };
   // Lengths of 7, 8 and 15 are combined with appends of one or two characters, so texts cross the
   // border between the two kinds of storage in small steps and in large ones.
   const std::string t7(7, 'a');
   const std::string t8(8, 'b');
   const std::string t15(15, 'c');
   const std::vector<Step> steps = {
      {'s', t7},   {'a', "c"},  {'a', "dd"}, {'s', "x"},  {'a', t7},   {'e', ""},   {'a', t8},
      {'i', "-7"}, {'a', t7},   {'s', "7"},  {'i', "8"},  {'s', t8},   {'e', ""},   {'a', "tail"},
      {'s', "1234567"}, {'a', "5"}, {'a', "6"}, {'s', t15 + t8}, {'s', "short"}, {'f', "2.5"},
      {'a', t8},   {'f', "-0.125"}, {'s', "ab"}, {'f', "1e+06"}, {'a', "x"}, {'s', t15}, {'s', "ab"},
      {'i', "12"}, {'a', t15},
   };
   VariableEntry* entry = global("$border");
   std::string model;
   // A plain std::string receives the same steps and is compared after each one, so a failure
   // names the step that broke the text rather than a later one.
   for (const Step& step : steps)
   {
      switch (step.op)
      {
         case 's':
            entry->setStringValue(step.text.c_str());
            model = step.text;
            break;
         case 'a':
            entry->appendStringValue(step.text.c_str(), U32(step.text.size()));
            model += step.text;
            break;
         case 'i':
            // For numbers the model takes the step's text as it stands, so the table must spell a
            // number the way the entry prints it: 1000000 as a float has to be written "1e+06".
            entry->setIntValue(std::stoi(step.text));
            model = step.text;
            break;
         case 'f':
            entry->setFloatValue(std::stof(step.text));
            model = step.text;
            break;
         default:
            entry->setStringValue("");
            model.clear();
            break;
      }
      EXPECT_EQ(entry->getStringValue(), model) << step.op << " " << step.text;
   }

   // A fresh entry and one whose text was dropped for a number read empty as text again.
   EXPECT_STREQ(global("$freshBorder")->getStringValue(), "");
   entry->setStringValue(t8.c_str());
   entry->setIntValue(3);
   // The entry holds the integer 3 at this point, so it is given the text made from its own
   // number. The earlier heap text must not come back.
   entry->setStringValue(entry->getStringValue());
   EXPECT_STREQ(entry->getStringValue(), "3");
}

TEST_F(VariableTest, IntegerAndFloatValueForms)
{
   VariableEntry* entry = global("$n");
   entry->setStringValue("text first");
   entry->setIntValue(-1);
   EXPECT_EQ(entry->getType(), VariableEntry::TypeInternalInt);
   // The float form reads the integer's bits as unsigned, so -1 becomes 4294967295, rounded to the
   // nearest float. The text form stays signed.
   EXPECT_FLOAT_EQ(entry->getFloatValue(), 4294967295.0f);
   EXPECT_STREQ(entry->getStringValue(), "-1");

   entry->setFloatValue(-2.75f);
   EXPECT_EQ(entry->getType(), VariableEntry::TypeInternalFloat);
   EXPECT_EQ(entry->getIntValue(), -2);
   EXPECT_STREQ(entry->getStringValue(), "-2.75");

   entry->setFloatValue(std::nanf(""));
   // NaN has no integer form and 1e20 lies far outside 32 bits; both give the smallest integer.
   EXPECT_EQ(entry->getIntValue(), S32_MIN);
   entry->setFloatValue(1e20f);
   EXPECT_EQ(entry->getIntValue(), S32_MIN);
}

TEST_F(VariableTest, AFloatsIntegerFormIsItsFloatFormTruncated)
{
   // Stored over an integer, over a text and over another float: the integer form follows the
   // last float, truncated toward zero, and is the smallest integer outside the 32-bit range.
   struct Case
   {
      F32 value;
      S32 integer;
   };
   // The cases sit at the edges of the range. 2147483520 is the largest float below 2^31 and
   // converts exactly, while 2^31 itself is the first that does not fit. -2^31 does fit, and its
   // true value is the same S32_MIN that marks a failed conversion.
   const Case cases[] = {{-2.75f, -2},          {-0.5f, 0},          {2147483520.0f, 2147483520},
                         {2147483648.0f, S32_MIN}, {-2147483648.0f, S32_MIN}, {-HUGE_VALF, S32_MIN},
                         {std::nanf(""), S32_MIN}, {16777216.0f, 16777216}};
   VariableEntry* entry = global("$f");
   for (const Case& c : cases)
   {
      for (const char* before : PreviousKinds)
      {
         storePrevious(entry, before);
         entry->setFloatValue(c.value);
         EXPECT_EQ(entry->getIntValue(), c.integer) << c.value << " over " << before;
      }
   }
}

TEST_F(VariableTest, AnIntegersFloatFormIsItsIntegerFormReadUnsigned)
{
   // Stored over an integer, over a text and over a float whose float form differs: the float
   // form follows the last integer, read as unsigned and rounded to a float.
   struct Case
   {
      S32 value;
      F32 floatForm;
   };
   // Floats hold 24 significant bits, so larger values round. S32_MAX, 2147483647, becomes 2^31;
   // 16777217 lies halfway between two floats and goes to the even one, 16777216. -16777217 reads
   // unsigned as 4278190079 and rounds up to 4278190080.
   const Case cases[] = {{0, 0.0f},
                         {-1, 4294967295.0f},
                         {S32_MIN, 2147483648.0f},
                         {S32_MAX, 2147483648.0f},
                         {16777215, 16777215.0f},
                         {16777217, 16777216.0f},
                         {-16777217, 4278190080.0f}};
   VariableEntry* entry = global("$i");
   for (const Case& c : cases)
   {
      for (const char* before : PreviousKinds)
      {
         storePrevious(entry, before);
         entry->setIntValue(c.value);
         // The comparison is exact, because EXPECT_FLOAT_EQ allows a few units in the last place
         // and would hide a wrong rounding.
         EXPECT_EQ(entry->getFloatValue(), c.floatForm) << c.value << " over " << before;
         EXPECT_EQ(entry->getIntValue(), c.value) << c.value << " over " << before;
      }
   }
}

TEST_F(VariableTest, ACopysTextIsTheSourcesTextStoredWithTheNumbersItReadsAs)
{
   // Each kind of source, copied over each kind of value: the copy is what storing the source's
   // text makes, where no float text needs reading back; a fraction's text is made instead.
   struct Source
   {
      const char* kind;
      const char* text;
      S32 integer;
      F32 number;
      // The expected result of storeTextOf. False means that it declined, and the test then makes
      // no claim about what the copy holds.
      bool copied;
   };
   // Integers and texts are copied whatever their value. Of the floats, only whole numbers that
   // print as plain digits are: 999999 and -12 are taken, while 1000000, which prints as "1e+06",
   // negative zero and a fraction are declined.
   const Source sources[] = {{"int", nullptr, -5, 0, true},
                             {"int", nullptr, S32_MIN, 0, true},
                             {"int", nullptr, 16777217, 0, true},
                             {"float", nullptr, 0, 999999.0f, true},
                             {"float", nullptr, 0, -12.0f, true},
                             {"float", nullptr, 0, 1000000.0f, false},
                             {"float", nullptr, 0, -0.0f, false},
                             {"float", nullptr, 0, 3.14159274f, false},
                             {"text", "0x10", 0, 0, true},
                             {"text", " 12.5e1 tail", 0, 0, true},
                             {"text", "a text long enough to live on the heap", 0, 0, true},
                             {"text", "", 0, 0, true}};
   VariableEntry* source = global("$source");
   VariableEntry* copy = global("$copy");
   VariableEntry* expected = global("$expected");
   for (const Source& c : sources)
   {
      for (const char* before : PreviousKinds)
      {
         if (c.kind[0] == 'i')
         {
            source->setIntValue(c.integer);
         }
         else if (c.kind[0] == 'f')
         {
            source->setFloatValue(c.number);
         }
         else
         {
            source->setStringValue(c.text);
         }
         storePrevious(copy, before);
         const std::string text = source->getStringValue();
         // A third entry is given the same text by an ordinary store and serves as the reference.
         // The copy must match it in text and in both number forms, so the two ways of storing
         // cannot drift apart.
         expected->setStringValue(text.c_str());
         const std::string where = text + " over " + before;
         ASSERT_EQ(copy->storeTextOf(*source), c.copied) << where;
         if (c.copied)
         {
            EXPECT_EQ(copy->getType(), VariableEntry::TypeInternalString) << where;
            EXPECT_STREQ(copy->getStringValue(), text.c_str()) << where;
            EXPECT_EQ(copy->getIntValue(), expected->getIntValue()) << where;
            // The bits are compared because == treats 0 and -0 as equal and finds a NaN different
            // from itself.
            EXPECT_EQ(std::bit_cast<U32>(copy->getFloatValue()), std::bit_cast<U32>(expected->getFloatValue()))
               << where;
         }
      }
   }
   // An entry is not copied onto itself; the call reports that nothing was stored.
   EXPECT_FALSE(source->storeTextOf(*source));
}

TEST_F(VariableTest, DictionaryGrowsFrom15To59BucketsAtThe31stEntry)
{
   VariableDictionary dictionary(&gEvalState, nullptr, nullptr);
   std::vector<VariableEntry*> entries;
   for (S32 i = 0; i < 31; i++)
   {
      entries.push_back(dictionary.add(name(("%grow" + std::to_string(i)).c_str())));
      // Thirty entries, two for each of the 15 buckets, still fit. At i = 30 the 31st addition
      // makes the table grow to 59.
      EXPECT_EQ(dictionary.getBucketCount(), i < 30 ? 15 : 59) << "after " << i + 1 << " additions";
   }
   EXPECT_EQ(dictionary.getEntryCount(), 31);
   for (S32 i = 0; i < 31; i++)
   {
      // The same pointers come back after growth, so entries are moved to new buckets and not
      // created again. The upper-case spelling must find them as well.
      EXPECT_EQ(dictionary.lookup(name(("%GROW" + std::to_string(i)).c_str())), entries[i]);
   }
   // Adding a name that exists returns its entry and leaves the count alone.
   EXPECT_EQ(dictionary.add(name("%grow3")), entries[3]);
   EXPECT_EQ(dictionary.getEntryCount(), 31);

   dictionary.remove(name("%grow3"));
   EXPECT_EQ(dictionary.lookup(name("%grow3")), nullptr);
   EXPECT_EQ(dictionary.getEntryCount(), 30);

   dictionary.reset();
   // Emptying also takes the table back to its first size, and it can be filled again straight
   // away.
   EXPECT_EQ(dictionary.getBucketCount(), 15);
   EXPECT_EQ(dictionary.getEntryCount(), 0);
   EXPECT_EQ(dictionary.lookup(name("%grow0")), nullptr);
   dictionary.setVariable(name("%again"), "1");
   EXPECT_STREQ(dictionary.lookup(name("%again"))->getStringValue(), "1");
}

TEST_F(VariableTest, EmptyingATableFreesEveryEntryAtAnySize)
{
   // 15 buckets, 59 buckets, and more than a small table has.
   for (const S32 count : {5, 31, 120})
   {
      VariableDictionary dictionary(&gEvalState, nullptr, nullptr);
      for (S32 i = 0; i < count; i++)
      {
         dictionary.setVariable(name(("%empty" + std::to_string(i)).c_str()), "1");
      }
      dictionary.reset();
      EXPECT_EQ(dictionary.getEntryCount(), 0) << count;
      for (S32 i = 0; i < count; i++)
      {
         EXPECT_EQ(dictionary.lookup(name(("%empty" + std::to_string(i)).c_str())), nullptr)
            << count << " " << i;
      }
      // Filled again after emptying, the table is emptied again.
      dictionary.setVariable(name("%empty0"), "2");
      // The second emptying starts from a table that has already been reset once, so it fails if
      // the first one left stale buckets behind.
      dictionary.reset();
      EXPECT_EQ(dictionary.lookup(name("%empty0")), nullptr) << count;
   }
}

TEST_F(VariableTest, UndefinedVariablesWarnOnlyWhenAsked)
{
   ConsoleCapture capture;
   EXPECT_STREQ(Con::getVariable("nowhere"), "");
   EXPECT_TRUE(capture.lines().empty());

   Con::warnUndefinedVariables = true;
   EXPECT_STREQ(Con::getVariable("nowhere"), "");
   // ASSERT is needed here, because the next check indexes the first line and must not run when
   // there is none.
   ASSERT_EQ(capture.lines().size(), 1u);
   // The message repeats the name as the caller wrote it, without the added "$".
   EXPECT_EQ(capture.lines()[0],
             (CapturedLine{ConsoleLogEntry::Warning, " *** Accessed undefined variable 'nowhere'"}));
}

TEST_F(VariableTest, LongNamesAreCutToTheNameBuffer)
{
   const std::string longName(5000, 'a');
   Con::setVariable(longName.c_str(), "kept");
   EXPECT_STREQ(Con::getVariable(longName.c_str()), "kept");
   // The "$" and 4094 letters make 4095 characters, which with the terminator fill 4096 bytes.
   // Store and read cut the name in the same way and so still meet, but two names that first
   // differ after the cut are one variable.
   EXPECT_NE(gEvalState.globalVars.lookup(name(("$" + longName.substr(0, 4094)).c_str())), nullptr);
}

TEST_F(VariableTest, LocalVariablesNeedACallFrame)
{
   // With no frame pushed the value is dropped. It must not end up among the globals under its "%"
   // name.
   Con::setLocalVariable("x", "lost");
   EXPECT_EQ(gEvalState.globalVars.lookup(name("%x")), nullptr);

   gEvalState.pushFrame(name("outer"), nullptr);
   gEvalState.pushFrame(name("inner"), nullptr);
   Con::setLocalVariable("x", "inner value");
   // The "%" is optional for the local accessor, as "$" is for the global ones.
   Con::setLocalVariable("%y", "also inner");
   VariableDictionary* inner = gEvalState.getInnermostFrame();
   EXPECT_STREQ(inner->lookup(name("%x"))->getStringValue(), "inner value");
   EXPECT_STREQ(inner->lookup(name("%y"))->getStringValue(), "also inner");
   // Frames are counted from the outermost, so index 0 is outer, and it must not see the variable
   // set in inner.
   EXPECT_EQ(gEvalState.frames()[0]->lookup(name("%x")), nullptr);
}

TEST_F(VariableTest, FrameReferencesShareTheTableOfTheirFrame)
{
   gEvalState.pushFrame(name("caller"), nullptr);
   gEvalState.pushFrame(name("callee"), nullptr);
   gEvalState.frames()[0]->setVariable(name("%shared"), "from caller");

   // The argument is a frame index from the outermost, so the new innermost frame works on the
   // caller's variables and passes over callee's.
   gEvalState.pushFrameRef(0);
   VariableDictionary* reference = gEvalState.getInnermostFrame();
   EXPECT_FALSE(reference->ownsTable());
   // A reference has no name of its own, so code that walks the frames must expect null here.
   EXPECT_EQ(reference->getScopeName(), nullptr);
   EXPECT_STREQ(reference->lookup(name("%shared"))->getStringValue(), "from caller");
   reference->setVariable(name("%added"), "by reference");
   // Popping the reference must leave the shared table alone, since the caller still owns it; the
   // next lookup would otherwise read freed or emptied entries.
   gEvalState.popFrame();

   EXPECT_STREQ(gEvalState.frames()[0]->lookup(name("%added"))->getStringValue(), "by reference");
   EXPECT_EQ(gEvalState.frames()[1]->lookup(name("%added")), nullptr);
}

TEST_F(VariableTest, AFrameTakenAgainAtItsDepthIsEmptyAndOwnsItsTable)
{
   // Deeper than the first places of the frame stack, so that it grows while frames wait.
   constexpr U32 Depth = 100;
   // The second round takes the same depths again, where frames of the first round have already
   // been used.
   for (U32 round = 0; round < 2; round++)
   {
      for (U32 i = 0; i < Depth; i++)
      {
         VariableDictionary* frame = gEvalState.pushFrame(name(("f" + std::to_string(i)).c_str()), nullptr);
         EXPECT_TRUE(frame->ownsTable());
         EXPECT_EQ(frame->getEntryCount(), 0);
         EXPECT_EQ(frame->lookup(name("%left")), nullptr);
         // Each frame leaves a variable behind. If popping or pushing failed to clear the table,
         // the lookup above would find it in the second round.
         frame->setVariable(name("%left"), "behind");
      }
      std::string chain;
      for (VariableDictionary* frame : gEvalState.frames())
      {
         // Each frame in this loop was pushed with a name. Appending the null scope name of a
         // frame reference would be undefined.
         chain += frame->getScopeName();
      }
      EXPECT_EQ(chain.substr(0, 6), "f0f1f2");
      EXPECT_EQ(gEvalState.getFrameCount(), S32(Depth));
      while (gEvalState.getFrameCount() > 0)
      {
         gEvalState.popFrame();
      }
   }

   // A reference popped from a depth leaves no frame sharing its table there.
   gEvalState.pushFrame(name("caller"), nullptr)->setVariable(name("%shared"), "caller's");
   gEvalState.pushFrameRef(0);
   gEvalState.popFrame();
   // This frame takes the depth the popped reference had. If the sharing were kept, it would see
   // the caller's variable and write into the caller's table.
   VariableDictionary* next = gEvalState.pushFrame(name("next"), nullptr);
   EXPECT_TRUE(next->ownsTable());
   EXPECT_EQ(next->lookup(name("%shared")), nullptr);
   // Names are compared by pointer: equal names give the same string table entry.
   EXPECT_EQ(next->getScopeName(), name("next"));
}

TEST_F(VariableTest, BoundVariablesConvertThroughTheirConsoleType)
{
   // The bound entries work on these locals themselves, so they must not be read or written once
   // the test body has ended.
   S32 number = 41;
   F32 fraction = 0.5f;
   bool enabled = true;
   StringTableEntry text = nullptr;
   EXPECT_TRUE(Con::addVariable("bound::number", TypeS32, &number));
   EXPECT_TRUE(Con::addVariable("$bound::fraction", TypeF32, &fraction));
   EXPECT_TRUE(Con::addVariable("bound::enabled", TypeBool, &enabled));
   EXPECT_TRUE(Con::addVariable("bound::text", TypeString, &text));

   // The native value stays until a script writes.
   EXPECT_STREQ(Con::getVariable("bound::number"), "41");
   EXPECT_STREQ(Con::getVariable("bound::fraction"), "0.5");
   EXPECT_STREQ(Con::getVariable("bound::enabled"), "1");
   // A null string table entry reads as empty text.
   EXPECT_STREQ(Con::getVariable("bound::text"), "");

   // Text is converted by the bound type, so "17 apples" is read up to the first character that is
   // not a digit.
   Con::setVariable("bound::number", "17 apples");
   Con::setFloatVariable("bound::fraction", 2.25f);
   Con::setBoolVariable("bound::enabled", false);
   Con::setVariable("bound::text", "hello");
   EXPECT_EQ(number, 17);
   EXPECT_FLOAT_EQ(fraction, 2.25f);
   EXPECT_FALSE(enabled);
   EXPECT_STREQ(text, "hello");

   VariableEntry* entry = gEvalState.globalVars.lookup(name("$bound::number"));
   // Writing through the entry reaches the native variable too, not only writing through Con.
   entry->setIntValue(-3);
   EXPECT_EQ(number, -3);
   entry->setFloatValue(9.75f);
   EXPECT_EQ(number, 9);
   // The integer form follows what the native S32 could hold, 9, and not the 9.75 that was stored.
   EXPECT_EQ(entry->getIntValue(), 9);
   // The native value is changed behind the entry's back, and the next read must show it, so the
   // text cannot come from a stored copy.
   number = 100;
   EXPECT_STREQ(Con::getVariable("bound::number"), "100");
}

TEST_F(VariableTest, BindingAnExistingVariableDropsItsText)
{
   Con::setVariable("pref::volume", "0.8");
   F32 volume = 0.3f;
   Con::addVariable("pref::volume", TypeF32, &volume);
   // The native value wins over the text set earlier. A preference that should reach the native
   // variable has to be set after the binding, not before it.
   EXPECT_STREQ(Con::getVariable("pref::volume"), "0.3");
   EXPECT_FLOAT_EQ(volume, 0.3f);
}

TEST_F(VariableTest, ObjectPathsWithoutObjectsReadEmpty)
{
   // Without a leading "$" the dot makes the name an object and a field, and an object that does
   // not exist gives "" instead of an error.
   EXPECT_STREQ(Con::getVariable("noSuchObject.field"), "");
   // A "$" name with a dot is an ordinary global.
   Con::setVariable("$a.b", "dotted");
   EXPECT_STREQ(Con::getVariable("$a.b"), "dotted");
}
