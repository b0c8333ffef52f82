/*
 * Gives script access to GuiControl. Each binding turns its string arguments into ints, bools,
 * points or objects and forwards them to one member of the control, so the real behaviour lives in
 * the class. Script arguments start at argv[2] in a method, and positions and sizes go back to
 * script as "x y" text built by formatPoint. Objects named by script are looked up and cast first,
 * and a failed lookup leaves the control untouched. The bindings become known to the console
 * through registerGuiControlMethods at the end, which registerGuiCoreClasses calls.
 */
#include "gui/core/guiControl.h"

#include "O2D/o2dSceneObject.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

namespace
{
   // The text lives in a console return buffer because a local array would be gone by the time the
   // binding hands the pointer to script. 32 bytes cover the worst case: two 11-character numbers
   // such as -2147483648, a space and the terminator take 24.
   const char* formatPoint(const Point2I& point)
   {
      char* text = Con::allocReturnBuffer(32);
      strFormat(text, 32, "%d %d", point.x, point.y);
      return text;
   }
}

ConsoleMethod(GuiControl, addO2DObject, void, 3, 3, "(int objectId) Adds the o2d object.")
{
   // dynamic_cast gives null for a null input as well as for a wrong type, so an unknown id and an
   // object of another class both end here without effect. Only the object's name is passed on,
   // not its pointer.
   if (o2dSceneObject* sceneObject = dynamic_cast<o2dSceneObject*>(Sim::findObject(argv[2])))
   {
      object->addO2DObjectByName(sceneObject->getName());
   }
}

ConsoleMethod(GuiControl, setGuiPixelPerfect, void, 3, 3, "(bool) Hit tests read the control's pixels.")
{
   object->setPixelPerfect(strToBool(argv[2]));
}

ConsoleMethod(GuiControl, setCanSave, void, 3, 3, "(bool) Whether the control is saved.")
{
   object->setCanSaveFlag(strToBool(argv[2]));
}

ConsoleMethod(GuiControl, pointInControl, bool, 4, 4, "(x, y) Whether the point, in the parent's coordinates, is in the control.")
{
   return object->containsPoint(Point2I(strToInt(argv[2]), strToInt(argv[3])));
}

ConsoleMethod(GuiControl, addGuiControl, void, 3, 3, "(control) Adds a child control.")
{
   // A SimObject that is not a GuiControl must not get into the child list this way, because
   // renderChildControls casts the children without checking them.
   if (GuiControl* child = dynamic_cast<GuiControl*>(Sim::findObject(argv[2])))
   {
      object->addObject(child);
   }
}

ConsoleMethod(GuiControl, reorderChild, void, 4, 4, "(child1, child2) Puts child1 in front of child2.")
{
   // Both arguments go through strToInt and findObjectById, so they have to be numeric ids, while
   // addGuiControl passes its string to findObject as it is. Nothing is reordered unless both turn
   // out to be controls.
   GuiControl* first = dynamic_cast<GuiControl*>(Sim::findObjectById(SimObjectId(strToInt(argv[2]))));
   GuiControl* second = dynamic_cast<GuiControl*>(Sim::findObjectById(SimObjectId(strToInt(argv[3]))));
   if (first && second)
   {
      object->reOrder(first, second);
   }
}

ConsoleMethod(GuiControl, getParent, S32, 2, 2, "() The parent control's id, 0 without one.")
{
   GuiControl* parent = object->getParentControl();
   // Script gets ids rather than pointers, and 0 stands for no parent, so the result can be tested
   // as a boolean.
   return parent ? S32(parent->getId()) : 0;
}

ConsoleMethod(GuiControl, setValue, void, 3, 3, "(value) Sets the control's value.")
{
   object->setScriptValue(argv[2]);
}

ConsoleMethod(GuiControl, getValue, const char*, 2, 2, "() The control's value.")
{
   // The control's own pointer is returned without a copy into a return buffer, unlike the point
   // getters.
   return object->getScriptValue();
}

ConsoleMethod(GuiControl, setActive, void, 3, 3, "(bool) Whether the control takes input.")
{
   object->setActiveState(strToBool(argv[2]));
}

