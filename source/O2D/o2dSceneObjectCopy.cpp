// Copies of scene objects: the copy hook, clones and copies through an in-memory stream, copy
// files, and what a saved script of an object holds and restores.
#include "O2D/o2dObjectFile.h"
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dSceneObjectDatablock.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "core/bitStream.h"
#include "core/fileStream.h"
#include "platform/platformString.h"
#include "sim/behaviorInstance.h"
#include "sim/behaviorTemplate.h"
#include "sim/simManager.h"

#include <memory>
#include <string>

namespace
{
   // Duplicates scene objects and restores their mounts from saved scripts. The copy hook carries
   // state over member by member, while clones, copies and copy files write the source with
   // saveStream and read it into the destination with loadStream, in memory or through a file. The
   // stream routes need a scene, as it supplies the save key and is handed to the load. For
   // scripts, writing leaves out fields that need no saving and records the mount parent's saved
   // id, which postInit later uses to find the parent and mount again.
   constexpr U32 CopySerialiseId = 1;

   // These fields describe a mount, so writeField leaves them out for an object that has no mount
   // parent.
   bool isMountField(StringTableEntry name)
   {
      for (const char* field : {"mountOffset", "mountForce", "mountTrackRotation", "mountOwned",
                                "mountInheritAttributes"})
      {
         if (strCompareNoCase(name, field) == 0)
         {
            return true;
         }
      }
      return false;
   }

   // Ignores case for field names and values alike, so a value that differs from the datablock's
   // only in case counts as equal and is not saved.
   bool sameText(const char* a, const char* b)
   {
      return strCompareNoCase(a, b) == 0;
   }

   // One in-memory stream, rewound, serves every clone and copy (nothing a save or load runs
   // copies again); one that met an error is replaced, as its error stays.
   InfiniteBitStream& copyStream()
   {
      static std::unique_ptr<InfiniteBitStream> stream;
      if (!stream || stream->hasError())
      {
         stream = std::make_unique<InfiniteBitStream>();
      }
      stream->reset();
      return *stream;
   }
}

// ---- Saved scripts ------------------------------------------------------------------------------

bool o2dSceneObject::writeField(StringTableEntry fieldName, const char* value)
{
   // True means the field gets written. The parent class decides first, and the tests below can
   // only leave out more.
   if (!Parent::writeField(fieldName, value))
   {
      return false;
   }
   // A value equal to the datablock's is left out: with "3" in the datablock, "3" is skipped and
   // "4" is written. The default datablock is consulted only when the object has none of its own,
   // so a value that differs from its own datablock is written even if it equals the default.
   if (o2dSceneObjectDatablock* config = mConfigDatablock)
   {
      if (sameText(value, config->getDataField(fieldName, nullptr)))
      {
         return false;
      }
   }
   else if (o2dSceneObjectDatablock* defaults = o2dSceneObjectDatablock::getDefault())
   {
      if (sameText(value, defaults->getDataField(fieldName, nullptr)))
      {
         return false;
      }
   }
   if (sameText(fieldName, "scenegraph") || (!mMountParent && isMountField(fieldName)))
   {
      return false;
   }
   // While mass and inertia are automatic, their current values are not saved; other fields that
   // got this far are.
   return !(mPhysics.getAutoMassInertia() && (sameText(fieldName, "mass") || sameText(fieldName, "inertia")));
}

void o2dSceneObject::write(Stream& stream, U32 tabStop, U32 flags)
{
   // Prepares the mount data only if this object will be part of the output: with SelectedOnly
   // set, an unselected object is left as it is.
   if (mMountParent && (!(flags & SelectedOnly) || isSelected()))
   {
      if (mMountTrackRotation)
      {
         // Reduces the rotation to the part beyond the parent's: 100 with a parent at 30 and a
         // parent mount rotation of 20 gives 50.
         setRotation(mPhysics.getRotation() - mMountParent->mMountRotation - mMountParent->mPhysics.getRotation());
      }
      // Copied into a string of its own, so that the text no longer depends on the buffer
      // getDataField returned. The field is set before Parent::write so that it is there when the
      // dynamic fields are written.
      const std::string mountId = mMountParent->getDataField(StringTable::insert("mountID"), nullptr);
      setDataField(StringTable::insert("mountToID"), nullptr, mountId.c_str());
   }
   Parent::write(stream, tabStop, flags);
}

