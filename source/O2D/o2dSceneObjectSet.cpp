/*
 * Handles a group of scene objects, nested sets included, as one axis-aligned box that can be
 * moved, stretched, turned and mirrored. Each operation flattens the members with gatherObjects,
 * and those that change geometry go through visitObjects, which copes with members or the set
 * itself vanishing on the way. The box in mArea is a stored measurement: updateArea takes it from
 * the members' world clips, and a member moved from elsewhere does not refresh it. Movers
 * therefore read the centre first, change the members, then measure again if the box may have
 * changed. Script methods at the end are thin wrappers around this.
 */
#include "O2D/o2dSceneObjectSet.h"

#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dSceneObject.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"
#include "sim/simObjectPtr.h"

#include <vector>

ImplementConsoleClass(o2dSceneObjectSet);

namespace
{
   // Compares with 90 and 270 only, within O2D_EPSILON, so it expects an angle from 0 to 360.
   bool isQuarterTurn(F32 degrees)
   {
      return mAbsF(degrees - 90.0f) < O2D_EPSILON || mAbsF(degrees - 270.0f) < O2D_EPSILON;
   }
}

// The parent adds first so that the new member counts in the box. The angle restarts at 0 because
// the newcomer has not shared the earlier turns: mRotation describes the present membership only.
void o2dSceneObjectSet::addObject(SimObject* object)
{
   Parent::addObject(object);
   mRotation = 0.0f;
   updateArea();
}

// As in addObject, the parent acts first, here so that the removed object no longer stretches the
// box.
void o2dSceneObjectSet::removeObject(SimObject* object)
{
   Parent::removeObject(object);
   mRotation = 0.0f;
   updateArea();
}

// Appends to the list without clearing it. Members come in set order with a nested set opened in
// place: {A, {B, C}, D} gives A, B, C, D. Members that are neither scene objects nor sets of this
// class are passed over, and an object held by two nested sets is listed twice.
void o2dSceneObjectSet::gatherObjects(Vector<o2dSceneObject*>& objects) const
{
   // Depth first through member sets, kept on a stack of its own: sets can nest deeply, never in
   // a cycle.
   struct Level
   {
      const SimSet* set;
      U32 next;
   };
   Vector<Level> stack;
   stack.push_back({this, 0});
   while (!stack.empty())
   {
      Level& level = stack.last();
      if (level.next == level.set->size())
      {
         stack.pop_back();
         continue;
      }
      // The index moves on before anything is pushed: a push may move the stack's storage, after
      // which the level reference must not be used. The next round fetches it again.
      SimObject* member = level.set->at(level.next++);
      if (auto* sceneObject = dynamic_cast<o2dSceneObject*>(member))
      {
         objects.push_back(sceneObject);
      }
      else if (auto* set = dynamic_cast<const o2dSceneObjectSet*>(member))
      {
         stack.push_back({set, 0});
      }
   }
}

// Takes the union of the members' world clips. A clip at (0, 0) of 4 by 2 and one at (3, -1) of 2
// by 2 give edges 0, -1, 5 and 2, so the box lies at (0, -1) and is 5 by 3.
void o2dSceneObjectSet::updateArea()
{
   Vector<o2dSceneObject*> objects;
   gatherObjects(objects);
   if (objects.empty())
   {
      // An empty set has a zero box at the origin, which also puts its centre there.
      mArea = RectF(0.0f, 0.0f, 0.0f, 0.0f);
      return;
   }
   const RectF& first = objects[0]->getWorldClip();
   F32 left = first.point.x;
   F32 top = first.point.y;
   F32 right = left + first.extent.x;
   F32 bottom = top + first.extent.y;
   for (const o2dSceneObject* object : objects)
   {
      const RectF& clip = object->getWorldClip();
      left = mMinF(left, clip.point.x);
      top = mMinF(top, clip.point.y);
      right = mMaxF(right, clip.point.x + clip.extent.x);
      bottom = mMaxF(bottom, clip.point.y + clip.extent.y);
   }
   mArea = RectF(left, top, right - left, bottom - top);
}

// The middle of the stored box, not the mean of the members' positions: the box at (0, -1) of 5 by
// 3 gives (2.5, 0.5).
o2dVector o2dSceneObjectSet::getCentre() const
{
   return o2dVector(mArea.point.x + mArea.extent.x * 0.5f, mArea.point.y + mArea.extent.y * 0.5f);
}

