#include "gui/controls/guiBackgroundCtrl.h"
#include "gui/controls/guiBitmapBorderCtrl.h"
#include "gui/controls/guiBitmapButtonCtrl.h"
#include "gui/controls/guiBitmapCtrl.h"
#include "gui/controls/guiBorderButtonCtrl.h"
#include "gui/controls/guiButtonCtrl.h"
#include "gui/controls/guiCheckBoxCtrl.h"
#include "gui/controls/guiColorPickerCtrl.h"
#include "gui/controls/guiFormCtrl.h"
#include "gui/controls/guiFrameSetCtrl.h"
#include "gui/controls/guiIconButtonCtrl.h"
#include "gui/controls/guiMessageVectorCtrl.h"
#include "gui/controls/guiProgressCtrl.h"
#include "gui/controls/guiScrollCtrl.h"
#include "gui/controls/guiSliderCtrl.h"
#include "gui/controls/guiTabBookCtrl.h"
#include "gui/controls/guiTabPageCtrl.h"
#include "gui/controls/guiTextCtrl.h"
#include "gui/controls/guiToolboxButtonCtrl.h"
#include "gui/controls/messageVector.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiScriptNotifyCtrl.h"

#include "console/consoleRegistration.h"

void registerGuiBitmapCtrlMethods();
void registerGuiButtonBaseCtrlMethods();
void registerGuiCheckBoxCtrlMethods();
void registerGuiCanvasMethods();
void registerGuiCanvasLayerMethods();
void registerGuiControlMethods();
void registerGuiTextCtrlMethods();
void registerGuiTickCtrlMethods();

void registerGuiBitmapButtonCtrlMethods();
void registerGuiIconButtonCtrlMethods();
void registerGuiToolboxButtonCtrlMethods();
void registerGuiSliderCtrlMethods();

void registerGuiFormCtrlMethods();
void registerGuiScrollCtrlMethods();
void registerGuiTabBookCtrlMethods();

void registerMessageVectorMethods();
void registerGuiFrameSetCtrlMethods();
void registerGuiColorPickerCtrlMethods();
void registerGuiMessageVectorCtrlMethods();

void registerGuiCoreClasses()
{
   ConsoleDeclareClass(GuiControlProfile);
   ConsoleDeclareClass(GuiCursor);
   ConsoleDeclareClass(GuiControl);
   ConsoleDeclareClass(GuiCanvas);
   ConsoleDeclareClass(GuiTickCtrl);
   ConsoleDeclareClass(GuiScriptNotifyCtrl);
   ConsoleDeclareClass(GuiTextCtrl);
   ConsoleDeclareClass(GuiButtonBaseCtrl);
   ConsoleDeclareClass(GuiButtonCtrl);
   registerGuiControlMethods();
   registerGuiTickCtrlMethods();
   registerGuiCanvasMethods();
   registerGuiCanvasLayerMethods();
   registerGuiTextCtrlMethods();
   registerGuiButtonBaseCtrlMethods();

   // Bitmap, icon, toolbox and border buttons, and the slider.
   ConsoleDeclareClass(GuiBitmapButtonCtrl);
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
   ConsoleDeclareClass(GuiTabPageCtrl);
   ConsoleDeclareClass(GuiFormCtrl);
   registerGuiScrollCtrlMethods();
   registerGuiTabBookCtrlMethods();
   registerGuiFormCtrlMethods();

   // Message vector and view, frame set and colour picker.
   ConsoleDeclareClass(MessageVector);
   ConsoleDeclareClass(GuiFrameSetCtrl);
   ConsoleDeclareClass(GuiColorPickerCtrl);
   ConsoleDeclareClass(GuiMessageVectorCtrl);
   registerMessageVectorMethods();
   registerGuiFrameSetCtrlMethods();
   registerGuiColorPickerCtrlMethods();
   registerGuiMessageVectorCtrlMethods();
}
