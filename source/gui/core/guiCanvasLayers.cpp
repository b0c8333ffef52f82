// The canvas's named layers: a clear layer at the bottom that fills the screen with one colour,
// and content layers above it, each a container for controls or the holder of one scene window
// with its own scene graph. Scripts make layers and read their names as text.

#include "gui/core/guiCanvas.h"

#include "O2D/o2dSceneWindow.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/stringTable.h"
#include "game/guiTiledDialog.h"
#include "platform/platformString.h"
#include "sim/simManager.h"
#include "sim/simObjectPtr.h"

#include <algorithm>
#include <cstring>

namespace
{
   // createLayers gives the bottom control this name and setClearLayerColor finds it by the same
   // one. createLayers puts it in none of the name lists kept for scripts.
   constexpr const char* ClearLayerName = "ZaredEvivuVazaz";

   // Used where a caller passes a width or height of 0. Layers that already exist keep their size
   // when these change.
   S32 gDefaultLayerWidth = 1024;
   S32 gDefaultLayerHeight = 768;

   void appendName(std::string& names, const char* name)
   {
      if (!names.empty())
      {
         names += ' ';
      }
      names += name;
   }

   // Content profiles would paint over the clear colour.
   void makeContentProfilesClear()
   {
      for (const char* name : {"GuiBlackContentProfile", "GuiContentProfile"})
      {
         if (auto* profile = dynamic_cast<GuiControlProfile*>(Sim::findObject(name)))
         {
            profile->mOpaque = false;
         }
      }
   }

   // The clear layer passes opaque as true and so paints mFillColor; content layers pass false,
   // which lets the layers below show through.
   void setUpLayerProfile(GuiControlProfile& profile, const std::string& name, bool opaque)
   {
      profile.assignName(name.c_str());
      profile.mOpaque = opaque;
      profile.mFillColor = ColorI(0, 0, 0, 255);
      profile.mBorder = 0;
      profile.mFontType = StringTable::insert("Arial");
      profile.mFontSize = 14;
      profile.mFontColor = ColorI(0, 0, 0, 255);
      profile.mFontColorHL = ColorI(32, 100, 100, 255);
      profile.mFontColorNA = ColorI(0, 0, 0, 255);
      profile.mFontColorSEL = ColorI(200, 200, 200, 255);
   }

   // Sets a field from text, as a script would, so the value is parsed by the field's type. The
   // null means no array index.
   void setField(SimObject& object, const char* field, const char* value)
   {
      object.setDataField(StringTable::insert(field), nullptr, value);
   }
}

// The canvas owns the profile through mLayerProfiles and callers borrow the raw pointer. It stays
// valid when the vector grows, because the unique_ptr moves and the profile doesn't.
GuiControlProfile* GuiCanvas::makeLayerProfile(const std::string& name, bool opaque)
{
   mLayerProfiles.push_back(std::make_unique<GuiControlProfile>());
   GuiControlProfile* profile = mLayerProfiles.back().get();
   setUpLayerProfile(*profile, name, opaque);
   return profile;
}

// Returns a named, registered control that isn't in the canvas yet; the caller sizes it and adds
// it. Null means that registration failed.
GuiControl* GuiCanvas::makeLayer(const char* name, GuiControlProfile* profile)
{
   GuiControl* layer = new GuiControl();
   layer->assignName(name);
   if (!layer->registerObject())
   {
      delete layer;
      return nullptr;
   }
   layer->setActiveState(true);
   layer->setCanvasLayer();
   layer->setControlProfile(profile);
   return layer;
}

// Creation order is drawing order, so the clear layer goes in before the content layers. The
// colour comes last because it needs the clear layer to be findable.
void GuiCanvas::createLayers()
{
   if (GuiControl* clear = makeLayer(ClearLayerName, makeLayerProfile(std::string(ClearLayerName) + "Profile", true)))
   {
      addObject(clear);
   }
   createContentLayer("Background", false, gDefaultLayerWidth, gDefaultLayerHeight);
   createContentLayer("BackgroundGui", true, gDefaultLayerWidth, gDefaultLayerHeight);
   createContentLayer("Foreground", false, gDefaultLayerWidth, gDefaultLayerHeight);
   createContentLayer("HUD", true, gDefaultLayerWidth, gDefaultLayerHeight);
   setClearLayerColor(ColorI(0, 0, 0, 255));
}

