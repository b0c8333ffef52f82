#include "console/objectCreation.h"

#include "console/codeBlock.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "console/objectCreationKinds.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "sim/message.h"
#include "sim/simDataBlock.h"
#include "sim/simDataBlockGroup.h"
#include "sim/simGroup.h"
#include "sim/simManager.h"
#include "sim/simObjectPtr.h"

const char* ScriptPlace::text() const
{
   return block->getFileLine(ip);
}

namespace
{
   const char* nameOf(SimObject* object)
   {
      return object->getName() ? object->getName() : "";
   }

   // Destroys an object that never completed its registration.
   void discard(SimObject* object)
   {
      if (object->isRemoved())
      {
         object->deleteObject();
         return;
      }
      // A field block may have put it into a group by its parentGroup field.
      if (object->getGroup())
      {
         object->getGroup()->removeObject(object);
      }
      delete object;
   }

   // A datablock of that name declared before, found in the datablock group; null when none.
   SimObject* findDeclaredDataBlock(const char* name)
   {
      SimDataBlockGroup* group = Sim::getDataBlockGroup();
      return group ? group->findObject(name) : nullptr;
   }

   // What a creation written in a script made when it last ran: its class, and the name it gave.
   // Most creations write both as constants, so the next run compares its texts with these
   // instead of searching the class list and the string table.
   struct CreationSite
   {
      const CodeBlock* block;
      U32 ip;
      AbstractClassRep* classRep;
      StringTableEntry objectName;
   };

   LargeStatic CreationSite gCreationSites[64];

   CreationSite& creationSite(const ScriptPlace& place)
   {
      const U64 key = (U64(uintptr_t(place.block)) ^ U64(place.ip)) * 0x9E3779B97F4A7C15ull;
      CreationSite& site = gCreationSites[key >> 58];
      if (site.block != place.block || site.ip != place.ip)
      {
         site = {place.block, place.ip, nullptr, nullptr};
      }
      return site;
   }

   AbstractClassRep* classOf(CreationSite& site, const char* className)
   {
      if (!site.classRep || strCompare(site.classRep->getClassName(), className) != 0)
      {
         site.classRep = AbstractClassRep::findClassRep(className);
      }
      return site.classRep;
   }

   // The entry that the site's name was interned as answers only the very same text: a name
   // differing in case is interned again, so that messages show it as written. A constant name
   // read from the pre-decoded code is that very entry, and needs no comparison of texts.
   void assignSiteName(CreationSite& site, SimObject* object, const char* objectName)
   {
      if (site.objectName &&
          (site.objectName == objectName || strCompare(site.objectName, objectName) == 0))
      {
         object->assignInternedName(site.objectName);
         return;
      }
      object->assignName(objectName);
      site.objectName = object->getName();
   }

   SimObject* instantiate(const ScriptNewObject& request, CreationSite& site, const char* className)
   {
      AbstractClassRep* rep = classOf(site, className);
      ConsoleObject* instance = rep ? rep->create() : nullptr;
      if (!instance)
      {
         Con::error("%s: Unable to instantiate non-conobject class %s.", request.place.text(), className);
         return nullptr;
      }
      if (request.isDataBlock)
      {
         SimDataBlock* dataBlock = classCast<SimDataBlock>(instance);
         if (!dataBlock)
         {
            Con::error("%s: Unable to instantiate non-datablock class %s.", request.place.text(), className);
            delete instance;
            return nullptr;
         }
         dataBlock->assignId();
      }
      // The instance's class record is rep, which answers the cast without asking the instance.
      SimObject* object =
         rep->isDerivedFrom(SimObject::getStaticClassRep()) ? static_cast<SimObject*>(instance) : nullptr;
      if (!object)
      {
         Con::error("%s: Unable to instantiate non-SimObject class %s.", request.place.text(), className);
         delete instance;
      }
      return object;
   }

   // Messages take the lowest id of their range that no object holds.
   bool registerMessage(SimObject* message, const ScriptPlace& place)
   {
      const SimObjectId id = Message::findFreeId();
      if (id == 0)
      {
         Con::error("%s: No more object IDs available for messages", place.text());
         return false;
      }
      return message->registerObjectWithId(id);
   }

   void placeAsRootObject(SimObject* object)
   {
      static const Con::GlobalVariable instantGroupVariable("$instantGroup");
      const char* instantGroup = instantGroupVariable.getValue();
      SimGroup* group = instantGroup[0] ? classCast<SimGroup>(Sim::findObject(instantGroup)) : nullptr;
      (group ? group : Sim::getRootGroup())->addObject(object);
   }

