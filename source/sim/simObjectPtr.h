#pragma once
// A pointer to a simulation object that becomes null when the object is deleted: the one way
// native code keeps an object that scripts may delete. It registers itself on the object it
// points at, so it must not be copied as bytes.

#include "sim/simObject.h"

template<class T>
class SimObjectPtr
{
public:
   SimObjectPtr() = default;
   SimObjectPtr(T* object) { set(object); }
   SimObjectPtr(const SimObjectPtr& other) { set(other.getObject()); }
   ~SimObjectPtr() { set(nullptr); }

   SimObjectPtr& operator=(const SimObjectPtr& other)
   {
      set(other.getObject());
      return *this;
   }
   SimObjectPtr& operator=(T* object)
   {
      set(object);
      return *this;
   }

   T* getObject() const { return static_cast<T*>(mObject); }
   T* operator->() const { return getObject(); }
   T& operator*() const { return *getObject(); }
   operator T*() const { return getObject(); }
   bool isNull() const { return mObject == nullptr; }

private:
   void set(SimObject* object)
   {
      if (object == mObject)
      {
         return;
      }
      if (mObject)
      {
         mObject->unregisterReference(&mObject);
      }
      mObject = object;
      if (mObject)
      {
         mObject->registerReference(&mObject);
      }
   }

   SimObject* mObject = nullptr;
};
