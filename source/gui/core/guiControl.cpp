/*
 * Implements the behaviour shared by GUI controls, which form a tree: a control is a group whose
 * members are controls, placed relative to their parent. Waking and sleeping run children first,
 * and a child added to an awake parent is woken at once. A new size passes down through
 * parentResized and is then reported up through childResized. Scripts run during these walks may
 * delete controls, so the walks use copied lists of SimObjectPtr and test them as they go. A
 * control holds a reference on its profile while awake, which ties onWake, onSleep and
 * setControlProfile together.
 */
#include "gui/core/guiControl.h"

#include "console/codeBlock.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dSceneWindow.h"
#include "gui/core/guiCanvas.h"
#include "gui/editor/guiEditCtrl.h"
#include "math/mathTypes.h"
#include "platform/platformString.h"
#include "sim/langTable.h"
#include "sim/simManager.h"
#include "sim/simObjectPtr.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

ImplementConsoleClass(GuiControl);

bool GuiControl::smDefaultPixelPerfect = false;
S32 GuiControl::smCursorChanged = -1;

namespace
{
   const EnumTable::Entry horizEntries[] = {
      {GuiControl::SizeRight, "right"}, {GuiControl::SizeWidth, "width"}, {GuiControl::SizeLeft, "left"},
      {GuiControl::SizeCenter, "center"}, {GuiControl::SizeRelative, "relative"}};
   const EnumTable horizTable = {5, horizEntries};

   // Has the same values as the horizontal table under vertical names, so SizeRight reads "bottom"
   // and followParent can serve both axes.
   const EnumTable::Entry vertEntries[] = {
      {GuiControl::SizeRight, "bottom"}, {GuiControl::SizeWidth, "height"}, {GuiControl::SizeLeft, "top"},
      {GuiControl::SizeCenter, "center"}, {GuiControl::SizeRelative, "relative"}};
   const EnumTable vertTable = {5, vertEntries};

   // The profile a class finds by name: its name up to "Ctrl", then "Profile".
   GuiControlProfile* conventionProfile(const char* className)
   {
      // GuiButtonCtrl looks for GuiButtonProfile; GuiControl has no "Ctrl" in it and looks for
      // GuiControlProfile. The result is null if the default profile is missing too.
      const char* ctrl = std::strstr(className, "Ctrl");
      const size_t length = ctrl ? size_t(ctrl - className) : std::strlen(className);
      std::string name(className, length);
      name += "Profile";
      GuiControlProfile* profile = dynamic_cast<GuiControlProfile*>(Sim::findObject(name.c_str()));
      if (!profile)
      {
         profile = dynamic_cast<GuiControlProfile*>(Sim::findObject("GuiDefaultProfile"));
      }
      return profile;
   }

   // One axis of following the parent.
   void followParent(S32 rule, S32 oldParent, S32 newParent, S32& position, S32& size)
   {
      // With a parent going from 800 to 1000, SizeWidth turns a size of 100 into 300, SizeLeft
      // moves the control by 200 to keep its gap to the far edge, and SizeCenter puts a size of
      // 100 at 450. SizeRight changes nothing.
      switch (rule)
      {
      case GuiControl::SizeWidth:
         size += newParent - oldParent;
         break;
      case GuiControl::SizeLeft:
         position += newParent - oldParent;
         break;
      case GuiControl::SizeCenter:
         position = (newParent - size) >> 1;
         break;
      case GuiControl::SizeRelative:
         if (oldParent != 0)
         {
            // Both edges are scaled and the size is their difference, so neighbours still touch
            // after rounding: from 10 to 15, spans 0-3 and 3-6 become 0-4 and 4-9. The product is
            // taken in 64 bits so that large sizes don't overflow it.
            const S32 start = S32(S64(newParent) * position / oldParent);
            size = S32(S64(newParent) * (position + size) / oldParent) - start;
            position = start;
         }
         break;
      default:
         break;
      }
   }
}

