// The script fields of a scene object and the configuration datablock they apply. Every field
// does its work in its setter, which returns false, so the text itself is never stored; a read
// shows the member behind the field.
#include "O2D/o2dEnumTables.h"
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dSceneObjectDatablock.h"
#include "O2D/point2FVectorType.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "math/mathTypes.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

#include <string>

namespace
{
   // Any other character, a comma for example, belongs to the element it stands in.
   bool isSeparator(char c)
   {
      return c == ' ' || c == '\t' || c == '\n';
   }

   // The numbers of the text's elements, separated by runs of blanks, tabs and newlines.
   Vector<F32> readElements(const char* text)
   {
      Vector<F32> elements;
      while (*text != '\0')
      {
         // Skips the whole run of separators, so " 1  2.5" gives two elements and no empty one
         // between them.
         while (isSeparator(*text))
         {
            text++;
         }
         // Text that ends in blanks stops here. Without the test, "1 2 " would yield a third
         // number read from the empty rest.
         if (*text == '\0')
         {
            break;
         }
         // The conversion gets the whole remaining text and reads the number at its start; the
         // loop below then steps over the element's characters.
         elements.push_back(strToFloat(text));
         while (*text != '\0' && !isSeparator(*text))
         {
            text++;
         }
      }
      return elements;
   }

   // The first two elements; 0 0 when there are fewer.
   o2dVector readPoint(const char* text)
   {
      const Vector<F32> elements = readElements(text);
      // "5" gives 0 0 and not 5 5; "5 6 7" gives 5 6.
      return elements.size() >= 2 ? o2dVector(elements[0], elements[1]) : o2dVector();
   }
}

// The setters and getters of the fields, each given the object and the field's text.
struct o2dSceneObject::Fields
{
   // The cast is unchecked. It holds because these functions are registered in
   // o2dSceneObject::initPersistFields, so the object they receive is a scene object or derives
   // from one.
   static o2dSceneObject& of(ConsoleObject* object) { return *static_cast<o2dSceneObject*>(object); }
   static o2dPhysics& physics(ConsoleObject* object) { return of(object).mPhysics; }