// Calls visit for each gathered object that still exists, with its index in the gathered list;
// deleted ones are skipped but keep their number. Returns false once this set has been deleted
// during a visit, and the caller must then touch none of its members.
template <typename Visit>
bool o2dSceneObjectSet::visitObjects(Visit visit)
{
   Vector<o2dSceneObject*> gathered;
   gatherObjects(gathered);
   // The plain pointers become SimObjectPtr before the first visit, as these turn null when their
   // object is deleted. This list and self are locals, so they outlive the set.
   const std::vector<SimObjectPtr<o2dSceneObject>> objects(gathered.begin(), gathered.end());
   const SimObjectPtr<o2dSceneObjectSet> self(this);
   for (U32 index = 0; index < objects.size(); index++)
   {
      if (!objects[index].isNull())
      {
         visit(index, *objects[index]);
         if (self.isNull())
         {
            return false;
         }
      }
   }
   return true;
}

// Shifts each object by the same amount, so the arrangement is kept: with the centre at (10, 0),
// an object at (12, 1) lands on (2, 1) when the set goes to (0, 0). The old centre is read once,
// before anything moves.
void o2dSceneObjectSet::setPosition(const o2dVector& centre)
{
   const o2dVector oldCentre = getCentre();
   if (visitObjects([&](U32, o2dSceneObject& object) {
          object.setPosition(centre + (object.getPhysics().getPosition() - oldCentre));
          object.updateSpatialConfig(true);
       }))
   {
      updateArea();
   }
}

// Works in two passes. The first notes each offset as a fraction of the old box, scales the object
// and puts it on the centre; the second spreads the objects out again by those fractions. Going
// from 10 by 4 to 20 by 4, a 2 by 2 object 3 right of the centre becomes 4 by 2 and lands 0.3 * 20
// = 6 right of it. With members present, the old width and height must not be zero.
void o2dSceneObjectSet::setSize(const o2dVector& size)
{
   const o2dVector centre = getCentre();
   const F32 width = mArea.extent.x;
   const F32 height = mArea.extent.y;
   std::vector<o2dVector> relative;
   const bool alive = visitObjects([&](U32 index, o2dSceneObject& object) {
      const o2dVector& own = object.getPhysics().getSize();
      // A quarter turn lays the object's own x along the box's height, so the ratios swap. With
      // the box going from 10 by 4 to 20 by 4, an object of own size 2 by 1 at 90 degrees becomes
      // 4 * 2 / 4 = 2 by 20 * 1 / 10 = 2.
      const o2dVector scaled = isQuarterTurn(object.getPhysics().getRotation())
                                  ? o2dVector(size.y * own.x / height, size.x * own.y / width)
                                  : o2dVector(size.x * own.x / width, size.y * own.y / height);
      const o2dVector offset = object.getPhysics().getPosition() - centre;
      // Indexes can skip deleted objects, so the list is grown to fit and not simply appended to.
      relative.resize(index + 1);
      relative[index] = o2dVector(offset.x / width, offset.y / height);
      object.setPosition(centre);
      object.setSize(scaled);
      object.updateSpatialConfig(true);
   });
   if (!alive)
   {
      return;
   }
   updateArea();
   // Measured anew while the members are still gathered on the old centre; the second pass counts
   // from here.
   const o2dVector newCentre = getCentre();
   if (visitObjects([&](U32 index, o2dSceneObject& object) {
          // An object that joined the set meanwhile keeps its place.
          if (index < relative.size())
          {
             object.setPosition(newCentre + o2dVector(relative[index].x * size.x, relative[index].y * size.y));
             object.updateSpatialConfig(true);
          }
       }))
   {
      updateArea();
   }
}

// Turns an absolute angle into the turn still needed: at 30, asking for 90 turns the set by 60
// degrees.
void o2dSceneObjectSet::setRotation(F32 degrees)
{
   rotateBy((degrees - mRotation) * M_PI_F / 180.0f);
}

// Turns the set as a rigid whole: every object circles the centre at its own distance and its own
// angle grows by the same amount. The argument is in radians, while mRotation and the objects'
// angles are in degrees.
void o2dSceneObjectSet::rotateBy(F32 radians)
{
   const o2dVector centre = getCentre();
   const F32 degrees = radians * 180.0f / M_PI_F;
   if (visitObjects([&](U32, o2dSceneObject& object) {
          const o2dVector offset = object.getPhysics().getPosition() - centre;
          const F32 distance = offset.len();
          // The angle from +y towards +x.
          const F32 angle = mAtan2F(offset.x, offset.y);
          // Subtracting the turn matches measuring from +y: an offset of (0, 2) has angle 0, and a
          // turn of 90 degrees takes it to (-2, 0). At distance 0 the object stays on the centre.
          object.setPosition(centre + o2dVector(distance * mSinF(angle - radians), distance * mCosF(angle - radians)));
          object.setRotation(object.getPhysics().getRotation() + degrees);
          object.updateSpatialConfig(true);
       }))
   {
      // The sum is not wrapped, so two turns of 200 leave 400. The box stays axis-aligned, so its
      // size and centre may differ after the turn.
      mRotation += degrees;
      updateArea();
   }
}

