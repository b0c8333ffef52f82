#pragma once
// An application object that keeps a readable line for every event posted to it, in order.

#include "platform/gameInterface.h"

#include <cstdio>
#include <string>
#include <vector>

class EventCapture : public GameInterface
{
public:
   // The base class makes this object the application as it is built: the one it replaces is
   // read before that, and is the application again when this one goes.
   explicit EventCapture(GameInterface* previous = Game) : mPrevious(previous) {}
   ~EventCapture() override { Game = mPrevious; }

   void postEvent(const Event& event) override
   {
      char line[128];
      if (event.type == InputEventType)
      {
         const InputEvent& input = static_cast<const InputEvent&>(event);
         std::snprintf(line, sizeof(line), "input device %u object %u instance %u ascii %u action %u value %g mod 0x%02x",
                       input.deviceType, input.objType, input.objInst, input.ascii, input.action,
                       double(input.fValue), input.modifier);
      }
      else if (event.type == MouseMoveEventType)
      {
         const MouseMoveEvent& move = static_cast<const MouseMoveEvent&>(event);
         std::snprintf(line, sizeof(line), "move %d %d mod 0x%02x", move.xPos, move.yPos, move.modifier);
      }
      else
      {
         std::snprintf(line, sizeof(line), "event type %u", event.type);
      }
      lines.push_back(line);
   }

   std::vector<std::string> take()
   {
      std::vector<std::string> taken;
      taken.swap(lines);
      return taken;
   }

   std::vector<std::string> lines;

private:
   GameInterface* mPrevious;
};
