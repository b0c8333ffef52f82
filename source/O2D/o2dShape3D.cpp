/*
 * Draws an animated 3D shape inside the box of a 2D scene object. setShape builds the shape
 * instance and one animation thread; the play and detail methods refuse to work until that has
 * succeeded. On each tick integrateObject advances the thread, sends raised triggers to script and
 * turns the rotation quaternion by the angular velocity. renderObject then sets up its own
 * viewport, depth and matrices, applies the stored detail, rotation, scale and offset, and puts
 * the 2D state back before the parent draws. Copies and streams restore the shape first, because
 * detail and animation depend on it.
 */
#include "O2D/o2dShape3D.h"

#include "O2D/o2dObjectStream.h"
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObjectDatablock.h"
#include "O2D/o2dSceneWindow.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/pathExpansion.h"
#include "core/resManager.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "math/mathTypes.h"
#include "platform/platformString.h"
#include "platform/platformWindow.h"
#include "platform/profiler.h"
#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsShapeInstance.h"
#include "windows/glFunctions.h"

#include <algorithm>
#include <cstring>
#include <numbers>

ImplementConsoleClass(o2dShape3D);

namespace
{
   const char* const ClassName = "o2dShape3D";
   // Multiplied in when saving and divided out when loading: pi / 2 radians goes to the stream as
   // 90.
   constexpr F32 DegreesPerRadian = 180.0f / std::numbers::pi_v<F32>;
   // The longest cyclic start position: 1 is the same place as 0.
   constexpr F32 LastCyclicStart = 0.9999f;
}

// Console setters for the fields below. Each passes the text to the object's own method, which
// checks and stores the value, and returns false, so nothing here writes to a member directly.
struct o2dShape3D::Fields
{
   static o2dShape3D* shape(ConsoleObject* object) { return static_cast<o2dShape3D*>(object); }

   static Point3F point(const char* data)
   {
      Point3F value;
      Con::setData(TypePoint3F, &value, 0, 1, &data);
      return value;
   }

   // Ends with the expanded, interned path in mShapeFile, not the raw text that script assigned.
   static bool setShape(ConsoleObject* object, const char* data)
   {
      shape(object)->setShape(data);
      return false;
   }

   // Starts the sequence at position 0 without a transition. The name is kept only if the shape
   // has such a sequence.
   static bool setAnimation(ConsoleObject* object, const char* data)
   {
      shape(object)->playAnimation(data, 0.0f, 0.0f);
      return false;
   }

   static bool setDetailLevel(ConsoleObject* object, const char* data)
   {
      shape(object)->setDetailLevel(strToInt(data), 1.0f);
      return false;
   }

   static bool setIntraDetailLevel(ConsoleObject* object, const char* data)
   {
      o2dShape3D* self = shape(object);
      self->setDetailLevel(self->getCurrentDetailLevel(), strToFloat(data));
      return false;
   }

   static bool setAngularVelocity(ConsoleObject* object, const char* data)
   {
      shape(object)->setStoredAngularVelocity(point(data));
      return false;
   }

   static bool setOffset(ConsoleObject* object, const char* data)
   {
      shape(object)->setStoredOffset(point(data));
      return false;
   }

   // Goes through setStoredRotation so that the quaternion used for drawing follows the angles
   // held in the field.
   static bool setRotation(ConsoleObject* object, const char* data)
   {
      shape(object)->setStoredRotation(point(data));
      return false;
   }

   static bool setScale(ConsoleObject* object, const char* data)
   {
      shape(object)->setStoredScale(point(data));
      return false;
   }
};

// The fields have setters because several carry derived state, such as the rotation quaternion or
// the angular velocity flag. Script has to assign shape before animation and the two detail
// fields: their setters are refused while there is no shape instance.
void o2dShape3D::initPersistFields()
{
   typedef o2dShape3D O;
   addProtectedField("shape", TypeFilename, Offset(mShapeFile, O), &Fields::setShape);
   addProtectedField("animation", TypeString, Offset(mAnimationName, O), &Fields::setAnimation);
   addProtectedField("detailLevel", TypeS32, Offset(mDetailLevel, O), &Fields::setDetailLevel);
   addProtectedField("intraDetailLevel", TypeF32, Offset(mIntraDetail, O), &Fields::setIntraDetailLevel);
   addProtectedField("shapeAngularVelocity", TypePoint3F, Offset(mAngularVelocity, O), &Fields::setAngularVelocity);
   addProtectedField("shapeOffset", TypePoint3F, Offset(mOffset, O), &Fields::setOffset);
   addProtectedField("shapeRotation", TypePoint3F, Offset(mRotationAngles, O), &Fields::setRotation);
   addProtectedField("shapeScale", TypePoint3F, Offset(mScale, O), &Fields::setScale);
   Parent::initPersistFields();
}