void o2dSceneObject::writeFields(Stream& stream, U32 tabStop)
{
   Parent::writeFields(stream, tabStop);
   // The saved ids that mounts and paths find their objects by ("mountID", "mountToID") and the
   // fields paths keep their nodes and riders in are dynamic fields.
   writeDynamicFields(stream, tabStop);
}

// The counterpart of write: the number in "mountToID" is matched against the "mountID" of the
// other objects in the scene. An empty or zero number means there is nothing to mount to.
void o2dSceneObject::postInit()
{
   if (!mSceneGraph || !getFieldDictionary())
   {
      return;
   }
   const StringTableEntry mountIdField = StringTable::insert("mountID");
   const char* mountTo = getDataField(StringTable::insert("mountToID"), nullptr);
   const S32 wanted = strToInt(mountTo);
   if (mountTo[0] == '\0' || wanted == 0)
   {
      return;
   }
   // The parents are found first: a mount moves this object in the ring that is searched.
   Vector<SimObjectId> parents;
   // The ring's head is only a marker: the walk starts after it and ends on reaching it again, so
   // an empty scene gives no steps.
   for (o2dSceneObject* object = mSceneGraph->mObjectRing->mSceneNext; object != mSceneGraph->mObjectRing;
        object = object->mSceneNext)
   {
      if (object != this && object->getFieldDictionary() && strToInt(object->getDataField(mountIdField, nullptr)) == wanted)
      {
         // Ids are kept instead of pointers because a mount may lead to objects being deleted; an
         // id whose object is gone finds null below and is passed over.
         parents.push_back(object->getId());
      }
   }
   const SimObjectPtr<o2dSceneObject> self(this);
   for (SimObjectId id : parents)
   {
      auto* parent = dynamic_cast<o2dSceneObject*>(Sim::findObjectById(id));
      // The handle turns null if an earlier mount deleted this object, and the mount members read
      // below would then be gone.
      if (self.isNull())
      {
         return;
      }
      if (parent)
      {
         mount(parent, mMountOffset, mMountForce, mMountTrackRotation, true, mMountOwned, mMountInheritAttributes);
      }
   }
}

// ---- The copy hook --------------------------------------------------------------------------------