   static bool setSceneGraph(ConsoleObject* object, const char* data)
   {
      // Text that names no scene graph leaves the object in the scene it is in.
      auto* graph = dynamic_cast<o2dSceneGraph*>(Sim::findObject(data));
      if (graph)
      {
         graph->addToScene(&of(object), true);
      }
      return false;
   }
   static bool setConfig(ConsoleObject* object, const char* data)
   {
      // Applies the whole configuration at once, and that comes back through the other setters
      // here. Fields that a script assigns after "config" therefore override the configuration,
      // and those assigned before it may be replaced.
      of(object).setConfigDatablock(data);
      return false;
   }
   static bool setUseMouseEvents(ConsoleObject* object, const char* data)
   {
      of(object).mUseMouseEvents = strToBool(data);
      return false;
   }
   static bool setPaused(ConsoleObject* object, const char* data)
   {
      of(object).setPaused(strToBool(data));
      return false;
   }
   static bool setVisible(ConsoleObject* object, const char* data)
   {
      of(object).setVisible(strToBool(data));
      return false;
   }
   static bool setLifetime(ConsoleObject* object, const char* data)
   {
      of(object).setLifetime(strToFloat(data));
      return false;
   }
   static bool setPosition(ConsoleObject* object, const char* data)
   {
      of(object).setPosition(readPoint(data));
      // Position, size, rotation and the two flips all have their spatial state brought up to date
      // after the change. A new setter that moves or reshapes the object should do the same.
      of(object).updateSpatialConfig(true);
      return false;
   }
   static bool setSize(ConsoleObject* object, const char* data)
   {
      // Both sides have to be given: "10" alone reads as 0 0.
      of(object).setSize(readPoint(data));
      of(object).updateSpatialConfig(true);
      return false;
   }
   static bool setZLevel(ConsoleObject* object, const char* data)
   {
      of(object).setZLevel(strToInt(data));
      return false;
   }
   static bool setRotation(ConsoleObject* object, const char* data)
   {
      of(object).setRotation(strToFloat(data));
      of(object).updateSpatialConfig(true);
      return false;
   }
   static bool setAutoRotation(ConsoleObject* object, const char* data)
   {
      // Goes straight to the physics member, which holds the value; the fields with a setter on
      // the object itself go through that one instead.
      physics(object).setAutoRotation(strToFloat(data));
      return false;
   }
   static bool setFlipX(ConsoleObject* object, const char* data)
   {
      of(object).setFlipX(strToBool(data));
      of(object).updateSpatialConfig(true);
      return false;
   }
   static bool setFlipY(ConsoleObject* object, const char* data)
   {
      of(object).setFlipY(strToBool(data));
      of(object).updateSpatialConfig(true);
      return false;
   }
   static bool setSortPoint(ConsoleObject* object, const char* data)
   {
      of(object).setSortPoint(readPoint(data));
      return false;
   }
   static bool setLayer(ConsoleObject* object, const char* data)
   {
      of(object).setLayer(strToInt(data));
      return false;
   }
   static bool setGraphGroup(ConsoleObject* object, const char* data)
   {
      // The field is called GraphGroup but the object's method setGroup; a read shows mGraphGroup.
      of(object).setGroup(strToInt(data));
      return false;
   }
   static bool setMountRotation(ConsoleObject* object, const char* data)
   {
      of(object).setMountRotation(strToFloat(data));
      return false;
   }
   static bool setAutoMountRotation(ConsoleObject* object, const char* data)
   {
      of(object).setAutoMountRotation(strToFloat(data));
      return false;
   }
   static bool setWorldLimitMode(ConsoleObject* object, const char* data)
   {
      // A name that is not in the table becomes WorldLimitInvalid instead of keeping the former
      // mode.
      of(object).mWorldLimitMode = o2dEnumValue(o2dWorldLimitTable, data, WorldLimitInvalid);
      // The mode decides whether the object has a limit to check at all, so its list of own steps
      // has to be worked out again.
      of(object).ownStepsChanged();
      return false;
   }
   static bool setWorldLimitMin(ConsoleObject* object, const char* data)
   {
      of(object).mWorldLimitMin = readPoint(data);
      // The edges are placed anew after either corner changes. When both corners are assigned, the
      // first placement still uses the old opposite corner, and the second one puts it right.
      of(object).placeWorldLimitEdges();
      return false;
   }
   static bool setWorldLimitMax(ConsoleObject* object, const char* data)
   {
      of(object).mWorldLimitMax = readPoint(data);
      of(object).placeWorldLimitEdges();
      return false;
   }
   static bool setWorldLimitCallback(ConsoleObject* object, const char* data)
   {
      of(object).mWorldLimitCallback = strToBool(data);
      return false;
   }
   static bool setCollisionActiveSend(ConsoleObject* object, const char* data)
   {
      // The two active flags go through setters of the object, while the two physics flags below
      // are plain members that are written directly.
      of(object).setCollisionActiveSend(strToBool(data));
      return false;
   }
   static bool setCollisionActiveReceive(ConsoleObject* object, const char* data)
   {
      of(object).setCollisionActiveReceive(strToBool(data));
      return false;
   }
   static bool setCollisionPhysicsSend(ConsoleObject* object, const char* data)
   {
      of(object).mCollisionPhysicsSend = strToBool(data);
      return false;
   }
   static bool setCollisionPhysicsReceive(ConsoleObject* object, const char* data)
   {
      of(object).mCollisionPhysicsReceive = strToBool(data);
      return false;
   }
   static bool setCollisionGroups(ConsoleObject* object, const char* data)
   {
      // The mask is read as a signed number, so "-1" selects all 32 groups; the layers below work
      // the same way.
      of(object).mCollisionGroups = U32(strToInt(data));
      return false;
   }
   static bool setCollisionLayers(ConsoleObject* object, const char* data)
   {
      of(object).mCollisionLayers = U32(strToInt(data));
      return false;
   }
   static bool setCollisionCallback(ConsoleObject* object, const char* data)
   {
      of(object).mCollisionCallback = strToBool(data);
      return false;
   }
   static bool setCollisionPolyScale(ConsoleObject* object, const char* data)
   {
      of(object).setCollisionPolyScale(readPoint(data));
      return false;
   }
   static bool setCollisionCircleScale(ConsoleObject* object, const char* data)
   {
      of(object).setCollisionCircleScale(strToFloat(data));
      return false;
   }
   static bool setCollisionMaxIterations(ConsoleObject* object, const char* data)
   {
      physics(object).setCollisionMaxIterations(U32(strToInt(data)));
      return false;
   }
   static bool setCollisionDetectionMode(ConsoleObject* object, const char* data)
   {
      // The name is translated by o2dPhysics, but a read uses o2dDetectionTable. Both have to know
      // the same names for a value to survive being read and written back; the response mode
      // follows the same pattern.
      physics(object).setCollisionDetection(o2dPhysics::getDetectionModeEnum(data));
      return false;
   }
   static bool setCollisionResponseMode(ConsoleObject* object, const char* data)
   {
      physics(object).setCollisionResponse(o2dPhysics::getResponseModeEnum(data));
      return false;
   }
   static bool setCollisionCircleSuperscribed(ConsoleObject* object, const char* data)
   {
      physics(object).setCollisionCircleSuperscribed(strToBool(data));
      return false;
   }
   static bool setCollisionPolyList(ConsoleObject* object, const char* data)
   {
      // Every point goes to the polygon operation, which refuses more than it can take.
      const Vector<F32> elements = readElements(data);
      Vector<o2dVector> points;
      // Two numbers make a point and an odd last one is dropped: "-1 -1 1 -1 1" gives (-1, -1) and
      // (1, -1). The test adds to the index instead of subtracting from the size, because an
      // unsigned size of 0 minus 1 would wrap round.
      for (U32 index = 0; index + 1 < elements.size(); index += 2)
      {
         points.push_back(o2dVector(elements[index], elements[index + 1]));
      }
      of(object).setCollisionPolyCustom(points.size(), points.address());
      return false;
   }
   static const char* getCollisionPolyList(ConsoleObject* object, const char*)
   {
      Vector<Point2F> points;
      // Copies the points into the type the list formatter takes. The text has the same "x y x y"
      // form that the setter reads.
      for (const o2dVector& point : physics(object).getCollisionPolyBasis())
      {
         points.push_back(Point2F(point.x, point.y));
      }
      return formatPoint2FList(points);
   }
   static bool setBlendingEnabled(ConsoleObject* object, const char* data)
   {
      of(object).mBlendingEnabled = strToBool(data);
      return false;
   }
   static bool setSrcBlendFactor(ConsoleObject* object, const char* data)
   {
      // An unknown name stores -1, not the former factor; the destination factor does the same.
      of(object).mSrcBlendFactor = o2dEnumValue(o2dSrcBlendTable, data, -1);
      return false;
   }
   static bool setDstBlendFactor(ConsoleObject* object, const char* data)
   {
      of(object).mDstBlendFactor = o2dEnumValue(o2dDstBlendTable, data, -1);
      return false;
   }
   static bool setBlendColor(ConsoleObject* object, const char* data)
   {
      const Vector<F32> elements = readElements(data);
      // Three numbers are a colour with full alpha, so "1 0 0" becomes 1 0 0 1. With any other
      // count the colour stays as it was, unlike the point fields, which fall back to 0 0.
      if (elements.size() == 3 || elements.size() == 4)
      {
         of(object).mBlendColor =
            ColorF(elements[0], elements[1], elements[2], elements.size() == 4 ? elements[3] : 1.0f);
      }
      return false;
   }
   static bool setConstantForce(ConsoleObject* object, const char* data)
   {
      // The physics takes the force and its gravitic flag together, so each of the two fields
      // passes on the present value of the other. They can be assigned in either order.
      physics(object).setConstantForce(readPoint(data), physics(object).getGraviticConstantForce());
      return false;
   }
   static bool setConstantForceGravitic(ConsoleObject* object, const char* data)
   {
      physics(object).setConstantForce(physics(object).getConstantForce(), strToBool(data));
      return false;
   }
   static bool setForceScale(ConsoleObject* object, const char* data)
   {
      physics(object).setForceScale(strToFloat(data));
      return false;
   }
   static bool setImmovable(ConsoleObject* object, const char* data)
   {
      physics(object).setImmovable(strToBool(data));
      return false;
   }
   static bool setForwardOnly(ConsoleObject* object, const char* data)
   {
      physics(object).setForwardMovementOnly(strToBool(data));
      return false;
   }
   static bool setAutoMassInertia(ConsoleObject* object, const char* data)
   {
      // Mass, inertia and this flag go directly to the physics, but density, friction, restitution
      // and damping go through the object's own setters.
      physics(object).setAutoMassInertia(strToBool(data));
      return false;
   }
   static bool setMass(ConsoleObject* object, const char* data)
   {
      physics(object).setMass(strToFloat(data));
      return false;
   }
   static bool setInertia(ConsoleObject* object, const char* data)
   {
      physics(object).setInertialMoment(strToFloat(data));
      return false;
   }
   static bool setDensity(ConsoleObject* object, const char* data)
   {
      of(object).setDensity(strToFloat(data));
      return false;
   }
   static bool setFriction(ConsoleObject* object, const char* data)
   {
      of(object).setDynamicFriction(strToFloat(data));
      return false;
   }
   static bool setRestitution(ConsoleObject* object, const char* data)
   {
      of(object).setRestitution(strToFloat(data));
      return false;
   }
   static bool setDamping(ConsoleObject* object, const char* data)
   {
      of(object).setDamping(strToFloat(data));
      return false;
   }
   static bool setLinearVelocity(ConsoleObject* object, const char* data)
   {
      // Sets the gross velocity, the same member that the field shows when it is read.
      physics(object).setGrossLinearVelocity(readPoint(data));
      return false;
   }
   static bool setAngularVelocity(ConsoleObject* object, const char* data)
   {
      physics(object).setGrossAngularVelocity(strToFloat(data));
      return false;
   }
   static bool setMinLinearVelocity(ConsoleObject* object, const char* data)
   {
      physics(object).setMinLinearVelocity(strToFloat(data));
      return false;
   }
   static bool setMaxLinearVelocity(ConsoleObject* object, const char* data)
   {
      physics(object).setMaxLinearVelocity(strToFloat(data));
      return false;
   }
   static bool setMinAngularVelocity(ConsoleObject* object, const char* data)
   {
      physics(object).setMinAngularVelocity(strToFloat(data));
      return false;
   }
   static bool setMaxAngularVelocity(ConsoleObject* object, const char* data)
   {
      physics(object).setMaxAngularVelocity(strToFloat(data));
      return false;
   }
   static bool setLinkPoints(ConsoleObject* object, const char* data)
   {
      o2dSceneObject& sceneObject = of(object);
      // The text replaces the whole list: the old nodes go first, and an empty text leaves the
      // object with none.
      sceneObject.removeAllMountNodes();
      const Vector<F32> elements = readElements(data);
      // Each pair of numbers becomes one node, in the order of the text; an odd last number is
      // ignored.
      for (U32 index = 0; index + 1 < elements.size(); index += 2)
      {
         sceneObject.addMountNode(o2dVector(elements[index], elements[index + 1]));
      }
      return false;
   }
   static const char* getLinkPoints(ConsoleObject* object, const char*)
   {
      Vector<Point2F> points;
      for (const LinkPoint& point : of(object).mLinkPoints)
      {
         // Gives the local positions, the ones the setter takes, and not the world positions that
         // the debug overlay draws.
         points.push_back(Point2F(point.localPosition.x, point.localPosition.y));
      }
      return formatPoint2FList(points);
   }
   static bool setMountOffset(ConsoleObject* object, const char* data)
   {
      o2dSceneObject& sceneObject = of(object);
      const o2dVector offset = readPoint(data);
      // While the object is mounted, the offset belongs to a node of its parent, so that node is
      // moved. Otherwise the value is kept in the object for a later mount.
      if (sceneObject.mMountParent)
      {
         sceneObject.mMountParent->setMountNode(sceneObject.mMountNodeId, offset);
      }
      else
      {
         sceneObject.mMountOffset = offset;
      }
      return false;
   }
   static bool setMountForce(ConsoleObject* object, const char* data)
   {
      of(object).setMountForce(strToFloat(data));
      return false;
   }
   static bool setMountTrackRotation(ConsoleObject* object, const char* data)
   {
      of(object).mMountTrackRotation = strToBool(data);
      return false;
   }
   static bool setMountOwned(ConsoleObject* object, const char* data)
   {
      of(object).mMountOwned = strToBool(data);
      return false;
   }
   static bool setMountInheritAttributes(ConsoleObject* object, const char* data)
   {
      of(object).mMountInheritAttributes = strToBool(data);
      return false;
   }
   static bool setClickable(ConsoleObject* object, const char* data)
   {
      of(object).mClickable = strToBool(data);
      return false;
   }
};