ConsoleMethod(GuiControl, isActive, bool, 2, 2, "() Whether the control takes input.")
{
   return object->isActive();
}

ConsoleMethod(GuiControl, setVisible, void, 3, 3, "(bool) Shows or hides the control.")
{
   object->setVisibility(strToBool(argv[2]));
}

ConsoleMethod(GuiControl, makeFirstResponder, void, 3, 3, "(bool) Takes or gives up key focus.")
{
   object->setFirstResponderState(strToBool(argv[2]));
}

ConsoleMethod(GuiControl, isVisible, bool, 2, 2, "() Whether the control is shown.")
{
   return object->isVisible();
}

ConsoleMethod(GuiControl, isAwake, bool, 2, 2, "() Whether the control is awake.")
{
   return object->isAwake();
}

ConsoleMethod(GuiControl, setProfile, void, 3, 3, "(profile) Changes the control's profile.")
{
   // If the lookup or the cast fails, the control keeps the profile it has.
   if (GuiControlProfile* profile = dynamic_cast<GuiControlProfile*>(Sim::findObject(argv[2])))
   {
      object->setControlProfile(profile);
   }
}

ConsoleMethod(GuiControl, resize, void, 6, 6, "(x, y, w, h) Moves and sizes the control.")
{
   object->resizeTo(Point2I(strToInt(argv[2]), strToInt(argv[3])), Point2I(strToInt(argv[4]), strToInt(argv[5])));
}

ConsoleMethod(GuiControl, getPosition, const char*, 2, 2, "() The position in the parent.")
{
   return formatPoint(object->getPosition());
}

ConsoleMethod(GuiControl, getCenter, const char*, 2, 2, "() The centre in the parent.")
{
   // The halves are integer divisions that drop the remainder: a 25 by 11 control at (10, 20)
   // gives 10 + 12 and 20 + 5, so "22 25".
   const Point2I& p = object->getPosition();
   const Point2I& e = object->getExtent();
   return formatPoint(Point2I(p.x + e.x / 2, p.y + e.y / 2));
}

ConsoleMethod(GuiControl, setCenter, void, 4, 4, "(x, y) Moves the control's centre to the point in the parent.")
{
   // Takes off the same truncated halves that getCenter adds, so the two agree for odd sizes too:
   // centre (22, 25) with a 25 by 11 extent asks for position (10, 20).
   const Point2I& e = object->getExtent();
   object->moveTo(Point2I(strToInt(argv[2]) - e.x / 2, strToInt(argv[3]) - e.y / 2));
}

ConsoleMethod(GuiControl, getGlobalCenter, const char*, 2, 2, "() The centre on the canvas.")
{
   // The control's own origin mapped to the canvas is its top left corner there; the extent needs
   // no mapping, only halving as in getCenter.
   const Point2I p = object->localToGlobalCoord(Point2I(0, 0));
   const Point2I& e = object->getExtent();
   return formatPoint(Point2I(p.x + e.x / 2, p.y + e.y / 2));
}

ConsoleMethod(GuiControl, getGlobalPosition, const char*, 2, 2, "() The position on the canvas.")
{
   return formatPoint(object->localToGlobalCoord(Point2I(0, 0)));
}

ConsoleMethod(GuiControl, setPositionGlobal, void, 4, 4, "(x, y) Places the control at the canvas point.")
{
   // In the control's own coordinates the target point is the distance its corner has to travel,
   // and adding that to the position in the parent gives the new position. With the parent at
   // canvas (100, 100) and the control at (10, 10) in it, target (150, 130) becomes local (40, 20)
   // and the new position is (50, 30).
   const Point2I local = object->globalToLocalCoord(Point2I(strToInt(argv[2]), strToInt(argv[3])));
   const Point2I& p = object->getPosition();
   object->setPositionDirect(Point2I(p.x + local.x, p.y + local.y));
}

