// The skinned scroll control's scene objects: each is wrapped in a child control of its own, named
// after the object plus "Gui" and carrying the object's internal name, that shows the object in a
// scene window of its own.
#include "game/dirEzodiDezodaDizu.h"

#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneWindow.h"
#include "O2D/o2dTextObject.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "math/mMathFn.h"
#include "platform/platformString.h"
#include "sim/simManager.h"
#include "sim/simObjectPtr.h"

namespace
{
   // The object's name plus "Gui", at most 1023 characters; "Gui" for an object without a name.
   void wrapperName(const SimObject& object, char (&name)[1024])
   {
      // addSceneObject and scrollToObject both build the name here, so an object named "Hero" is
      // looked up as "HeroGui". Renaming the object after wrapping breaks that match. Objects
      // without a name all share "Gui", which can't tell their wrappers apart.
      strFormat(name, sizeof(name), "%sGui", object.getName() ? object.getName() : "");
   }
}

void DirEzodiDezodaDizu::addSceneObject(o2dSceneObject* object, S32 width, S32 height)
{
   char name[1024];
   wrapperName(*object, name);
   auto* wrapper = new GuiTickCtrl();
   wrapper->assignName(name);
   // The scene object has not been touched yet, so a failed registration leaves it where it was.
   // The wrapper belongs to nobody at this point and is deleted here.
   if (!wrapper->registerObject())
   {
      delete wrapper;
      return;
   }
   // The place is taken before setPosition below moves the object to the origin, since position is
   // only a reference into the physics. Truncation goes toward zero: 12.9 becomes 12 and -3.7
   // becomes -3.
   const o2dVector& position = object->getPhysics().getPosition();
   const Point2I place(mTruncToS32(position.x), mTruncToS32(position.y));
   wrapper->moveTo(place);
   object->setPosition(o2dVector(0.0f, 0.0f));
   object->setRealPosition(place.x, place.y);

   auto* text = dynamic_cast<o2dTextObject*>(object);
   const o2dVector& size = object->getPhysics().getSize();
   // Width and height are settled apart, so 200 and 0 keep the 200 and take only the height from
   // the object. For text, the added 1 keeps the truncation from cutting off a fraction: 57.4
   // gives 58.
   if (width < 1)
   {
      width = text ? mTruncToS32(text->getTextWidth() + 1.0f) : mTruncToS32(size.x);
   }
   if (height < 1)
   {
      height = text ? mTruncToS32(text->getTextHeight() + 1.0f) : mTruncToS32(size.y);
   }
   wrapper->resizeTo(place, Point2I(width, height));

   // Either of the two adding calls below may end with the wrapper or this control deleted, so
   // both are held by pointers that turn null, and are tested after each call.
   SimObjectPtr<GuiTickCtrl> held = wrapper;
   SimObjectPtr<DirEzodiDezodaDizu> self = this;
   wrapper->addO2DObjectByName(object->getName());
   if (!held || !self)
   {
      return;
   }
   addObject(wrapper);
   if (!held || !self)
   {
      return;
   }
   // This ties the wrapper to the object for later lookups: findSceneObject uses one key for both,
   // so the two internal names must stay equal.
   wrapper->assignInternalName(object->getInternalName());
   // As the game has it: the profile object itself, shared with every control using it, changes.
   if (GuiControlProfile* profile = wrapper->getControlProfile())
   {
      profile->mOpaque = false;
      profile->mBorder = 0;
   }
}

o2dSceneObject* DirEzodiDezodaDizu::findSceneObject(const char* internalName)
{
   // One key serves two lookups: first the wrapper among this control's children, then the object
   // in the wrapper's scene graph.
   const StringTableEntry key = StringTable::insert(internalName);
   auto* wrapper = dynamic_cast<GuiControl*>(findObjectByInternalName(key));
   if (!wrapper)
   {
      return nullptr;
   }
   // The wrapper's own scene window is its child.
   for (SimObject* child : *wrapper)
   {
      // Children that are not scene windows, and windows without a graph, are passed over. The
      // first window with a graph settles the answer, even when its graph holds no match and the
      // result is null.
      const auto* window = dynamic_cast<o2dSceneWindow*>(child);
      if (o2dSceneGraph* graph = window ? window->getSceneGraph() : nullptr)
      {
         return dynamic_cast<o2dSceneObject*>(graph->findObjectByInternalName(key));
      }
   }
   return nullptr;
}