// The colour goes into the profile made for the clear layer alone, so other controls don't change
// with it. Without a clear layer it is dropped.
void GuiCanvas::setClearLayerColor(const ColorI& color)
{
   if (auto* clear = dynamic_cast<GuiControl*>(findObject(ClearLayerName)))
   {
      if (GuiControlProfile* profile = clear->getControlProfile())
      {
         profile->mFillColor = color;
      }
   }
   makeContentProfilesClear();
}

// Gives the scene window's id for a scene layer and -1 otherwise, so -1 from a control layer is no
// failure: ("HUD", true, 0, 0) makes a 1024 by 768 layer with the starting defaults and still
// returns -1.
S32 GuiCanvas::createContentLayer(const char* name, bool isGui, S32 width, S32 height)
{
   if (name == nullptr || name[0] == '\0')
   {
      return -1;
   }
   width = width == 0 ? gDefaultLayerWidth : width;
   height = height == 0 ? gDefaultLayerHeight : height;
   GuiControl* layer = makeLayer(name, makeLayerProfile(std::string(name) + "Profile", false));
   if (layer == nullptr)
   {
      return -1;
   }
   // The layer takes its size before the window goes in. The window follows its parent's width, so
   // a layer growing from 64 to 1024 around a 1024 wide window would stretch it to 1984.
   layer->resizeTo(Point2I(0, 0), Point2I(width, height));

   // Stays -1 when the scene window can't be made. The layer is then still added and listed in
   // mAllLayers, but not in mSceneLayers.
   S32 result = -1;
   StringTableEntry layerName = StringTable::insert(name);
   if (isGui)
   {
      appendName(mGuiLayers, layerName);
   }
   else if (o2dSceneWindow* window = createSceneWindow(name, width, height))
   {
      addSceneWindow(window);
      layer->addObject(window);
      result = S32(window->getId());
      appendName(mSceneLayers, layerName);
   }
   addObject(layer);
   appendName(mAllLayers, layerName);
   return result;
}

// Builds a scene graph and a window that views it. The caller still has to pass the window to
// addSceneWindow and put it into a layer, as createContentLayer does. Defaults are applied here
// too, so a direct caller may pass 0.
o2dSceneWindow* GuiCanvas::createSceneWindow(const char* name, S32 width, S32 height)
{
   if (name == nullptr || name[0] == '\0')
   {
      return nullptr;
   }
   width = width == 0 ? gDefaultLayerWidth : width;
   height = height == 0 ? gDefaultLayerHeight : height;

   auto* graph = new o2dSceneGraph();
   graph->assignName((std::string(name) + "SceneGraph").c_str());
   if (!graph->registerObject())
   {
      delete graph;
      return nullptr;
   }
   // Scripts reach the graph by name and may outlive its window; the simulation frees it.
   Sim::getRootGroup()->addObject(graph);
   // Room enough for two 32-bit numbers: at most 11 characters each, a space and the ending zero
   // make 24.
   char size[64];
   strFormat(size, sizeof(size), "%d %d", width, height);
   setField(*graph, "cameraPosition", "0 0");
   setField(*graph, "cameraSize", size);

   auto* window = new o2dSceneWindow();
   window->setSceneGraph(graph);
   const std::string windowName = std::string(name) + "SceneWindow";
   GuiControlProfile* profile = makeLayerProfile(windowName + "Profile", false);
   profile->mModal = true;
   window->setControlProfile(profile);
   // These rules keep the window as large as its layer: when a 1024 by 768 layer becomes 1280 by
   // 720, the window gains 256 in width and loses 48 in height.
   setField(*window, "HorizSizing", "width");
   setField(*window, "VertSizing", "height");
   setField(*window, "isContainer", "0");
   setField(*window, "hovertime", "1000");
   setField(*window, "lockMouse", "0");
   setField(*window, "useWindowMouseEvents", "1");
   setField(*window, "useObjectMouseEvents", "1");
   window->resizeTo(Point2I(0, 0), Point2I(width, height));
   window->setCanSaveFlag(true);
   window->assignName(windowName.c_str());
   if (!window->registerObject())
   {
      delete window;
      return nullptr;
   }
   const F32 viewWidth = F32(U32(width));
   const F32 viewHeight = F32(U32(height));
   window->setCurrentCameraArea(RectF(0.0f, 0.0f, viewWidth, viewHeight));
   window->setCurrentCameraPosition({0.0f, 0.0f}, viewWidth, viewHeight);
   return window;
}

