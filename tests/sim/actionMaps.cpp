/*
 * Drives input action maps from script and from hand-made input events. A test binds keys or axes
 * with script calls, pushes the map, and offers events to the global map and then to the pushed
 * ones. The bound functions echo the value they receive, so the captured console lines show which
 * binding ran, in what order and with what value. A press that is taken is remembered until its
 * release, so the order of press and release events matters. Later tests cover the queries, the
 * error messages, the conversion of names, and saving a map as script.
 */
#include "support/scriptSimTest.h"

#include "support/scratchHome.h"

#include "platform/event.h"
#include "platform/keyCodes.h"
#include "sim/actionMap.h"
#include "windows/winKeyTables.h"

#include <filesystem>

namespace
{
   // Maps made by script, fed with input events as the application hands them over: the global
   // map first, then the others.
   class ActionMaps : public ScriptSimTest
   {
   protected:
      // The base set-up comes first because run() needs the script system. moveMap is only created
      // here: a map receives events once it is pushed, which each test does for itself.
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         Input::buildKeyTables();
         ActionMap::createGlobalActionMap();
         run("function note(%v) { echo(\"note\" SPC %v); }"
             "function other(%v) { echo(\"other\" SPC %v); }"
             "new ActionMap(moveMap);");
         // Drops whatever the set-up printed, so that take() returns only the lines of the test.
         mCapture.clear();
      }

      // Expects a lower-case letter and relies on the letter codes being consecutive from KEY_A.
      static U16 letter(char c) { return U16(KEY_A + c - 'a'); }

      static InputEvent key(U16 keyCode, U8 action, U8 modifier = 0)
      {
         InputEvent event;
         event.deviceType = KeyboardDeviceType;
         event.objType = SI_KEY;
         event.objInst = keyCode;
         event.action = action;
         // The value is what the bound function prints: 1 for a press, 0 for a release.
         event.fValue = action == SI_BREAK ? 0.0f : 1.0f;
         event.modifier = modifier;
         return event;
      }

      static InputEvent move(U16 deviceType, U16 axis, F32 value, U32 instance = 0)
      {
         InputEvent event;
         event.deviceType = deviceType;
         event.deviceInst = instance;
         // For a movement the axis goes into objType, whereas a key event has SI_KEY there and its
         // code in objInst.
         event.objType = axis;
         event.action = SI_MOVE;
         event.fValue = value;
         return event;
      }

      // As the application offers an event: true when a map took it.
      static bool offer(const InputEvent& event)
      {
         // The order matters: once the global map takes an event, the pushed maps never see it.
         return ActionMap::handleEventGlobal(&event) || ActionMap::handleEvent(&event);
      }

      // Returns the lines printed since the last call and empties the capture, so each check sees
      // only its own events.
      std::vector<std::string> take()
      {
         std::vector<std::string> lines = printed();
         mCapture.clear();
         return lines;
      }
   };
}

TEST_F(ActionMaps, BindingsCallTheirFunctionWithTheValueAndReleaseWhatTookThePress)
{
   run("moveMap.bind(keyboard, a, note); moveMap.bind(keyboard, \"shift b\", other); moveMap.push();");
   EXPECT_TRUE(offer(key(KEY_A, SI_MAKE)));
   EXPECT_TRUE(offer(key(KEY_A, SI_BREAK)));
   // Only the plain binding exists: shift falls back to it, and its release still arrives.
   EXPECT_TRUE(offer(key(KEY_A, SI_MAKE, SI_LSHIFT)));
   EXPECT_TRUE(offer(key(KEY_A, SI_BREAK, SI_LSHIFT)));
   // The binding says just "shift", and the right shift key satisfies it as well as the left.
   EXPECT_TRUE(offer(key(letter('b'), SI_MAKE, SI_RSHIFT)));
   // The fallback goes one way only: a plain b does not reach the binding for shift b.
   EXPECT_FALSE(offer(key(letter('b'), SI_MAKE)));
   EXPECT_TRUE(offer(key(letter('b'), SI_BREAK, SI_RSHIFT)));
   EXPECT_FALSE(offer(key(letter('c'), SI_MAKE)));
   // The key has been released by now, so a repeat finds no taker.
   EXPECT_FALSE(offer(key(KEY_A, SI_REPEAT)));
   EXPECT_EQ(take(),
             (std::vector<std::string>{"note 1", "note 0", "note 1", "note 0", "other 1", "other 0"}));
}