ConsoleMethod(GuiControl, setPosition, void, 4, 4, "(x, y) Places the control in its parent.")
{
   // Shares setPositionDirect with setPositionGlobal, whereas setCenter goes through moveTo, so
   // check both paths when changing how a control is moved.
   object->setPositionDirect(Point2I(strToInt(argv[2]), strToInt(argv[3])));
}

ConsoleMethod(GuiControl, getExtent, const char*, 2, 2, "() The width and height.")
{
   return formatPoint(object->getExtent());
}

ConsoleMethod(GuiControl, setExtent, void, 4, 4, "(w, h) Sizes the control.")
{
   object->setSize(Point2I(strToInt(argv[2]), strToInt(argv[3])));
}

ConsoleMethod(GuiControl, getMinExtent, const char*, 2, 2, "() The smallest width and height.")
{
   return formatPoint(object->getMinExtent());
}

ConsoleMethod(GuiControl, findHitControl, S32, 4, 4, "(x, y) The control hit at the point, in this control's coordinates.")
{
   const Point2I point(strToInt(argv[2]), strToInt(argv[3]));
   GuiControl* hit = object->findHitControlAt(point, point, -1);
   // No hit is reported as 0, the same convention as getParent.
   return hit ? S32(hit->getId()) : 0;
}

ConsoleMethod(GuiControl, setFirstResponder, void, 2, 2, "() Takes key focus.")
{
   object->becomeFirstResponder();
}

ConsoleMethod(GuiControl, getScriptFile, const char*, 2, 2, "() The script file that made the control.")
{
   return object->getScriptFile();
}

ConsoleFunction(setDefaultGuiPixelPerfect, void, 2, 2, "(bool) Controls made from now on hit-test their pixels.")
{
   // A console function has no object argument, so its first script argument is argv[1] and its
   // count is 2 where a method with one argument has 3.
   GuiControl::setDefaultPixelPerfect(strToBool(argv[1]));
}


// A binding added above also needs its line here, with the same class and method name as in its
// ConsoleMethod. The console function uses ConsoleDeclare because it belongs to no class.
void registerGuiControlMethods()
{
   ConsoleDeclareMethod(GuiControl, addO2DObject);
   ConsoleDeclareMethod(GuiControl, setGuiPixelPerfect);
   ConsoleDeclareMethod(GuiControl, setCanSave);
   ConsoleDeclareMethod(GuiControl, pointInControl);
   ConsoleDeclareMethod(GuiControl, addGuiControl);
   ConsoleDeclareMethod(GuiControl, reorderChild);
   ConsoleDeclareMethod(GuiControl, getParent);
   ConsoleDeclareMethod(GuiControl, setValue);
   ConsoleDeclareMethod(GuiControl, getValue);
   ConsoleDeclareMethod(GuiControl, setActive);
   ConsoleDeclareMethod(GuiControl, isActive);
   ConsoleDeclareMethod(GuiControl, setVisible);
   ConsoleDeclareMethod(GuiControl, makeFirstResponder);
   ConsoleDeclareMethod(GuiControl, isVisible);
   ConsoleDeclareMethod(GuiControl, isAwake);
   ConsoleDeclareMethod(GuiControl, setProfile);
   ConsoleDeclareMethod(GuiControl, resize);
   ConsoleDeclareMethod(GuiControl, getPosition);
   ConsoleDeclareMethod(GuiControl, getCenter);
   ConsoleDeclareMethod(GuiControl, setCenter);
   ConsoleDeclareMethod(GuiControl, getGlobalCenter);
   ConsoleDeclareMethod(GuiControl, getGlobalPosition);
   ConsoleDeclareMethod(GuiControl, setPositionGlobal);
   ConsoleDeclareMethod(GuiControl, setPosition);
   ConsoleDeclareMethod(GuiControl, getExtent);
   ConsoleDeclareMethod(GuiControl, setExtent);
   ConsoleDeclareMethod(GuiControl, getMinExtent);
   ConsoleDeclareMethod(GuiControl, findHitControl);
   ConsoleDeclareMethod(GuiControl, setFirstResponder);
   ConsoleDeclareMethod(GuiControl, getScriptFile);
   ConsoleDeclare(setDefaultGuiPixelPerfect);
}
