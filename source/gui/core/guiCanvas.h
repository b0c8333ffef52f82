#pragma once
// The canvas: the root control bound to the game window. Its children are the screen's top-level
// controls, the content first and the dialogs above it ordered by layer; it draws them every
// frame and is reached through the process-wide pointer and the object name "Canvas".

#include "gui/core/guiControl.h"
#include "sim/simObjectPtr.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GuiCursor;
struct InputEvent;
struct MouseMoveEvent;
class o2dSceneWindow;
class GuiTiledDialog;

class GuiCanvas : public GuiControl
{
   typedef GuiControl Parent;

public:
   ConsoleClass(GuiCanvas);

   GuiCanvas();
   ~GuiCanvas() override;

   // Opens the window and makes the one canvas; false when a canvas exists already or no display
   // device is current.
   static bool create(const char* title);

   // ---- Frame --------------------------------------------------------------------------------------
   // Lays out and pre-renders the tree, then (unless preRenderOnly) clears and draws every child
   // from the bottom up, and swaps buffers when bufferSwap is set. A zero-sized window draws
   // nothing.
   virtual void renderFrame(bool preRenderOnly, bool bufferSwap);
   virtual void paint();
   // Sizes the canvas and its children to the window.
   void fitToScreen();
   virtual void markDirtyRegion(S32 x, S32 y, S32 width, S32 height);
   // Makes the next frame repaint everything.
   virtual void clearDirtyRegions();
   // The union of the last three frames' update rectangles; the history moves on by one frame.
   virtual void mergeDirtyRegions(RectI& rect);
   // Hands the frame being drawn to the frame readers, then puts it on screen.
   virtual void swapBuffers();
   virtual void setRenderFront(bool front) { mRenderFront = front; }

   // The canvas's width x height RGB pixels, bottom row first, rows packed tightly.
   using FrameReader = std::function<void(U32 width, U32 height, const U8* pixels)>;
   // Draws a whole frame and hands it to reader just before it goes on screen: once a frame is
   // shown it cannot be read back on every display (composited desktops, Mesa under Xvfb). Asked
   // while a frame is being drawn (by script a control's drawing runs), that frame is the one
   // read; a frame that is not drawn (a window of no size) leaves the reader for the next one.
   void captureFrame(FrameReader reader);

   // ---- Content and dialogs ------------------------------------------------------------------------
   // The control goes directly above the first child; other children that are not canvas layers go
   // back to "GuiGroup".
   virtual void setContentControl(GuiControl* control);
   // The first child, null without children.
   virtual GuiControl* getContentControl();
   // Above every dialog of its layer and below those of higher layers.
   virtual void pushDialogControl(GuiControl* control, S32 layer);
   // Null pops the topmost child.
   virtual void popDialogControl(GuiControl* control);
   // The topmost child of that layer; nothing when no child has it.
   virtual void popDialogLayer(S32 layer);

   // ---- Cursor -------------------------------------------------------------------------------------
   // The cursor drawn when the control under the mouse names none; null draws the plain marker.
   virtual void setCanvasCursor(GuiCursor* cursor);
   GuiCursor* getCanvasCursor() const { return mDefaultCursor; }
   virtual bool isCursorEnabled() { return mCursorOn; }
   // Turning the cursor off forgets the control under it.
   virtual void setCursorEnabled(bool on);
   // Moves the platform cursor too.
   virtual void setCursorPosition(const Point2I& position);
   virtual void showPlatformCursor(bool show);
   virtual bool isPlatformCursorShown() { return mShowCursor; }