TEST_F(ActionMaps, AShiftBindingTakesPrecedenceOverThePlainOneAndRebindingReplaces)
{
   run("moveMap.bind(keyboard, a, note); moveMap.bind(keyboard, \"shift a\", other);"
       "moveMap.bind(keyboard, b, note); moveMap.bind(keyboard, b, other); moveMap.push();");
   offer(key(KEY_A, SI_MAKE, SI_LSHIFT));
   offer(key(KEY_A, SI_BREAK, SI_LSHIFT));
   // b was bound twice; only the later function runs.
   offer(key(letter('b'), SI_MAKE));
   EXPECT_EQ(take(), (std::vector<std::string>{"other 1", "other 0", "other 1"}));
   // The answer lists device and action pairs separated by tabs, one pair for each binding of the
   // function.
   EXPECT_EQ(run("return moveMap.getBinding(other);"), "keyboard\tshift a\tkeyboard\tb");
}

TEST_F(ActionMaps, TheGlobalMapComesFirstThenTheLastPushed)
{
   // g is bound in the global map and in moveMap, h in moveMap and in topMap, so each key has two
   // candidates and only one may run.
   run("GlobalActionMap.bind(keyboard, g, note); moveMap.bind(keyboard, g, other);"
       "moveMap.bind(keyboard, h, other); new ActionMap(topMap); topMap.bind(keyboard, h, note);"
       "moveMap.push(); topMap.push();");
   offer(key(letter('g'), SI_MAKE));
   offer(key(letter('h'), SI_MAKE));
   // With topMap gone, the same key reaches the map beneath it, hence the last "other 1".
   run("topMap.pop();");
   offer(key(letter('h'), SI_MAKE));
   EXPECT_EQ(take(), (std::vector<std::string>{"note 1", "note 1", "other 1"}));
}

TEST_F(ActionMaps, AReleaseReachesTheBindingEvenAfterItsMapIsGone)
{
   run("moveMap.bindCmd(keyboard, space, \"echo(\\\"down\\\");\", \"echo(\\\"up\\\");\"); moveMap.push();");
   offer(key(KEY_SPACE, SI_MAKE));
   // The map goes away while the key is still down. The release command must therefore be kept
   // outside the map's own bindings.
   run("moveMap.delete();");
   EXPECT_TRUE(offer(key(KEY_SPACE, SI_BREAK)));
   // The first release used up the remembered entry, so a second one finds nothing.
   EXPECT_FALSE(offer(key(KEY_SPACE, SI_BREAK)));
   EXPECT_EQ(take(), (std::vector<std::string>{"down", "up"}));
}

// A key held as the game ends: its awaited release and its command are freed (the leak checker
// would report the command otherwise), and a release after that is nobody's.
TEST_F(ActionMaps, ReleasesStillAwaitedAreForgottenWhenTheTableIsCleared)
{
   run("moveMap.bindCmd(keyboard, escape, \"echo(\\\"quit\\\");\", \"echo(\\\"released\\\");\"); moveMap.push();");
   EXPECT_TRUE(offer(key(KEY_ESCAPE, SI_MAKE)));
   // Clearing happens between press and release, so the release command must not run: only "quit"
   // is printed.
   ActionMap::clearBreakTable();
   run("moveMap.pop();");
   EXPECT_FALSE(offer(key(KEY_ESCAPE, SI_BREAK)));
   EXPECT_EQ(take(), (std::vector<std::string>{"quit"}));
}

