#pragma once
// The desktop shell of the platform: its start-up, shutdown and per-pass step, the process
// services (single instance, restart, web browser, quit) and the main window's flags.

#include "platform/types.h"

namespace Platform
{
   // The process entry: refuses a desktop smaller than 1024 by 768, otherwise runs the game.
   S32 winMain(S32 argc, const char** argv);

   // The shell's part of the library start-up and shutdown.
   void init();
   void shutdown();
   // One pass of the shell: input, the message pump (a quit message posts a quit event) and
   // the foreground check.
   void process();
   // False when the quit message was received.
   bool pumpMessages();
   // The main window's handling of one message; its result.
   U32 windowProc(U32 message, U32 wParam, U32 lParam);
   // The game's window hooks: input and the canvas follow the window when it is restored or
   // resized, and when the video layer deactivates and reactivates.
   void resumeGameWindow();
   void suspendGameWindow();

   // False when another copy of the game holds the name; the claim lasts until shutdown. When
   // the lock cannot be made at all the game runs without it, and Platform::init warns.
   bool claimSingleInstance(const char* name);
   // Starts the executable again once the game has stopped.
   void restartInstance();
   // Opens url in the user's web browser; false when no browser could be started.
   bool openWebBrowser(const char* url);
   // Ends the main loop through a quit event at the next pass.
   void postQuitMessage();
   // Sends the text and a line feed to the debugger output.
   void outputDebugString(const char* text);

   // Quitting: from now on the main window hands every message to the system's default handling.
   void setQuitting(bool quitting);
   bool isQuitting();
   // While loading, focus changes and the close button call no script.
   void setLoading(bool loading);
   bool isLoading();
   // Whether the main window has the focus: true at start, false while another window has it.
   bool hasWindowFocus();
}