// Both names start as the interned empty string, not null, which lets copyTo test their first
// character without a null check. The defaults are written to the default datablock, if there is
// one, at each construction.
o2dShape3D::o2dShape3D()
{
   mShapeFile = StringTable::insert("");
   mAnimationName = StringTable::insert("");
   if (o2dSceneObjectDatablock* datablock = o2dSceneObjectDatablock::getDefault())
   {
      const std::pair<const char*, const char*> defaults[] = {
         {"detailLevel", "0"},          {"intraDetailLevel", "1"}, {"shapeAngularVelocity", "0 0 0"},
         {"shapeOffset", "0 0 0"},      {"shapeRotation", "0 0 0"}, {"shapeScale", "1 1 1"}};
      for (const auto& [field, value] : defaults)
      {
         datablock->setDataField(StringTable::insert(field), nullptr, value);
      }
   }
}

// Repeats the release done in onRemove, for an object destroyed without being removed first. After
// onRemove the instance is null and the call does nothing.
o2dShape3D::~o2dShape3D()
{
   deleteShapeInstance();
}

void o2dShape3D::onRemove()
{
   deleteShapeInstance();
   Parent::onRemove();
}

// Can be called repeatedly: a null instance ends it at once. Both pointers are cleared, since the
// other methods use null to tell that there is nothing to play or draw.
void o2dShape3D::deleteShapeInstance()
{
   if (mShapeInstance == nullptr)
   {
      return;
   }
   // The thread is destroyed through the instance that created it, so this must come before the
   // delete.
   mShapeInstance->destroyAnimThread(mAnimationThread);
   mAnimationThread = nullptr;
   delete mShapeInstance;
   mShapeInstance = nullptr;
}

// Replaces the shape and gives it a fresh animation thread. A null or empty name is refused before
// anything changes, but a failed load leaves the object without a shape, because the old instance
// is already gone by then. mDetailLevel and mIntraDetail are kept and reach the new instance when
// it is next drawn.
bool o2dShape3D::setShape(const char* fileName)
{
   if (fileName == nullptr || fileName[0] == '\0')
   {
      Con::warn("o2dShape3D::setShape() - Invalid Shape filename specified!");
      return false;
   }
   deleteShapeInstance();
   char expanded[1024];
   // A name that can't be expanded is tried as it was given.
   const char* name = expandScriptFilename(fileName, expanded, sizeof(expanded)) ? expanded : fileName;
   Resource<TSShape> resource(gResourceManager->load(name));
   if (resource.isNull())
   {
      Con::warn("o2dShape3D::setShape() - Could not load shape '%s'.", name);
      return false;
   }
   mShapeFile = StringTable::insert(name);
   mShapeInstance = new TSShapeInstance(resource);
   mShapeInstance->setCurrentDetail(0, 1.0f);
   mAnimationThread = mShapeInstance->addAnimThread();
   // Clears every trigger bit, so sendTriggers starts from nothing raised on the new shape.
   mShapeInstance->setTriggerState(~0u, false);
   return true;
}

// Cuts the shape's path at its last slash: "data/shapes/ship.dts" gives "data/shapes". A path
// without a slash gives an empty string. The size must be at least 1, as the last byte is set to
// the terminator.
void o2dShape3D::getShapeDirectory(char* buffer, U32 size) const
{
   strCopyN(buffer, mShapeFile, size - 1);
   buffer[size - 1] = '\0';
   char* slash = std::strrchr(buffer, '/');
   if (slash != nullptr)
   {
      *slash = '\0';
   }
   else
   {
      buffer[0] = '\0';
   }
}

