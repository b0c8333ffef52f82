#pragma once
// The system cursor over the game window: its display counter and its shape.

#include "platform/types.h"

namespace Host
{
   // One step of the display counter, up to show and down to hide; the cursor is visible while
   // the counter is not negative. Returns the new counter (0 at start).
   S32 showCursor(bool show);

   enum class CursorShape
   {
      Arrow,
      Wait,
      Cross,
      SizeWestEast,
      SizeNorthSouth,
      SizeAll,
      IBeam,
      SizeNorthEastSouthWest,
      SizeNorthWestSouthEast
   };
   // Makes the shape the cursor over the game window.
   void setCursorShape(CursorShape shape);
   // Frees the shapes made so far; the video layer calls it before it stops.
   void releaseCursors();
   // For tests: the shape set last.
   CursorShape getCursorShape();
}
