#pragma once
// Key bindings: the maps that turn device events into script calls.

struct InputEvent;

class ActionMap
{
public:
   // Creates the map named "GlobalActionMap" and pushes it onto ActiveActionMapSet.
   static void createGlobalActionMap();
   // True when a binding of GlobalActionMap took the event.
   static bool handleEventGlobal(const InputEvent* event);
   // True when a binding of another active map took the event, the last pushed first.
   static bool handleEvent(const InputEvent* event);
};
