#include "gui/controls/guiButtonCtrl.h"
#include "gui/controls/guiTextCtrl.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiScriptNotifyCtrl.h"

#include "gui/controls/guiBitmapButtonCtrl.h"
#include "gui/controls/guiBorderButtonCtrl.h"
#include "gui/controls/guiIconButtonCtrl.h"
#include "gui/controls/guiSliderCtrl.h"
#include "gui/controls/guiToolboxButtonCtrl.h"

#include "gui/controls/guiColorPickerCtrl.h"
#include "gui/controls/guiFrameSetCtrl.h"
#include "gui/controls/messageVector.h"

#include "console/consoleRegistration.h"

void registerGuiButtonBaseCtrlMethods();
void registerGuiCanvasMethods();
void registerGuiCanvasLayerMethods();
void registerGuiControlMethods();
void registerGuiTextCtrlMethods();
void registerGuiTickCtrlMethods();

void registerGuiBitmapButtonCtrlMethods();
void registerGuiIconButtonCtrlMethods();
void registerGuiToolboxButtonCtrlMethods();
void registerGuiSliderCtrlMethods();

void registerMessageVectorMethods();
void registerGuiFrameSetCtrlMethods();
void registerGuiColorPickerCtrlMethods();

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

   // Message vector and view, frame set and colour picker.
   ConsoleDeclareClass(MessageVector);
   ConsoleDeclareClass(GuiFrameSetCtrl);
   ConsoleDeclareClass(GuiColorPickerCtrl);
   registerMessageVectorMethods();
   registerGuiFrameSetCtrlMethods();
   registerGuiColorPickerCtrlMethods();
}