// A null or empty name gives null. What is found need only be a control, so the clear layer can be
// found as well.
GuiControl* GuiCanvas::findLayer(const char* name)
{
   return name && name[0] ? dynamic_cast<GuiControl*>(findObject(name)) : nullptr;
}

// The layer name is recorded even if no such layer exists. Recording comes first so that scripts
// run when addObject wakes the control can already read it.
void GuiCanvas::addGui(GuiControl* control, const char* layerName)
{
   control->setLayerName(StringTable::insert(layerName));
   if (GuiControl* layer = findLayer(layerName))
   {
      layer->addObject(control);
   }
}

// If the recorded layer can't be found, nothing is taken out and the call amounts to addGui.
void GuiCanvas::changeGuiLayer(GuiControl* control, const char* layerName)
{
   if (std::strcmp(control->getLayerName(), layerName) == 0)
   {
      return;
   }
   if (GuiControl* layer = findLayer(control->getLayerName()))
   {
      layer->removeObject(control);
   }
   addGui(control, layerName);
}

GuiControl* GuiCanvas::removeGui(GuiControl* control)
{
   // Found before the recorded name is replaced, since the lookup depends on that name.
   GuiControl* layer = findLayer(control->getLayerName());
   control->setLayerName(StringTable::insert(""));
   if (layer)
   {
      layer->removeObject(control);
   }
   return layer;
}

void GuiCanvas::destroyGui(GuiControl* control)
{
   // A control in no known layer is left alive: removeGui returns null and the delete is skipped.
   if (removeGui(control))
   {
      control->deleteObject();
   }
}

void GuiCanvas::destroyGuiByLayer(const char* layerName)
{
   GuiControl* layer = findLayer(layerName);
   if (!layer)
   {
      return;
   }
   // Takes the first child until none is left, because removal shrinks the set and would upset an
   // iterator. The layer itself stays, but a scene layer's window is a child too and goes.
   while (!layer->empty())
   {
      auto* child = static_cast<GuiControl*>(layer->first());
      child->setLayerName(StringTable::insert(""));
      layer->removeObject(child);
      child->deleteObject();
   }
}

void GuiCanvas::endLevelSceneWindows()
{
   // A script's endLevel may delete windows, which takes them out of the list.
   const std::vector<SimObjectPtr<o2dSceneWindow>> windows(mSceneWindows.begin(), mSceneWindows.end());
   for (const SimObjectPtr<o2dSceneWindow>& window : windows)
   {
      // Turns null when an earlier window's script has deleted this one. Windows added during the
      // loop aren't in the copy and get no call.
      if (window)
      {
         Con::callMethod(window, 1, "endLevel");
      }
   }
}

void GuiCanvas::removeSceneWindow(o2dSceneWindow* window)
{
   // destroySceneWindows empties the list on its own, so calls that arrive while it deletes
   // windows have nothing to do.
   if (mShuttingDown)
   {
      return;
   }
   // The pointer is compared but not followed, which lets deleteSceneWindow pass a window that its
   // script has already deleted.
   auto found = std::find(mSceneWindows.begin(), mSceneWindows.end(), window);
   if (found != mSceneWindows.end())
   {
      mSceneWindows.erase(found);
   }
}