   // ---- Input --------------------------------------------------------------------------------------
   // True when the canvas consumed the event. Keys go to the first responder, Tab and the
   // accelerators; mouse buttons are counted and dispatched; wheel events also reach the action
   // maps.
   bool processInputEvent(const InputEvent* event);
   // The old first responder hears that it lost the focus.
   void setFirstResponderChild(GuiControl* child) override;
   // Moves the focus within the topmost child; true when it moved.
   bool tabNext();
   bool tabPrev();
   // Entries without a control or key are ignored; the first entry that matches a key wins.
   void addAcceleratorKey(GuiControl* control, U32 index, U32 keyCode, U32 modifier);
   // Moves the cursor and dispatches a move, or a drag while a button is down.
   void processMouseMoveEvent(const MouseMoveEvent* event);
   // Finds the control under the event's point; the old one hears it leave, the new one enter.
   virtual void updateMouseControl(const GuiEventInfo& event);
   // updateMouseControl at the cursor.
   virtual void refreshMouseControl();
   // While a control holds the lock, mouse events go to it alone.
   void mouseLock(GuiControl* control);
   void mouseUnlock(GuiControl* control);
   GuiControl* getMouseOverControl() const { return mMouseOverControl; }
   GuiControl* getMouseLockedControl() const { return mMouseLockedControl; }
   bool isLeftMouseDown() const { return mLeftDown; }
   bool isRightMouseDown() const { return mRightDown; }
   void setCursorPositionDirect(const Point2F& position) { mCursorPosition = position; }
   Point2I getCursorPosition() const { return Point2I(S32(mCursorPosition.x), S32(mCursorPosition.y)); }
   void setDoubleClickTime(U32 milliseconds) { mDoubleClickTime = milliseconds; }
   void setDoubleClickMoveBuffer(S32 width, S32 height)
   {
      mDoubleClickWidth = width;
      mDoubleClickHeight = height;
   }

   // ---- Layers -------------------------------------------------------------------------------------
   // Adds a named layer on top, with a scene window when it is not a control layer; the window's
   // id, else -1. Zero sizes take the default layer size.
   S32 createContentLayer(const char* name, bool isGui, S32 width, S32 height);
   // A registered scene window over a new scene graph, in no list yet; null for an empty name.
   o2dSceneWindow* createSceneWindow(const char* name, S32 width, S32 height);
   // The scene window leaves the list as it is destroyed.
   void removeSceneWindow(o2dSceneWindow* window);
   // The canvas deletes the listed windows last to first when it goes.
   void addSceneWindow(o2dSceneWindow* window) { mSceneWindows.push_back(window); }
   // A listed window ends its level and is deleted; others are left alone.
   void deleteSceneWindow(o2dSceneWindow* window);
   // A container control named name on the layer, viewing the world from its position through its
   // own scene window; the window's id, -1 when the layer is missing or has a child of that name.
   S32 createSubWindow(const char* name, const char* layerName, const RectI& bounds);
   // Ends the levels of the scene windows on the canvas layers.
   void endLevelSceneWindows();
   void setClearLayerColor(const ColorI& color);
   // The canvas child of that name, null when there is none.
   GuiControl* findLayer(const char* name);
   // The control remembers the layer and joins it when the layer exists.
   void addGui(GuiControl* control, const char* layerName);
   void changeGuiLayer(GuiControl* control, const char* layerName);
   // The control leaves its layer, asleep and still registered; the layer it left, or null.
   GuiControl* removeGui(GuiControl* control);
   void destroyGui(GuiControl* control);
   void destroyGuiByLayer(const char* layerName);
   // The dialog is listed even when the layer does not exist.
   void createDialog(const char* dialogName, const char* layerName, const char* imageMap, const RectI& bounds);
   // The first listed dialog of that name, null when none.
   GuiTiledDialog* findDialog(const char* dialogName);
   void destroyDialog(const char* dialogName);
   // Names in creation order, one blank between them.
   const char* getAllLayers() const { return mAllLayers.c_str(); }
   const char* getGuiLayers() const { return mGuiLayers.c_str(); }
   const char* getSceneLayers() const { return mSceneLayers.c_str(); }

private:
   typedef void (GuiControl::*MouseHandler)(const GuiEventInfo&);

   struct AcceleratorEntry
   {
      SimObjectPtr<GuiControl> control;
      U32 index;
      U32 keyCode;
      U32 modifier;
   };

   bool processKeyEvent(const InputEvent* event);
   bool processMouseAxis(const InputEvent* event, F32& coordinate, S32 limit);
   // A drag while a button is down, else a move.
   void dispatchMove();
   // The first entry for the key and modifiers, or nullptr.
   const AcceleratorEntry* findAccelerator(U32 keyCode, U32 modifier) const;
   // Empties the table; the callers register what stays reachable.
   void clearAccelerators() { mAccelerators.clear(); }
   // renderFrame's work, while the canvas counts as drawing a frame.
   void drawFrame(bool preRenderOnly, bool bufferSwap);
   // Reads the frame being drawn for the readers waiting for one.
   void handFrameToReaders();
   // Draws the tooltip of the control under the mouse once it has been hovered long enough.
   void renderTooltip(const Point2I& cursorPoint);
   // The clear layer and the four standard content layers.
   void createLayers();
   // How many of the bottom children a frame over the whole window draws by clearing it to the
   // colour of the last one's fill: each is a plain control filling the whole window, and all
   // but the last draw nothing else. The clear layer and a screen's opaque background are such
   // fills, and a software renderer pays a whole-window pass for each one drawn.
   U32 childrenDrawnByClear(const std::vector<SimObjectPtr<GuiControl>>& children, const RectI& update,
                            const Point2I& windowSize, ColorI& color) const;
   // The layers' profiles belong to the canvas, which outlives every control using them.
   GuiControlProfile* makeLayerProfile(const std::string& name, bool opaque);
   GuiControl* makeLayer(const char* name, GuiControlProfile* profile);
   // The dialogs, then the scene windows, before the children go.
   void destroySceneWindows();