GuiControl::GuiControl() : SimGroup(), mScriptFile(CodeBlock::getRunningBlockName())
{
   setNamespaceLinkMask(LinkClassName | LinkSuperClassName);
   setCanSaveDynamicFields(false);
   // Interned from the start rather than null, because strings such as the layer name are handed
   // to strcmp without a test.
   mLayerName = StringTable::insert("");
   mLangTableName = StringTable::insert("");
   mFontFace = StringTable::insert("");
   mConsoleVariable = StringTable::insert("");
   mConsoleCommand = StringTable::insert("");
   mAltConsoleCommand = StringTable::insert("");
   mAcceleratorKey = StringTable::insert("");
   mTooltip = StringTable::insert("");
   mFontColors[0] = ColorI(0, 0, 0, 255);
   mFontColors[1] = ColorI(0, 255, 255, 255);
   mFontColors[2] = ColorI(0, 0, 255, 255);
   mFontColors[3] = ColorI(128, 128, 128, 255);
   mPixelPerfect = smDefaultPixelPerfect;
}

GuiControl::~GuiControl()
{
   if (o2dSceneObject* object = mAttachedSceneObject)
   {
      object->detachGui();
   }
   // Covers a control that failed to register and was deleted directly, without onRemove.
   deleteOwnSceneWindow();
}

void GuiControl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Gui Editing");
   addField("isContainer", TypeBool, Offset(mIsContainer, GuiControl));
   endGroup("Gui Editing");
   addGroup("GuiControl");
   addField("Profile", TypeGuiProfile, Offset(mProfile, GuiControl));
   addField("HorizSizing", TypeEnum, Offset(mHorizSizing, GuiControl), 1, &horizTable);
   addField("VertSizing", TypeEnum, Offset(mVertSizing, GuiControl), 1, &vertTable);
   // Position and Extent write into mBounds directly, past resizeTo, so children aren't resized
   // and the minimum isn't applied. onAdd makes up for the minimum.
   addField("Position", TypePoint2I, Offset(mBounds.point, GuiControl));
   addField("Extent", TypePoint2I, Offset(mBounds.extent, GuiControl));
   addField("MinExtent", TypePoint2I, Offset(mMinExtent, GuiControl));
   addField("canSave", TypeBool, Offset(mCanSave, GuiControl));
   addField("Visible", TypeBool, Offset(mVisible, GuiControl));
   addDeprecatedField("Modal");
   addDeprecatedField("SetFirstResponder");
   addField("Variable", TypeString, Offset(mConsoleVariable, GuiControl));
   addField("Command", TypeString, Offset(mConsoleCommand, GuiControl));
   addField("AltCommand", TypeString, Offset(mAltConsoleCommand, GuiControl));
   addField("Accelerator", TypeString, Offset(mAcceleratorKey, GuiControl));
   endGroup("GuiControl");
   addGroup("ToolTip");
   addField("tooltipprofile", TypeGuiProfile, Offset(mTooltipProfile, GuiControl));
   addField("tooltip", TypeString, Offset(mTooltip, GuiControl));
   addField("hovertime", TypeS32, Offset(mTipHoverTime, GuiControl));
   endGroup("ToolTip");
   addGroup("Localization");
   addField("langTableMod", TypeString, Offset(mLangTableName, GuiControl));
   endGroup("Localization");
}

bool GuiControl::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   if (std::strcmp(getClassName(), "GuiControl") == 0)
   {
      mIsContainer = true;
   }
   mBounds.extent.x = std::max(mBounds.extent.x, mMinExtent.x);
   mBounds.extent.y = std::max(mBounds.extent.y, mMinExtent.y);
   Sim::getGuiGroup()->addObject(this);
   if (isScriptMethod("onAdd"))
   {
      Con::callMethod(this, OnAddCallback);
   }
   return true;
}

void GuiControl::onRemove()
{
   if (isScriptMethod("onRemove"))
   {
      Con::callMethod(this, OnRemoveCallback);
   }
   deleteOwnSceneWindow();
   clearFirstResponder();
   Parent::onRemove();
   if (GuiControl* parent = getParentControl())
   {
      parent->onChildRemoved(this);
   }
}