// Points the shape's materials at textures in a folder named after the skin set, beside the shape
// file. With the shape in "data/shapes", set "red", skin "worn" and a material "hull.png", the
// texture is "data/shapes/red/red.worn.png". Of the material's own name just the extension is
// used, so materials with the same extension get the same texture.
bool o2dShape3D::setSkin(const char* skinSet, const char* skinName)
{
   if (mShapeInstance == nullptr)
   {
      Con::warn("o2dShape3D::setSkin() - Cannot set skin without a shape! SkinSet:%s/SkinName:%s", skinSet, skinName);
      return false;
   }
   char directory[1024];
   getShapeDirectory(directory, sizeof(directory));
   char base[1024];
   strFormat(base, sizeof(base), "%s/%s", directory, skinSet);
   // Gives this instance its own material list. The shape resource may be shared, and changing its
   // list would reskin other objects that show the same shape.
   mShapeInstance->cloneMaterialList();
   TSMaterialList* materials = mShapeInstance->materialList;
   if (materials == nullptr)
   {
      return true;
   }
   for (U32 i = 0; i < materials->size(); i++)
   {
      const char* materialName = materials->getMaterialName(i);
      if (materialName == nullptr)
      {
         continue;
      }
      char path[1024];
      const char* extension = std::strrchr(materialName, '.');
      if (extension != nullptr)
      {
         strFormat(path, sizeof(path), "%s/%s.%s%s", base, skinSet, skinName, extension);
      }
      else
      {
         // A name without an extension takes the skin set alone.
         strFormat(path, sizeof(path), "%s/%s", base, skinSet);
      }
      materials->getMaterial(i).set(path, 4, false);
   }
   return true;
}

// Builds a tab-separated list of the texture files in use, for example "data/hull.png", a tab,
// then "data/fire.ifl". Textures without a name, or with no file under one of the extensions
// tried, are left out. The IFL names are added from the shape's directory without looking for the
// file.
const char* o2dShape3D::getTextureFileList()
{
   if (mShapeInstance == nullptr)
   {
      Con::warn("o2dShape3D::getTextureFileList() - Cannot get a texture list from an invalid shape");
      return "";
   }
   mShapeInstance->cloneMaterialList();
   std::string list;
   const auto add = [&list](const std::string& name)
   {
      if (!list.empty())
      {
         list += '\t';
      }
      list += name;
   };
   if (TSMaterialList* materials = mShapeInstance->materialList)
   {
      for (U32 i = 0; i < materials->size(); i++)
      {
         const TextureRef& texture = materials->getMaterial(i);
         if (!texture || texture->name == nullptr || texture->name[0] == '\0')
         {
            continue;
         }
         // Texture names are looked up with an extension added, in this order, and the first file
         // found wins: if both hull.jpg and hull.png exist, hull.jpg is listed.
         for (const char* extension : {".jpg", ".png", ".gif", ".bmp", ".bm8"})
         {
            const std::string file = std::string(texture->name) + extension;
            if (gResourceManager->find(file.c_str()) != nullptr)
            {
               add(file);
               break;
            }
         }
      }
   }
   char directory[1024];
   getShapeDirectory(directory, sizeof(directory));
   for (const TSShapeInstance::IflMaterialInstance& ifl : mShapeInstance->iflMaterials)
   {
      add(std::string(directory) + "/" + mShapeInstance->shape->getName(ifl.iflMaterial->nameIndex));
   }
   // The string is local and dies on return, so the text is copied to a console buffer, with one
   // byte more for the terminator.
   char* result = Con::allocReturnBuffer(U32(list.size() + 1));
   strCopy(result, list.c_str());
   return result;
}

// Shared end of both play methods. The caller must have checked that the shape instance and thread
// exist and that the sequence index is in range, for none of it is tested here.
void o2dShape3D::startSequence(S32 sequence, F32 start, F32 transition, const char*)
{
   const TSShape::Sequence& record = mShapeInstance->shape->sequences[U32(sequence)];
   // Only cyclic sequences are limited at the upper end: a start of 1 becomes 0.9999 there, while
   // a sequence that doesn't cycle gets its start passed on as 1. A negative start becomes 0 for
   // both kinds.
   if (start > LastCyclicStart && (record.flags & TSShape::Sequence::Cyclic) != 0)
   {
      Con::print("o2dShape3D::playAnimation() - Cannot set start-time to >1 on cyclic animations!");
      start = LastCyclicStart;
   }
   else if (start < 0.0f)
   {
      Con::print("o2dShape3D::playAnimation() - Cannot set start-time to <0!");
      start = 0.0f;
   }
   // Drops triggers still raised by the previous sequence, so they aren't reported as coming from
   // the new one.
   mShapeInstance->setTriggerState(~0u, false);
   // A positive transition time blends from the current pose; zero or less jumps straight to the
   // start position.
   if (transition > 0.0f)
   {
      mShapeInstance->transitionToSequence(mAnimationThread, sequence, start, transition);
   }
   else
   {
      mShapeInstance->setSequence(mAnimationThread, sequence, start);
   }
}