void o2dSceneObject::initPersistFields()
{
   typedef o2dSceneObject O;
   typedef Fields F;
   // mPhysics is held inside the object, so a physics value lies at the offset of mPhysics plus
   // its offset within o2dPhysics. If the member began at 200 and the value at 16 within it, the
   // field would read at 216.
   const U32 physics = Offset(mPhysics, O);
   // Registers the inherited fields, which setConfigDatablock also walks through.
   Parent::initPersistFields();
   // The type and the offset serve reading; writing is left to the setter named last.
   addProtectedField("scenegraph", TypeSimObjectPtr, Offset(mSceneGraph, O), &F::setSceneGraph);
   addProtectedField("config", TypeSimObjectName, Offset(mConfigDatablock, O), &F::setConfig);
   addProtectedField("UseMouseEvents", TypeBool, Offset(mUseMouseEvents, O), &F::setUseMouseEvents);
   addProtectedField("Paused", TypeBool, Offset(mPaused, O), &F::setPaused);
   addProtectedField("Visible", TypeBool, Offset(mVisible, O), &F::setVisible);
   addProtectedField("Lifetime", TypeF32, Offset(mLifetime, O), &F::setLifetime);
   // The member is an o2dVector but is read as a Point2F. This relies on both being two F32
   // values, x and then y; the other point fields depend on it as well.
   addProtectedField("Position", TypePoint2F, physics + Offset(mPosition, o2dPhysics), &F::setPosition);
   addProtectedField("Size", TypePoint2F, physics + Offset(mSize, o2dPhysics), &F::setSize);
   addProtectedField("ZLevel", TypeS32, Offset(mZLevel, O), &F::setZLevel);
   addProtectedField("Rotation", TypeF32, physics + Offset(mRotation, o2dPhysics), &F::setRotation);
   addProtectedField("AutoRotation", TypeF32, physics + Offset(mAutoRotation, o2dPhysics),
                     &F::setAutoRotation);
   addProtectedField("FlipX", TypeBool, Offset(mFlipX, O), &F::setFlipX);
   addProtectedField("FlipY", TypeBool, Offset(mFlipY, O), &F::setFlipY);
   addProtectedField("SortPoint", TypePoint2F, Offset(mSortPoint, O), &F::setSortPoint);
   addProtectedField("Layer", TypeS32, Offset(mLayer, O), &F::setLayer);
   addProtectedField("GraphGroup", TypeS32, Offset(mGraphGroup, O), &F::setGraphGroup);
   addProtectedField("MountRotation", TypeF32, Offset(mMountRotation, O), &F::setMountRotation);
   addProtectedField("AutoMountRotation", TypeF32, Offset(mAutoMountRotation, O), &F::setAutoMountRotation);
   // The getter is the usual one, written out because the enum table comes after it in the
   // argument list. Without the table a read could not turn the number into its name.
   addProtectedField("WorldLimitMode", TypeEnum, Offset(mWorldLimitMode, O), &F::setWorldLimitMode,
                     &defaultProtectedGetter, &o2dWorldLimitTable);
   addProtectedField("WorldLimitMin", TypePoint2F, Offset(mWorldLimitMin, O), &F::setWorldLimitMin);
   addProtectedField("WorldLimitMax", TypePoint2F, Offset(mWorldLimitMax, O), &F::setWorldLimitMax);
   addProtectedField("WorldLimitCallback", TypeBool, Offset(mWorldLimitCallback, O),
                     &F::setWorldLimitCallback);
   addProtectedField("CollisionActiveSend", TypeBool, Offset(mCollisionActiveSend, O),
                     &F::setCollisionActiveSend);
   addProtectedField("CollisionActiveReceive", TypeBool, Offset(mCollisionActiveReceive, O),
                     &F::setCollisionActiveReceive);
   addProtectedField("CollisionPhysicsSend", TypeBool, Offset(mCollisionPhysicsSend, O),
                     &F::setCollisionPhysicsSend);
   addProtectedField("CollisionPhysicsReceive", TypeBool, Offset(mCollisionPhysicsReceive, O),
                     &F::setCollisionPhysicsReceive);
   // The masks are unsigned members shown as signed numbers of the same width, so a full mask
   // reads as -1.
   addProtectedField("CollisionGroups", TypeS32, Offset(mCollisionGroups, O), &F::setCollisionGroups);
   addProtectedField("CollisionLayers", TypeS32, Offset(mCollisionLayers, O), &F::setCollisionLayers);
   addProtectedField("CollisionCallback", TypeBool, Offset(mCollisionCallback, O), &F::setCollisionCallback);
   addProtectedField("CollisionPolyScale", TypePoint2F, physics + Offset(mPolygonScale, o2dPhysics),
                     &F::setCollisionPolyScale);
   addProtectedField("CollisionCircleScale", TypeF32, physics + Offset(mCircleScale, o2dPhysics),
                     &F::setCollisionCircleScale);
   addProtectedField("CollisionMaxIterations", TypeS32, physics + Offset(mCollisionMaxIterations, o2dPhysics),
                     &F::setCollisionMaxIterations);
   addProtectedField("CollisionDetectionMode", TypeEnum, physics + Offset(mDetectionMode, o2dPhysics),
                     &F::setCollisionDetectionMode, &defaultProtectedGetter, &o2dDetectionTable);
   addProtectedField("CollisionResponseMode", TypeEnum, physics + Offset(mResponseMode, o2dPhysics),
                     &F::setCollisionResponseMode, &defaultProtectedGetter, &o2dResponseTable);
   addProtectedField("CollisionCircleSuperscribed", TypeBool,
                     physics + Offset(mCircleSuperscribed, o2dPhysics), &F::setCollisionCircleSuperscribed);
   // The polygon holds o2dVectors, whose mark the list type does not know: it is read by its own
   // getter.
   addProtectedField("CollisionPolyList", TypePoint2FVector, physics + Offset(mBasePolygon, o2dPhysics),
                     &F::setCollisionPolyList, &F::getCollisionPolyList);
   addProtectedField("BlendingEnabled", TypeBool, Offset(mBlendingEnabled, O), &F::setBlendingEnabled);
   addProtectedField("SrcBlendFactor", TypeEnum, Offset(mSrcBlendFactor, O), &F::setSrcBlendFactor,
                     &defaultProtectedGetter, &o2dSrcBlendTable);
   addProtectedField("DstBlendFactor", TypeEnum, Offset(mDstBlendFactor, O), &F::setDstBlendFactor,
                     &defaultProtectedGetter, &o2dDstBlendTable);
   addProtectedField("BlendColor", TypeColorF, Offset(mBlendColor, O), &F::setBlendColor);
   addProtectedField("ConstantForce", TypePoint2F, physics + Offset(mConstantForce, o2dPhysics),
                     &F::setConstantForce);
   addProtectedField("ConstantForceGravitic", TypeBool, physics + Offset(mGraviticConstantForce, o2dPhysics),
                     &F::setConstantForceGravitic);
   addProtectedField("ForceScale", TypeF32, physics + Offset(mForceScale, o2dPhysics), &F::setForceScale);
   addProtectedField("Immovable", TypeBool, physics + Offset(mImmovable, o2dPhysics), &F::setImmovable);
   addProtectedField("ForwardOnly", TypeBool, physics + Offset(mForwardMovementOnly, o2dPhysics),
                     &F::setForwardOnly);
   addProtectedField("AutoMassInertia", TypeBool, physics + Offset(mAutoMassInertia, o2dPhysics),
                     &F::setAutoMassInertia);
   addProtectedField("Mass", TypeF32, physics + Offset(mMass, o2dPhysics), &F::setMass);
   addProtectedField("Inertia", TypeF32, physics + Offset(mInertialMoment, o2dPhysics), &F::setInertia);
   addProtectedField("Density", TypeF32, physics + Offset(mDensity, o2dPhysics), &F::setDensity);
   addProtectedField("Friction", TypeF32, physics + Offset(mDynamicFriction, o2dPhysics), &F::setFriction);
   addProtectedField("Restitution", TypeF32, physics + Offset(mRestitution, o2dPhysics), &F::setRestitution);
   addProtectedField("Damping", TypeF32, physics + Offset(mDamping, o2dPhysics), &F::setDamping);
   addProtectedField("LinearVelocity", TypePoint2F, physics + Offset(mGrossLinearVelocity, o2dPhysics),
                     &F::setLinearVelocity);
   addProtectedField("AngularVelocity", TypeF32, physics + Offset(mGrossAngularVelocity, o2dPhysics),
                     &F::setAngularVelocity);
   addProtectedField("MinLinearVelocity", TypeF32, physics + Offset(mMinLinearVelocity, o2dPhysics),
                     &F::setMinLinearVelocity);
   addProtectedField("MaxLinearVelocity", TypeF32, physics + Offset(mMaxLinearVelocity, o2dPhysics),
                     &F::setMaxLinearVelocity);
   addProtectedField("MinAngularVelocity", TypeF32, physics + Offset(mMinAngularVelocity, o2dPhysics),
                     &F::setMinAngularVelocity);
   addProtectedField("MaxAngularVelocity", TypeF32, physics + Offset(mMaxAngularVelocity, o2dPhysics),
                     &F::setMaxAngularVelocity);
   // The link points are records of which the list type knows nothing: read by their own getter.
   addProtectedField("LinkPoints", TypePoint2FVector, Offset(mLinkPoints, O), &F::setLinkPoints,
                     &F::getLinkPoints);
   addProtectedField("MountOffset", TypePoint2F, Offset(mMountOffset, O), &F::setMountOffset);
   addProtectedField("MountForce", TypeF32, Offset(mMountForce, O), &F::setMountForce);
   addProtectedField("MountTrackRotation", TypeBool, Offset(mMountTrackRotation, O),
                     &F::setMountTrackRotation);
   addProtectedField("MountOwned", TypeBool, Offset(mMountOwned, O), &F::setMountOwned);
   addProtectedField("MountInheritAttributes", TypeBool, Offset(mMountInheritAttributes, O),
                     &F::setMountInheritAttributes);
   // The datablock registers no field of this name, nor of the names ZLevel, scenegraph and
   // config.
   addProtectedField("clickable", TypeBool, Offset(mClickable, O), &F::setClickable);
}