TEST_F(ActionMaps, ObjectBindingsCallMethodsOnlyWhileTheObjectExists)
{
   // x is bound to two objects and y to one. Unlike a second bind(), a second bindObj() for
   // another object does not replace the first.
   run("new ScriptObject(Target); function Target::act(%this, %v) { echo(\"act\" SPC %v); }"
       "new ScriptObject(Second); function Second::act(%this, %v) { echo(\"second\" SPC %v); }"
       "moveMap.bindObj(keyboard, x, act, Target); moveMap.bindObj(keyboard, x, act, Second);"
       "moveMap.bindObj(keyboard, y, act, Target); moveMap.push();");
   // Only Target, which was bound first, answers: one line is printed for this press and none from
   // Second.
   offer(key(letter('x'), SI_MAKE));
   offer(key(letter('y'), SI_MAKE));
   run("Target.delete();");
   // The press of y is still remembered, but its object is gone, so neither this release nor the
   // next press prints anything.
   offer(key(letter('y'), SI_BREAK));
   offer(key(letter('y'), SI_MAKE));
   EXPECT_EQ(take(), (std::vector<std::string>{"act 1", "act 1"}));
   // Unbinding an event bound to two objects removes both.
   run("moveMap.unbind(keyboard, x);");
   // Had only one of the two bindings been removed, the other would still be there to take this
   // press.
   EXPECT_FALSE(offer(key(letter('x'), SI_MAKE)));
}

TEST_F(ActionMaps, AnyKeyCatchesOnlyTheCodesFrom33To126)
{
   run("moveMap.bind(keyboard, anykey, note); moveMap.push();");
   struct Case
   {
      U16 keyCode;
      bool caught;
   };
   // The range is one of key codes, not of characters: F1 and the left shift key are caught, while
   // the digit 5 is not, although its ASCII value 53 lies between 33 and 126.
   for (const Case& c :
        {Case{KEY_A, true}, Case{KEY_F1, true}, Case{KEY_LSHIFT, true}, Case{KEY_0 + 5, false},
         Case{KEY_SPACE, false}, Case{KEY_UP, false}, Case{KEY_BUTTON0, false}})
   {
      EXPECT_EQ(offer(key(c.keyCode, SI_MAKE)), c.caught) << c.keyCode;
   }
}

TEST_F(ActionMaps, AxesApplyInversionScaleAndDeadZone)
{
   run("moveMap.bind(joystick0, xaxis, SD, \"-0.1 0.1\", 2, note);"
       "moveMap.bind(joystick0, yaxis, I, other);"
       "moveMap.bind(mouse0, xaxis, IS, 3, note);"
       "moveMap.bind(mouse0, zaxis, D, \"-10 10\", other);"
       "moveMap.push();");
   // 0.5 lies outside the dead zone and is doubled to 1.
   offer(move(JoystickDeviceType, SI_XAXIS, 0.5f));
   // 0.04 lies inside -0.1 to 0.1. The function is still called, with 0, so script learns that the
   // stick is back at rest.
   offer(move(JoystickDeviceType, SI_XAXIS, 0.04f));
   offer(move(JoystickDeviceType, SI_YAXIS, 0.25f));
   // Inversion and scale combine: -3 * -1 * 3 = 9.
   offer(move(MouseDeviceType, SI_XAXIS, -3.0f));
   // A mouse's dead zone is not applied.
   offer(move(MouseDeviceType, SI_ZAXIS, 5.0f));
   // The binding names joystick0, so the same movement from instance 1 is not taken.
   EXPECT_FALSE(offer(move(JoystickDeviceType, SI_XAXIS, 0.5f, 1)));
   EXPECT_EQ(take(), (std::vector<std::string>{"note 1", "note 0", "other -0.25", "note 9", "other 5"}));
}

