/*
 * Keeps the cursor's display counter and shape and passes them to SDL while the video layer runs;
 * before that, calls only update the stored state. System cursors are created on first use and
 * cached by shape. releaseCursors empties that cache and has to run while SDL's video is still up.
 */
#include "host/hostCursor.h"

#include "host/hostDisplay.h"
#include "host/hostSDL.h"

namespace
{
   S32 sDisplayCounter = 0;
   Host::CursorShape sShape = Host::CursorShape::Arrow;
   // Indexed by the CursorShape value, so a new shape needs another slot here as well as a case in
   // systemCursor.
   SDL_Cursor* sCursors[9] = {};

   SDL_SystemCursor systemCursor(Host::CursorShape shape)
   {
      switch (shape)
      {
         case Host::CursorShape::Arrow:
            return SDL_SYSTEM_CURSOR_ARROW;
         case Host::CursorShape::Wait:
            return SDL_SYSTEM_CURSOR_WAIT;
         case Host::CursorShape::Cross:
            return SDL_SYSTEM_CURSOR_CROSSHAIR;
         case Host::CursorShape::SizeWestEast:
            return SDL_SYSTEM_CURSOR_SIZEWE;
         case Host::CursorShape::SizeNorthSouth:
            return SDL_SYSTEM_CURSOR_SIZENS;
         case Host::CursorShape::SizeAll:
            return SDL_SYSTEM_CURSOR_SIZEALL;
         case Host::CursorShape::IBeam:
            return SDL_SYSTEM_CURSOR_IBEAM;
         case Host::CursorShape::SizeNorthEastSouthWest:
            return SDL_SYSTEM_CURSOR_SIZENESW;
         case Host::CursorShape::SizeNorthWestSouthEast:
            return SDL_SYSTEM_CURSOR_SIZENWSE;
      }
      return SDL_SYSTEM_CURSOR_ARROW;
   }
}

S32 Host::showCursor(bool show)
{
   // Calls nest: from 0, two hides and one show leave -1, and the cursor stays hidden until
   // another show.
   sDisplayCounter += show ? 1 : -1;
   if (Host::isVideoStarted())
   {
      HostSDL::get().showCursor(sDisplayCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
   }
   return sDisplayCounter;
}

void Host::setCursorShape(CursorShape shape)
{
   sShape = shape;
   if (!Host::isVideoStarted())
   {
      return;
   }
   SDL_Cursor*& cursor = sCursors[int(shape)];
   if (cursor == nullptr)
   {
      cursor = HostSDL::get().createSystemCursor(systemCursor(shape));
   }
   // When creation fails the previous cursor stays, and the empty slot makes the next call try
   // again.
   if (cursor != nullptr)
   {
      HostSDL::get().setCursor(cursor);
   }
}

Host::CursorShape Host::getCursorShape()
{
   return sShape;
}

void Host::releaseCursors()
{
   for (SDL_Cursor*& cursor : sCursors)
   {
      if (cursor != nullptr)
      {
         HostSDL::get().freeCursor(cursor);
         // An empty slot lets the shape be created anew after video restarts.
         cursor = nullptr;
      }
   }
}
