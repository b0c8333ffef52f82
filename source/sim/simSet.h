#pragma once
// An ordered list of objects that the set does not own: deleting a member takes it out of every
// set that holds it, deleting a set leaves its members alone. The order is that of writing,
// iteration, drawing (for GUI controls) and of getObject's indexes. Like all simulation state, a
// set belongs to the main thread and takes no lock.

#include "core/tVector.h"
#include "sim/simObject.h"

class SimSet : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(SimSet);

   SimSet();

   // Moves object in front of target, or to the end for a null target. False when object, or a
   // non-null target, is no member.
   virtual bool reOrder(SimObject* object, SimObject* target);
   // Appends the object unless it is a member already; the set watches it either way (so a set
   // watches each of its members, which tells membership without a search). A set that
   // is this set or holds it, directly or through other sets, is refused with a console error:
   // searches through member sets would never end.
   virtual void addObject(SimObject* object);
   virtual void removeObject(SimObject* object);
   // Moves a member to the end, or appends a new one.
   virtual void pushObject(SimObject* object);
   virtual void popObject();

   // Whether this set holds target, directly or through member sets.
   bool holds(const SimSet* target) const;
   // Whether adding object would make a set hold itself; prints the console error when it would.
   bool refusesMember(SimObject* object, const char* operation);

   void removeAllObjects();
   U32 size() const { return mObjectList.size(); }
   bool empty() const { return mObjectList.empty(); }
   SimObject* at(U32 index) const { return mObjectList[index]; }
   SimObject* first() const { return mObjectList.first(); }
   SimObject* last() const { return mObjectList.last(); }
   SimObject* const* begin() const { return mObjectList.begin(); }
   SimObject* const* end() const { return mObjectList.end(); }
   bool isMember(SimObject* object);
   // The first member whose internal name is this entry; with searchChildren, member sets are
   // searched too, each right after the member itself.
   SimObject* findObjectByInternalName(StringTableEntry internalName, bool searchChildren = false);
   // Prints one line per member.
   void listObjects();

   void onRemove() override;
   void onDeleteNotify(SimObject* object) override;
   SimObject* findObject(const char* path) override;
   void write(Stream& stream, U32 tabStop, U32 flags = 0) override;
   bool writeObject(Stream* stream) override;
   bool readObject(Stream* stream) override;

protected:
   // The members in ascending id order.
   void sortById();
   // The member's index in the list; -1 when it is no member.
   S32 findMember(const SimObject* object) const;
   // Takes object out of the list, if it is a member.
   void eraseMember(const SimObject* object);

   Vector<SimObject*> mObjectList;
   // Where the latest member left the list: a set used as a queue, at the front of the list or
   // after members that stay, has its next leaving member there.
   U32 mLastErasedAt = 0;
};