TEST_F(ActionMaps, QueriesGiveTheStoredValuesOrTheNeutralOnes)
{
   // The letters may come in another order, as in SDI, but the dead zone still precedes the scale.
   run("moveMap.bind(joystick0, xaxis, SDI, \"-0.1 0.2\", 2.5, note); moveMap.bind(keyboard, \"ctrl-alt q\", "
       "other);"
       "moveMap.bindCmd(keyboard, escape, \"quit();\", \"\");");
   EXPECT_EQ(run("return moveMap.getCommand(joystick0, xaxis);"), "note");
   // The press and release commands are joined by a tab, which stays even when the release command
   // is empty.
   EXPECT_EQ(run("return moveMap.getCommand(keyboard, escape);"), "quit();\t");
   EXPECT_EQ(run("return moveMap.getCommand(keyboard, f5);"), "");
   EXPECT_EQ(run("return moveMap.getDeadZone(joystick0, xaxis);"), "-0.1 0.2");
   EXPECT_EQ(run("return moveMap.getScale(joystick0, xaxis);"), "2.5");
   EXPECT_EQ(run("return moveMap.isInverted(joystick0, xaxis);"), "1");
   // The modifiers are given in the other order than in the binding and still match. A key bound
   // without extras reports a dead zone of 0 0 and a scale of 1.
   EXPECT_EQ(run("return moveMap.getDeadZone(keyboard, \"alt-ctrl q\");"), "0 0");
   EXPECT_EQ(run("return moveMap.getScale(keyboard, \"alt-ctrl q\");"), "1");
   mCapture.clear();
   // An unbound key gives the same neutral scale as a bound one without a scale; the printed line
   // is what tells them apart.
   EXPECT_EQ(run("return moveMap.getScale(keyboard, z);"), "1");
   EXPECT_EQ(take(), (std::vector<std::string>{
                        "The input event specified by keyboard z is not in this action map!"}));
}

TEST_F(ActionMaps, BadBindingsPrintTheirMessageAndChangeNothing)
{
   // This valid binding comes first so that the end of the test can show it survived the failed
   // attempts on the same key.
   run("moveMap.bind(keyboard, a, note);");
   mCapture.clear();
   const std::string longAction(300, 'a');
   run("moveMap.bind(keypad, a, other);");
   run("moveMap.bind(keyboard, \"" + longAction + "\", other);");
   // D announces a dead zone that is missing here, and the next call gives two scales where RS
   // takes one.
   run("moveMap.bind(keyboard, a, D, other);");
   run("moveMap.bind(keyboard, a, RS, 2, 3, other);");
   run("moveMap.bindCmd(joystick0, xaxis, \"echo(1);\", \"\");");
   run("moveMap.bindCmd(mouse, nosuchkey, \"echo(1);\", \"\");");
   EXPECT_EQ(
      take(),
      (std::vector<std::string>{
         "processBind: unknown device: keypad",
         "Could not create a description for binding: " + longAction,
         "Improperly specified bind for key: D",
         "Improperly specified bind for key: RS",
         "ActionMap::processBindCmd - Cannot use 'bindCmd' with a move event type. Use 'bind' instead.",
         "Could not create a description for binding: nosuchkey",
      }));
   // None of the failed calls replaced the first binding or left one for other().
   EXPECT_EQ(run("return moveMap.getBinding(note);"), "keyboard\ta");
   EXPECT_EQ(run("return moveMap.getBinding(other);"), "");
   // R sets the scale flag and takes one scale.
   run("moveMap.bind(keyboard, a, RS, 2, note);");
   EXPECT_EQ(run("return moveMap.getScale(keyboard, a);"), "2");
}