// Reflects each position about the centre's x and toggles the object's own flip: with the centre
// at 10, an object at 13 goes to 7. The set's flag is a toggle too, so a second call undoes the
// first. The box is not measured again.
void o2dSceneObjectSet::flipX()
{
   const F32 centreX = getCentre().x;
   if (visitObjects([&](U32, o2dSceneObject& object) {
          object.setFlip(!object.getFlipX(), object.getFlipY());
          const o2dVector& position = object.getPhysics().getPosition();
          object.setPosition(o2dVector(2.0f * centreX - position.x, position.y));
          object.updateSpatialConfig(true);
       }))
   {
      mFlipX = !mFlipX;
   }
}

// The same reflection in y, with x left alone.
void o2dSceneObjectSet::flipY()
{
   const F32 centreY = getCentre().y;
   if (visitObjects([&](U32, o2dSceneObject& object) {
          object.setFlip(object.getFlipX(), !object.getFlipY());
          const o2dVector& position = object.getPhysics().getPosition();
          object.setPosition(o2dVector(position.x, 2.0f * centreY - position.y));
          object.updateSpatialConfig(true);
       }))
   {
      mFlipY = !mFlipY;
   }
}

// The value compared is the one last stored here or by getGraphGroup. The loop holds plain
// pointers, so it relies on setGroup deleting no member.
void o2dSceneObjectSet::setGraphGroup(S32 group)
{
   if (group == mGraphGroup)
   {
      return;
   }
   mGraphGroup = group;
   Vector<o2dSceneObject*> objects;
   gatherObjects(objects);
   for (o2dSceneObject* object : objects)
   {
      object->setGroup(group);
   }
}

// Follows setGraphGroup, under the same condition for the object's setLayer.
void o2dSceneObjectSet::setLayer(S32 layer)
{
   if (layer == mLayer)
   {
      return;
   }
   mLayer = layer;
   Vector<o2dSceneObject*> objects;
   gatherObjects(objects);
   for (o2dSceneObject* object : objects)
   {
      object->setLayer(layer);
   }
}

// Asks the members and stores the answer, which is why it is not const. Groups 3, 3 give 3, while
// 3, 3, 5 give 0; an empty set returns the value last stored.
S32 o2dSceneObjectSet::getGraphGroup()
{
   Vector<o2dSceneObject*> objects;
   gatherObjects(objects);
   if (!objects.empty())
   {
      mGraphGroup = objects[0]->getGraphGroup();
      for (const o2dSceneObject* object : objects)
      {
         if (object->getGraphGroup() != mGraphGroup)
         {
            mGraphGroup = 0;
            break;
         }
      }
   }
   return mGraphGroup;
}

// Works as getGraphGroup does, and also overwrites the stored layer that setLayer compares with.
S32 o2dSceneObjectSet::getLayer()
{
   Vector<o2dSceneObject*> objects;
   gatherObjects(objects);
   if (!objects.empty())
   {
      mLayer = objects[0]->getLayer();
      for (const o2dSceneObject* object : objects)
      {
         if (object->getLayer() != mLayer)
         {
            mLayer = 0;
            break;
         }
      }
   }
   return mLayer;
}

// A lone scene object answers with its own angle, which also reflects turns made outside the set.
// Only direct members count here, so a single nested set falls through to mRotation.
F32 o2dSceneObjectSet::getRotation() const
{
   if (size() == 1)
   {
      if (const auto* only = dynamic_cast<const o2dSceneObject*>(first()))
      {
         return only->getPhysics().getRotation();
      }
   }
   return mRotation;
}

// ---- Script methods ---------------------------------------------------------------------------------

ConsoleMethod(o2dSceneObjectSet, setPositionX, void, 3, 3, "(xpos) Moves the set's centre to that x.")
{
   // The other coordinate comes from the stored box, so only x changes.
   object->setPosition(o2dVector(strToFloat(argv[2]), object->getCentre().y));
}

ConsoleMethod(o2dSceneObjectSet, setPositionY, void, 3, 3, "(ypos) Moves the set's centre to that y.")
{
   object->setPosition(o2dVector(object->getCentre().x, strToFloat(argv[2])));
}

ConsoleMethod(o2dSceneObjectSet, setWidth, void, 3, 3, "(width) Stretches the set to that width.")
{
   // Passing the present height keeps that ratio at 1, so only the width is stretched.
   object->setSize(o2dVector(strToFloat(argv[2]), object->getArea().extent.y));
}

ConsoleMethod(o2dSceneObjectSet, setHeight, void, 3, 3, "(height) Stretches the set to that height.")
{
   object->setSize(o2dVector(object->getArea().extent.x, strToFloat(argv[2])));
}

