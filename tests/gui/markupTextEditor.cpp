// The markup editor: typed characters, tab and newline go in at the cursor up to the character
// limit, the selection is deleted, cut and replaced, the cursor moves by character, line end
// and line, and is drawn as a line while the editor has the keys.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"

#include "gui/controls/guiMLTextCtrl.h"

#include <string>
#include <vector>

namespace
{
   // Sends key presses to a markup text editor and checks the text and cursor position that
   // result. Keys go straight to onKeyDown through key() and type(), so they work without the
   // editor being first responder. Selections are made with the mouse through the canvas instead.
   // Cursor positions count characters from 0, with a newline counting as one, and the pixel
   // positions rest on the fake font's fixed widths.
   class MarkupTextEditor : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // The fake font: 20 high, baseline 16, letters 9 and blanks 5 wide.
         run("new GuiControlProfile(EditorProfile) { modal = true; fontType = \"Arial\"; fontSize = 14; canKeyFocus = true;"
             " cursorColor = \"7 8 9\"; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);"
             "new GuiMLTextEditCtrl(Editor) { profile = EditorProfile; position = \"0 0\"; extent = \"200 100\"; };"
             "Content.add(Editor);");
         mEditor = control<GuiMLTextEditCtrl>("Editor");
      }

      // The result tells whether the editor handled the key, which can be true even when the text
      // stays the same. Keys that type no character leave ascii at 0.
      bool key(U8 keyCode, U16 ascii = 0, U8 modifier = 0)
      {
         GuiEventInfo event;
         event.keyCode = keyCode;
         event.ascii = ascii;
         event.modifier = modifier;
         return mEditor->onKeyDown(event);
      }

      // Takes lower case letters only, since the key code is counted on from KEY_A.
      bool type(char letter) { return key(U8(KEY_A + (letter - 'a')), U16(letter)); }

      std::string text() { return run("return Editor.getText();"); }

      void select(S32 start, S32 end)
      {
         // The text must be laid out before the mouse can be matched to characters. With letters 9
         // wide, select(1, 4) presses at x 10 and releases at x 37, just inside the characters at
         // 1 and 4. It suits only letters on the first line, as blanks are narrower.
         mEditor->reflowIfDirty();
         moveTo(start * 9 + 1, 5);
         mouseButton(KEY_BUTTON0, SI_MAKE);
         moveTo(end * 9 + 1, 5);
         mouseButton(KEY_BUTTON0, SI_BREAK);
      }

      GuiMLTextEditCtrl* mEditor = nullptr;
   };

   TEST_F(MarkupTextEditor, TypingStopsOneCharacterShortOfTheLimit)
   {
      // Nine characters under a limit of 10 already refuse another one, while eight accept it. The
      // key counts as handled in both cases.
      run("Editor.maxChars = 10; Editor.setText(\"abcdefghi\");");
      EXPECT_TRUE(type('x'));
      EXPECT_EQ(text(), "abcdefghi") << "refused";
      run("Editor.setText(\"abcdefgh\");");
      type('x');
      EXPECT_EQ(text(), "xabcdefgh");
      EXPECT_EQ(mEditor->getCursorPosition(), 1);
   }

   TEST_F(MarkupTextEditor, AnInsertionTakesOnlyWhatFitsAndMovesTheCursorByIt)
   {
      run("Editor.maxChars = 10; Editor.setText(\"abcdef\"); Editor.setCursorPosition(6);");
      const UTF16 pasted[] = {'1', '2', '3', '4', '5', '6'};
      // Six characters are offered at position 6, but only three fit before the text reaches 9,
      // one short of the limit. The cursor moves by those three.
      mEditor->insertChars(pasted, 6, 6);
      EXPECT_EQ(text(), "abcdef123");
      EXPECT_EQ(mEditor->getCursorPosition(), 9);
   }

   TEST_F(MarkupTextEditor, ReturnTabBackspaceAndDeleteEditAtTheCursor)
   {
      run("Editor.setText(\"abcd\"); Editor.setCursorPosition(2);");
      // The cursor goes from 2 to 3 with the newline and to 4 with the tab, and the two backspaces
      // bring it back to 2. Delete then removes the c after it without moving it.
      key(KEY_RETURN);
      EXPECT_EQ(text(), "ab\ncd");
      key(KEY_TAB);
      EXPECT_EQ(text(), "ab\n\tcd");
      EXPECT_EQ(mEditor->getCursorPosition(), 4);
      key(KEY_BACKSPACE);
      key(KEY_BACKSPACE);
      EXPECT_EQ(text(), "abcd");
      EXPECT_EQ(mEditor->getCursorPosition(), 2);
      key(KEY_DELETE);
      EXPECT_EQ(text(), "abd");
      run("Editor.setCursorPosition(3);");
      key(KEY_DELETE);
      EXPECT_EQ(text(), "abd") << "nothing after the end";
      run("Editor.setCursorPosition(0);");
      key(KEY_BACKSPACE);
      EXPECT_EQ(text(), "abd") << "nothing before the start";
   }

   TEST_F(MarkupTextEditor, TypingOverASelectionReplacesIt)
   {
      run("Editor.setText(\"abcde\");");
      // Selects bcd, the characters from 1 up to but not including 4. The x takes their place and
      // the cursor stands after it, at 2.
      select(1, 4);
      ASSERT_TRUE(mEditor->isSelectionActive());
      type('x');
      EXPECT_EQ(text(), "axe");
      EXPECT_EQ(mEditor->getCursorPosition(), 2);
      EXPECT_TRUE(key(KEY_A + ('x' - 'a'), 0, SI_LCTRL));
      EXPECT_EQ(text(), "axe") << "nothing to cut, handled all the same";
   }

   TEST_F(MarkupTextEditor, TheCursorMovesByCharacterLineEndAndLine)
   {
      // The lines start at 0, 5 and 8, and the newlines are at 4 and 7. End therefore stops at 4,
      // before the newline, and the three steps right from 3 cross it to reach 6.
      run("Editor.setText(\"abcd\\nef\\nghij\"); Editor.setCursorPosition(3);");
      key(KEY_HOME);
      EXPECT_EQ(mEditor->getCursorPosition(), 0);
      key(KEY_END);
      EXPECT_EQ(mEditor->getCursorPosition(), 4);
      key(KEY_LEFT);
      EXPECT_EQ(mEditor->getCursorPosition(), 3);
      key(KEY_RIGHT);
      key(KEY_RIGHT);
      key(KEY_RIGHT);
      EXPECT_EQ(mEditor->getCursorPosition(), 6);

      run("Editor.setCursorPosition(2);");
      key(KEY_UP);
      EXPECT_EQ(mEditor->getCursorPosition(), 2) << "nothing above the first line";
      // From column 2 the first step reaches 7, the end of ef, and the second reaches 10, the same
      // column of ghij.
      key(KEY_DOWN);
      key(KEY_DOWN);
      const S32 below = mEditor->getCursorPosition();
      EXPECT_EQ(below, 10);
      key(KEY_DOWN);
      EXPECT_EQ(mEditor->getCursorPosition(), below) << "nothing below the last line";
      key(KEY_UP);
      key(KEY_UP);
      EXPECT_EQ(mEditor->getCursorPosition(), 2) << "back in the same column";

      key(KEY_LEFT, 0, SI_LSHIFT);
      EXPECT_EQ(mEditor->getCursorPosition(), 2) << "shifted movement keys do not move the cursor";
   }

   TEST_F(MarkupTextEditor, EscapeRunsItsCommand)
   {
      run("Editor.escapeCommand = \"$escaped = 1;\"; $escaped = 0;");
      EXPECT_TRUE(key(KEY_ESCAPE));
      EXPECT_EQ(variable("$escaped"), "1");
   }

   TEST_F(MarkupTextEditor, TheCursorIsALineInItsColourWhileTheEditorHasTheKeys)
   {
      run("Editor.setText(\"abc\"); Editor.setCursorPosition(2);");
      mEditor->reflowIfDirty();
      // Without the keys no line is drawn at all, so the line found further down must be the
      // cursor.
      EXPECT_TRUE(only(render(mEditor), DrawnShape::Line).empty());
      run("Editor.makeFirstResponder(true);");
      ASSERT_TRUE(mEditor->isFirstResponder());
      std::vector<DrawnShape> lines = only(render(mEditor), DrawnShape::Line);
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].color[0], 7u);
      // Lines run through pixel centres.
      EXPECT_EQ(lines[0].vertices[0].x, 18.5f);
      EXPECT_EQ(lines[0].vertices[0].y, 0.5f);
      EXPECT_EQ(lines[0].vertices[1].y, 20.5f);
      // A colour set on the editor replaces the profile's cursorColor.
      run("Editor.setCursorColor(200, 0, 0, 255);");
      lines = only(render(mEditor), DrawnShape::Line);
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].color[0], 200u);
   }
}