void o2dSceneObject::copyTo(SimObject* object)
{
   Parent::copyTo(object);
   auto* destination = dynamic_cast<o2dSceneObject*>(object);
   AssertFatal(destination, "o2dSceneObject::copyTo - the destination is no scene object");
   if (o2dSceneObjectDatablock* config = mConfigDatablock)
   {
      // The datablock is shared, not duplicated, and the destination has to join its set of users
      // as well.
      destination->mConfigDatablock = config;
      config->getUsers().addObject(destination);
   }
   destination->mUseMouseEvents = mUseMouseEvents;
   destination->mPaused = mPaused;
   destination->mVisible = mVisible;
   destination->mLifetime = mLifetime;
   destination->mLifetimeActive = mLifetimeActive;

   destination->setPosition(mPhysics.getPosition());
   destination->setSize(mPhysics.getSize());
   destination->setRotation(mPhysics.getRotation());
   destination->mPhysics.setAutoRotation(mPhysics.getAutoRotation());
   destination->setFlip(mFlipX, mFlipY);

   destination->mSortPoint = mSortPoint;
   destination->mLayer = mLayer;
   destination->mGraphGroup = mGraphGroup;
   // The masks are derived again from the numbers: layer 5 gives 1 << 5 = 32. The remainder keeps
   // the shift below MaxLayers.
   destination->mLayerMask = 1U << (U32(mLayer) % MaxLayers);
   destination->mGraphGroupMask = 1U << (U32(mGraphGroup) % MaxLayers);
   destination->mMountRotation = mMountRotation;
   destination->mAutoMountRotation = mAutoMountRotation;
   destination->mAutoMountRotationActive = mAutoMountRotationActive;
   destination->setWorldLimit(mWorldLimitMode, mWorldLimitMin, mWorldLimitMax, mWorldLimitCallback);

   destination->mCollisionActiveSend = mCollisionActiveSend;
   destination->mCollisionActiveReceive = mCollisionActiveReceive;
   destination->mCollisionPhysicsSend = mCollisionPhysicsSend;
   destination->mCollisionPhysicsReceive = mCollisionPhysicsReceive;
   destination->mCollisionGroups = mCollisionGroups;
   destination->mCollisionLayers = mCollisionLayers;
   destination->mCollisionCallback = mCollisionCallback;
   // Needed because the send flag was assigned directly above, without the setter that makes this
   // call and checks the permission.
   destination->ownStepsChanged();
   o2dPhysics& body = destination->mPhysics;
   body.setCollisionPolyScale(mPhysics.getCollisionPolyScale());
   body.setCollisionCircleScale(mPhysics.getCollisionCircleScale());
   body.setCollisionMaxIterations(mPhysics.getCollisionMaxIterations());
   body.setCollisionDetection(mPhysics.getCollisionDetectionMode());
   body.setCollisionResponse(mPhysics.getCollisionResponseMode());
   body.setCollisionCircleSuperscribed(mPhysics.getCollisionCircleSuperscribed());
   destination->mBlendingEnabled = mBlendingEnabled;
   destination->mSrcBlendFactor = mSrcBlendFactor;
   destination->mDstBlendFactor = mDstBlendFactor;
   destination->mBlendColor = mBlendColor;
   body.setConstantForce(mPhysics.getConstantForce(), mPhysics.getGraviticConstantForce());
   body.setForceScale(mPhysics.getForceScale());
   body.setImmovable(mPhysics.getImmovable());
   body.setForwardMovementOnly(mPhysics.getForwardMovementOnly());
   body.setAutoMassInertia(mPhysics.getAutoMassInertia());
   body.setMass(mPhysics.getMass());
   body.setInertialMoment(mPhysics.getInertialMoment());
   body.setDensity(mPhysics.getDensity());
   body.setDynamicFriction(mPhysics.getDynamicFriction());
   body.setRestitution(mPhysics.getRestitution());
   body.setDamping(mPhysics.getDamping());
   body.setGrossLinearVelocity(mPhysics.getGrossLinearVelocity());
   body.setGrossAngularVelocity(mPhysics.getGrossAngularVelocity());
   body.setMinLinearVelocity(mPhysics.getMinLinearVelocity());
   body.setMaxLinearVelocity(mPhysics.getMaxLinearVelocity());
   body.setMinAngularVelocity(mPhysics.getMinAngularVelocity());
   body.setMaxAngularVelocity(mPhysics.getMaxAngularVelocity());

   for (const LinkPoint& point : mLinkPoints)
   {
      // Only the local position is handed on; the destination makes mount nodes of its own.
      destination->addMountNode(point.localPosition);
   }
   destination->mMountOffset = mMountOffset;
   destination->setMountForce(mMountForce);
   destination->mMountTrackRotation = mMountTrackRotation;
   destination->mMountOwned = mMountOwned;
   destination->mMountInheritAttributes = mMountInheritAttributes;
   destination->copyDynamicFieldsFrom(this);

   for (SimObject* member : *getBehaviorSet())
   {
      auto* instance = static_cast<BehaviorInstance*>(member);
      BehaviorTemplate* behaviorTemplate = instance->getTemplate();
      // Each behavior gets a new instance from the same template, then the old one's dynamic
      // fields. One without a template, or whose template yields no instance, is left out of the
      // copy.
      BehaviorInstance* copied = behaviorTemplate ? behaviorTemplate->instantiate() : nullptr;
      if (copied)
      {
         copied->copyDynamicFieldsFrom(instance);
         destination->attachBehavior(copied);
      }
   }

   // The script's onAdd may delete the destination. The handle shows this, so onAddToScene is
   // called only on an object that still exists.
   const SimObjectPtr<o2dSceneObject> held(destination);
   if (mSceneGraph)
   {
      mSceneGraph->addToScene(destination, false);
   }
   destination->updateSpatialConfig(true);
   const Vector<o2dVector>& polygon = mPhysics.getCollisionPolyBasis();
   destination->setCollisionPolyCustom(polygon.size(), polygon.address());
   Con::callMethod(destination, 1, "onAdd");
   if (mSceneGraph && !held.isNull())
   {
      Con::callMethod(destination, 2, "onAddToScene", mSceneGraph->getIdString());
   }
}

