/*
 * Registers the GUI classes and their script methods with the console through one function,
 * registerGuiCoreClasses. It works group by group, declaring the classes of a group first and then
 * calling the functions that register their methods. Those functions are defined with the bindings
 * themselves and are only declared here. A new control needs its header and a class line, and, if
 * it has script methods, also a declaration and a call.
 */
#include "gui/controls/guiAutoScrollCtrl.h"
#include "gui/controls/guiAviBitmapCtrl.h"
#include "gui/controls/guiBackgroundCtrl.h"
#include "gui/controls/guiBitmapBorderCtrl.h"
#include "gui/controls/guiBitmapButtonCtrl.h"
#include "gui/controls/guiBitmapCtrl.h"
#include "gui/controls/guiBorderButtonCtrl.h"
#include "gui/controls/guiBubbleTextCtrl.h"
#include "gui/controls/guiButtonCtrl.h"
#include "gui/controls/guiCheckBoxCtrl.h"
#include "gui/controls/guiChunkedBitmapCtrl.h"
#include "gui/controls/guiColorPickerCtrl.h"
#include "gui/controls/guiControlArrayControl.h"
#include "gui/controls/guiDragAndDropControl.h"
#include "gui/controls/guiDynamicCtrlArrayControl.h"
#include "gui/controls/guiFadeinBitmapCtrl.h"
#include "gui/controls/guiFormCtrl.h"
#include "gui/controls/guiFrameSetCtrl.h"
#include "gui/controls/guiIconButtonCtrl.h"
#include "gui/controls/guiInputCtrl.h"
#include "gui/controls/guiMessageVectorCtrl.h"
#include "gui/controls/guiMouseEventCtrl.h"
#include "gui/controls/guiPaneControl.h"
#include "gui/controls/guiProgressCtrl.h"
#include "gui/controls/guiRolloutCtrl.h"
#include "gui/controls/guiScrollCtrl.h"
#include "gui/controls/guiSliderCtrl.h"
#include "gui/controls/guiStackControl.h"
#include "gui/controls/guiTabBookCtrl.h"
#include "gui/controls/guiTabPageCtrl.h"
#include "gui/controls/guiTextCtrl.h"
#include "gui/controls/guiToolboxButtonCtrl.h"
#include "gui/controls/guiVectorFieldCtrl.h"
#include "gui/controls/guiWindowCtrl.h"
#include "gui/controls/messageVector.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiScriptNotifyCtrl.h"
#include "gui/shiny/guiTheoraCtrl.h"

#include "console/consoleRegistration.h"

// These prototypes repeat definitions that live elsewhere, so a misspelt or renamed function still
// compiles here and shows up only as an unresolved symbol at link time.
void registerGuiBitmapButtonCtrlMethods();
void registerGuiBitmapCtrlMethods();
void registerGuiButtonBaseCtrlMethods();
void registerGuiCanvasLayerMethods();
void registerGuiCanvasMethods();
void registerGuiCheckBoxCtrlMethods();
void registerGuiChunkedBitmapCtrlMethods();
void registerGuiColorPickerCtrlMethods();
void registerGuiControlMethods();
void registerGuiDragAndDropControlMethods();
void registerGuiDynamicCtrlArrayControlMethods();
void registerGuiFormCtrlMethods();
void registerGuiFrameSetCtrlMethods();
void registerGuiIconButtonCtrlMethods();
void registerGuiMessageVectorCtrlMethods();
void registerGuiPaneControlMethods();
void registerGuiRolloutCtrlMethods();
void registerGuiScrollCtrlMethods();
void registerGuiSliderCtrlMethods();
void registerGuiStackControlMethods();
void registerGuiTabBookCtrlMethods();
void registerGuiTextCtrlMethods();
void registerGuiTheoraCtrlMethods();
void registerGuiTickCtrlMethods();
void registerGuiToolboxButtonCtrlMethods();
void registerMessageVectorMethods();