   // Counts the click and dispatches a press or release of one button.
   void processButton(bool make, bool& lastFlag, void (GuiCanvas::*down)(const GuiEventInfo&),
                      void (GuiCanvas::*up)(const GuiEventInfo&));
   // Offers the event to the children from the top down until one uses it; the one that used it,
   // or null.
   template <typename Handler>
   GuiControl* dispatchLayered(const GuiEventInfo& event, Handler handler, bool moving);
   void checkLockMouseMove(const GuiEventInfo& event);
   // To the lock holder alone, else layered; the user becomes the mouse-over control.
   template <typename Handler>
   void dispatchTo(const GuiEventInfo& event, Handler handler, bool checkLock);
   void dispatchMouseDown(const GuiEventInfo& event);
   void dispatchMouseUp(const GuiEventInfo& event);
   void dispatchMouseMove(const GuiEventInfo& event);
   void dispatchMouseDragged(const GuiEventInfo& event);
   void dispatchRightMouseDown(const GuiEventInfo& event);
   void dispatchRightMouseUp(const GuiEventInfo& event);
   void dispatchRightMouseDragged(const GuiEventInfo& event);
   void dispatchMiddleMouseDown(const GuiEventInfo& event);
   void dispatchMiddleMouseUp(const GuiEventInfo& event);
   void dispatchMiddleMouseDragged(const GuiEventInfo& event);
   void dispatchMouseWheelUp(const GuiEventInfo& event);
   void dispatchMouseWheelDown(const GuiEventInfo& event);

   RectI mOldUpdateRect;
   RectI mPreviousUpdateRect;
   RectI mCurrentUpdateRect;
   bool mCursorOn = true;
   bool mShowCursor = true;
   bool mRenderFront = false;
   bool mDrawingFrame = false;
   std::vector<FrameReader> mFrameReaders;
   Point2F mCursorPosition = Point2F(0.0f, 0.0f);
   F32 mCursorMotionFactor = 1.0f;
   SimObjectPtr<GuiControl> mMouseOverControl;
   SimObjectPtr<GuiControl> mMouseLockedControl;
   bool mMouseOverClicked = false;
   U32 mPreviousMouseTime = 0;
   bool mLeftDown = false;
   bool mRightDown = false;
   bool mMiddleDown = false;
   GuiEventInfo mLastEvent;
   U8 mClickCount = 0;
   U32 mLastMouseDownTime = 0;
   bool mLeftLast = false;
   bool mMiddleLast = false;
   bool mRightLast = false;
   Point2F mLastMouseDownPoint = Point2F(0.0f, 0.0f);
   S32 mDoubleClickWidth;
   S32 mDoubleClickHeight;
   // The windowing library has no double-click time of its own.
   U32 mDoubleClickTime = 500;
   SimObjectPtr<GuiCursor> mDefaultCursor;
   std::vector<AcceleratorEntry> mAccelerators;
   U32 mHoverStartTime;
   SimObjectPtr<GuiControl> mHoverControl;
   Point2I mHoverPosition = Point2I(0, 0);
   bool mTooltipShown = false;
   U32 mHoverLeaveTime = 0;
   std::vector<o2dSceneWindow*> mSceneWindows;
   // Scripts may delete a dialog without the canvas; its entry then reads null.
   std::vector<SimObjectPtr<GuiControl>> mDialogs;
   std::vector<std::unique_ptr<GuiControlProfile>> mLayerProfiles;
   bool mShuttingDown = false;
   std::string mAllLayers;
   std::string mGuiLayers;
   std::string mSceneLayers;
};

// The one canvas, null before createCanvas and after the canvas is destroyed.
extern GuiCanvas* Canvas;