// ---- Clones, copies and copy files ----------------------------------------------------------------

bool o2dSceneObject::copyThroughStream(o2dSceneObject& destination, const char* operation, const char* streamName)
{
   // Runs on the source, which must be in a scene; clone and copy check that first. The stream is
   // rewound between saving and loading so that reading starts at the first bit. On false the
   // destination may hold part of the state, and clone then deletes it.
   InfiniteBitStream& stream = copyStream();
   if (!saveStream(stream, mSceneGraph->nextSaveKey(), CopySerialiseId) || stream.hasError())
   {
      Con::warn("o2dSceneObject::%s() - Error saving %s-stream!", operation, streamName);
      return false;
   }
   stream.reset();
   o2dLoadedObjects loaded;
   if (!destination.loadStream(stream, mSceneGraph, loaded, true) || stream.hasError())
   {
      Con::warn("o2dSceneObject::%s() - Error loading %s-stream!", operation, streamName);
      return false;
   }
   return true;
}

// Returns a registered object in the same scene, or null after a warning.
o2dSceneObject* o2dSceneObject::clone(bool copyFields)
{
   if (!mSceneGraph)
   {
      Con::warn("o2dSceneObject::clone() - Cannot Clone Object (%d); not in a scene!", S32(getId()));
      return nullptr;
   }
   // Creating by class name gives the source's actual class, not just a plain scene object.
   ConsoleObject* created = AbstractClassRep::createByName(getClassName());
   auto* object = dynamic_cast<o2dSceneObject*>(created);
   if (!object)
   {
      delete created;
      Con::warn("o2dSceneGraph::clone() - Could not create Classname '%s'.", getClassName());
      return nullptr;
   }
   if (!object->mSceneGraph)
   {
      mSceneGraph->addToScene(object, true);
   }
   if (!copyThroughStream(*object, "clone", "Clone"))
   {
      delete object;
      return nullptr;
   }
   if (copyFields)
   {
      object->copyFieldsFrom(this);
   }
   // Comes last, so that registration meets the loaded state and the copied fields. Until then the
   // object is unregistered, and the failure paths delete it directly.
   if (!object->registerObject())
   {
      Con::warn("o2dSceneGraph::clone() - Could not register object '%s'", getClassName());
      delete object;
      return nullptr;
   }
   return object;
}