// Finds the sequence in two steps, from the name to its index in the shape's name table and from
// there to the sequence. A name can be in the table without belonging to a sequence, so either
// step may give a negative result, and both end in the same warning with the current animation
// left running.
bool o2dShape3D::playAnimation(const char* name, F32 start, F32 transition)
{
   if (mShapeInstance == nullptr)
   {
      Con::print("o2dShape3D::playAnimation() - Cannot play animation without valid shape!");
      return false;
   }
   if (mAnimationThread == nullptr)
   {
      Con::print("o2dShape3D::playAnimation() - Cannot play animation; shape has no animations!");
      return false;
   }
   const TSShape* shape = mShapeInstance->shape;
   const S32 nameIndex = shape->findName(name);
   const S32 sequence = nameIndex >= 0 ? shape->findSequence(nameIndex) : -1;
   if (sequence < 0)
   {
      Con::warn("o2dShape3D::playAnimationName() - Attempt to play invalid sequence name '%s'.", name);
      return false;
   }
   startSequence(sequence, start, transition, "playAnimation");
   // Stored after the sequence has started, so a refused name doesn't replace the one that copyTo
   // replays.
   mAnimationName = StringTable::insert(name);
   return true;
}

// Plays by index, from 0 to one less than the number of sequences. mAnimationName is left alone,
// so copyTo goes on using the last name started through playAnimation.
bool o2dShape3D::playAnimationSequence(S32 index, F32 start, F32 transition)
{
   if (mShapeInstance == nullptr)
   {
      Con::print("o2dShape3D::playAnimationSequence() - Cannot play animation sequence without valid shape!");
      return false;
   }
   if (mAnimationThread == nullptr)
   {
      Con::print("o2dShape3D::playAnimationSequence() - Cannot play animation; shape has no animations!");
      return false;
   }
   const S32 count = S32(mShapeInstance->shape->sequences.size());
   if (index < 0 || index >= count)
   {
      Con::warn("o2dShape3D::playAnimationSequence() - Attempt to play animation sequence %d; object only has %d "
                 "animation sequences!",
                 index, count);
      return false;
   }
   startSequence(index, start, transition, "playAnimationSequence");
   return true;
}

// Acts on the thread itself and keeps no copy in this object. A new shape gets a new thread, so
// the scale has to be set again after setShape.
bool o2dShape3D::setTimeScale(F32 scale)
{
   if (mShapeInstance == nullptr)
   {
      Con::print("o2dShape3D::setTimeScale() - Cannot set time-scale without valid shape!");
      return false;
   }
   if (mAnimationThread == nullptr)
   {
      Con::print("o2dShape3D::setTimeScale() - Cannot set time-scale; shape has no animations!");
      return false;
   }
   mAnimationThread->setTimeScale(scale);
   return true;
}

bool o2dShape3D::setTriggerActive(bool active)
{
   if (mShapeInstance == nullptr)
   {
      Con::print("o2dShape3D::setTriggerActive() - Cannot set trigger status without valid shape!");
      return false;
   }
   mTriggersActive = active;
   // Bits raised while triggers were off are still waiting in the instance. Clearing them keeps
   // the next tick from reporting old events when triggers are switched on.
   mShapeInstance->setTriggerState(~0u, false);
   return true;
}

// Checks and stores the values without touching the instance; renderObject hands them over at the
// next draw. With three detail levels, 0 to 2 are accepted. A refused value leaves both members as
// they were.
bool o2dShape3D::setDetailLevel(S32 level, F32 intra)
{
   if (mShapeInstance == nullptr)
   {
      Con::print("o2dShape3D::setDetailLevel() - Cannot set current detail-level without valid shape!");
      return false;
   }
   const S32 count = mShapeInstance->getNumDetails();
   if (level < 0 || level >= count)
   {
      Con::print("o2dShape3D::setDetailLevel() - Cannot set detail (%d); valid detail levels are 0 to %d!", level,
                  count - 1);
      return false;
   }
   if (intra < 0.0f || intra > 1.0f)
   {
      Con::print("o2dShape3D::setDetailLevel() - Cannot set intra-detail (%f); must be in the range 0.0 to 1.0!",
                  intra);
      return false;
   }
   mDetailLevel = level;
   mIntraDetail = intra;
   return true;
}