ConsoleMethod(o2dSceneObjectSet, setRotation, void, 3, 3, "(angle) Turns the set about its centre.")
{
   // The angle is in degrees and absolute, so repeating a call with the same value turns nothing
   // further.
   object->setRotation(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneObjectSet, setFlipX, void, 3, 3, "(flipX) Mirrors the set left to right, whatever the argument.")
{
   object->flipX();
}

ConsoleMethod(o2dSceneObjectSet, setFlipY, void, 3, 3, "(flipY) Mirrors the set top to bottom, whatever the argument.")
{
   object->flipY();
}

ConsoleMethod(o2dSceneObjectSet, setGraphGroup, void, 3, 3, "(graphgroup) Puts every object in that graph group.")
{
   object->setGraphGroup(strToInt(argv[2]));
}

ConsoleMethod(o2dSceneObjectSet, setLayer, void, 3, 3, "(layer) Puts every object on that layer.")
{
   object->setLayer(strToInt(argv[2]));
}

ConsoleMethod(o2dSceneObjectSet, getPosition, const char*, 2, 2, "() The set's centre.")
{
   // This and the size getters below read the stored box without measuring it again.
   return formatScriptVector(object->getCentre());
}

ConsoleMethod(o2dSceneObjectSet, getPositionX, F32, 2, 2, "() The x of the set's centre.")
{
   return object->getCentre().x;
}

ConsoleMethod(o2dSceneObjectSet, getPositionY, F32, 2, 2, "() The y of the set's centre.")
{
   return object->getCentre().y;
}

ConsoleMethod(o2dSceneObjectSet, getSize, const char*, 2, 2, "() The width and height of the set's box.")
{
   return formatScriptVector(o2dVector(object->getArea().extent.x, object->getArea().extent.y));
}

ConsoleMethod(o2dSceneObjectSet, getWidth, F32, 2, 2, "() The width of the set's box.")
{
   return object->getArea().extent.x;
}

ConsoleMethod(o2dSceneObjectSet, getHeight, F32, 2, 2, "() The height of the set's box.")
{
   return object->getArea().extent.y;
}

ConsoleMethod(o2dSceneObjectSet, getRotation, F32, 2, 2, "() The angle the set has been turned by.")
{
   return object->getRotation();
}

ConsoleMethod(o2dSceneObjectSet, getFlipX, bool, 2, 2, "() Whether the set is mirrored left to right.")
{
   return object->getFlipX();
}

ConsoleMethod(o2dSceneObjectSet, getFlipY, bool, 2, 2, "() Whether the set is mirrored top to bottom.")
{
   return object->getFlipY();
}

ConsoleMethod(o2dSceneObjectSet, getGraphGroup, S32, 2, 2, "() The graph group all objects share, else 0.")
{
   return object->getGraphGroup();
}

ConsoleMethod(o2dSceneObjectSet, getLayer, S32, 2, 2, "() The layer all objects share, else 0.")
{
   return object->getLayer();
}

// Declares the class and then its twenty script methods, matching the definitions above.
void registerO2DSceneObjectSet()
{
   ConsoleDeclareClass(o2dSceneObjectSet);
   ConsoleDeclareMethod(o2dSceneObjectSet, setPositionX);
   ConsoleDeclareMethod(o2dSceneObjectSet, setPositionY);
   ConsoleDeclareMethod(o2dSceneObjectSet, setWidth);
   ConsoleDeclareMethod(o2dSceneObjectSet, setHeight);
   ConsoleDeclareMethod(o2dSceneObjectSet, setRotation);
   ConsoleDeclareMethod(o2dSceneObjectSet, setFlipX);
   ConsoleDeclareMethod(o2dSceneObjectSet, setFlipY);
   ConsoleDeclareMethod(o2dSceneObjectSet, setGraphGroup);
   ConsoleDeclareMethod(o2dSceneObjectSet, setLayer);
   ConsoleDeclareMethod(o2dSceneObjectSet, getPosition);
   ConsoleDeclareMethod(o2dSceneObjectSet, getPositionX);
   ConsoleDeclareMethod(o2dSceneObjectSet, getPositionY);
   ConsoleDeclareMethod(o2dSceneObjectSet, getSize);
   ConsoleDeclareMethod(o2dSceneObjectSet, getWidth);
   ConsoleDeclareMethod(o2dSceneObjectSet, getHeight);
   ConsoleDeclareMethod(o2dSceneObjectSet, getRotation);
   ConsoleDeclareMethod(o2dSceneObjectSet, getFlipX);
   ConsoleDeclareMethod(o2dSceneObjectSet, getFlipY);
   ConsoleDeclareMethod(o2dSceneObjectSet, getGraphGroup);
   ConsoleDeclareMethod(o2dSceneObjectSet, getLayer);
}