TEST_F(ActionMaps, NamesOfDevicesModifiersAndKeys)
{
   struct Case
   {
      const char* text;
      U8 flags;
      U8 type;
      U16 code;
   };
   // Modifier names ignore case and may be joined by a hyphen or a space. Each sets the bits of
   // both its left and right key, so shift and ctrl together give 0x0F. Axis names come back with
   // the type SI_POV, like the hat directions.
   for (const Case& c : {Case{"a", 0, SI_KEY, KEY_A}, Case{"SHIFT-Ctrl A", 0x0F, SI_KEY, KEY_A},
                         Case{"cmd-opt f1", 0xF0, SI_KEY, KEY_F1}, Case{"space", 0, SI_KEY, KEY_SPACE},
                         Case{"comma", 0, SI_KEY, KEY_COMMA}, Case{"7", 0, SI_KEY, KEY_0 + 7},
                         Case{"button1", 0, SI_BUTTON, KEY_BUTTON0 + 1}, Case{"upov2", 0, SI_POV, SI_UPOV2},
                         Case{"xaxis", 0, SI_POV, SI_XAXIS}})
   {
      EventDescriptor descriptor;
      ASSERT_TRUE(ActionMap::createEventDescriptor(c.text, &descriptor)) << c.text;
      EXPECT_EQ(descriptor.flags, c.flags) << c.text;
      EXPECT_EQ(descriptor.eventType, c.type) << c.text;
      EXPECT_EQ(descriptor.eventCode, c.code) << c.text;
   }
   EventDescriptor descriptor;
   // A known modifier does not help if the key after it is unknown.
   EXPECT_FALSE(ActionMap::createEventDescriptor("shift nosuchkey", &descriptor));

   char name[ActionMap::NameBufferSize];
   // The opposite direction, from code to name. KEY_TILDE comes back as "grave".
   for (const auto& [code, text] : std::vector<std::pair<U32, std::string>>{{KEY_A, "a"},
                                                                            {KEY_COMMA, "comma"},
                                                                            {KEY_SPACE, "space"},
                                                                            {KEY_0 + 3, "3"},
                                                                            {SI_XAXIS, "xaxis"},
                                                                            {KEY_BUTTON0, "button0"},
                                                                            {KEY_ANYKEY, "anykey"},
                                                                            {KEY_TILDE, "grave"}})
   {
      ASSERT_TRUE(ActionMap::getKeyString(code, name)) << code;
      EXPECT_EQ(std::string(name), text);
   }
   EXPECT_FALSE(ActionMap::getKeyString(600, name));
   // One side's bit is enough to name a modifier. The names have a fixed order, whatever the order
   // of the bits, and end in a space so that a key name can follow directly.
   EXPECT_EQ(std::string(ActionMap::getModifierString(SI_LSHIFT | SI_RALT)), "shift-alt ");
   EXPECT_EQ(std::string(ActionMap::getModifierString(SI_LOPT | SI_LCTRL)), "ctrl-opt ");

   U32 type = 0;
   // Starts at a value that none of the calls give, so the 0 checked below must have been written
   // by the call.
   U32 instance = 9;
   EXPECT_TRUE(ActionMap::getDeviceTypeAndInstance("KeyBoard0", type, instance));
   EXPECT_EQ(type, U32(KeyboardDeviceType));
   EXPECT_EQ(instance, 0u);
   // A number after a hyphen is not taken as instance 2 or -2: the name is accepted as instance 0.
   EXPECT_TRUE(ActionMap::getDeviceTypeAndInstance("joystick-2", type, instance));
   EXPECT_EQ(instance, 0u);
   EXPECT_TRUE(ActionMap::getDeviceTypeAndInstance("mouse12", type, instance));
   EXPECT_EQ(type, U32(MouseDeviceType));
   EXPECT_EQ(instance, 12u);
   // An unknown device type gives no name.
   EXPECT_FALSE(ActionMap::getDeviceName(7, 1, name));

   InputEvent event = key(letter('q'), SI_MAKE, SI_RCTRL);
   EXPECT_EQ(std::string(ActionMap::getEventActionName(&event)), "ctrl q");
}