void DirEzodiDezodaDizu::removeByInternalName(const char* internalName, bool collapse)
{
   // The positions are compared and changed with the content scrolled to its start, and the old
   // scroll position is asked for again at the end. Both scrolls happen even when no wrapper has
   // the name.
   const Point2I scrolled = mScrollPos;
   scrollTo(0, 0);
   if (auto* found = dynamic_cast<GuiControl*>(findObjectByInternalName(StringTable::insert(internalName))))
   {
      if (collapse)
      {
         // A copy of the bounds, so every comparison in the loop uses the same gap.
         const RectI gap = found->getBounds();
         for (SimObject* object : *this)
         {
            // The unchecked cast relies on every child of this control being a GuiControl.
            auto* other = static_cast<GuiControl*>(object);
            if (other == found)
            {
               continue;
            }
            Point2I position = other->getPosition();
            // The axes are tested apart, and touching the far edge counts. With a gap at (100, 0)
            // of 50 by 40, a wrapper at (150, 0) moves to (100, 0), one at (200, 40) to (150, 0),
            // and one at (120, 10) stays.
            if (position.x >= gap.point.x + gap.extent.x)
            {
               position.x -= gap.extent.x;
            }
            if (position.y >= gap.point.y + gap.extent.y)
            {
               position.y -= gap.extent.y;
            }
            other->setPositionDirect(position);
         }
      }
      // Its sleep may run script that deletes this control.
      SimObjectPtr<DirEzodiDezodaDizu> self = this;
      // Taken out only after the loop, which walks the same child list that this call changes.
      removeObject(found);
      if (!self)
      {
         return;
      }
   }
   // The layout has to match the remaining children before scrolling back, because the old
   // position may now lie past the end of the content.
   updateScrollLayout();
   scrollTo(scrolled.x, scrolled.y);
}

void DirEzodiDezodaDizu::scrollToObject(SimObject* object, S32 xOffset, S32 yOffset)
{
   if (!object->getName())
   {
      Con::error("DirEzodiDezodaDizu, scrollToObject: object must have name");
      return;
   }
   char name[1024];
   wrapperName(*object, name);
   auto* wrapper = dynamic_cast<GuiControl*>(findObject(name));
   if (!wrapper)
   {
      Con::error("DirEzodiDezodaDizu, scrollToObject: object must be in scroll control");
      return;
   }
   // A wrapper at (300, 40) with offsets -20 and 0 scrolls to (280, 40).
   scrollTo(wrapper->getPosition().x + xOffset, wrapper->getPosition().y + yOffset);
}

ConsoleMethod(DirEzodiDezodaDizu, addSceneObject, void, 3, 5,
              "(objectId, [nGuiWidth, nGuiHeight]) Wraps the scene object in a child control that shows it.")
{
   // The first two entries of argv are the method name and the control, so script arguments start
   // at argv[2]. An unknown id or an object of another type is ignored without a message, and
   // sizes left out go on as 0, which takes the object's own.
   if (auto* sceneObject = dynamic_cast<o2dSceneObject*>(Sim::findObject(argv[2])))
   {
      object->addSceneObject(sceneObject, argc > 3 ? strToInt(argv[3]) : 0, argc > 4 ? strToInt(argv[4]) : 0);
   }
}

ConsoleMethod(DirEzodiDezodaDizu, getSceneObject, S32, 3, 3,
              "(internalName) The id of the wrapped scene object of that internal name, 0 when none.")
{
   const o2dSceneObject* sceneObject = object->findSceneObject(argv[2]);
   return sceneObject ? S32(sceneObject->getId()) : 0;
}

ConsoleMethod(DirEzodiDezodaDizu, removeCollapse, void, 3, 3,
              "(internalName) Takes out the object's wrapper and closes the gap.")
{
   object->removeByInternalName(argv[2], true);
}

ConsoleMethod(DirEzodiDezodaDizu, removeByInternalName, void, 3, 3, "(internalName) Takes out the object's wrapper.")
{
   object->removeByInternalName(argv[2], false);
}

ConsoleMethod(DirEzodiDezodaDizu, setScrollPosByObject, void, 3, 5,
              "(objectId, [xOffset, yOffset]) Scrolls to the wrapped object plus the offset.")
{
   // An object that does not exist is ignored silently, while one that exists but is unnamed or
   // not wrapped here logs an error in scrollToObject.
   if (SimObject* target = Sim::findObject(argv[2]))
   {
      object->scrollToObject(target, argc > 3 ? strToInt(argv[3]) : 0, argc > 4 ? strToInt(argv[4]) : 0);
   }
}

// Each console method above has its line here, and a new one needs it too.
void registerDirEzodiDezodaDizuObjectMethods()
{
   ConsoleDeclareMethod(DirEzodiDezodaDizu, addSceneObject);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, getSceneObject);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, removeCollapse);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, removeByInternalName);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, setScrollPosByObject);
}