S32 o2dShape3D::getDetailLevelCount() const
{
   if (mShapeInstance == nullptr)
   {
      Con::print("o2dShape3D::getDetailLevelCount() - Cannot retrieve detail-level count without valid shape!");
      return 0;
   }
   return mShapeInstance->getNumDetails();
}

// Reads the level held by the shape instance, which takes over mDetailLevel when renderObject
// runs.
S32 o2dShape3D::getCurrentDetailLevel() const
{
   if (mShapeInstance == nullptr)
   {
      Con::print("o2dShape3D::getDetailLevel() - Cannot retrieve detail-level without valid shape!");
      return 0;
   }
   return mShapeInstance->currentDetail;
}

F32 o2dShape3D::getCurrentIntraDetailLevel() const
{
   if (mShapeInstance == nullptr)
   {
      Con::print("o2dShape3D::getDetailIntraLevel() - Cannot retrieve detail intra-level without valid shape!");
      return 0.0f;
   }
   return mShapeInstance->intraDetail;
}

// Keeps the rotation twice: the angles for the field and for copies, the quaternion for drawing,
// ticks and streams. Spinning in integrateObject changes just the quaternion, so the angles stay
// at the last values set here.
void o2dShape3D::setStoredRotation(const Point3F& angles)
{
   mRotationAngles = angles;
   mRotation.setFromEuler(angles);
}

void o2dShape3D::setStoredAngularVelocity(const Point3F& velocity)
{
   mAngularVelocity = velocity;
   // Squaring makes the sign irrelevant, so an axis counts once its speed exceeds about 0.01
   // either way: -0.02 gives 0.0004 and turns the spin on, 0.005 gives 0.000025 and doesn't. One
   // such axis is enough, and the slower axes then turn as well.
   mAngularVelocityActive = velocity.x * velocity.x > 0.0001f || velocity.y * velocity.y > 0.0001f ||
                            velocity.z * velocity.z > 0.0001f;
}

bool o2dShape3D::setStoredScale(const Point3F& scale)
{
   // Written as "not greater than zero" so that zero and NaN are refused along with negative
   // values. One bad component rejects the whole scale.
   if (!(scale.x > 0.0f) || !(scale.y > 0.0f) || !(scale.z > 0.0f))
   {
      Con::warn("o2dShape3D::setShapeScale() - Scale components cannot be negative!");
      return false;
   }
   mScale = scale;
   return true;
}

// ---- Tick ---------------------------------------------------------------------------------------

void o2dShape3D::integrateObject(F32 sceneTime, F32 elapsed, o2dDebugStats& stats)
{
   Parent::integrateObject(sceneTime, elapsed, stats);
   PROFILE_START(O2D_o2dShape3D_integrateObject);
   // Holds the 2D rotation at zero after the parent has moved the object; the shape turns through
   // mRotation instead.
   getPhysics().setRotation(0.0f);
   if (mShapeInstance != nullptr && mAnimationThread != nullptr)
   {
      // Time has to advance before animate, which poses the shape from the thread's new position.
      // Triggers passed on the way are sent after that, so callbacks see the shape in its new
      // pose.
      mAnimationThread->advanceTime(elapsed);
      mShapeInstance->animate();
      if (mTriggersActive)
      {
         sendTriggers();
      }
   }
   if (mShapeInstance != nullptr && mAngularVelocityActive)
   {
      // Turns this tick's share of the velocity into a small rotation and adds it to the current
      // one: 2 radians per second over 0.05 seconds is 0.1 radians. Normalizing each time keeps
      // rounding errors from building up until the quaternion no longer is a pure rotation.
      QuatF delta;
      delta.setFromEuler(Point3F(mAngularVelocity.x * elapsed, mAngularVelocity.y * elapsed,
                                 mAngularVelocity.z * elapsed));
      mRotation.multiply(delta);
      mRotation.normalize();
   }
   PROFILE_END();
}

