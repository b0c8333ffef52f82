#pragma once
// The base of every user-interface element. A control is a group whose members are its child
// controls, so the interface is one tree of script objects under the canvas. A control keeps its
// place and size in its parent's coordinates, follows its parent's resizing by its sizing rules,
// wakes and sleeps with the tree, and takes mouse and key input (guiControlInput.cpp).

#include "dgl/gFont.h"
#include "gui/core/guiTypes.h"
#include "sim/simGroup.h"
#include "sim/simObjectPtr.h"

#include <vector>

class GuiCanvas;
struct InputEvent;
class LangTable;
class o2dSceneObject;
class o2dSceneWindow;

class GuiControl : public SimGroup
{
   typedef SimGroup Parent;

public:
   ConsoleClass(GuiControl);
   static void initPersistFields();

   enum SizingRule
   {
      SizeRight = 0, // or bottom: unchanged
      SizeWidth = 1, // or height: grows with the parent
      SizeLeft = 2,  // or top: moves with the parent's far edge
      SizeCenter = 3,
      SizeRelative = 4
   };

   GuiControl();
   ~GuiControl() override;

   bool onAdd() override;
   void onRemove() override;
   void inspectPreApply() override;
   void inspectPostApply() override;
   // Only when the control and every ancestor can be saved.
   void write(Stream& stream, U32 tabStop, U32 flags = 0) override;
   // Only controls; an awake control wakes its new child.
   void addObject(SimObject* object) override;
   // An awake child sleeps before it goes.
   void removeObject(SimObject* object) override;

   // ---- Tree ---------------------------------------------------------------------------------------
   GuiControl* getParentControl() const;
   // Self-clearing pointers to the children, for walks during which script may delete any of them.
   std::vector<SimObjectPtr<GuiControl>> childSnapshot() const;
   // The canvas at the top of the tree, or null for a control outside a canvas tree.
   GuiCanvas* getRootCanvas() const;
   Point2I localToGlobalCoord(const Point2I& point) const;
   Point2I globalToLocalCoord(const Point2I& point) const;
   // Children first, in list order, then this control.
   void awaken();
   void sleep();
   void preRender();
   virtual bool controlIsChild(GuiControl* child);

   // ---- State --------------------------------------------------------------------------------------
   bool isVisible() const { return mVisible; }
   bool isActive() const { return mActive; }
   bool isAwake() const { return mAwake; }
   bool isContainer() const { return mIsContainer; }
   void setContainer(bool container) { mIsContainer = container; }
   bool isCanvasLayer() const { return mCanvasLayer; }
   void setCanvasLayer() { mCanvasLayer = true; }
   // The canvas layer the control was put into by name.
   StringTableEntry getLayerName() const { return mLayerName; }
   void setLayerName(StringTableEntry name) { mLayerName = name; }
   S32 getLayer() const { return mLayer; }
   void setLayer(S32 layer) { mLayer = layer; }
   bool getCanSave() const { return mCanSave; }
   void setCanSaveFlag(bool canSave) { mCanSave = canSave; }
   bool canSaveWithParents() const;
   GuiControlProfile* getControlProfile() const { return mProfile; }
   // An awake control moves its profile reference to the new profile.
   void setControlProfile(GuiControlProfile* profile);
   void setActiveState(bool active);
   void setMouseEventConsumed(bool consumed) { mMouseEventConsumed = consumed; }
   bool takeMouseEventConsumed();
   // The scene object this control is attached to and placed over; it detaches when either goes.
   o2dSceneObject* getAttachedSceneObject() const;
   void setAttachedSceneObject(o2dSceneObject* object);
   void setSizingLeftCenter();
   LangTable* getLangTable();
   const char* getLangString(S32 id);
   const char* getScriptFile() const { return mScriptFile ? mScriptFile : ""; }

   // ---- Place and size -----------------------------------------------------------------------------
   const Point2I& getPosition() const { return mBounds.point; }
   const Point2I& getExtent() const { return mBounds.extent; }
   const RectI& getBounds() const { return mBounds; }
   const Point2I& getMinExtent() const { return mMinExtent; }
   // Stores the position alone: no layout, no redraw.
   void setPositionDirect(const Point2I& position) { mBounds.point = position; }