// ---- Configuration datablock ----------------------------------------------------------------------

void o2dSceneObject::setConfigDatablock(const char* name)
{
   // Leaves the former configuration's users before anything else, so that applying another one,
   // or none, does not keep the object in the old set.
   if (o2dSceneObjectDatablock* applied = mConfigDatablock)
   {
      applied->getUsers().removeObject(this);
   }
   // Clearing forgets the configuration but does not undo it: the values it gave stay in the
   // object.
   if (name == nullptr || name[0] == '\0')
   {
      mConfigDatablock = nullptr;
      return;
   }
   auto* datablock = dynamic_cast<o2dSceneObjectDatablock*>(Sim::findObject(name));
   if (!datablock)
   {
      return;
   }
   // May be null, and then every value that is not empty is applied.
   o2dSceneObjectDatablock* defaults = o2dSceneObjectDatablock::getDefault();
   // A setter can run code that deletes this object. This pointer becomes null in that case and is
   // tested after each assignment.
   const SimObjectPtr<o2dSceneObject> self(this);
   // String table entries are unique, so the loop can compare field names by pointer.
   const StringTableEntry parentGroup = StringTable::insert("parentGroup");
   // Walks the fields of the object's actual class, not those of the datablock, so a derived class
   // has its own fields filled too when the datablock holds values under their names.
   for (const AbstractClassRep::Field& field : getClassRep()->getFieldList())
   {
      // The datablock's own group is no place for a scene object.
      if (field.type < 0 || field.pFieldname == parentGroup)
      {
         continue;
      }
      // Copied into a string because the result may lie in a buffer that the next getDataField
      // call, or a setter, uses again.
      const std::string value = datablock->getDataField(field.pFieldname, nullptr);
      // The texts are compared, not the numbers. If the datablock and the default both say Layer
      // 3, an object on layer 5 stays there; if the datablock says 4, the object moves to 4.
      // Applying the default datablock itself thus changes none of these fields.
      if (value.empty() || (defaults && strCompareNoCase(defaults->getDataField(field.pFieldname, nullptr),
                                                         value.c_str()) == 0))
      {
         continue;
      }
      // Takes the same path as an assignment in script, so the setters above do their full work
      // for each value.
      setDataField(field.pFieldname, nullptr, value.c_str());
      if (self.isNull())
      {
         // The object is gone, so no member may be touched any more, and it must not join the
         // datablock's users.
         return;
      }
   }
   // Dynamic fields are copied without the comparison with the default.
   copyDynamicFieldsFrom(datablock);
   // The object joins the users and remembers the datablock after all values are in place.
   datablock->getUsers().addObject(this);
   mConfigDatablock = datablock;
}

ConsoleMethod(o2dSceneObject, getConfigDatablock, const char*, 2, 2,
              "() The name of the applied configuration.")
{
   const o2dSceneObjectDatablock* datablock = object->getConfigDatablock();
   // Both no configuration and a configuration without a name give an empty text.
   const char* name = datablock ? datablock->getName() : nullptr;
   return name ? name : "";
}

ConsoleMethod(o2dSceneObject, setConfigDatablock, void, 2, 3,
              "([datablock]) Applies a configuration; none clears it.")
{
   // The word "none" in any case, or no argument, is passed on as an empty name, which clears the
   // configuration. A datablock of that name cannot be applied through this method.
   object->setConfigDatablock(argc < 3 || strCompareNoCase(argv[2], "NONE") == 0 ? "" : argv[2]);
}

void registerO2DSceneObjectFields()
{
   ConsoleDeclareMethod(o2dSceneObject, getConfigDatablock);
   ConsoleDeclareMethod(o2dSceneObject, setConfigDatablock);
}
