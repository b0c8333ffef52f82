#pragma once
// The engine's growable array. Elements are plain values moved as bytes: no constructor or
// destructor of an element ever runs, and elements added by growing the count are left
// uninitialised for the caller to fill. Storage grows 16 elements at a time.

#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "platform/types.h"

#include <type_traits>

// The one resize routine of every Vector. newCount 0 frees the storage and zeroes capacity and
// count; any other count reallocates to newCount rounded up to a multiple of 16 elements and
// sets count to newCount.
bool VectorResize(U32 newCount, void*& array, U32& capacity, U32& count, U32 elementSize);

template<class T>
class Vector
{
   static_assert(std::is_trivially_copyable_v<T>, "Vector copies its elements as bytes");

public:
   typedef T value_type;
   typedef T* iterator;
   typedef const T* const_iterator;

   Vector() = default;
   Vector(const Vector& other);
   Vector(Vector&& other) noexcept;
   ~Vector();
   Vector& operator=(const Vector& other);
   Vector& operator=(Vector&& other) noexcept;

   U32 size() const { return mCount; }
   bool empty() const { return mCount == 0; }
   U32 capacity() const { return mCapacity; }
   T* address() { return mArray; }
   const T* address() const { return mArray; }

   T& operator[](U32 index);
   const T& operator[](U32 index) const;
   T& first();
   const T& first() const;
   T& last();
   const T& last() const;

   iterator begin() { return mArray; }
   iterator end() { return mArray + mCount; }
   const_iterator begin() const { return mArray; }
   const_iterator end() const { return mArray + mCount; }

   void push_back(const T& value);
   void push_front(const T& value);
   void pop_back();
   // index may be size(): the value is then appended.
   void insert(U32 index, const T& value);
   // Keeps the order of the remaining elements.
   void erase(U32 index);
   // Moves the last element into the hole: constant time, the order changes.
   void erase_fast(U32 index);

   // Count changes below keep the storage; only compact and destruction give it back.
   void clear() { mCount = 0; }
   void setSize(U32 newCount);
   void increment(U32 amount = 1);
   void decrement(U32 amount = 1);
   // Makes room for capacity elements without changing the count.
   void reserve(U32 capacity);
   // Shrinks the storage to the count rounded up to 16; an empty vector frees it.
   void compact();

   // The index of the first element equal to value at or after start, or -1.
   S32 find_next(const T& value, U32 start = 0) const;
   bool contains(const T& value) const { return find_next(value) >= 0; }

   // Set whenever the storage grows, so that a walk over the elements can notice that an
   // element it is calling added to the list; only its reader clears it.
   bool wasReallocated() const { return mReallocated; }
   void clearReallocated() { mReallocated = false; }

private:
   void growTo(U32 newCount);
   void resizeStorage(U32 newCount);
   void freeStorage();

   bool mReallocated = false;
   U32 mCount = 0;
   U32 mCapacity = 0;
   T* mArray = nullptr;
};

template<class T>
Vector<T>::Vector(const Vector& other)
{
   if (other.mCount != 0)
   {
      resizeStorage(other.mCount);
      memCopy(mArray, other.mArray, dsize_t(mCount) * sizeof(T));
   }
}

template<class T>
Vector<T>::Vector(Vector&& other) noexcept
    : mCount(other.mCount), mCapacity(other.mCapacity), mArray(other.mArray)
{
   other.mCount = 0;
   other.mCapacity = 0;
   other.mArray = nullptr;
}

template<class T>
Vector<T>::~Vector()
{
   freeStorage();
}

template<class T>
Vector<T>& Vector<T>::operator=(const Vector& other)
{
   if (this != &other)
   {
      setSize(other.mCount);
      if (mCount != 0)
      {
         memCopy(mArray, other.mArray, dsize_t(mCount) * sizeof(T));
      }
   }
   return *this;
}

template<class T>
Vector<T>& Vector<T>::operator=(Vector&& other) noexcept
{
   if (this != &other)
   {
      freeStorage();
      // The storage a walker may hold has gone.
      mReallocated = true;
      mCount = other.mCount;
      mCapacity = other.mCapacity;
      mArray = other.mArray;
      other.mCount = 0;
      other.mCapacity = 0;
      other.mArray = nullptr;
   }
   return *this;
}

