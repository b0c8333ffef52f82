/*
 * Ties a message's life to a count of references and tells its scripts when it is registered and
 * removed. Each holder pairs addReference with freeReference. The release that ends the count
 * destroys the object, so the caller must not touch it afterwards.
 */
#include "sim/message.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "sim/simManager.h"

ImplementConsoleClass(Message);

Message::Message() : SimObject(LinkClassName | LinkSuperClassName), mRefCount(0) {}

bool Message::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   Con::callMethod(this, OnAddCallback);
   return true;
}

void Message::onRemove()
{
   Con::callMethod(this, OnRemoveCallback);
   Parent::onRemove();
}

void Message::addReference()
{
   mRefCount++;
}

void Message::freeReference()
{
   mRefCount--;
   // The count starts at 0, so a release with no reference taken gives -1 and deletes the message
   // too.
   if (mRefCount > 0)
   {
      return;
   }
   if (isProperlyAdded())
   {
      deleteObject();
   }
   else
   {
      delete this;
   }
}

const char* Message::getType() const
{
   const StringTableEntry scriptClass = getClassNamespace();
   return scriptClass && *scriptClass ? scriptClass : getClassName();
}

SimObjectId Message::findFreeId()
{
   // The search starts at the first id each time and reserves nothing: two calls with no
   // registration between them give the same id.
   for (SimObjectId id = Sim::MessageObjectIdFirst; id <= Sim::MessageObjectIdLast; id++)
   {
      if (!Sim::findObjectById(id))
      {
         return id;
      }
   }
   return 0;
}

ConsoleMethod(Message, getType, const char*, 2, 2, "() The message's script class, or its native class.")
{
   return object->getType();
}

ConsoleMethod(Message, addReference, void, 2, 2, "() Keeps the message alive until a matching freeReference.")
{
   object->addReference();
}

ConsoleMethod(Message, freeReference, void, 2, 2, "() Deletes the message when no reference is left.")
{
   object->freeReference();
}

void registerMessageClass()
{
   ConsoleDeclareClass(Message);
   ConsoleDeclareMethod(Message, getType);
   ConsoleDeclareMethod(Message, addReference);
   ConsoleDeclareMethod(Message, freeReference);
}
