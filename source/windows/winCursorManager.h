#pragma once
// The stack of cursor shapes: the top one is the cursor shown over the game window, and the
// bottom one is never removed.

#include "core/tVector.h"
#include "platform/types.h"

class CursorManager
{
public:
   enum Shape
   {
      Arrow = 0,
      Wait,
      Plus,
      ResizeVert,
      ResizeHorz,
      ResizeAll,
      IBeam,
      ResizeNESW,
      ResizeNWSE,
      ShapeCount
   };

   void pushCursor(S32 shape);
   // Keeps the bottom shape.
   void popCursor();
   // A negative shape or one not in the table changes nothing.
   void setCursorShape(S32 shape);

   // The shape id of a script name, ignoring case; Arrow for a name not in the table.
   static S32 shapeFromName(const char* name);

private:
   Vector<S32> mCursors;
};
