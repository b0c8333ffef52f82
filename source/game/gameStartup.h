#pragma once
// The fixed orders in which the engine's libraries and the game come up and go down.

#include "platform/types.h"

// The libraries, from the single-instance claim to the platform. False when the game must not
// start; the alert, where there is one, has been shown.
bool initLibraries();
void shutdownLibraries();

// The game's script variables, the simulation, the global key bindings, then the entry script.
bool initGame(S32 argc, const char** argv);
void shutdownGame();

// Finds the entry script (the first argument when it opens, else "main.cs"), mounts the current
// directory's files and archives and runs the script. "-project" and a directory as the first
// two arguments make that directory current first. False when that directory cannot be entered
// or no script opens.
bool runEntryScript(S32 argc, const char** argv);