   virtual void setPixelPerfect(bool on) { mPixelPerfect = on; }
   virtual U8 getPixelAlphaAt(F32 x, F32 y);
   virtual void setVisibility(bool visible);
   virtual void getScrollLineSizes(U32* rowHeight, U32* columnWidth);
   virtual void getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEventInfo& event);
   // The extent is held at minExtent or above; a change of extent lays out the children and tells
   // the parent, a move alone tells no one.
   virtual void resizeTo(const Point2I& position, const Point2I& extent);
   virtual void moveTo(const Point2I& position);
   virtual void setSize(const Point2I& size);
   virtual void setBounds(const RectI& bounds);
   virtual void setLeft(S32 x);
   virtual void setTop(S32 y);
   virtual void setWidth(S32 width);
   virtual void setHeight(S32 height);
   virtual void childResized(GuiControl* child);
   virtual void parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent);
   virtual void setUpdate();
   // Fills an opaque profile's rectangle, draws its border, then the children
   // (guiControlRender.cpp).
   virtual void onRender(const Point2I& offset, const RectI& updateRect);
   // What onRender draws over the fill: the border, then the children.
   void renderOverFill(const Point2I& offset, const RectI& updateRect);
   // The tooltip bubble near the cursor; false when there is nothing to show.
   virtual bool renderTooltip(const Point2I& cursorPosition, const char* text);
   // Each visible child that meets the update rectangle, clipped to where they meet, in list
   // order.
   void renderChildControls(const Point2I& offset, const RectI& updateRect);
   // One line of text placed in the box by the justification and centred vertically.
   void renderJustifiedText(const Point2I& offset, const Point2I& extent, const char* text);
   // Asks the canvas to redraw a part of this control.
   void setDirtyRegion(const Point2I& position, const Point2I& extent);

   // ---- Life ---------------------------------------------------------------------------------------
   virtual bool onWake();
   virtual void onSleep();
   virtual void onPreRender() {}
   virtual void onChildRemoved(GuiControl* child);
   virtual void onChildAdded(GuiControl* child);
   virtual const char* getScriptValue() { return nullptr; }
   virtual void setScriptValue(const char* value);

   // ---- Input (guiControlInput.cpp) ----------------------------------------------------------------
   // point is in the parent's coordinates.
   virtual bool containsPoint(const Point2I& point);
   // point in this control's coordinates, canvasPoint the same point on the canvas; layer 0 or
   // more leaves out children of higher layers.
   virtual GuiControl* findHitControlAt(const Point2I& point, const Point2I& canvasPoint, S32 layer);
   // Whether a press at point (in this control's coordinates) is the control's own to handle where
   // none of its children is hit. A container answers true only where its own class acts on
   // presses (tabs, headers, caption bars, dividers); elsewhere presses go through its empty parts
   // to what lies below.
   virtual bool takesPressAt(const Point2I&) const { return false; }
   virtual bool onInputEvent(const InputEvent& event);
   virtual void onMouseUp(const GuiEventInfo& event);
   virtual void onMouseDown(const GuiEventInfo& event);
   virtual void onMouseMove(const GuiEventInfo& event);
   virtual void onMouseDragged(const GuiEventInfo& event);
   virtual void onMouseEnter(const GuiEventInfo& event);
   virtual void onMouseLeave(const GuiEventInfo& event);
   virtual bool onMouseWheelUp(const GuiEventInfo& event);
   virtual bool onMouseWheelDown(const GuiEventInfo& event);
   virtual void onRightMouseDown(const GuiEventInfo& event);
   virtual void onRightMouseUp(const GuiEventInfo& event);
   virtual void onRightMouseDragged(const GuiEventInfo& event);
   virtual void onMiddleMouseDown(const GuiEventInfo& event);
   virtual void onMiddleMouseUp(const GuiEventInfo& event);
   virtual void onMiddleMouseDragged(const GuiEventInfo& event);
   virtual bool onMouseDownEditor(const GuiEventInfo& event, const Point2I& offset);
   virtual bool onMouseUpEditor(const GuiEventInfo& event, const Point2I& offset);
   virtual bool onRightMouseDownEditor(const GuiEventInfo& event, const Point2I& offset);
   virtual bool onMouseDraggedEditor(const GuiEventInfo& event, const Point2I& offset);
   virtual GuiControl* findFirstTabable();
   virtual GuiControl* findLastTabable(bool firstCall = true);
   virtual GuiControl* findPrevTabable(GuiControl* current, bool firstCall = true);
   virtual GuiControl* findNextTabable(GuiControl* current, bool firstCall = true);
   // Forgets where the last tab search stood, as a first call to a search does.
   static void beginTabSearch();
   virtual void becomeFirstResponder();
   virtual void setFirstResponderChild(GuiControl* child);
   virtual void setFirstResponderState(bool on);
   virtual void onLoseFirstResponder();
   virtual void registerAccelerators();
   virtual void acceleratorKeyPress(U32 index);
   virtual void acceleratorKeyRelease(U32 index);
   virtual bool onKeyDown(const GuiEventInfo& event);
   virtual bool onKeyUp(const GuiEventInfo& event);
   virtual bool onKeyRepeat(const GuiEventInfo& event);
   virtual void onAction();
   virtual void onMessage(GuiControl* sender, S32 message);
   virtual void onDialogPush();
   virtual void onDialogPop();

   bool cursorInControl();
   void mouseLock();
   void mouseLockControl(GuiControl* control);
   void mouseUnlock();
   bool isMouseLocked();
   bool isFirstResponder();
   void clearFirstResponder();
   GuiControl* getFirstResponder() const { return mFirstResponder; }
   S32 getTipHoverTime() const { return mTipHoverTime; }
   void registerAccelerator();
   // The Command or AltCommand script run with $ThisControl set to this control's id.
   const char* runCommand();
   const char* runAltCommand();
   // ---- Own font and colours (the text controls' setFont, setFont...Color and setAlignment) -----
   // Loads the control's own font, keeping the colour choice.
   void loadOwnFont(const char* face, S32 size);
   // Loads the control's own font and draws in its own colours from then on.
   void setControlFont(const char* face, S32 size);
   // Index 0 normal, 1 highlight, 2 selection, 3 disabled; own colours from then on.
   void setOwnFontColor(U32 index, const ColorI& color);
   // -1 follows the profile, else 0 left, 1 right, 2 centre.
   void setJustify(S32 justify) { mJustify = justify; }
   // "CENTER" 2, "RIGHT" 1, anything else 0, ignoring case.
   void setJustifyByName(const char* name);
   // The script arguments red, green, blue and alpha from argv[2] on.
   static ColorI colorFromArguments(const char** argv);

   // Store into the bound variable, when one is named.
   void setVariable(const char* value);
   void setVariable(S32 value);
   void setVariable(F32 value);
   const char* getVariable();
   // Puts the named scene object into this control's own scene window, its position read as
   // canvas pixels; the control must have a name.
   void addO2DObjectByName(const char* objectName);
   // The control's own scene window, made by the canvas on the first call as a child of the
   // control, its camera moved by the control's position; its id, 0 without a canvas.
   S32 createOwnSceneWindow(const char* name);
   // Every sibling hears message from this control.
   void messageSiblings(S32 message);

   // The cursor shape a control pushed on the platform's cursor stack (a resize arrow while the
   // mouse is over an edge), -1 when none; shared by every control.
   static S32 smCursorChanged;

   // Sets a field the control's class declares (or inherits) from one text value, as controls
   // configure the children they make; false for an empty name, no value or a field not declared.
   static bool setClassField(GuiControl* control, const char* fieldName, const char* value);

   // The pixel-perfect setting given to controls made from now on.
   static void setDefaultPixelPerfect(bool on) { smDefaultPixelPerfect = on; }

