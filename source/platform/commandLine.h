#pragma once
// Splitting a command line into its words.

#include "core/tVector.h"
#include "platform/types.h"

namespace Platform
{
   // Appends the words of text to words, each in its own memAlloc block. Words are separated by
   // white space outside double quotes; each double quote switches between outside and inside.
   // A word loses a double quote it begins with and one it ends with; other quotes stay.
   void splitCommandLine(const char* text, Vector<char*>& words);
   // Frees the words and empties the vector.
   void freeCommandLine(Vector<char*>& words);
}