bool o2dSceneObject::copy(o2dSceneObject* source, bool copyFields)
{
   // The classes must match exactly, a derived one is refused too, because this object reads the
   // stream that the source's class wrote.
   if (source->getClassRep() != getClassRep())
   {
      Con::warn("o2dSceneObject::copy() - Cannot Copy; Objects are not the same type! (%s)->(%s)",
                source->getClassName(), getClassName());
      return false;
   }
   o2dSceneGraph* graph = source->mSceneGraph;
   if (!graph)
   {
      Con::warn("o2dSceneObject::copy() - Cannot Copy Source Object (%d); not in a scene!", S32(source->getId()));
      return false;
   }
   // Moves this object into the source's scene before loading, leaving its former scene first if
   // it had one.
   if (mSceneGraph != graph)
   {
      if (mSceneGraph)
      {
         mSceneGraph->removeFromScene(this);
      }
      graph->addToScene(this, true);
   }
   if (!source->copyThroughStream(*this, "copy", "Copy"))
   {
      return false;
   }
   if (copyFields)
   {
      copyFieldsFrom(source);
   }
   source->mPhysics.setSpatialsDirty(true);
   return true;
}

bool o2dSceneObject::loadCopy(const char* fileName)
{
   if (!mSceneGraph)
   {
      Con::warn("o2dSceneObject::loadCopy() - Cannot Load a copy; not in a scene!");
      return false;
   }
   o2dObjectFile file;
   if (!file.openForRead(fileName, "o2dSceneObject::loadCopy()", "Copy"))
   {
      return false;
   }
   o2dLoadedObjects loaded;
   const bool loadedCopy = loadStream(file.getStream(), mSceneGraph, loaded, true);
   // Closed before the result is tested, so that both outcomes release the file.
   file.close();
   if (!loadedCopy)
   {
      Con::warn("o2dSceneObject::loadCopy() - Error Loading Copy!");
      return false;
   }
   return true;
}

bool o2dSceneObject::saveCopy(const char* fileName)
{
   if (!mSceneGraph)
   {
      Con::warn("o2dSceneObject::saveCopy() - Cannot Save a Copy; not in a scene!");
      return false;
   }
   o2dObjectFile file;
   if (!file.openForWrite(fileName, "o2dSceneObject::saveCopy()", "Copy"))
   {
      return false;
   }
   FileStream& stream = file.getWriteStream();
   // The flush belongs to the result, since buffered data may fail only when it is written out;
   // after a failed save it is not tried. The stream is closed in either case.
   const bool saved = saveStream(stream, mSceneGraph->nextSaveKey(), CopySerialiseId) && stream.flush();
   stream.close();
   if (!saved)
   {
      Con::warn("o2dSceneObject::saveCopy() - Error Saving Copy!");
      return false;
   }
   return true;
}

// ---- Script methods -----------------------------------------------------------------------------

ConsoleMethod(o2dSceneObject, clone, S32, 2, 3, "([copyFields]) A copy in the same scene; its id, or 0.")
{
   o2dSceneObject* cloned = object->clone(argc > 2 && strToBool(argv[2]));
   return cloned ? S32(cloned->getId()) : 0;
}

ConsoleMethod(o2dSceneObject, copy, bool, 3, 4, "(source, [copyFields]) Takes the state of the source object.")
{
   // Null stands for an unknown name as well as for an object that is no scene object.
   auto* source = dynamic_cast<o2dSceneObject*>(Sim::findObject(argv[2]));
   if (!source)
   {
      Con::warn("o2dSceneObject::copy() - Couldn't find/Invalid object '%s'.", argv[2]);
      return false;
   }
   return object->copy(source, argc > 3 && strToBool(argv[3]));
}

ConsoleMethod(o2dSceneObject, loadCopy, bool, 3, 3, "(fileName) Takes the state saved in a copy file.")
{
   return object->loadCopy(argv[2]);
}

ConsoleMethod(o2dSceneObject, saveCopy, bool, 3, 3, "(fileName) Saves the object's state to a copy file.")
{
   return object->saveCopy(argv[2]);
}

void registerO2DSceneObjectCopies()
{
   ConsoleDeclareMethod(o2dSceneObject, clone);
   ConsoleDeclareMethod(o2dSceneObject, copy);
   ConsoleDeclareMethod(o2dSceneObject, loadCopy);
   ConsoleDeclareMethod(o2dSceneObject, saveCopy);
}