void GuiControl::inspectPreApply()
{
   if (sGuiEditorActive && sActiveGuiEditor)
   {
      SimObjectPtr<GuiControl> self(this);
      sActiveGuiEditor->controlInspectPreApply(this);
      if (!self)
      {
         return;
      }
   }
   if (mAwake)
   {
      // Sleeping releases the current profile before the edit can swap mProfile directly. The flag
      // is then raised again to tell inspectPostApply that the control was awake, so the two calls
      // must come as a pair.
      onSleep();
      mAwake = true;
   }
}

void GuiControl::inspectPostApply()
{
   SimObjectPtr<GuiControl> self(this);
   if (mAwake)
   {
      // Lowered because onWake refuses an awake control. The wake then takes a reference on the
      // profile as the edit left it.
      mAwake = false;
      onWake();
   }
   if (self && sGuiEditorActive && sActiveGuiEditor)
   {
      Con::callMethod(sActiveGuiEditor, 2, "onControlInspectPostApply", getIdString());
   }
}

void GuiControl::write(Stream& stream, U32 tabStop, U32 flags)
{
   if (canSaveWithParents())
   {
      Parent::write(stream, tabStop, flags);
   }
}

void GuiControl::addObject(SimObject* object)
{
   GuiControl* child = dynamic_cast<GuiControl*>(object);
   // Objects that aren't controls are dropped silently, which is what lets the loops in this class
   // cast members without a check. Adding a member again does nothing.
   if (!child || isMember(child))
   {
      return;
   }
   Parent::addObject(child);
   SimObjectPtr<GuiControl> held = child;
   if (mAwake)
   {
      child->awaken();
   }
   // A failed wake deletes the child, and a script may too, so onChildAdded is called just for a
   // survivor.
   if (held)
   {
      onChildAdded(held);
   }
}

void GuiControl::removeObject(SimObject* object)
{
   GuiControl* child = dynamic_cast<GuiControl*>(object);
   if (child && child->isAwake())
   {
      SimObjectPtr<GuiControl> held = child;
      // The child sleeps while still in the tree, so its onSleep can reach its parent and canvas.
      child->sleep();
      // A sleep callback that deleted the child has taken it out already.
      if (!held)
      {
         return;
      }
   }
   Parent::removeObject(object);
}

GuiControl* GuiControl::getParentControl() const
{
   return dynamic_cast<GuiControl*>(getGroup());
}

// Entries turn null when their control is deleted, so callers test each one before use.
std::vector<SimObjectPtr<GuiControl>> GuiControl::childSnapshot() const
{
   std::vector<SimObjectPtr<GuiControl>> children;
   for (SimObject* object : *this)
   {
      children.emplace_back(static_cast<GuiControl*>(object));
   }
   return children;
}

// Null for a tree that isn't attached to a canvas, since the topmost control is then of another
// class.
GuiCanvas* GuiControl::getRootCanvas() const
{
   const GuiControl* top = this;
   while (GuiControl* parent = top->getParentControl())
   {
      top = parent;
   }
   return dynamic_cast<GuiCanvas*>(const_cast<GuiControl*>(top));
}

// Starts with this control's own position: (1, 1) in a control at (10, 5) inside a parent at (100,
// 50) gives (111, 56) when the canvas is at the origin. globalToLocalCoord subtracts the same
// sums.
Point2I GuiControl::localToGlobalCoord(const Point2I& point) const
{
   Point2I result = point;
   for (const GuiControl* control = this; control; control = control->getParentControl())
   {
      result.x += control->mBounds.point.x;
      result.y += control->mBounds.point.y;
   }
   return result;
}

Point2I GuiControl::globalToLocalCoord(const Point2I& point) const
{
   Point2I result = point;
   for (const GuiControl* control = this; control; control = control->getParentControl())
   {
      result.x -= control->mBounds.point.x;
      result.y -= control->mBounds.point.y;
   }
   return result;
}

