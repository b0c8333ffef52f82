// The text edit: typed characters by the font and the numbers-only and length rules, the key
// tables (selection, Ctrl editing, history, undo, return and escape), the script value, the mouse
// cursor and selection, the blink on the virtual clock, where the text is drawn, and scripts that
// delete the control while it runs them. The clipboard and X key input are in the display tests.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"
#include "support/threeFrameImageMap.h"

#include "gui/controls/guiTextEditCtrl.h"
#include "platform/platformTime.h"

namespace
{
   // The plain left-hand modifier bits, kept as U8 so they go straight into the modifier argument
   // of key() and into the step table without a cast.
   constexpr U8 Shift = SI_LSHIFT;
   constexpr U8 Ctrl = SI_LCTRL;

   // The tests make one control named Edit, hand built events straight to its handlers, and then
   // read the result from both sides: the C++ getters and the script variables that Command and
   // the variable field write.
   class TextEdit : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // The three font colours have different red parts, 1, 4 and 7, so the drawing test can
         // tell from red alone which colour a shape took. NumberProfile inherits the rest of
         // EditProfile and differs in numbersOnly.
         run("new GuiControlProfile(EditProfile) { modal = true; canKeyFocus = true; fontType = \"Arial\";"
             " fontSize = 14; fontColor = \"1 2 3\"; fontColorHL = \"4 5 6\"; fontColorSEL = \"7 8 9\"; };"
             "new GuiControlProfile(NumberProfile : EditProfile) { numbersOnly = true; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);");
      }

      // Resets $typed and $commands, so a second control in the same test starts counting from
      // zero. The extra fields come after the defaults and therefore override them, as "profile =
      // NumberProfile;" does. Scripts reach the control by the name Edit, so a test must delete
      // the previous one before it calls this again.
      GuiTextEditCtrl* edit(const std::string& fields = "")
      {
         run("$typed = \"\"; $commands = 0; new GuiTextEditCtrl(Edit) { profile = EditProfile; position = "
             "\"100 100\"; extent = \"200 24\";"
             " command = \"$commands++; $this = $ThisControl;\"; variable = \"$typed\"; " +
             fields + " }; Content.add(Edit);");
         return control<GuiTextEditCtrl>("Edit");
      }

      // An ascii of 0 stands for a key without text, which is what the cursor and editing keys
      // send here. A test that wants a character inserted must pass it as ascii, because the key
      // code alone adds nothing.
      static GuiEventInfo key(U8 keyCode, U8 modifier = 0, U16 ascii = 0)
      {
         GuiEventInfo event;
         event.keyCode = keyCode;
         event.modifier = modifier;
         event.ascii = ascii;
         return event;
      }

      // Each character as its key with its text.
      static void type(GuiTextEditCtrl* target, const std::string& text)
      {
         for (char c : text)
         {
            // Letters a to z get their own key code and other characters borrow KEY_SPACE: '-' is
            // sent as KEY_SPACE with ascii 0x2d. The inserted text must therefore come from ascii.
            // The cast through U8 keeps a negative char from being sign-extended into a wrong U16
            // code.
            const bool letter = c >= 'a' && c <= 'z';
            target->onKeyDown(key(letter ? U8(KEY_A + (c - 'a')) : U8(KEY_SPACE), 0, U16(U8(c))));
         }
      }

      // The limit of 4096 is well above the 1024 that bounds the script's getText, so text
      // compared through this helper is not cut at the script's limit.
      static std::string text(GuiTextEditCtrl* target) { return target->getTextUTF8(4096); }

      // The point is in canvas coordinates, not relative to the control. A click count of 2 makes
      // the press a double click.
      static GuiEventInfo at(S32 x, S32 y, U8 clicks = 1)
      {
         GuiEventInfo event;
         event.mousePoint = Point2I(x, y);
         event.mouseClickCount = clicks;
         return event;
      }
   };

   TEST_F(TextEdit, TypingRunsCommandPerKeyAndWritesTheVariable)
   {
      GuiTextEditCtrl* typed = edit();
      type(typed, "a");
      EXPECT_EQ(text(typed), "a");
      EXPECT_EQ(typed->getCursorPos(), 1);
      EXPECT_EQ(variable("$this"), std::to_string(typed->getId()));
      // One key for "a" and three for "b c", the space included, make the four runs of Command
      // expected below.
      type(typed, "b c");
      EXPECT_EQ(variable("$typed"), "ab c");
      EXPECT_EQ(variable("$commands"), "4");
      EXPECT_EQ(run("return Edit.getText();"), "ab c");
      EXPECT_EQ(run("return Edit.getValue();"), "ab c");

      EXPECT_FALSE(typed->onKeyDown(key(KEY_A, 0, 0x7f))) << "DEL is no character";
      EXPECT_FALSE(typed->onKeyDown(key(KEY_A, 0, 0x1b)));
      // The field changes what the handler returns and nothing else: the refused key now reports
      // as handled, but the text stays "ab c" and Command is still at four runs.
      run("Edit.sinkAllKeyEvents = true;");
      EXPECT_TRUE(typed->onKeyDown(key(KEY_A, 0, 0x1b))) << "refused keys are swallowed";
      EXPECT_EQ(text(typed), "ab c");
      EXPECT_EQ(variable("$commands"), "4");

      // An inactive control turns down even a printable character, which it would have inserted a
      // moment earlier.
      run("Edit.setActive(false);");
      EXPECT_FALSE(typed->onKeyDown(key(KEY_A, 0, 'x')));
   }

   TEST_F(TextEdit, NumbersOnlyAndTheLengthLimitRefuseCharacters)
   {
      GuiTextEditCtrl* numbers = edit("profile = NumberProfile;");
      // The first minus is taken because the text is empty, the second is refused because it would
      // not be at the start, 5 is a digit and q is refused, which leaves "-5".
      type(numbers, "--5q");
      EXPECT_EQ(text(numbers), "-5");
      numbers->onKeyDown(key(KEY_HOME));
      type(numbers, "-");
      EXPECT_EQ(text(numbers), "-5") << "a second minus at the start";
      // Insert switches to overwriting with the cursor still at 0. The minus is now allowed
      // because it replaces the existing one, and 7 then replaces 5.
      numbers->onKeyDown(key(KEY_INSERT));
      type(numbers, "-7");
      EXPECT_EQ(text(numbers), "-7") << "overwrite mode replaces the minus";
      run("Edit.delete();");

      GuiTextEditCtrl* limited = edit("maxLength = 5;");
      // Seven letters meet a limit of five: f and g are dropped, yet each key still counts as one
      // run of Command.
      type(limited, "abcdefg");
      EXPECT_EQ(text(limited), "abcde");
      EXPECT_EQ(variable("$commands"), "7") << "a refused letter still runs Command";
      // Shift and Left select the "e". Typing z removes it first, so the text is four long when
      // the limit of five is checked. Checking the length before removing the selection would
      // refuse the z.
      limited->onKeyDown(key(KEY_LEFT, Shift));
      type(limited, "z");
      EXPECT_EQ(text(limited), "abcdz") << "the selection goes first, then the length is checked";
   }

   TEST_F(TextEdit, ShiftSelectsAndCtrlEdits)
   {
      GuiTextEditCtrl* edited = edit();
      type(edited, "hello");
      // The state expected after one key. A start and end of 0 and 0 mean that nothing is
      // selected, wherever the cursor is.
      struct Step
      {
         U8 keyCode;
         U8 modifier;
         const char* text;
         S32 cursor;
         S32 start;
         S32 end;
      };
      // Each row starts from the state the row before it left, so rows cannot be moved or dropped
      // on their own. Shift and Right twice shrink the selection 3 to 5 until it is empty, which
      // is reported as 0 and 0 and not as 5 and 5. Ctrl+A moves to the start here and does not
      // select. An undo brings back the text with its selection, and the second undo in a row
      // takes back the first, so "llo" returns to "".
      const Step steps[] = {
         {KEY_LEFT, Shift, "hello", 4, 4, 5},
         {KEY_LEFT, Shift, "hello", 3, 3, 5},
         {KEY_RIGHT, Shift, "hello", 4, 4, 5},
         {KEY_RIGHT, Shift, "hello", 5, 0, 0},
         {KEY_HOME, Shift, "hello", 0, 0, 5},
         {KEY_DELETE, 0, "", 0, 0, 0},
         {KEY_A + ('Z' - 'A'), Ctrl, "hello", 0, 0, 5},
         {KEY_END, 0, "hello", 5, 0, 0},
         {KEY_A, Ctrl, "hello", 0, 0, 0},
         {KEY_A + ('F' - 'A'), Ctrl, "hello", 1, 0, 0},
         {KEY_A + ('D' - 'A'), Ctrl, "hllo", 1, 0, 0},
         {KEY_BACKSPACE, Ctrl, "llo", 0, 0, 0},
         {KEY_END, Shift, "llo", 3, 0, 3},
         {KEY_A + ('U' - 'A'), Ctrl, "", 0, 0, 0},
         {KEY_A + ('Z' - 'A'), Ctrl, "llo", 3, 0, 3},
         {KEY_A + ('Z' - 'A'), Ctrl, "", 0, 0, 0},
      };
      for (const Step& step : steps)
      {
         EXPECT_TRUE(edited->onKeyDown(key(step.keyCode, step.modifier)));
         // The key code is printed as an int because a U8 would be streamed as a character.
         EXPECT_EQ(text(edited), step.text) << int(step.keyCode);
         EXPECT_EQ(edited->getCursorPos(), step.cursor) << int(step.keyCode);
         EXPECT_EQ(edited->getSelectionStart(), step.start) << int(step.keyCode);
         EXPECT_EQ(edited->getSelectionEnd(), step.end) << int(step.keyCode);
      }
      // The event carries the text 'q' as well, so this also shows that a character held with Ctrl
      // is not inserted when the Ctrl table has no entry for its key.
      EXPECT_FALSE(edited->onKeyDown(key(KEY_A + ('Q' - 'A'), Ctrl, 'q'))) << "other Ctrl keys";
      // Typing left "hello" in the variable, so an empty value here means that the editing keys
      // update it too, and not just typed characters.
      EXPECT_EQ(variable("$typed"), "");
   }

   TEST_F(TextEdit, UpAndDownWalkTheHistory)
   {
      GuiTextEditCtrl* line = edit("historySize = 2;");
      // Return is what puts the text into the history. The field is emptied first so that each
      // entry holds just its own word and is not joined to the one before.
      const auto enter = [&](const char* entered)
      {
         run("Edit.setText(\"\");");
         type(line, entered);
         line->onKeyDown(key(KEY_RETURN));
      };
      enter("x");
      enter("hi");
      enter("y");
      // Without this the field would still show "y", and the first Up could pass without recalling
      // anything.
      run("Edit.setText(\"\");");
      // With room for two entries "x" has been pushed out, leaving "hi" and "y". Up stops at the
      // oldest entry and repeats it, while Down goes past the newest to an empty line and stays
      // there.
      const char* walk[][2] = {{"up", "y"},   {"up", "hi"}, {"up", "hi"},
                               {"down", "y"}, {"down", ""}, {"down", ""}};
      for (const auto& step : walk)
      {
         // The direction is read from the first letter of the word; the whole word serves as the
         // failure message.
         line->onKeyDown(key(step[0][0] == 'u' ? KEY_UP : KEY_DOWN));
         EXPECT_EQ(text(line), step[1]) << step[0];
      }
      // A larger size set after the control was added makes no new room: four times Up still ends
      // at "hi", the older of two entries. Entering "z" afterwards checks that storing keeps to
      // the real buffers and not to the changed field.
      run("Edit.historySize = 50;");
      for (int i = 0; i < 4; i++)
      {
         line->onKeyDown(key(KEY_UP));
      }
      EXPECT_EQ(text(line), "hi") << "the buffers made on add stay the history";
      enter("z");
      line->onKeyDown(key(KEY_UP));
      EXPECT_EQ(text(line), "z");
      run("Edit.delete();");

      // A negative size counts as no history at all. Return must not store anything, and Up must
      // leave the typed text alone.
      GuiTextEditCtrl* none = edit("historySize = -3;");
      type(none, "q");
      none->onKeyDown(key(KEY_RETURN));
      none->onKeyDown(key(KEY_UP));
      EXPECT_EQ(text(none), "q") << "no history: Up does nothing";
      none->onKeyDown(key(KEY_DOWN));
      EXPECT_EQ(text(none), "") << "and Down clears";
      run("Edit.delete();");

      // The history has room for four, so the empty result comes from the password flag and not
      // from a lack of buffers.
      GuiTextEditCtrl* secret = edit("historySize = 4; password = true;");
      type(secret, "pw");
      secret->onKeyDown(key(KEY_RETURN));
      run("Edit.setText(\"\");");
      secret->onKeyDown(key(KEY_UP));
      EXPECT_EQ(text(secret), "") << "a password is never recalled";
   }

   TEST_F(TextEdit, ReturnAndEscapeRunTheirScripts)
   {
      GuiTextEditCtrl* line = edit("altCommand = \"$alt = $ThisControl;\"; escapeCommand = \"$escaped++;\";"
                                   " validate = \"$validated++;\";");
      // The functions belong to the name Edit and not to this one object, so they also apply to a
      // later control of that name until they are defined again.
      run("function Edit::onReturn(%this) { $returned++; } function Edit::onValidate(%this) { $onValidate++; "
          "}");
      EXPECT_TRUE(line->onKeyDown(key(KEY_RETURN)));
      EXPECT_TRUE(line->onKeyDown(key(KEY_NUMPADENTER)));
      EXPECT_EQ(variable("$alt"), std::to_string(line->getId()));
      EXPECT_EQ(variable("$returned"), "2");
      EXPECT_EQ(variable("$validated"), "") << "no validation without returnTab";
      EXPECT_TRUE(line->onKeyDown(key(KEY_ESCAPE)));
      EXPECT_EQ(variable("$escaped"), "1");

      // returnTab is read from the profile while the control is in use, so changing it takes
      // effect on the next Return.
      run("EditProfile.returnTab = true;");
      line->onKeyDown(key(KEY_RETURN));
      EXPECT_EQ(variable("$validated"), "1");
      EXPECT_EQ(variable("$onValidate"), "1");
      // A forced validation runs the validate script but not the onValidate callback, which is why
      // the two counters part at 2 and 1.
      run("Edit.forceValidateText();");
      EXPECT_EQ(variable("$validated"), "2");
      EXPECT_EQ(variable("$onValidate"), "1");
      run("EditProfile.returnTab = false;");

      run("function Edit::onReturn(%this) { %this.delete(); }");
      // The pointer clears itself when the object is deleted, while the raw pointer would be left
      // dangling. The handler still has to return true after the script has deleted the control it
      // is running in, so it may not touch its members after the callback.
      SimObjectPtr<GuiTextEditCtrl> doomed(line);
      EXPECT_TRUE(doomed->onKeyDown(key(KEY_RETURN)));
      EXPECT_TRUE(doomed.isNull());

      // This command replaces the counting one from edit(), since later fields win. The control
      // deletes itself in the middle of its own key handling.
      GuiTextEditCtrl* typed = edit("command = \"Edit.delete();\";");
      SimObjectPtr<GuiTextEditCtrl> typedPtr(typed);
      EXPECT_TRUE(typed->onKeyDown(key(KEY_A, 0, 'a')));
      EXPECT_TRUE(typedPtr.isNull());
      EXPECT_EQ(variable("$typed"), "") << "nothing is written after Command deleted the control";
   }

   TEST_F(TextEdit, TheScriptValuePutsTheCursorBeforeTheLastCharacterAndGetTextIsBounded)
   {
      GuiTextEditCtrl* valued = edit("text = \"start\";");
      EXPECT_EQ(text(valued), "start");
      // Setting the value and setting the text leave different cursors: for "abc" the value puts
      // it at 2, before the c, and the text at 3, after it.
      run("Edit.setValue(\"abc\");");
      EXPECT_EQ(valued->getCursorPos(), 2);
      run("Edit.setText(\"abc\");");
      EXPECT_EQ(valued->getCursorPos(), 3);
      // Positions outside the text are held to its ends: -4 becomes 0, and 99 becomes 3 for "abc".
      run("Edit.setCursorPos(-4);");
      EXPECT_EQ(run("return Edit.getCursorPos();"), "0");
      run("Edit.setCursorPos(99); Edit.selectAllText();");
      EXPECT_EQ(valued->getCursorPos(), 3);
      EXPECT_EQ(valued->getSelectionEnd(), 3);

      // 1023 bytes and a two-byte character: the character does not fit into 1024.
      const std::string longText = std::string(1023, 'x') + "\xc3\xa9";
      valued->setTextString(longText.c_str());
      // The text is 1025 bytes long. Cutting it at the byte limit would leave the first half of
      // the last character, which is invalid UTF-8, so the whole character is dropped.
      EXPECT_EQ(run("return Edit.getText();"), std::string(1023, 'x'));
   }

   TEST_F(TextEdit, TheMouseSetsTheCursorAndDragsASelection)
   {
      GuiTextEditCtrl* clicked = edit();
      type(clicked, "abcdef");
      // A frame is drawn before the text offset is read, and the first click and drag are placed
      // relative to that offset.
      render(clicked);
      const S32 textX = clicked->getTextOffset().x;
      EXPECT_EQ(textX, 100 + 3);
      // A letter is 9 pixels wide here, so 22 pixels in lies inside the third letter, and the
      // cursor goes before it, at 2.
      clicked->onMouseDown(at(textX + 9 * 2 + 4, 110));
      EXPECT_EQ(clicked->getCursorPos(), 2);
      EXPECT_TRUE(clicked->isFirstResponder());
      // The lock lets drags and the release still reach the control once the mouse has left its
      // box.
      EXPECT_TRUE(clicked->isMouseLocked());
      // The press at 2 stays as the fixed end of the selection, and the dragged end at 37 pixels,
      // just past four letters, moves the cursor with it.
      clicked->onMouseDragged(at(textX + 9 * 4 + 1, 110));
      EXPECT_EQ(clicked->getSelectionStart(), 2);
      EXPECT_EQ(clicked->getSelectionEnd(), 4);
      EXPECT_EQ(clicked->getCursorPos(), 4);

      // Past the right edge the cursor moves one place a frame while the button is held.
      clicked->onMouseDragged(at(400, 110));
      // The drag alone does not move the cursor. It is the next onPreRender that advances it, so
      // the scrolling goes on while the mouse rests outside.
      EXPECT_EQ(clicked->getCursorPos(), 4);
      clicked->onPreRender();
      EXPECT_EQ(clicked->getCursorPos(), 5);
      clicked->onMouseUp(at(400, 110));
      EXPECT_FALSE(clicked->isMouseLocked());
      // One more frame after the release proves that the scrolling ended with it; otherwise the
      // cursor would reach 6.
      clicked->onPreRender();
      EXPECT_EQ(clicked->getCursorPos(), 5);

      clicked->onMouseDown(at(50, 110));
      EXPECT_EQ(clicked->getCursorPos(), 0) << "left of the control";
      EXPECT_EQ(clicked->getSelectionEnd(), 0);
      // Six letters of 9 pixels end at 157, so 290 is inside the box but far behind the text, and
      // the cursor is held to the text's length.
      clicked->onMouseDown(at(290, 110, 2));
      EXPECT_EQ(clicked->getCursorPos(), 6) << "past the text";
      EXPECT_EQ(clicked->getSelectionEnd(), 6) << "a double click selects everything";
      clicked->onMouseUp(at(290, 110));
   }

   TEST_F(TextEdit, TheCursorBlinksOnTheVirtualClockWhileFocused)
   {
      GuiTextEditCtrl* blinking = edit();
      // The control has no focus yet, so a frame must leave the cursor off.
      blinking->onPreRender();
      EXPECT_FALSE(blinking->isCursorOn()) << "only the first responder blinks";
      run("Edit.setFirstResponder();");
      // The virtual clock has run on from earlier tests: step it past one blink first.
      Platform::advanceTime(501);
      // Runs the blink step without drawing. The clock stands still in between, so frames and time
      // can be varied separately.
      const auto frames = [blinking](int count)
      {
         for (int frame = 0; frame < count; frame++)
         {
            blinking->onPreRender();
         }
      };
      frames(3);
      EXPECT_FALSE(blinking->isCursorOn()) << "three frames are not enough";
      // A blink needs both the elapsed time and a fourth frame since the last change. 501 ms have
      // passed already, so here just the frame was missing.
      frames(1);
      EXPECT_TRUE(blinking->isCursorOn());
      frames(10);
      EXPECT_TRUE(blinking->isCursorOn()) << "frames without time";
      Platform::advanceTime(501);
      // One frame is enough this time: the ten frames above were already counted, and only the
      // time was lacking.
      frames(1);
      EXPECT_FALSE(blinking->isCursorOn());
      Platform::advanceTime(501);
      // The change above started the frame count again, so three frames fall short once more
      // although the time is up.
      frames(3);
      EXPECT_FALSE(blinking->isCursorOn());
      frames(1);
      EXPECT_TRUE(blinking->isCursorOn());
   }

   TEST_F(TextEdit, TheTextIsDrawnInsideTheBoxMaskedAndWithItsSelection)
   {
      GuiTextEditCtrl* drawn = edit("password = true; passwordMask = \"#\";");
      type(drawn, "abc");
      std::vector<DrawnShape> texts = only(render(drawn), DrawnShape::TextRun);
      ASSERT_EQ(texts.size(), 1u);
      // Three glyphs for three typed characters: the one-character mask is repeated for each of
      // them. Nothing is selected, so the run has the red 1 of fontColor.
      EXPECT_EQ(texts[0].glyphCount(), 3u);
      EXPECT_EQ(texts[0].vertices[0].red, 1u);

      // A font taller than the box starts at its top.
      run("Edit.password = false; Edit.resize(100, 100, 200, 10); Edit.setFirstResponder();"
          "Edit.selectAllText();");
      const std::vector<DrawnShape> shapes = render(drawn);
      EXPECT_EQ(drawn->getTextOffset().y, 100);
      texts = only(shapes, DrawnShape::TextRun);
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0].vertices[0].red, 4u) << "the selected text";
      const std::vector<DrawnShape> fills = only(shapes, DrawnShape::RectFill);
      ASSERT_EQ(fills.size(), 1u);
      // The selection's background uses fontColorSEL, red 7, while the text on it uses
      // fontColorHL, red 4. The two are easy to mix up when the profile is changed.
      EXPECT_EQ(fills[0].color[0], 7u);
   }

   TEST_F(TextEdit, AwakeTextEditsKeepTheInputMethodOn)
   {
      // The count is shared by the text edits of the whole program, so the test compares it with
      // the value before and not with zero.
      const S32 before = GuiTextEditCtrl::getAwakeCount();
      edit();
      run("new GuiTextEditCtrl(Other) { profile = EditProfile; }; Content.add(Other);");
      EXPECT_EQ(GuiTextEditCtrl::getAwakeCount(), before + 2);
      // Deleting an awake control has to lower the count again, or the count would stay too high
      // for the rest of the run.
      run("Edit.delete(); Other.delete();");
      EXPECT_EQ(GuiTextEditCtrl::getAwakeCount(), before);
   }

   TEST_F(TextEdit, TheImageMapMustBeValidAndIsNotStoredThroughItsField)
   {
      const ImageMapFolder images;
      o2dImageMapDatablock* map = makeThreeFrameImageMap(images, "Map");

      GuiTextEditCtrl* framed = edit();
      // Capturing starts after the control exists, so the exact comparison below sees just what
      // the image map calls print.
      ConsoleCapture console;
      run("Edit.imageMap = Map;");
      EXPECT_EQ(framed->getImageMap(), map);
      EXPECT_TRUE(map->getFrameTexture(0));
      // An unknown name is reported and leaves the previous map in place instead of clearing it.
      run("Edit.setImageMap(\"nope\");");
      EXPECT_EQ(framed->getImageMap(), map);
      EXPECT_EQ(console.texts(), std::vector<std::string>{
                                    "GuiTextEditCtrl:: - o2dImageMapDatablock Datablock is invalid! (nope)"});
      const std::vector<DrawnShape> bitmaps = only(render(framed), DrawnShape::Bitmap);
      ASSERT_EQ(bitmaps.size(), 3u) << "left, right and the stretched middle";
      // The middle is the last of the three to be drawn and fills what the ends leave free: 200
      // less 1 and 2 pixels is 197.
      EXPECT_EQ(bitmaps[2].box()[2] - bitmaps[2].box()[0], 200.0f - 1 - 2);
   }
}