// Goes through the 32 trigger states, numbered from 1, and calls onAnimationTrigger with the
// number of each one raised.
void o2dShape3D::sendTriggers()
{
   // A callback may delete this object or change its shape: both are checked after each.
   SimObjectPtr<o2dShape3D> self(this);
   for (U32 state = 1; state <= 32; state++)
   {
      if (!self || mShapeInstance == nullptr)
      {
         return;
      }
      // The state is read and cleared first, so a trigger is used up even when script has no such
      // method, and it is already down when the callback runs.
      if (mShapeInstance->getAndClearTriggerState(state) && isScriptMethod("onAnimationTrigger"))
      {
         Con::callMethod(this, 2, "onAnimationTrigger", Con::getIntArg(S32(state)));
      }
   }
}

// ---- Drawing ------------------------------------------------------------------------------------

void o2dShape3D::renderObject(const RectF& viewArea, const RectF& viewIntersection)
{
   // The drawing below is plain OpenGL, so under D3D, as without a shape, the parent draws alone.
   // Returning before PROFILE_START keeps the profiler's start and end paired.
   if (mShapeInstance == nullptr || strCompareNoCase(Con::getVariable("$pref::Video::displayDevice"), "D3D") == 0)
   {
      Parent::renderObject(viewArea, viewIntersection);
      return;
   }
   PROFILE_START(O2D_o2dShape3D_renderObject);
   RectI savedViewport;
   dgl::getViewport(&savedViewport);
   o2dSceneWindow* window = getSceneGraph() != nullptr ? getSceneGraph()->getCurrentRenderWindow() : nullptr;
   if (window != nullptr)
   {
      // The object's world clip box becomes the viewport: two opposite corners are taken to window
      // coordinates and then to global ones.
      const RectF& clip = getWorldClip();
      const Point2F first = window->worldToWindowPoint(o2dVector(clip.point.x, clip.point.y));
      const Point2F second =
         window->worldToWindowPoint(o2dVector(clip.point.x + clip.extent.x, clip.point.y + clip.extent.y));
      const Point2I from = window->localToGlobalCoord(Point2I(S32(first.x), S32(first.y)));
      const Point2I to = window->localToGlobalCoord(Point2I(S32(second.x), S32(second.y)));
      const RectI area(from, Point2I(to.x - from.x, to.y - from.y));
      dgl::setViewport(area);
      // The viewport keeps the full box even where it reaches past the window, since shrinking it
      // would squash the shape. The scissor does the cutting, at the edges of the viewport that
      // was active before.
      RectI scissor = area;
      scissor.intersect(savedViewport);
      const S32 windowHeight = Platform::getWindowSize().y;
      glEnable(GL_SCISSOR_TEST);
      // OpenGL measures from the bottom and the window from the top: in a window 600 high, a box
      // at 100 with height 200 starts at 300. A negative width or height is an error in glScissor,
      // so an empty intersection is passed as 0.
      glScissor(scissor.point.x, windowHeight - (scissor.point.y + scissor.extent.y), std::max(scissor.extent.x, 0),
                std::max(scissor.extent.y, 0));
   }

   glMatrixMode(GL_PROJECTION);
   glPushMatrix();
   glLoadIdentity();
   // Lays down a fresh depth value for the shape to be tested against. GL_ALWAYS overwrites what
   // earlier drawing left in the depth buffer, and the colour mask keeps the quad itself
   // invisible.
   glEnable(GL_DEPTH_TEST);
   glDepthFunc(GL_ALWAYS);
   glDepthMask(GL_TRUE);
   glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
   glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
   glBegin(GL_QUADS);
   glVertex3f(-1.0f, -1.0f, 0.0f);
   glVertex3f(1.0f, -1.0f, 0.0f);
   glVertex3f(1.0f, 1.0f, 0.0f);
   glVertex3f(-1.0f, 1.0f, 0.0f);
   glEnd();
   glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

   const TSShape& shape = *mShapeInstance->shape;
   const F32 halfWidth = (shape.boundsMax.x - shape.boundsMin.x) * 0.5f;
   const F32 halfHeight = (shape.boundsMax.y - shape.boundsMin.y) * 0.5f;
   const F32 largestScale = std::max({mScale.x, mScale.y, mScale.z});
   // The bounding radius times the largest scale covers the shape in whatever direction it is
   // turned, so rotation about its centre doesn't push it through the near plane. A radius of 2
   // and scales of 1, 3 and 1 give 6, with planes at -6 and 60. The width and height use the
   // unscaled bounds, which is why a larger mScale shows a larger shape.
   const F32 depth = shape.radius * largestScale;
   dgl::setOrtho(-halfWidth, halfWidth, -halfHeight, halfHeight, -depth, 10.0f * depth);

   glMatrixMode(GL_MODELVIEW);
   glPushMatrix();
   glLoadIdentity();
   MatrixF rotation;
   // OpenGL applies these to the shape in reverse: first the move that brings its centre to the
   // origin, then the scale, then the rotation. The shape therefore turns about its centre, and
   // the offset is scaled and turned with it.
   mRotation.setMatrix(rotation);
   dgl::multMatrix(rotation);
   glScalef(mScale.x, mScale.y, mScale.z);
   const o2dVector& size = getPhysics().getSize();
   glTranslatef(-shape.center.x - mOffset.x / size.x, -shape.center.y - mOffset.y, -shape.center.z - mOffset.z / size.y);

   // From here nearer parts must hide farther ones, so the test can no longer pass everything as
   // it did for the quad.
   glDepthFunc(GL_LEQUAL);
   mShapeInstance->setCurrentDetail(mDetailLevel, mIntraDetail);
   // The blend colour's alpha fades the shape only while blending is on; otherwise it is drawn at
   // full strength.
   mShapeInstance->setAlphaFade(getBlendingEnabled() ? getBlendColor().alpha : 1.0f);
   mShapeInstance->render(&mScale);

   // Restores what the parent and later 2D drawing rely on. Both matrix stacks must be popped once
   // for the push made above. The scissor test is switched off whether or not a window was found,
   // so a caller with its own scissor has to enable it again.
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glMatrixMode(GL_PROJECTION);
   glPopMatrix();
   glMatrixMode(GL_MODELVIEW);
   glPopMatrix();
   glDisable(GL_DEPTH_TEST);
   dgl::setViewport(savedViewport);
   glDisable(GL_SCISSOR_TEST);
   PROFILE_END();
   Parent::renderObject(viewArea, viewIntersection);
}