void GuiControl::awaken()
{
   if (mAwake)
   {
      return;
   }
   // A child whose wake fails deletes itself, and any script run here may delete others.
   std::vector<SimObjectPtr<GuiControl>> children;
   for (SimObject* object : *this)
   {
      children.emplace_back(static_cast<GuiControl*>(object));
   }
   SimObjectPtr<GuiControl> self = this;
   for (const SimObjectPtr<GuiControl>& child : children)
   {
      if (child && !child->isAwake())
      {
         child->awaken();
      }
      if (!self)
      {
         return;
      }
   }
   // False counts as failure only if the control still exists and is asleep, because onWake also
   // returns false when a child's script has woken it already. self is tested before mAwake is
   // read.
   if (!onWake() && self && !mAwake)
   {
      Con::error("GuiControl::awaken: failed onWake for obj: %s", getName() ? getName() : "");
      deleteObject();
   }
}

void GuiControl::sleep()
{
   if (!mAwake)
   {
      return;
   }
   std::vector<SimObjectPtr<GuiControl>> children;
   for (SimObject* object : *this)
   {
      children.emplace_back(static_cast<GuiControl*>(object));
   }
   SimObjectPtr<GuiControl> self = this;
   for (const SimObjectPtr<GuiControl>& child : children)
   {
      if (child && child->isAwake())
      {
         child->sleep();
      }
      if (!self)
      {
         return;
      }
   }
   // Last, so that the children have gone to sleep while their parent was still awake.
   onSleep();
}

void GuiControl::preRender()
{
   if (!mAwake)
   {
      return;
   }
   for (SimObject* object : *this)
   {
      // Goes over the live list, not a copy, so onPreRender must not add or delete controls.
      static_cast<GuiControl*>(object)->preRender();
   }
   onPreRender();
}

bool GuiControl::controlIsChild(GuiControl* child)
{
   for (GuiControl* control = child; control; control = control->getParentControl())
   {
      if (control == this)
      {
         return true;
      }
   }
   return false;
}

// One ancestor with mCanSave off is enough to keep the whole subtree from being written.
bool GuiControl::canSaveWithParents() const
{
   for (const GuiControl* control = this; control; control = control->getParentControl())
   {
      if (!control->mCanSave)
      {
         return false;
      }
   }
   return true;
}

// The reference moves to the new profile only while awake, since onWake takes it and onSleep gives
// it back. Counting while asleep would upset the balance.
void GuiControl::setControlProfile(GuiControlProfile* profile)
{
   if (profile == mProfile)
   {
      return;
   }
   if (mAwake && mProfile)
   {
      mProfile->decRefCount();
   }
   mProfile = profile;
   if (mAwake && mProfile)
   {
      mProfile->incRefCount();
   }
}

void GuiControl::setActiveState(bool active)
{
   mActive = active;
   if (!active)
   {
      clearFirstResponder();
   }
   if (mVisible && mAwake)
   {
      setUpdate();
   }
}

o2dSceneObject* GuiControl::getAttachedSceneObject() const
{
   return mAttachedSceneObject;
}

void GuiControl::setAttachedSceneObject(o2dSceneObject* object)
{
   mAttachedSceneObject = object;
}

// Reading clears the flag, so an event is reported once.
bool GuiControl::takeMouseEventConsumed()
{
   const bool consumed = mMouseEventConsumed;
   mMouseEventConsumed = false;
   return consumed;
}

void GuiControl::setSizingLeftCenter()
{
   mHorizSizing = SizeLeft;
   mVertSizing = SizeCenter;
}

LangTable* GuiControl::getLangTable()
{
   if (mLangTable)
   {
      return mLangTable;
   }
   if (mLangTableName && mLangTableName[0])
   {
      // A named table that isn't found gives null without asking the parent. A parent's table
      // isn't cached here, so a control moved elsewhere finds its new parent's.
      mLangTable = getModLangTable(mLangTableName);
      return mLangTable;
   }
   GuiControl* parent = getParentControl();
   return parent ? parent->getLangTable() : nullptr;
}

const char* GuiControl::getLangString(S32 id)
{
   LangTable* table = getLangTable();
   return table ? table->lookupString(id) : nullptr;
}

U8 GuiControl::getPixelAlphaAt(F32, F32)
{
   return 255;
}