void GuiCanvas::deleteSceneWindow(o2dSceneWindow* window)
{
   if (std::find(mSceneWindows.begin(), mSceneWindows.end(), window) == mSceneWindows.end())
   {
      return;
   }
   // endLevel may delete the window itself, which takes it out of the list.
   const SimObjectPtr<o2dSceneWindow> held = window;
   Con::callMethod(window, 1, "endLevel");
   removeSceneWindow(window);
   // Null once endLevel has deleted the window, which prevents a second delete.
   if (held)
   {
      held->deleteObject();
   }
}

S32 GuiCanvas::createSubWindow(const char* name, const char* layerName, const RectI& bounds)
{
   GuiControl* layer = findLayer(layerName);
   // A name already found in this layer ends the call with -1; an unnamed control skips that test.
   if (layer == nullptr || (name && name[0] && layer->findObject(name)))
   {
      return -1;
   }
   GuiControl* control = new GuiControl();
   control->assignName(name);
   if (!control->registerObject())
   {
      delete control;
      return -1;
   }
   // Comes before the profile is read: on an awake layer this wakes the control, and onWake gives
   // it a profile if it has none. On a sleeping layer the profile may still be null.
   layer->addObject(control);
   // As written for sub windows: the shared profile itself loses its border and fill.
   if (GuiControlProfile* profile = control->getControlProfile())
   {
      profile->mBorder = 0;
      profile->mOpaque = false;
   }
   setField(*control, "isContainer", "1");
   control->resizeTo(bounds.point, bounds.extent);
   return control->createOwnSceneWindow(name);
}

// With an unknown layer the dialog is still made and kept in mDialogs, so it can be found by name
// while belonging to no layer.
void GuiCanvas::createDialog(const char* dialogName, const char* layerName, const char* imageMap,
                             const RectI& bounds)
{
   auto* dialog = new GuiTiledDialog();
   dialog->assignName(dialogName);
   if (!dialog->registerObject())
   {
      delete dialog;
      return;
   }
   if (GuiControl* layer = findLayer(layerName))
   {
      dialog->setLayerName(StringTable::insert(layerName));
      layer->addObject(dialog);
   }
   if (GuiControlProfile* profile = dialog->getControlProfile())
   {
      profile->mBorder = 0;
   }
   dialog->setImageMap(imageMap);
   dialog->moveTo(bounds.point);
   dialog->setWidth(bounds.extent.x);
   dialog->setHeight(bounds.extent.y);
   // Held by an object pointer, so a dialog deleted elsewhere leaves a null entry that findDialog
   // and destroySceneWindows step over.
   mDialogs.push_back(dialog);
}

GuiTiledDialog* GuiCanvas::findDialog(const char* dialogName)
{
   for (const SimObjectPtr<GuiControl>& dialog : mDialogs)
   {
      if (dialog && dialog->getName() && std::strcmp(dialog->getName(), dialogName) == 0)
      {
         return static_cast<GuiTiledDialog*>(dialog.getObject());
      }
   }
   return nullptr;
}

void GuiCanvas::destroyDialog(const char* dialogName)
{
   GuiTiledDialog* dialog = findDialog(dialogName);
   if (!dialog)
   {
      return;
   }
   dialog->setLayerName(StringTable::insert(""));
   // findDialog has just returned this entry, so the search can't miss and erase gets a valid
   // position.
   mDialogs.erase(std::find_if(mDialogs.begin(), mDialogs.end(),
                               [dialog](const SimObjectPtr<GuiControl>& entry) { return entry == dialog; }));
   dialog->deleteObject();
}

// Deletes the windows without calling endLevel; run endLevelSceneWindows earlier if scripts should
// hear of the end.
void GuiCanvas::destroySceneWindows()
{
   while (!mDialogs.empty())
   {
      GuiControl* dialog = mDialogs.back();
      mDialogs.pop_back();
      if (dialog)
      {
         dialog->setLayerName(StringTable::insert(""));
         dialog->deleteObject();
      }
   }
   mShuttingDown = true;
   while (!mSceneWindows.empty())
   {
      o2dSceneWindow* window = mSceneWindows.back();
      // Popped before the delete, so the loop ends although removeSceneWindow no longer takes
      // windows out.
      mSceneWindows.pop_back();
      window->deleteObject();
   }
}