// Keep a class line ahead of the call that registers its methods. Because the calls name the
// register functions directly, the linker has to pull in the object files that define them, even
// from a static library, where an unreferenced file could be left out.
void registerGuiCoreClasses()
{
   // Several classes named in this function, such as GuiControlProfile, GuiTickCtrl,
   // GuiButtonBaseCtrl and GuiRadioCtrl, have no include of their own above and arrive through the
   // headers of other controls. Removing an include that looks unused can therefore break a line
   // with a different name.
   ConsoleDeclareClass(GuiControlProfile);
   ConsoleDeclareClass(GuiCursor);
   ConsoleDeclareClass(GuiControl);
   ConsoleDeclareClass(GuiCanvas);
   ConsoleDeclareClass(GuiTickCtrl);
   ConsoleDeclareClass(GuiScriptNotifyCtrl);
   ConsoleDeclareClass(GuiTextCtrl);
   ConsoleDeclareClass(GuiButtonBaseCtrl);
   ConsoleDeclareClass(GuiButtonCtrl);
   // Defined in guiControlMethods.cpp, where the list of GuiControl bindings is kept.
   registerGuiControlMethods();
   registerGuiTickCtrlMethods();
   registerGuiCanvasMethods();
   // No class line goes with this call; it sits next to the canvas methods.
   registerGuiCanvasLayerMethods();
   registerGuiTextCtrlMethods();
   registerGuiButtonBaseCtrlMethods();

   // Bitmap, icon, toolbox and border buttons, and the slider.
   ConsoleDeclareClass(GuiBitmapButtonCtrl);
   // This class and GuiBorderButtonCtrl have only a class line, with no register function of their
   // own; the other four in the group have both.
   ConsoleDeclareClass(GuiBitmapButtonTextCtrl);
   ConsoleDeclareClass(GuiIconButtonCtrl);
   ConsoleDeclareClass(GuiToolboxButtonCtrl);
   ConsoleDeclareClass(GuiBorderButtonCtrl);
   ConsoleDeclareClass(GuiSliderCtrl);
   registerGuiBitmapButtonCtrlMethods();
   registerGuiIconButtonCtrlMethods();
   registerGuiToolboxButtonCtrlMethods();
   registerGuiSliderCtrlMethods();

   // Bitmap, bitmap border and background controls, check boxes and radios, and the progress bar.
   ConsoleDeclareClass(GuiBitmapCtrl);
   // Of the six classes in this group only the bitmap control and the check box have a register
   // function. The border, background, radio and progress controls are declared as classes and
   // nothing more.
   ConsoleDeclareClass(GuiBitmapBorderCtrl);
   ConsoleDeclareClass(GuiBackgroundCtrl);
   ConsoleDeclareClass(GuiCheckBoxCtrl);
   ConsoleDeclareClass(GuiRadioCtrl);
   ConsoleDeclareClass(GuiProgressCtrl);
   registerGuiBitmapCtrlMethods();
   registerGuiCheckBoxCtrlMethods();

   // Scroll control, tab book and form.
   ConsoleDeclareClass(GuiScrollCtrl);
   ConsoleDeclareClass(GuiTabBookCtrl);
   // The page has a class line only; the register call below is for the book that goes with it.
   ConsoleDeclareClass(GuiTabPageCtrl);
   ConsoleDeclareClass(GuiFormCtrl);
   registerGuiScrollCtrlMethods();
   registerGuiTabBookCtrlMethods();
   registerGuiFormCtrlMethods();

   // Stacks, arrays, rollouts, panes and windows.
   ConsoleDeclareClass(GuiStackControl);
   // Not to be confused with GuiDynamicCtrlArrayControl on the next line: that one has a register
   // function, this one does not, and neither does GuiWindowCtrl.
   ConsoleDeclareClass(GuiControlArrayControl);
   ConsoleDeclareClass(GuiDynamicCtrlArrayControl);
   ConsoleDeclareClass(GuiRolloutCtrl);
   ConsoleDeclareClass(GuiPaneControl);
   ConsoleDeclareClass(GuiWindowCtrl);
   registerGuiStackControlMethods();
   registerGuiDynamicCtrlArrayControlMethods();
   registerGuiRolloutCtrlMethods();
   registerGuiPaneControlMethods();

   // The video control.
   ConsoleDeclareClass(GuiTheoraCtrl);
   registerGuiTheoraCtrlMethods();

   // Auto-scroll, drag and drop, chunked, fade-in and placeholder bitmaps, bubble, raw input, mouse-event
   // and vector-field controls.
   ConsoleDeclareClass(GuiAutoScrollCtrl);
   ConsoleDeclareClass(GuiDragAndDropControl);
   ConsoleDeclareClass(GuiChunkedBitmapCtrl);
   ConsoleDeclareClass(GuiFadeinBitmapCtrl);
   ConsoleDeclareClass(GuiAviBitmapCtrl);
   ConsoleDeclareClass(GuiBubbleTextCtrl);
   ConsoleDeclareClass(GuiInputCtrl);
   ConsoleDeclareClass(GuiMouseEventCtrl);
   ConsoleDeclareClass(GuiVectorFieldCtrl);
   // Two of the nine classes in this group have methods to register, so a missing call for the
   // other seven is no oversight to fill in without adding bindings first.
   registerGuiDragAndDropControlMethods();
   registerGuiChunkedBitmapCtrlMethods();

   // Message vector and view, frame set and colour picker.
   ConsoleDeclareClass(MessageVector);
   ConsoleDeclareClass(GuiFrameSetCtrl);
   ConsoleDeclareClass(GuiColorPickerCtrl);
   ConsoleDeclareClass(GuiMessageVectorCtrl);
   // MessageVector and GuiMessageVectorCtrl are separate classes with separate register functions
   // of similar name, and both calls are needed.
   registerMessageVectorMethods();
   registerGuiFrameSetCtrlMethods();
   registerGuiColorPickerCtrlMethods();
   registerGuiMessageVectorCtrlMethods();
}
