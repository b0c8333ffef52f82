// Buttons under the canvas: the mouse presses and releases them, keys and accelerators act on
// them, radio buttons clear their group, toggles follow a bound variable, script callbacks may
// delete them, and a push button draws a bordered box or a nine-piece skin.
#include "support/guiTestFixture.h"
#include "support/loopbackOpenAL.h"
#include "support/scratchHome.h"
#include "support/wavImages.h"

#include "audio/audio.h"

#include "gui/controls/guiButtonCtrl.h"
#include "gui/core/guiCanvas.h"
#include "platform/event.h"
#include "platform/keyCodes.h"
#include "platform/platformTime.h"
#include "platform/platformWindow.h"

#include <filesystem>
#include <fstream>

namespace
{
   // Fixture for push, toggle and radio buttons. Callbacks and commands are script code that
   // counts in global variables, which SetUp empties, so a variable that is still empty shows that
   // its script did not run.
   class Buttons : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // Colours told apart by their red channel.
         run("new GuiControlProfile(ButtonProfile) { modal = true; canKeyFocus = true; tab = true; border = 1;"
             " fontType = \"Arial\"; fontSize = 12; fillColor = \"1 0 0\"; fillColorHL = \"2 0 0\";"
             " borderColor = \"3 0 0\"; borderColorHL = \"4 0 0\"; fontColor = \"5 0 0\"; fontColorHL = \"6 0 0\";"
             " fontColorNA = \"7 0 0\"; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);"
             "$command = \"\"; $click = \"\"; $right = \"\"; $heard = \"\"; $entered = \"\"; $toggled = \"\";");
      }

      // A push button at (100, 100), 140 x 30, in Content.
      GuiButtonCtrl* button(const std::string& fields = "")
      {
         run("new GuiButtonCtrl(Button) { profile = ButtonProfile; position = \"100 100\"; " + fields +
             " }; Content.add(Button);");
         return control<GuiButtonCtrl>("Button");
      }

      // Moves the clock on after each press or release, so no two button events made through here
      // share a time.
      void mouse(U16 instance, U8 action)
      {
         mouseButton(instance, action);
         Platform::advanceTime(1000);
      }

      // Builds an event for calling onKeyDown and onKeyUp directly. What they return tells whether
      // the button took the key or passes it on.
      static GuiEventInfo key(U8 keyCode, U8 modifier = 0)
      {
         GuiEventInfo event;
         event.keyCode = keyCode;
         event.modifier = modifier;
         return event;
      }
   };

   // The mouse lock lasts from press to release, while the depressed state follows the pointer: it
   // goes when the pointer leaves and returns when it comes back. Only a release over the button
   // counts as a click.
   TEST_F(Buttons, APressActsOnlyWhenReleasedOverTheButtonEvenAfterLeavingAndComingBack)
   {
      GuiButtonCtrl* pushed = button("command = \"$command++; $this = $ThisControl;\";");
      run("function Button::onClick(%this) { $click++; }");
      moveTo(110, 110);
      EXPECT_TRUE(pushed->isHighlighted());
      mouse(KEY_BUTTON0, SI_MAKE);
      EXPECT_TRUE(pushed->isDepressed());
      EXPECT_TRUE(pushed->isMouseLocked());
      moveTo(10, 10);
      EXPECT_FALSE(pushed->isDepressed());
      EXPECT_FALSE(pushed->isHighlighted());
      moveTo(120, 110);
      EXPECT_TRUE(pushed->isDepressed());
      mouse(KEY_BUTTON0, SI_BREAK);
      EXPECT_EQ(variable("$click"), "1");
      EXPECT_EQ(variable("$command"), "1");
      EXPECT_EQ(variable("$this"), std::to_string(pushed->getId()));
      EXPECT_FALSE(pushed->isMouseLocked());

      // The second press ends outside the button. Both counters stay at 1, but the lock must still
      // be given back.
      mouse(KEY_BUTTON0, SI_MAKE);
      moveTo(10, 10);
      mouse(KEY_BUTTON0, SI_BREAK);
      EXPECT_EQ(variable("$click"), "1");
      EXPECT_EQ(variable("$command"), "1");
      EXPECT_FALSE(pushed->isMouseLocked());
   }

   // The left button, performClick and the keys are all tried on an inactive button, and only the
   // right click gets through to script.
   TEST_F(Buttons, InactiveButtonsIgnoreClicksAndKeysButStillReportRightClicks)
   {
      GuiButtonCtrl* pushed = button("command = \"$command++;\";");
      run("function Button::onRightClick(%this) { $right++; }  Button.setActive(false);");
      moveTo(110, 110);
      mouse(KEY_BUTTON0, SI_MAKE);
      mouse(KEY_BUTTON0, SI_BREAK);
      run("Button.performClick();");
      EXPECT_FALSE(pushed->isDepressed());
      EXPECT_EQ(variable("$command"), "");
      // An inactive button answers true even for a key it has no use for, so the key goes no
      // further. The active button in the next test returns false for the same key.
      EXPECT_TRUE(pushed->onKeyDown(key(KEY_A)));
      EXPECT_TRUE(pushed->onKeyUp(key(KEY_RETURN)));
      mouse(KEY_BUTTON0 + 1, SI_MAKE);
      mouse(KEY_BUTTON0 + 1, SI_BREAK);
      EXPECT_EQ(variable("$right"), "1");
   }

   // The keys alone never run the command; they do so only on a button that an accelerator already
   // holds down. The counter therefore rises once for the key and once more for the accelerator's
   // release.
   TEST_F(Buttons, ReturnAndSpaceAloneOnlyPlayTheSoundUnlessTheAcceleratorHoldsTheButtonDown)
   {
      GuiButtonCtrl* pushed = button("command = \"$command++;\";");
      pushed->becomeFirstResponder();
      ASSERT_TRUE(pushed->isFirstResponder());

      for (U8 keyCode : {U8(KEY_RETURN), U8(KEY_SPACE)})
      {
         EXPECT_TRUE(pushed->onKeyDown(key(keyCode)));
         EXPECT_FALSE(pushed->onKeyUp(key(keyCode))) << "not held down: passed on to the parent";
      }
      // With a modifier even Return is refused, so the button takes only the bare key.
      EXPECT_FALSE(pushed->onKeyDown(key(KEY_RETURN, 1))) << "a modifier passes the key on";
      EXPECT_FALSE(pushed->onKeyDown(key(KEY_A)));
      EXPECT_EQ(variable("$command"), "");

      pushed->acceleratorKeyPress(0);
      EXPECT_TRUE(pushed->isDepressed());
      EXPECT_TRUE(pushed->onKeyUp(key(KEY_SPACE)));
      EXPECT_EQ(variable("$command"), "1");
      EXPECT_TRUE(pushed->isDepressed()) << "the key leaves the pressed state as it was";
      pushed->acceleratorKeyRelease(0);
      EXPECT_EQ(variable("$command"), "2");
      EXPECT_FALSE(pushed->isDepressed());
      // A release without a press before it does nothing: the button is no longer depressed and
      // the count stays at 2.
      pushed->acceleratorKeyRelease(0);
      EXPECT_EQ(variable("$command"), "2");
   }

   TEST_F(Buttons, OnClickComesFirstThenTheCommandOrElseOnAction)
   {
      // Made without a command, so onAction is called after onClick. Once the command is set
      // below, it takes the place of onAction.
      button();
      run("function Button::onClick(%this) { $heard = $heard @ \"click \"; }"
          "function Button::onAction(%this) { $heard = $heard @ \"action\"; }"
          "Button.performClick();");
      EXPECT_EQ(variable("$heard"), "click action");
      // The command is a script string inside a script string, so its inner quotes are escaped
      // twice: once for C++ and once for the script.
      run("$heard = \"\"; Button.command = \"$heard = $heard @ \\\"command\\\";\"; Button.performClick();");
      EXPECT_EQ(variable("$heard"), "click command");
   }

   // Deletes the button from inside its own callback in three ways: a click by script, the pointer
   // entering, and an accelerator's release on a toggle. After each callback the code must not
   // touch the button again.
   TEST_F(Buttons, CallbacksThatDeleteTheButtonEndItsWork)
   {
      button("command = \"$command++;\"; useMouseEvents = true;");
      run("function Button::onClick(%this) { %this.delete(); }");
      run("Button.performClick();");
      EXPECT_EQ(control("Button"), nullptr);
      EXPECT_EQ(variable("$command"), "") << "the Command of a deleted button does not run";

      button("useMouseEvents = true;");
      run("function Button::onMouseEnter(%this) { $entered++; %this.delete(); }");
      moveTo(110, 110);
      EXPECT_EQ(variable("$entered"), "1");
      EXPECT_EQ(control("Button"), nullptr);
      // Moves the pointer after the control under it was deleted, so a stale pointer in the canvas
      // would be used here. It also takes the pointer off the spot where the next button appears.
      moveTo(10, 10);

      button("buttonType = ToggleButton;");
      run("function Button::onClick(%this) { %this.delete(); }");
      // This plain pointer is good only until the release below, which deletes the button; after
      // that the test goes by name.
      GuiButtonCtrl* held = control<GuiButtonCtrl>("Button");
      held->acceleratorKeyPress(0);
      held->acceleratorKeyRelease(0);
      EXPECT_EQ(control("Button"), nullptr);
   }

   // Four radios share one parent, three of them in group 5 and one in group 6. Away is also in
   // group 5 but has another parent, so it must be left alone.
   TEST_F(Buttons, ARadioClickTurnsOffItsGroupAmongItsSiblingsOnly)
   {
      run("new GuiControl(Left); new GuiControl(Right); Content.add(Left); Content.add(Right);"
          "Left.add(new GuiButtonCtrl(Five0) { profile = ButtonProfile; buttonType = RadioButton; groupNum = 5; });"
          "Left.add(new GuiButtonCtrl(Five1) { profile = ButtonProfile; buttonType = RadioButton; groupNum = 5; });"
          "Left.add(new GuiButtonCtrl(Five2) { profile = ButtonProfile; buttonType = RadioButton; groupNum = 5; });"
          "Left.add(new GuiButtonCtrl(Six) { profile = ButtonProfile; buttonType = RadioButton; groupNum = 6; });"
          "Right.add(new GuiButtonCtrl(Away) { profile = ButtonProfile; buttonType = RadioButton; groupNum = 5; });"
          "Five0.setStateOn(true); Six.setStateOn(true); Away.setStateOn(true);");
      // One digit for each radio in the order listed, so 10011 means that Five0, Six and Away are
      // on.
      auto states = [this] {
         std::string result;
         for (const char* radio : {"Five0", "Five1", "Five2", "Six", "Away"})
         {
            result += control<GuiButtonCtrl>(radio)->isStateOn() ? '1' : '0';
         }
         return result;
      };
      EXPECT_EQ(states(), "10011");
      // Five0 goes off and Five1 on, while Six, of another group, and Away, of another parent,
      // stay as they were.
      run("Five1.performClick();");
      EXPECT_EQ(states(), "01011");
      // Five2 was already off, yet the call also turns Five1 off: setting a radio clears its whole
      // group first, even if the new state is off.
      run("Five2.setStateOn(false);");
      EXPECT_EQ(states(), "00011");
      // Once Six is a push button, setStateOn no longer changes it, so its old on state remains.
      run("Six.buttonType = PushButton; Six.setStateOn(false);");
      EXPECT_EQ(states(), "00011") << "a push button keeps its state";
   }

   TEST_F(Buttons, SetStateOnNeedsAnActiveButtonButTheScriptValueDoesNot)
   {
      GuiButtonCtrl* toggle = button("buttonType = ToggleButton;");
      // setStateOn is ignored while the button is inactive, whereas setValue below changes the
      // state all the same.
      run("Button.setActive(false); Button.setStateOn(true);");
      EXPECT_FALSE(toggle->isStateOn());
      run("Button.setValue(1);");
      EXPECT_TRUE(toggle->isStateOn());
      EXPECT_EQ(run("return Button.getValue();"), "1");
   }

   TEST_F(Buttons, AToggleWritesItsBoundVariableAndTakesItOnWake)
   {
      GuiButtonCtrl* toggle = button("buttonType = ToggleButton; variable = \"$toggled\";");
      run("Button.performClick();");
      EXPECT_EQ(variable("$toggled"), "1");
      run("Button.performClick();");
      EXPECT_EQ(variable("$toggled"), "0");
      // The second click left the toggle off. The variable is changed while the button is asleep,
      // so the on state found afterwards can come only from reading it on waking.
      run("Content.remove(Button); $toggled = true; Content.add(Button);");
      EXPECT_TRUE(toggle->isStateOn());
   }

   TEST_F(Buttons, TextIsKeptWithItsCaseAndLanguageIdsNeedAKnownVariable)
   {
      button("text = \"Start\";");
      EXPECT_EQ(run("return Button.getText();"), "Start");
      run("Button.setText(\"START\");");
      EXPECT_EQ(run("return Button.getText();"), "START");
      // The variable named does not exist, so both the text and the textID field stay as they
      // were.
      run("Button.setTextID(\"$NoSuchId\");");
      EXPECT_EQ(run("return Button.getText();"), "START");
      EXPECT_EQ(run("return Button.textID;"), "");

      EXPECT_EQ(run("return Button.extent;"), "140 30");
      // The base control starts at 64 x 64 and not at the push button's 140 x 30. It is active
      // although it was not added to Content.
      run("new GuiButtonBaseCtrl(Base);");
      EXPECT_EQ(run("return Base.extent;"), "64 64");
      EXPECT_TRUE(control("Base")->isActive());
   }

   // Adds drawing to the button fixture. Call render first: drawn, red and textLeft look only at
   // the shapes that the latest render kept.
   class ButtonRendering : public Buttons
   {
   protected:
      // The profile also has a border and a fill, so a skin with too few pieces still leaves
      // something to draw.
      void skin(const char* profileName, const char* textureName, U32 count)
      {
         run(std::string("new GuiControlProfile(") + profileName +
             ") { modal = true; border = 1; fontType = \"Arial\"; fontSize = 12; fillColor = \"1 0 0\"; };");
         keepSkin(control<GuiControlProfile>(profileName), textureName, count);
      }

      // Draws the button and keeps what this drawing added.
      void render(GuiButtonCtrl* drawn)
      {
         // The recording keeps growing, so the shapes counted before the call are skipped and only
         // those added by this drawing are kept.
         const std::size_t before = DrawingReader::shapes().size();
         drawn->onRender(drawn->getPosition(), drawn->getBounds());
         const std::vector<DrawnShape> all = DrawingReader::shapes();
         mDrawn.assign(all.begin() + std::ptrdiff_t(before), all.end());
      }

      std::vector<DrawnShape> drawn(DrawnShape::Kind kind) const
      {
         std::vector<DrawnShape> result;
         for (const DrawnShape& shape : mDrawn)
         {
            if (shape.kind == kind)
            {
               result.push_back(shape);
            }
         }
         return result;
      }

      // The red channel of the first shape of a kind, 0 when none was drawn.
      unsigned red(DrawnShape::Kind kind) const
      {
         const std::vector<DrawnShape> shapes = drawn(kind);
         // The colours in the button profiles have reds of 1 and up, so 0 cannot be mistaken for
         // one of them.
         return shapes.empty() ? 0u : shapes[0].color[0];
      }

      float textLeft() const
      {
         const std::vector<DrawnShape> runs = drawn(DrawnShape::TextRun);
         // Returns -1 when no text was drawn. Otherwise it is the x of the first vertex, which is
         // enough to see the caption move.
         return runs.empty() ? -1.0f : runs[0].vertices[0].x;
      }

      std::vector<DrawnShape> mDrawn;
   };

   // One drawing uses nine pieces and no fill. With a single piece missing from the 36 the skin is
   // not used at all, and the button falls back to the filled box.
   TEST_F(ButtonRendering, ThirtySixSkinPiecesDrawTheSkinAndThirtyFiveTheBorderedBox)
   {
      skin("Skin36", "skin36", 36);
      GuiButtonCtrl* skinned = button("text = \"Go\"; profile = Skin36;");
      EXPECT_TRUE(skinned->usesBitmapSkin());
      render(skinned);
      EXPECT_EQ(drawn(DrawnShape::Bitmap).size(), 9u);
      EXPECT_TRUE(drawn(DrawnShape::RectFill).empty());
      // Frees the name Button, which the next call to button uses again.
      skinned->deleteObject();

      skin("Skin35", "skin35", 35);
      GuiButtonCtrl* boxed = button("text = \"Go\"; profile = Skin35;");
      EXPECT_FALSE(boxed->usesBitmapSkin());
      render(boxed);
      EXPECT_TRUE(drawn(DrawnShape::Bitmap).empty());
      const std::vector<DrawnShape> fills = drawn(DrawnShape::RectFill);
      ASSERT_EQ(fills.size(), 1u);
      EXPECT_EQ(fills[0].color[0], 1u);
   }

   TEST_F(ButtonRendering, ColoursAndTheTextFollowTheState)
   {
      // This local hides the fixture's method drawn, so the test reads its shapes through red and
      // textLeft.
      GuiButtonCtrl* drawn = button("text = \"Go\";");
      render(drawn);
      const float restingLeft = textLeft();
      EXPECT_EQ(red(DrawnShape::TextRun), 5u);
      EXPECT_EQ(red(DrawnShape::RectFill), 1u);
      EXPECT_EQ(red(DrawnShape::RectOutline), 3u);

      // Hovering changes the caption's colour only; the fill stays at 1 until the button is
      // pressed, when fill and border both change.
      moveTo(110, 110);
      render(drawn);
      EXPECT_EQ(red(DrawnShape::TextRun), 6u) << "highlighted";
      EXPECT_EQ(red(DrawnShape::RectFill), 1u);

      mouse(KEY_BUTTON0, SI_MAKE);
      render(drawn);
      EXPECT_EQ(red(DrawnShape::RectFill), 2u);
      EXPECT_EQ(red(DrawnShape::RectOutline), 4u);
      EXPECT_EQ(textLeft(), restingLeft + 1.0f) << "the caption moves while held down";
      // Released before the button is made inactive, so the last drawing is not of a held button.
      // The fill goes back to 1 although the pointer is still over it.
      mouse(KEY_BUTTON0, SI_BREAK);

      run("Button.setActive(false);");
      render(drawn);
      EXPECT_EQ(red(DrawnShape::TextRun), 7u);
      EXPECT_EQ(red(DrawnShape::RectFill), 1u);
   }
}

