#pragma once
// Readers of the 2D layer's script arguments. A vector, area, colour or list comes either as
// separate arguments or packed into one, its elements separated by runs of blanks, tabs and
// newlines. These pick elements out of a packed argument and build the layer's value types; one
// writer gives the numbers the layer's methods return.

#include "O2D/o2dVector.h"
#include "math/mPoint.h"
#include "math/mRect.h"

// The element at index (from 0) in one shared buffer of ElementBufferSize bytes, which the next
// call overwrites: callers copy or convert it before asking for another. " " when the text has
// no such element. A longer element is cut to the buffer.
const char* getStringElement(const char* text, U32 index);
constexpr U32 ElementBufferSize = 4096;

// Elements index and index + 1; (0, 0) unless the text has both.
o2dVector getStringElementVector(const char* text, U32 index = 0);
// Elements 0 to 2; all zero unless the text has at least three elements.
Point3F getStringElementVector3D(const char* text);
// Elements 0 to 3 (a missing fourth reads 0); all zero unless the text has at least three.
RectI getStringElementRectI(const char* text);
RectF getStringElementRectF(const char* text);

// The numbers with "%f", one blank between them, in a script return buffer with room for the
// longest value an F32 prints.
const char* formatScriptFloats(U32 count, const F32* values);
// "x y" of the vector, as formatScriptFloats writes them.
const char* formatScriptVector(const o2dVector& vector);

// A list of ids for a script result, each written "%d " into one return buffer of the given size
// (4,096 bytes, as every result text of the 2D layer, unless the method says otherwise).
class o2dIdList
{
public:
   explicit o2dIdList(U32 size = 4096);

   // False, leaving the text as it is, when the id with its blank does not fit.
   bool append(S32 id);
   const char* text() const { return mText; }

private:
   char* mText;
   U32 mSize;
   U32 mUsed = 0;
};

// A vector given from argv[first] to the last argument: one argument of two elements, or two
// arguments (x, y) whose first has one element. False for any other shape.
bool getVectorArguments(S32 argc, const char** argv, S32 first, o2dVector& vector);

// Two corners given from argv[first] to the last argument: one argument of four elements, two
// arguments of two elements each, or four arguments of one number each. False for any other
// shape.
bool getCornerArguments(S32 argc, const char** argv, S32 first, o2dVector& corner1, o2dVector& corner2);
