#pragma once
// The text, list and editor controls as the basic controls see them before those controls exist:
// the GUI editor's mode, add set and selection; an empty menu bar; and a markup view that only
// keeps its text.

#include "core/stringBuffer.h"
#include "gui/controls/guiTextCtrl.h"

class GuiEditCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   ConsoleClass(GuiEditCtrl);

   ~GuiEditCtrl() override;

   // An awake editor is the active one and puts the GUI in editing mode.
   bool onWake() override;
   void onSleep() override;

   // Tells the editor's script ("onControlInspectPreApply") that the control is about to change.
   void controlInspectPreApply(GuiControl* control);
   // Clears the selection ("onClearSelected"); any control but the add set then becomes the one
   // selected control ("onAddSelected").
   void setSelection(GuiControl* control);
   GuiControl* getSelection() const { return mSelection; }
   // The container new controls go into.
   GuiControl* getCurrentAddSet() const { return mCurrentAddSet; }
   void setCurrentAddSet(GuiControl* control) { mCurrentAddSet = control; }

private:
   SimObjectPtr<GuiControl> mCurrentAddSet;
   SimObjectPtr<GuiControl> mSelection;
};

// Set while a GUI editor is awake; sActiveGuiEditor is that editor.
extern bool sGuiEditorActive;
extern GuiEditCtrl* sActiveGuiEditor;

// The in-canvas menu bar: no menus and no open menu; its clock starts only when asked.
class GuiMenuBar : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiMenuBar);
   static void initPersistFields();

   GuiMenuBar();

private:
   S32 mPadding = 0;
   S32 mHorizontalMargin = 6;
   S32 mVerticalMargin = 1;
   S32 mBitmapToTextSpacing = 2;
   S32 mHoverThreshold = 30;
};

// The markup text view: keeps its text, laid out by no one yet.
class GuiMLTextCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiMLTextCtrl);

   GuiMLTextCtrl();

   // The first length bytes of the UTF-8 text, cut to the character limit when there is one;
   // the cursor goes to the start and the selection is dropped.
   void setTextContent(U32 length, const char* text);
   const StringBuffer& getTextContent() const { return mTextBuffer; }

private:
   StringBuffer mTextBuffer;
   S32 mLineSpacing = 2;
   // Negative: no limit.
   S32 mMaxChars = -1;
   U32 mCursorPosition = 0;
   bool mSelectionActive = false;
   bool mDirty = true;
};