ConsoleMethod(GuiCanvas, addContentLayer, S32, 4, 6,
              "(name, bIsGui [, width [, height]]) Adds a layer on top; the id of a scene layer's window, "
              "else -1.")
{
   // The counts include the method name and the object, so arguments start at argv[2].
   // addContentLayer("Map", false, 800) gives argc 5: width 800 and height 0, which becomes the
   // default.
   const S32 width = argc > 4 ? strToInt(argv[4]) : 0;
   const S32 height = argc > 5 ? strToInt(argv[5]) : 0;
   return object->createContentLayer(argv[2], strToBool(argv[3]), width, height);
}

ConsoleMethod(GuiCanvas, insertContentLayer, void, 5, 7,
              "(name, bIsGui, layer [, width [, height]]) Adds a layer drawn just below the named layer.")
{
   const S32 width = argc > 5 ? strToInt(argv[5]) : 0;
   const S32 height = argc > 6 ? strToInt(argv[6]) : 0;
   object->createContentLayer(argv[2], strToBool(argv[3]), width, height);
   // The layer is made on top and then moved, since reOrder works on an object already in the
   // canvas.
   if (SimObject* layer = object->findLayer(argv[2]))
   {
      object->reOrder(layer, object->findLayer(argv[4]));
   }
}

namespace
{
   // On failure prints a message with the console method's name, taken from argv[0], and returns
   // null, so callers just skip their work.
   GuiControl* findControlArgument(const char* method, const char* handle)
   {
      auto* control = dynamic_cast<GuiControl*>(Sim::findObject(handle));
      if (!control)
      {
         Con::print("%s(): Invalid control: %s", method, handle);
      }
      return control;
   }
}

ConsoleMethod(GuiCanvas, createSubWindow, S32, 8, 8,
              "(name, layerName, x, y, width, height) Makes a control on the layer that views the scene "
              "through a window of its own; the window's id, else -1.")
{
   return object->createSubWindow(argv[2], argv[3],
                                  RectI(strToInt(argv[4]), strToInt(argv[5]), strToInt(argv[6]), strToInt(argv[7])));
}

ConsoleMethod(GuiCanvas, createDialog, void, 9, 9,
              "(dialogName, layerName, imageMap, x, y, width, height) Makes a tiled dialog on the layer.")
{
   object->createDialog(argv[2], argv[3], argv[4],
                        RectI(strToInt(argv[5]), strToInt(argv[6]), strToInt(argv[7]), strToInt(argv[8])));
}

ConsoleMethod(GuiCanvas, getDialog, S32, 3, 3, "(dialogName) The dialog's id, 0 when there is none.")
{
   GuiTiledDialog* dialog = object->findDialog(argv[2]);
   return dialog ? S32(dialog->getId()) : 0;
}

ConsoleMethod(GuiCanvas, addGuiToDialog, void, 4, 4, "(dialogName, gui) Puts the control into the dialog.")
{
   // Both lookups run before the test, so a wrong control is reported even when the dialog is
   // missing too.
   GuiControl* control = findControlArgument(argv[0], argv[3]);
   GuiTiledDialog* dialog = object->findDialog(argv[2]);
   if (control && dialog)
   {
      dialog->addObject(control);
   }
}

ConsoleMethod(GuiCanvas, destroyDialog, void, 3, 3, "(dialogName) Deletes the dialog.")
{
   object->destroyDialog(argv[2]);
}

ConsoleMethod(GuiCanvas, addGui, void, 4, 4, "(gui, layerName) Puts the control into the layer.")
{
   if (GuiControl* control = findControlArgument(argv[0], argv[2]))
   {
      object->addGui(control, argv[3]);
   }
}