// Children lose first responder status on showing as well as on hiding. The parent is told through
// childResized, though no size changed, so it can react.
void GuiControl::setVisibility(bool visible)
{
   mVisible = visible;
   setUpdate();
   for (SimObject* object : *this)
   {
      static_cast<GuiControl*>(object)->clearFirstResponder();
   }
   if (GuiControl* parent = getParentControl())
   {
      parent->childResized(this);
   }
}

void GuiControl::getScrollLineSizes(U32* rowHeight, U32* columnWidth)
{
   *rowHeight = 30;
   *columnWidth = 30;
}

void GuiControl::resizeTo(const Point2I& position, const Point2I& extent)
{
   const Point2I clamped(std::max(extent.x, mMinExtent.x), std::max(extent.y, mMinExtent.y));
   // A move with the same size ends here: children are placed relative to this control and need no
   // change, and the parent isn't told.
   if (clamped == mBounds.extent)
   {
      mBounds.point = position;
      return;
   }
   // Marks the old area; the call at the end marks the new one, so the space a shrinking control
   // gives up is repainted too.
   setUpdate();
   SimObjectPtr<GuiControl> self = this;
   std::vector<SimObjectPtr<GuiControl>> children;
   for (SimObject* object : *this)
   {
      children.emplace_back(static_cast<GuiControl*>(object));
   }
   for (const SimObjectPtr<GuiControl>& child : children)
   {
      if (child)
      {
         // mBounds still holds the old extent, which the sizing rules need beside the new one, so
         // it must not change before this loop ends.
         child->parentResized(mBounds.extent, clamped);
      }
      if (!self)
      {
         return;
      }
   }
   mBounds.point = position;
   mBounds.extent = clamped;
   if (GuiControl* parent = getParentControl())
   {
      parent->childResized(this);
   }
   if (self)
   {
      setUpdate();
   }
}

void GuiControl::moveTo(const Point2I& position)
{
   resizeTo(position, mBounds.extent);
}

void GuiControl::setSize(const Point2I& size)
{
   resizeTo(mBounds.point, size);
}

void GuiControl::setBounds(const RectI& bounds)
{
   resizeTo(bounds.point, bounds.extent);
}

void GuiControl::setLeft(S32 x)
{
   resizeTo(Point2I(x, mBounds.point.y), mBounds.extent);
}

void GuiControl::setTop(S32 y)
{
   resizeTo(Point2I(mBounds.point.x, y), mBounds.extent);
}

void GuiControl::setWidth(S32 width)
{
   resizeTo(mBounds.point, Point2I(width, mBounds.extent.y));
}

void GuiControl::setHeight(S32 height)
{
   resizeTo(mBounds.point, Point2I(mBounds.extent.x, height));
}

void GuiControl::childResized(GuiControl*) {}

void GuiControl::parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   // Growth starts from the current size, not a remembered one: with SizeWidth, a width of 50 and
   // a minimum of 8, a parent that loses 100 and regains it leaves the control at 108.
   Point2I position = mBounds.point;
   Point2I extent = mBounds.extent;
   followParent(mHorizSizing, oldParentExtent.x, newParentExtent.x, position.x, extent.x);
   followParent(mVertSizing, oldParentExtent.y, newParentExtent.y, position.y, extent.y);
   resizeTo(position, extent);
}

void GuiControl::setUpdate()
{
   setDirtyRegion(Point2I(0, 0), mBounds.extent);
}

void GuiControl::setDirtyRegion(const Point2I& position, const Point2I& extent)
{
   // Without a canvas at the root there is nothing to draw on, and the request is dropped.
   if (GuiCanvas* canvas = getRootCanvas())
   {
      const Point2I global = localToGlobalCoord(position);
      canvas->markDirtyRegion(global.x, global.y, extent.x, extent.y);
   }
}

