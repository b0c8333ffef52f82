#pragma once
// A message object for the dispatcher's queues (sim/dispatcher.h). It counts its references: a
// message whose count falls to 0 or below in freeReference is deleted. Its scripts are found in
// the namespaces its "class" and "superclass" fields name, which newmsg sets.

#include "sim/simObject.h"

class Message : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(Message);

   Message();

   // After registration: the script method "onAdd".
   bool onAdd() override;
   // Before removal: the script method "onRemove".
   void onRemove() override;

   void addReference();
   // Deletes the message when no reference is left: through deleteObject when it is registered.
   void freeReference();
   // The script class it was given, else the native class name.
   const char* getType() const;

   // The lowest id of the message range that no object holds, or 0 when every one is taken.
   static SimObjectId findFreeId();

private:
   S32 mRefCount;
};