   void placeChild(SimObject* object, SimObject* parent, const ScriptPlace& place)
   {
      if (SimGroup* group = classCast<SimGroup>(parent))
      {
         group->addObject(object);
      }
      else if (parent && isComponentObject(parent))
      {
         if (isComponentObject(object) && !addComponentObject(parent, object))
         {
            Con::error("%s: Unable to add component %s, template not loaded?", place.text(),
                       object->getName() ? object->getName() : object->getIdString());
         }
         placeAsRootObject(object);
      }
      else if (SimSet* set = classCast<SimSet>(parent))
      {
         set->addObject(object);
         Sim::getRootGroup()->addObject(object);
      }
      else
      {
         Sim::getRootGroup()->addObject(object);
      }
   }
}

SimObject* newScriptObject(const ScriptNewObject& request)
{
   const char* className = request.argc > 1 ? request.argv[1] : "";
   const char* objectName = request.argc > 2 ? request.argv[2] : "";
   const char* parentName = request.parentName ? request.parentName : "";

   if (request.isDataBlock && objectName[0])
   {
      // Declared again: the datablock is updated in place and keeps its id.
      SimObject* declared = findDeclaredDataBlock(objectName);
      if (declared)
      {
         if (strCompareNoCase(declared->getClassName(), className) != 0)
         {
            Con::error("Cannot re-declare data block %s with a different class.", objectName);
            return nullptr;
         }
         return declared;
      }
   }

   CreationSite& site = creationSite(request.place);
   SimObject* object = instantiate(request, site, className);
   if (!object)
   {
      return nullptr;
   }

   if (!request.isMessage && parentName[0])
   {
      SimObject* parent = Sim::findObject(parentName);
      if (parent)
      {
         object->copyFieldsFrom(parent);
      }
      else
      {
         Con::error("%s: Unable to find parent object %s for %s.", request.place.text(), parentName,
                    className);
      }
   }

   if (objectName[0])
   {
      if (request.isMessage)
      {
         if (!isMessageObject(object))
         {
            Con::error("%s: Attempting to use newmsg on non-message type %s", request.place.text(),
                       className);
            discard(object);
            return nullptr;
         }
         object->setClassNamespace(objectName);
         object->setSuperClassNamespace(parentName);
      }
      else if (request.isInternalName)
      {
         object->assignInternalName(objectName);
      }
      else
      {
         assignSiteName(site, object, objectName);
      }
   }

   const S32 argumentCount = request.argc > 3 ? request.argc - 3 : 0;
   if (!object->processArguments(argumentCount, request.argv + 3))
   {
      discard(object);
      return nullptr;
   }
   if (!request.isDataBlock)
   {
      object->setModStaticFields(true);
      object->setModDynamicFields(true);
   }
   return object;
}

void abandonScriptObject(SimObject* object)
{
   if (!object->isProperlyAdded())
   {
      discard(object);
   }
}

bool registerScriptObject(SimObject* object, bool placeAtRoot, U32 parentId, const ScriptPlace& place,
                          U32* id)
{
   // One reading of the class record answers both kinds that registration treats apart.
   const AbstractClassRep* rep = object->getClassRep();
   const bool isMessage = rep->isDerivedFrom(Message::getStaticClassRep());
   const bool isDataBlock = rep->isDerivedFrom(SimDataBlock::getStaticClassRep());
   if (!object->isProperlyAdded())
   {
      const bool registered = isMessage ? registerMessage(object, place) : object->registerObject();
      if (!registered)
      {
         Con::warn("%s: Register object failed for object %s of class %s.", place.text(), nameOf(object),
                   object->getClassName());
         discard(object);
         return false;
      }
   }

   // Preloading and joining a group may run script, which may delete the object.
   SimObjectPtr<SimObject> held(object);
   const SimObjectId objectId = object->getId();
   if (isDataBlock)
   {
      SimDataBlock* dataBlock = static_cast<SimDataBlock*>(object);
      char errorBuffer[256] = "";
      const bool loaded = dataBlock->preload(true, errorBuffer);
      errorBuffer[sizeof(errorBuffer) - 1] = '\0';
      if (held.isNull())
      {
         return false;
      }
      if (!loaded)
      {
         Con::error("%s: preload failed for %s: %s.", place.text(), nameOf(dataBlock), errorBuffer);
         dataBlock->deleteObject();
         return false;
      }
   }

   if (!placeAtRoot || !object->getGroup())
   {
      if (isMessage)
      {
         Sim::getRootGroup()->addObject(object);
      }
      else if (placeAtRoot)
      {
         placeAsRootObject(object);
      }
      else
      {
         placeChild(object, Sim::findObjectById(parentId), place);
      }
   }
   if (held.isNull())
   {
      return false;
   }
   *id = objectId;
   return true;
}
