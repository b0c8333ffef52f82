/*
 * Declares a table of SDL functions that is filled at run time, so that code can call SDL without
 * linking it. One macro list is the single source: the header expands it into the members of
 * Library, and load expands it again into one lookup by name for each member. The path for callers
 * is load, then get, then a call through a member, for example HostSDL::get().pollEvent(&event).
 * The table and the loaded flag are shared by the whole process. A direct call such as
 * SDL_PollEvent would bring back the link dependency that the table avoids.
 */
#pragma once
// The SDL library, loaded when the game first needs a window, the desktop, a message box or a
// joystick. A game without them never maps it: Debian's library brings some forty libraries of
// its own (X11, Wayland, sound servers, the message bus) into every process that links it.

#include <SDL.h>

// One row per function the host layer calls: the library's name and the table's member.
#define ORBRIX_SDL_FUNCTIONS(X)                                                                              \
   X(SDL_SetHint, setHint)                                                                                   \
   X(SDL_InitSubSystem, initSubSystem)                                                                       \
   X(SDL_QuitSubSystem, quitSubSystem)                                                                       \
   X(SDL_WasInit, wasInit)                                                                                   \
   X(SDL_Quit, quit)                                                                                         \
   X(SDL_free, free)                                                                                         \
   X(SDL_ShowMessageBox, showMessageBox)                                                                     \
   X(SDL_HasClipboardText, hasClipboardText)                                                                 \
   X(SDL_GetClipboardText, getClipboardText)                                                                 \
   X(SDL_SetClipboardText, setClipboardText)                                                                 \
   X(SDL_PollEvent, pollEvent)                                                                               \
   X(SDL_PumpEvents, pumpEvents)                                                                             \
   X(SDL_PeepEvents, peepEvents)                                                                             \
   X(SDL_StartTextInput, startTextInput)                                                                     \
   X(SDL_StopTextInput, stopTextInput)                                                                       \
   X(SDL_GetModState, getModState)                                                                           \
   X(SDL_CreateSystemCursor, createSystemCursor)                                                             \
   X(SDL_SetCursor, setCursor)                                                                               \
   X(SDL_FreeCursor, freeCursor)                                                                             \
   X(SDL_ShowCursor, showCursor)                                                                             \
   X(SDL_GetGlobalMouseState, getGlobalMouseState)                                                           \
   X(SDL_WarpMouseGlobal, warpMouseGlobal)                                                                   \
   X(SDL_CaptureMouse, captureMouse)                                                                         \
   X(SDL_GetNumDisplayModes, getNumDisplayModes)                                                             \
   X(SDL_GetDisplayMode, getDisplayMode)                                                                     \
   X(SDL_GetDesktopDisplayMode, getDesktopDisplayMode)                                                       \
   X(SDL_CreateWindow, createWindow)                                                                         \
   X(SDL_DestroyWindow, destroyWindow)                                                                       \
   X(SDL_ShowWindow, showWindow)                                                                             \
   X(SDL_RaiseWindow, raiseWindow)                                                                           \
   X(SDL_MinimizeWindow, minimizeWindow)                                                                     \
   X(SDL_RestoreWindow, restoreWindow)                                                                       \
   X(SDL_SetWindowBordered, setWindowBordered)                                                               \
   X(SDL_SetWindowTitle, setWindowTitle)                                                                     \
   X(SDL_SetWindowGrab, setWindowGrab)                                                                       \
   X(SDL_GetWindowFlags, getWindowFlags)                                                                     \
   X(SDL_GetWindowBordersSize, getWindowBordersSize)                                                         \
   X(SDL_GetWindowPosition, getWindowPosition)                                                               \
   X(SDL_SetWindowPosition, setWindowPosition)                                                               \
   X(SDL_GetWindowSize, getWindowSize)                                                                       \
   X(SDL_SetWindowSize, setWindowSize)                                                                       \
   X(SDL_GetWindowGammaRamp, getWindowGammaRamp)                                                             \
   X(SDL_SetWindowGammaRamp, setWindowGammaRamp)                                                             \
   X(SDL_GetWindowSurface, getWindowSurface)                                                                 \
   X(SDL_UpdateWindowSurface, updateWindowSurface)                                                           \
   X(SDL_FillRect, fillRect)                                                                                 \
   X(SDL_MapRGB, mapRGB)                                                                                     \
   X(SDL_GL_SetAttribute, glSetAttribute)                                                                    \
   X(SDL_GL_CreateContext, glCreateContext)                                                                  \
   X(SDL_GL_DeleteContext, glDeleteContext)                                                                  \
   X(SDL_GL_MakeCurrent, glMakeCurrent)                                                                      \
   X(SDL_GL_GetCurrentContext, glGetCurrentContext)                                                          \
   X(SDL_GL_GetCurrentWindow, glGetCurrentWindow)                                                            \
   X(SDL_GL_GetProcAddress, glGetProcAddress)                                                                \
   X(SDL_GL_SetSwapInterval, glSetSwapInterval)                                                              \
   X(SDL_GL_GetSwapInterval, glGetSwapInterval)                                                              \
   X(SDL_GL_SwapWindow, glSwapWindow)                                                                        \
   X(SDL_JoystickEventState, joystickEventState)                                                             \
   X(SDL_NumJoysticks, numJoysticks)                                                                         \
   X(SDL_JoystickGetDeviceType, joystickGetDeviceType)                                                       \
   X(SDL_JoystickNameForIndex, joystickNameForIndex)                                                         \
   X(SDL_JoystickOpen, joystickOpen)                                                                         \
   X(SDL_JoystickClose, joystickClose)                                                                       \
   X(SDL_JoystickGetAttached, joystickGetAttached)                                                           \
   X(SDL_JoystickUpdate, joystickUpdate)                                                                     \
   X(SDL_JoystickNumAxes, joystickNumAxes)                                                                   \
   X(SDL_JoystickNumButtons, joystickNumButtons)                                                             \
   X(SDL_JoystickNumHats, joystickNumHats)                                                                   \
   X(SDL_JoystickGetAxis, joystickGetAxis)                                                                   \
   X(SDL_JoystickGetButton, joystickGetButton)                                                               \
   X(SDL_JoystickGetHat, joystickGetHat)