protected:
   // A tab search that starts at a control of its own forgets where the last search passed the
   // current control, or the last stop it found before it.
   static void forgetTabSearchPassed();
   static void forgetTabSearchFound();
   // The "font" field's setter: "face,size", the size after the last comma.
   static bool setProtectedFont(ConsoleObject* object, const char* data);

   // The file whose script made the control; null when no named file was running.
   StringTableEntry mScriptFile;
   GuiControlProfile* mProfile = nullptr;
   GuiControlProfile* mTooltipProfile = nullptr;
   S32 mTipHoverTime = 1000;
   bool mCanvasLayer = false;
   StringTableEntry mLayerName;
   bool mMouseEventConsumed = false;
   RectI mBounds = RectI(0, 0, 64, 64);
   bool mVisible = true;
   bool mActive = false;
   bool mAwake = false;
   bool mCanSave = true;
   bool mIsContainer = false;
   S32 mLayer = 0;
   Point2I mMinExtent = Point2I(8, 2);
   StringTableEntry mLangTableName;
   LangTable* mLangTable = nullptr;
   GuiControl* mFirstResponder = nullptr;
   S32 mHorizSizing = SizeRight;
   S32 mVertSizing = SizeRight;
   ColorI mFontColors[4];
   bool mUseOwnFontColors = false;
   S32 mJustify = -1;
   S32 mFontSize = 0;
   StringTableEntry mFontFace;
   Resource<GFont> mFont;
   bool mPixelPerfect;
   StringTableEntry mConsoleVariable;
   StringTableEntry mConsoleCommand;
   StringTableEntry mAltConsoleCommand;
   StringTableEntry mAcceleratorKey;
   StringTableEntry mTooltip;

private:
   // A new own scene window for name, a child of this control and in the canvas's list; null
   // without a canvas.
   o2dSceneWindow* makeOwnSceneWindow(const char* name);
   // The canvas ends its level and deletes it.
   void deleteOwnSceneWindow();

   static bool smDefaultPixelPerfect;
   // Scripts may delete the window themselves.
   SimObjectPtr<o2dSceneWindow> mOwnSceneWindow;
   SimObjectPtr<o2dSceneObject> mAttachedSceneObject;
};
