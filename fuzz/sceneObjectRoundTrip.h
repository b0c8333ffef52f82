#pragma once
// What the fuzz targets that load scene object streams share: a load that succeeds writes bytes
// that load again into another object of the class, which writes the same bytes.
#include "support/memoryStream.h"

#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"

#include <cstdlib>
#include <memory>
#include <string>

inline void check(bool condition)
{
   if (!condition)
   {
      std::abort();
   }
}

inline std::string written(o2dSceneObject& object)
{
   MemoryStream stream;
   check(object.saveStream(stream, o2dSceneGraph::nextSaveKey(), 1));
   return stream.bytes();
}

inline bool load(o2dSceneObject& object, const std::string& bytes)
{
   MemoryStream stream(bytes);
   o2dLoadedObjects loaded;
   return object.loadStream(stream, nullptr, loaded, false);
}

// Loads the input into the object and gives whether it loaded; when it did, what the object
// writes must load into another object made by makeAgain and be written the same again.
template <typename MakeAgain>
bool loadsAndWritesAgain(o2dSceneObject& object, const std::string& input, MakeAgain makeAgain)
{
   if (!load(object, input))
   {
      return false;
   }
   const std::string first = written(object);
   std::unique_ptr<o2dSceneObject> again = makeAgain();
   check(load(*again, first));
   check(written(*again) == first);
   return true;
}