TEST_F(Buttons, APressIsHeardThroughTheProfilesButtonDownSound)
{
   ScratchHome folder;
   ASSERT_TRUE(folder.enter("orbrix-click"));
   WavTone tone;
   // 4410 frames at 44100 a second make a tenth of a second of tone.
   tone.rate = 44100;
   tone.frames = 4410;
   // The stream is a temporary, so the file is written and closed at the end of this statement,
   // before the audio profile can ask for it.
   std::ofstream(folder.path("click.wav"), std::ios::binary) << toneWav(tone);
   gResourceManager->addPath(folder.mRoot.c_str(), true);
   LoopbackOpenAL openAL;
   ASSERT_TRUE(startAudioDriver());
   run("new AudioDescription(ClickDescription) { volume = 1; };"
       "new AudioProfile(Click) { filename = \"" + folder.path("click.wav") + "\"; description = ClickDescription; };"
       "ButtonProfile.soundButtonDown = Click;");
   button();
   moveTo(110, 110);
   // Taken with the pointer already over the button, so hovering is shown to be silent and the
   // peak measured below can come only from the press.
   EXPECT_LT(LoopbackOpenAL::peak(LoopbackOpenAL::render(50)), 10);
   mouse(KEY_BUTTON0, SI_MAKE);
   EXPECT_GT(LoopbackOpenAL::peak(LoopbackOpenAL::render(50)), 5000) << "the click is heard";
   mouse(KEY_BUTTON0, SI_BREAK);
   // The driver is stopped before the folder holding its sound file is left, and while openAL
   // still exists.
   stopAudioDriver();
   folder.leave();
}