TEST_F(ActionMaps, ASavedMapIsScriptThatRecreatesIt)
{
   ScratchHome home;
   ASSERT_TRUE(home.enter("orbrix-actionmap"));
   const std::string folder = std::filesystem::current_path().string();
   // The map is saved into the scratch folder, so that folder has to be the writable path first.
   gResourceManager->setWriteablePath(folder.c_str());
   // The last function name contains a quote, a bracket and a semicolon. Written out as it is, it
   // would end the bind call and add a call of its own to the saved script.
   run("moveMap.bind(keyboard, \"shift a\", moveLeft);"
       "moveMap.bind(joystick0, \"xaxis\", SD, \"-0.1 0.1\", 2, joyX);"
       "moveMap.bindCmd(keyboard, \"escape\", \"echo(\\\"say \\\\\\\"hi\\\\\\\"\\\");\", \"\");"
       "moveMap.bind(keyboard, b, \"bad\\\");quit(\");");
   mCapture.clear();
   const std::string file = folder + "/keys.cs";
   run("moveMap.save(\"" + file + "\");");
   // Only the offending binding is left out, with one message; the others are still written.
   EXPECT_EQ(take(), (std::vector<std::string>{"ActionMap::save - the function name 'bad\");quit(' is not an "
                                               "identifier; its binding is not saved."}));
   // Bindings are grouped by device: the joystick line comes last although it was bound before
   // escape. Removing an existing map first lets the file run again without leaving two maps of
   // one name.
   const std::string expected =
      "// Orbrix Input Map File\n"
      "if (isObject(moveMap)) moveMap.delete();\n"
      "new ActionMap(moveMap);\n"
      "moveMap.bind(keyboard, \"shift a\", moveLeft);\n"
      "moveMap.bindCmd(keyboard, \"escape\", \"echo(\\\"say \\\\\\\"hi\\\\\\\"\\\");\", \"\");\n"
      "moveMap.bind(joystick0, \"xaxis\", SD, \"-0.1 0.1\", 2, joyX);\n";
   std::ifstream in(file, std::ios::binary);
   EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected);

   run("moveMap.save(\"" + file + "\", true);");
   std::ifstream appended(file, std::ios::binary);
   const std::string twice(std::istreambuf_iterator<char>(appended), {});
   // Appending adds the whole script again except for the header comment.
   EXPECT_EQ(twice, expected + expected.substr(strlen("// Orbrix Input Map File\n")));

   // On the console the commands are written as they are.
   mCapture.clear();
   run("moveMap.save();");
   std::vector<std::string> lines = take();
   ASSERT_EQ(lines.size(), 4u);
   // The command's own quotes are escaped once, while those around its text are left alone, so
   // this line is meant for reading and not for running.
   EXPECT_EQ(lines[1], "moveMap.bindCmd(keyboard, \"escape\", \"echo(\"say \\\"hi\\\"\");\", \"\");");

   // The file now holds the script twice. The second copy deletes the map made by the first, so
   // one map with the right bindings remains.
   run("moveMap.delete(); exec(\"" + file + "\");");
   // The command has been through escaping, the file and the parser, and must equal the text given
   // to bindCmd().
   EXPECT_EQ(run("return moveMap.getCommand(keyboard, escape);"), "echo(\"say \\\"hi\\\"\");\t");
   EXPECT_EQ(run("return moveMap.getDeadZone(joystick0, xaxis);"), "-0.1 0.1");
   EXPECT_EQ(run("return moveMap.getBinding(moveLeft);"), "keyboard\tshift a");
   EXPECT_EQ(run("return moveMap.getBinding(bad);"), "");

   mCapture.clear();
   // A new map joins ActionMapGroup at the end, which is how a map without a name can be reached
   // here.
   run("new ActionMap(); ActionMapGroup.getObject(ActionMapGroup.getCount() - 1).save(\"" + file + "\");");
   EXPECT_EQ(take(), (std::vector<std::string>{
                        "ActionMap::save - the map name '' is not an identifier; nothing is saved."}));
   // The path is put back before the scratch folder is left, because the resource manager is
   // shared with other tests.
   gResourceManager->setWriteablePath("");
   home.leave();
}