bool GuiControl::onWake()
{
   if (mAwake)
   {
      // Returns before the profile's count is touched, so one wake takes one reference.
      return false;
   }
   mLangTable = nullptr;
   if (!mProfile)
   {
      mProfile = conventionProfile(getClassName());
   }
   mAwake = true;
   GuiControl* parent = getParentControl();
   // A control directly in the canvas keeps its own mLayer; deeper ones take their parent's.
   if (parent && !dynamic_cast<GuiCanvas*>(parent))
   {
      mLayer = parent->mLayer;
   }
   if (!mFirstResponder)
   {
      mFirstResponder = findFirstTabable();
   }
   if (mProfile)
   {
      mProfile->incRefCount();
   }
   if (isScriptMethod("onWake"))
   {
      // Nothing of the control is touched after this call, since the script may delete it.
      Con::callMethod(this, 1, "onWake");
   }
   return true;
}

void GuiControl::onSleep()
{
   if (!mAwake)
   {
      return;
   }
   if (mProfile)
   {
      mProfile->decRefCount();
   }
   clearFirstResponder();
   mouseUnlock();
   SimObjectPtr<GuiControl> self = this;
   if (isScriptMethod("onSleep"))
   {
      Con::callMethod(this, 1, "onSleep");
   }
   // The flag drops after the script, so the control still counts as awake during onSleep. One
   // that its script deleted must not be written to.
   if (self)
   {
      mAwake = false;
   }
}

void GuiControl::onChildRemoved(GuiControl*) {}

void GuiControl::onChildAdded(GuiControl*) {}

void GuiControl::setScriptValue(const char*) {}

bool GuiControl::setClassField(GuiControl* control, const char* fieldName, const char* value)
{
   if (!fieldName || !fieldName[0] || !value || !control->getClassRep())
   {
      return false;
   }
   const AbstractClassRep::Field* field = control->getClassRep()->findField(StringTable::insert(fieldName));
   if (!field || field->type < 0)
   {
      return false;
   }
   // Writes into the field's storage with no setter run, so an Extent set this way resizes no
   // children.
   void* storage = reinterpret_cast<U8*>(static_cast<SimObject*>(control)) + field->offset;
   Con::setData(field->type, storage, 0, 1, &value, field->table);
   return true;
}

void GuiControl::loadOwnFont(const char* face, S32 size)
{
   mFont = GFont::create(Con::getVariable("$GUI::fontCacheDirectory"), face, U32(size));
   mFontSize = size;
   // Interned because the caller's text may be temporary, like the one setProtectedFont passes.
   mFontFace = StringTable::insert(face);
}

void GuiControl::setControlFont(const char* face, S32 size)
{
   loadOwnFont(face, size);
   mUseOwnFontColors = true;
}

// The index must lie within mFontColors, of which the constructor fills 0 to 3. Setting one colour
// turns on the control's own set as a whole.
void GuiControl::setOwnFontColor(U32 index, const ColorI& color)
{
   mFontColors[index] = color;
   mUseOwnFontColors = true;
}

void GuiControl::setJustifyByName(const char* name)
{
   if (strCompareNoCase(name, "CENTER") == 0)
   {
      mJustify = 2;
   }
   else if (strCompareNoCase(name, "RIGHT") == 0)
   {
      mJustify = 1;
   }
   else
   {
      mJustify = 0;
   }
}

ColorI GuiControl::colorFromArguments(const char** argv)
{
   // Expects a method call with four values at argv[2] to argv[5]. The casts keep the low eight
   // bits, so 256 becomes 0.
   return ColorI(U8(strToInt(argv[2])), U8(strToInt(argv[3])), U8(strToInt(argv[4])), U8(strToInt(argv[5])));
}

// The face may hold commas of its own: the size follows the last one.
bool GuiControl::setProtectedFont(ConsoleObject* object, const char* data)
{
   const std::string value = data ? data : "";
   // "Arial,14" gives face Arial and size 14; "A,B,12" gives face "A,B" and size 12. Without a
   // comma the font stays as it was.
   const std::string::size_type comma = value.rfind(',');
   if (comma != std::string::npos)
   {
      static_cast<GuiControl*>(object)->setControlFont(value.substr(0, comma).c_str(),
                                                       strToInt(value.c_str() + comma + 1));
   }
   // False tells the field system not to store the raw text itself.
   return false;
}