ConsoleMethod(GuiCanvas, changeGuiLayer, void, 4, 4, "(gui, layerName) Moves the control to another layer.")
{
   if (GuiControl* control = findControlArgument(argv[0], argv[2]))
   {
      object->changeGuiLayer(control, argv[3]);
   }
}

ConsoleMethod(GuiCanvas, removeGui, void, 3, 3, "(gui) Takes the control out of its layer.")
{
   if (GuiControl* control = findControlArgument(argv[0], argv[2]))
   {
      object->removeGui(control);
   }
}

ConsoleMethod(GuiCanvas, destroyGui, void, 3, 3, "(gui) Takes the control out of its layer and deletes it.")
{
   if (GuiControl* control = findControlArgument(argv[0], argv[2]))
   {
      object->destroyGui(control);
   }
}

ConsoleMethod(GuiCanvas, destroyGuiByLayer, void, 3, 3, "(guiLayer) Deletes every control of the layer.")
{
   object->destroyGuiByLayer(argv[2]);
}

ConsoleMethod(GuiCanvas, getGui, S32, 3, 3, "(guiName) The control's id, 0 when there is none.")
{
   // Not limited to the canvas's layers: the whole simulation is searched. A miss prints a message
   // besides giving 0.
   GuiControl* control = findControlArgument(argv[0], argv[2]);
   return control ? S32(control->getId()) : 0;
}

ConsoleMethod(GuiCanvas, getAllLayers, const char*, 2, 2, "() The content layers' names, bottom first.")
{
   return object->getAllLayers();
}

ConsoleMethod(GuiCanvas, getGuiLayers, const char*, 2, 2, "() The control layers' names, bottom first.")
{
   return object->getGuiLayers();
}

ConsoleMethod(GuiCanvas, getSceneLayers, const char*, 2, 2, "() The scene layers' names, bottom first.")
{
   return object->getSceneLayers();
}

ConsoleFunction(setDefaultLayerWidthHeight, void, 3, 3, "(width, height) The size of layers made from now on.")
{
   gDefaultLayerWidth = strToInt(argv[1]);
   gDefaultLayerHeight = strToInt(argv[2]);
}

ConsoleFunction(setClearLayerColor, void, 4, 4, "(red, green, blue) The colour the screen is cleared to.")
{
   // Ignored until the canvas exists. The casts to U8 keep the low eight bits, so 255 stays 255
   // while 256 becomes 0.
   if (Canvas)
   {
      Canvas->setClearLayerColor(
         ColorI(U8(strToInt(argv[1])), U8(strToInt(argv[2])), U8(strToInt(argv[3])), 255));
   }
}

// Holds one entry for each console method and function defined above; a new one needs its line
// here too.
void registerGuiCanvasLayerMethods()
{
   ConsoleDeclareMethod(GuiCanvas, addContentLayer);
   ConsoleDeclareMethod(GuiCanvas, insertContentLayer);
   ConsoleDeclareMethod(GuiCanvas, createSubWindow);
   ConsoleDeclareMethod(GuiCanvas, createDialog);
   ConsoleDeclareMethod(GuiCanvas, getDialog);
   ConsoleDeclareMethod(GuiCanvas, addGuiToDialog);
   ConsoleDeclareMethod(GuiCanvas, destroyDialog);
   ConsoleDeclareMethod(GuiCanvas, addGui);
   ConsoleDeclareMethod(GuiCanvas, changeGuiLayer);
   ConsoleDeclareMethod(GuiCanvas, removeGui);
   ConsoleDeclareMethod(GuiCanvas, destroyGui);
   ConsoleDeclareMethod(GuiCanvas, destroyGuiByLayer);
   ConsoleDeclareMethod(GuiCanvas, getGui);
   ConsoleDeclareMethod(GuiCanvas, getAllLayers);
   ConsoleDeclareMethod(GuiCanvas, getGuiLayers);
   ConsoleDeclareMethod(GuiCanvas, getSceneLayers);
   ConsoleDeclare(setDefaultLayerWidthHeight);
   ConsoleDeclare(setClearLayerColor);
}