namespace HostSDL
{
   // Each member is a plain pointer, so a call through it has the arguments, result and ownership
   // rules of the SDL function in its row; text from getClipboardText, for example, is given back
   // through free. The single instance has static storage and starts with null pointers, which
   // makes a call before load a call through null. One missing function is enough for load to
   // return false, although the rows after it are still tried, so a filled member does not prove
   // that the table may be used; the result of load does.
   struct Library
   {
// Turns one row into one pointer: X(SDL_Quit, quit) becomes decltype(&SDL_Quit) quit; which is a
// pointer to a function with no arguments and no result. The type comes from SDL's own
// declaration, so the signature is not written twice and a wrong argument is caught by the
// compiler. Inside decltype the function is named but not used, which leaves no reference for the
// linker to resolve. The member name is a separate argument because it is what callers write,
// while the first one is what load looks up in the library.
#define ORBRIX_SDL_MEMBER(function, member) decltype(&function) member;
      // Members follow the order of the rows, and load does not depend on that order, since it
      // finds each one by name. A new function needs just a row, but it also becomes a condition
      // for loading: a library that lacks it makes load fail for all the others. In the list every
      // row except the last ends with a backslash; a line comment between rows would swallow the
      // ones after it, because lines are joined before comments are removed.
      ORBRIX_SDL_FUNCTIONS(ORBRIX_SDL_MEMBER)
#undef ORBRIX_SDL_MEMBER
   };

   // Loads the library on the first call (through HostLibrary, as "SDL2"); false when it does not
   // load or lacks a function. A failed load is tried again at the next call.
   bool load();
   // Tells whether an earlier load succeeded, without trying to load, so it suits code that must
   // not map the library just to ask. Once true it stays true, as the flag is not cleared again.
   // It is this answer, not isInProcess, that allows get: when the surrounding program has mapped
   // SDL but load has not run, isInProcess is true and the table is still empty.
   bool isLoaded();
   // The loaded library's functions: only after load() succeeded.
   const Library& get();
   // Whether the library is mapped into the process already, loaded by us or by the program
   // around the engine.
   bool isInProcess();
}