// ---- Copies and streams -------------------------------------------------------------------------

void o2dShape3D::copyTo(SimObject* object)
{
   Parent::copyTo(object);
   auto* destination = dynamic_cast<o2dShape3D*>(object);
   if (destination == nullptr)
   {
      return;
   }
   // A copy of an object without a shape stays without one, silently.
   if (mShapeFile[0] != '\0')
   {
      destination->setShape(mShapeFile);
   }
   // Tests the destination, not this object: its shape may have failed to load, and setDetailLevel
   // would then print a complaint.
   if (destination->mShapeInstance != nullptr)
   {
      destination->setDetailLevel(mDetailLevel, mIntraDetail);
   }
   destination->setStoredAngularVelocity(mAngularVelocity);
   destination->setStoredOffset(mOffset);
   destination->setStoredRotation(mRotationAngles);
   destination->setStoredScale(mScale);
   // The copy starts the named animation from the beginning and doesn't take over the current
   // position.
   if (mAnimationName[0] != '\0' && destination->mShapeInstance != nullptr)
   {
      destination->playAnimation(mAnimationName, 0.0f, 0.0f);
   }
}

struct o2dShape3D::StreamFormat
{
   // Holds the values as they are in the stream, angles still in degrees, until loadStream applies
   // them. A read that fails halfway thus leaves this class's members untouched.
   struct Record
   {
      U32 version = 0;
      char shapeFile[256] = {};
      bool triggersActive = false;
      S32 detailLevel = 0;
      F32 intraDetail = 0.0f;
      F32 rotation[4] = {};
      Point3F angularVelocity;
      Point3F offset;
      Point3F scale;
   };
   typedef o2dStreamVersion<Record, o2dShape3D> Version;

   // Three components in script order (stored x, third, second).
   static bool readScriptOrder(o2dFieldReader& reader, Point3F& stored)
   {
      return reader.read(stored.x).read(stored.z).read(stored.y).ok();
   }

   // Swaps the second and third components, so a stored (1, 2, 3) is written as 1, 3, 2.
   // readScriptOrder makes the same swap on the way back, and the two must change together.
   static void writeScriptOrder(o2dFieldWriter& writer, const Point3F& stored)
   {
      writer.write(stored.x).write(stored.z).write(stored.y);
   }

