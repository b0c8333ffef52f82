/*
 * Keeps a stack of shape ids and shows the top one through the host's cursor. The script functions
 * push or pop on the manager that Input supplies, a push first turning the name into an id; both
 * paths end in setCursorShape, which looks the id up in ShapeRows.
 */
#include "windows/winCursorManager.h"

#include "console/consoleRegistration.h"
#include "host/hostCursor.h"
#include "platform/platformInput.h"
#include "platform/platformString.h"

namespace
{
   // The table is indexed by CursorManager::Shape, so its rows must stay in the order of that
   // enum.
   struct ShapeRow
   {
      const char* name;
      Host::CursorShape systemCursor;
   };

   // "ResizeVert" shows the left-right arrows and "ResizeHorz" the up-down ones, as scripts
   // have always seen them.
   const ShapeRow ShapeRows[CursorManager::ShapeCount] = {
      {"Arrow", Host::CursorShape::Arrow},
      {"Wait", Host::CursorShape::Wait},
      {"Plus", Host::CursorShape::Cross},
      {"ResizeVert", Host::CursorShape::SizeWestEast},
      {"ResizeHorz", Host::CursorShape::SizeNorthSouth},
      {"ResizeAll", Host::CursorShape::SizeAll},
      {"ibeam", Host::CursorShape::IBeam},
      {"ResizeNESW", Host::CursorShape::SizeNorthEastSouthWest},
      {"ResizeNWSE", Host::CursorShape::SizeNorthWestSouthEast},
   };
}

void CursorManager::pushCursor(S32 shape)
{
   // The id is stored unchecked: one outside the table leaves the cursor unchanged but still needs
   // its own pop.
   mCursors.push_back(shape);
   setCursorShape(shape);
}

void CursorManager::popCursor()
{
   // With one entry or none there is no earlier shape to return to, so the call does nothing.
   if (mCursors.size() > 1)
   {
      mCursors.pop_back();
      setCursorShape(mCursors.last());
   }
}

void CursorManager::setCursorShape(S32 shape)
{
   if (shape >= 0 && shape < ShapeCount)
   {
      Host::setCursorShape(ShapeRows[shape].systemCursor);
   }
}

S32 CursorManager::shapeFromName(const char* name)
{
   for (S32 shape = 0; shape < ShapeCount; shape++)
   {
      if (strCompareNoCase(ShapeRows[shape].name, name) == 0)
      {
         return shape;
      }
   }
   return Arrow;
}

ConsoleFunction(inputPushCursor, void, 2, 2, "(cursorShapeName) Shows the named cursor shape until it is popped.")
{
   const S32 shape = CursorManager::shapeFromName(argv[1]);
   // Without a manager the request is ignored.
   if (CursorManager* manager = Input::getCursorManager())
   {
      manager->pushCursor(shape);
   }
}

ConsoleFunction(inputPopCursor, void, 1, 1, "() Goes back to the cursor shape shown before the last push.")
{
   if (CursorManager* manager = Input::getCursorManager())
   {
      manager->popCursor();
   }
}

void registerCursorFunctions()
{
   ConsoleDeclare(inputPushCursor);
   ConsoleDeclare(inputPopCursor);
}