template<class T>
T& Vector<T>::operator[](U32 index)
{
   AssertFatal(index < mCount, "Vector::operator[] - index out of range");
   return mArray[index];
}

template<class T>
const T& Vector<T>::operator[](U32 index) const
{
   AssertFatal(index < mCount, "Vector::operator[] - index out of range");
   return mArray[index];
}

template<class T>
T& Vector<T>::first()
{
   AssertFatal(mCount != 0, "Vector::first - the vector is empty");
   return mArray[0];
}

template<class T>
const T& Vector<T>::first() const
{
   AssertFatal(mCount != 0, "Vector::first - the vector is empty");
   return mArray[0];
}

template<class T>
T& Vector<T>::last()
{
   AssertFatal(mCount != 0, "Vector::last - the vector is empty");
   return mArray[mCount - 1];
}

template<class T>
const T& Vector<T>::last() const
{
   AssertFatal(mCount != 0, "Vector::last - the vector is empty");
   return mArray[mCount - 1];
}

template<class T>
void Vector<T>::push_back(const T& value)
{
   // value may be one of our own elements, which growing would free.
   const T copy = value;
   increment();
   memCopy(&mArray[mCount - 1], &copy, sizeof(T));
}

template<class T>
void Vector<T>::push_front(const T& value)
{
   insert(0, value);
}

template<class T>
void Vector<T>::pop_back()
{
   AssertFatal(mCount != 0, "Vector::pop_back - the vector is empty");
   mCount--;
}

template<class T>
void Vector<T>::insert(U32 index, const T& value)
{
   AssertFatal(index <= mCount, "Vector::insert - index out of range");
   const T copy = value;
   increment();
   memMove(&mArray[index + 1], &mArray[index], dsize_t(mCount - 1 - index) * sizeof(T));
   memCopy(&mArray[index], &copy, sizeof(T));
}

template<class T>
void Vector<T>::erase(U32 index)
{
   AssertFatal(index < mCount, "Vector::erase - index out of range");
   memMove(&mArray[index], &mArray[index + 1], dsize_t(mCount - 1 - index) * sizeof(T));
   mCount--;
}

template<class T>
void Vector<T>::erase_fast(U32 index)
{
   AssertFatal(index < mCount, "Vector::erase_fast - index out of range");
   mCount--;
   if (index != mCount)
   {
      memCopy(&mArray[index], &mArray[mCount], sizeof(T));
   }
}

template<class T>
void Vector<T>::setSize(U32 newCount)
{
   if (newCount > mCapacity)
   {
      growTo(newCount);
   }
   else
   {
      mCount = newCount;
   }
}

template<class T>
void Vector<T>::increment(U32 amount)
{
   AssertFatal(amount <= U32_MAX - mCount, "Vector::increment - count overflow");
   setSize(mCount + amount);
}

template<class T>
void Vector<T>::decrement(U32 amount)
{
   AssertFatal(amount <= mCount, "Vector::decrement - more elements than the vector holds");
   mCount -= amount;
}

template<class T>
void Vector<T>::reserve(U32 capacity)
{
   if (capacity > mCapacity)
   {
      const U32 count = mCount;
      growTo(capacity);
      mCount = count;
   }
}

template<class T>
void Vector<T>::compact()
{
   resizeStorage(mCount);
}

template<class T>
S32 Vector<T>::find_next(const T& value, U32 start) const
{
   for (U32 index = start; index < mCount; index++)
   {
      if (mArray[index] == value)
      {
         return S32(index);
      }
   }
   return -1;
}

template<class T>
void Vector<T>::growTo(U32 newCount)
{
   mReallocated = true;
   resizeStorage(newCount);
}

template<class T>
void Vector<T>::resizeStorage(U32 newCount)
{
   void* array = mArray;
   VectorResize(newCount, array, mCapacity, mCount, sizeof(T));
   mArray = static_cast<T*>(array);
}

template<class T>
void Vector<T>::freeStorage()
{
   resizeStorage(0);
}
