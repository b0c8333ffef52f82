#pragma once
// An array of a mesh: either its own values or a view of values another owns (the earlier mesh
// it shares them with, or the skin's scratch buffers).

#include "core/tVector.h"
#include "platform/types.h"

#include <utility>

template<class T>
class TSMeshArray
{
public:
   TSMeshArray() = default;
   TSMeshArray(const TSMeshArray&) = delete;
   TSMeshArray& operator=(const TSMeshArray&) = delete;

   void own(Vector<T>&& values)
   {
      mOwned = std::move(values);
      mData = mOwned.address();
      mCount = mOwned.size();
   }

   void view(T* data, U32 count)
   {
      mOwned.clear();
      mData = data;
      mCount = count;
   }

   const T* address() const { return mData; }
   // The values themselves, shared with every mesh that views them.
   T* mutableAddress() { return mData; }
   U32 size() const { return mCount; }
   bool empty() const { return mCount == 0; }
   const T& operator[](U32 index) const { return mData[index]; }
   const T* begin() const { return mData; }
   const T* end() const { return mData + mCount; }

private:
   Vector<T> mOwned;
   T* mData = nullptr;
   U32 mCount = 0;
};
