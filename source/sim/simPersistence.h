#pragma once
// Object streams: the compact byte form of an object (its class name, its name and its field
// pairs, then the members of sets, each in the same form) in files written by saveObject and
// read by loadObject. A stream read back is outside input: counts are checked against the bytes
// that remain and sets nest at most MaxSetNesting deep.

#include "sim/simObject.h"

namespace Sim
{
   enum
   {
      MaxSetNesting = 64,
   };

   bool saveObject(SimObject* object, const char* fileName);
   // Null when the file cannot be opened or holds no object that can be restored.
   SimObject* loadObject(const char* fileName);
   // The class name, then the object's writeObject.
   bool writeObjectStream(SimObject* object, Stream* stream);
   // A new registered object, or null after a console error.
   SimObject* restoreObjectStream(Stream* stream);
}