   // Must read in the very order writeVersion1 writes: file name, trigger byte, detail, rotation,
   // velocity, offset, scale. The && chain also runs from left to right and stops at the first
   // failure.
   static bool readVersion1(Record& record, Stream& stream)
   {
      stream.readString(record.shapeFile);
      if (stream.getStatus() != Stream::Ok)
      {
         return false;
      }
      U8 triggers = 0;
      if (!stream.readU8(&triggers))
      {
         return false;
      }
      record.triggersActive = triggers != 0;
      o2dFieldReader reader(stream);
      reader.read(record.detailLevel).read(record.intraDetail);
      for (F32& component : record.rotation)
      {
         reader.read(component);
      }
      return readScriptOrder(reader, record.angularVelocity) && readScriptOrder(reader, record.offset) &&
             readScriptOrder(reader, record.scale);
   }

   static bool writeVersion1(o2dShape3D& shape, Stream& stream, U32)
   {
      // At most 255 characters, which with the terminator fill the 256 bytes of Record::shapeFile.
      stream.writeString(shape.mShapeFile, 255);
      if (stream.getStatus() != Stream::Ok || !stream.writeU8(shape.mTriggersActive ? 1 : 0))
      {
         return false;
      }
      o2dFieldWriter writer(stream);
      writer.write(shape.mDetailLevel).write(shape.mIntraDetail);
      const QuatF& q = shape.mRotation;
      // The four quaternion components are multiplied by the same factor as the angles, so a w of
      // 1 is stored as about 57.3. loadStream divides them again; both sides have to keep this for
      // saved streams to load correctly.
      writer.write(q.x * DegreesPerRadian).write(q.y * DegreesPerRadian).write(q.z * DegreesPerRadian);
      writer.write(q.w * DegreesPerRadian);
      const Point3F& velocity = shape.mAngularVelocity;
      writeScriptOrder(writer, Point3F(velocity.x * DegreesPerRadian, velocity.y * DegreesPerRadian,
                                       velocity.z * DegreesPerRadian));
      writeScriptOrder(writer, shape.mOffset);
      writeScriptOrder(writer, shape.mScale);
      return writer.ok();
   }

   static constexpr Version Versions[] = {{1, false, &readVersion1, &writeVersion1}};
};

// Reads the parent's part first, as saveStream writes it. Only a failed read makes the load fail:
// a shape that can't be found, or a detail level or scale that is refused, gives a message and the
// rest is still applied.
bool o2dShape3D::loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy)
{
   if (!Parent::loadStream(stream, graph, loaded, copy))
   {
      return false;
   }
   StreamFormat::Record record;
   if (!o2dReadPart(ClassName, Shape3DStreamHeaderId, StreamFormat::Versions, stream, record, record.version))
   {
      return false;
   }
   if (record.shapeFile[0] != '\0')
   {
      setShape(record.shapeFile);
   }
   mTriggersActive = record.triggersActive;
   if (mShapeInstance != nullptr)
   {
      setDetailLevel(record.detailLevel, record.intraDetail);
   }
   // Sets the quaternion itself, so a saved shape comes back as far turned as it was, including
   // any spin since its angles were set.
   mRotation.set(record.rotation[0] / DegreesPerRadian, record.rotation[1] / DegreesPerRadian,
                 record.rotation[2] / DegreesPerRadian, record.rotation[3] / DegreesPerRadian);
   const Point3F& velocity = record.angularVelocity;
   setStoredAngularVelocity(
      Point3F(velocity.x / DegreesPerRadian, velocity.y / DegreesPerRadian, velocity.z / DegreesPerRadian));
   mOffset = record.offset;
   setStoredScale(record.scale);
   return true;
}

bool o2dShape3D::saveStream(Stream& stream, U32 saveKey, U32 serialiseId)
{
   // An object reached twice under one save key is written once; the second call reports success
   // without output. The key is noted before writing, so a call that comes back here during the
   // save ends at once too.
   if (saveKey == mLastSaveKey)
   {
      return true;
   }
   mLastSaveKey = saveKey;
   return Parent::saveStream(stream, saveKey, serialiseId) &&
          o2dWritePart(ClassName, Shape3DStreamHeaderId, StreamFormat::Versions, *this, stream, saveKey);
}
