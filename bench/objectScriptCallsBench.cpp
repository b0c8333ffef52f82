// Times the script calls that place scene objects against Lua 5.4 calling C functions, each as a
// whole process: a game folder makes N scene objects and, after each of 300 scene ticks, reads
// and sets the position and sets the velocity of every one of them (getPosition, setPosition
// with the text read, setLinearVelocity); the peer, this program started with "--lua", runs the
// same loop in Lua over C functions that format and parse the same "%f %f" texts, and moves its
// bodies by their velocities each tick as the scene does. A tick is the difference between runs
// of 300 ticks and of 0 ticks, divided by 300, so making the objects and starting the process do
// not count.
//
//    build/bench/bench_object_script_calls [runs]
//
// Build with -DCMAKE_BUILD_TYPE=Release. Each run of both logs the place of its first object
// after the last tick, and the two must agree.

#include "sceneTickRuns.h"
#include "wholeProcessRuns.h"

extern "C"
{
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
   namespace fs = std::filesystem;

   constexpr int Ticks = 300;
   constexpr float TickSeconds = 0.032f;
   constexpr int Count = 1000;

   // ---- The peer: bodies in C, the loop in Lua --------------------------------------------------

   struct Body
   {
      float x;
      float y;
      float vx;
      float vy;
   };

   std::vector<Body> gBodies;

   Body& bodyArgument(lua_State* state)
   {
      const lua_Integer index = luaL_checkinteger(state, 1);
      luaL_argcheck(state, index >= 0 && index < lua_Integer(gBodies.size()), 1, "no such body");
      return gBodies[size_t(index)];
   }

   int getPosition(lua_State* state)
   {
      const Body& body = bodyArgument(state);
      char text[128];
      std::snprintf(text, sizeof(text), "%f %f", body.x, body.y);
      lua_pushstring(state, text);
      return 1;
   }

   int setPosition(lua_State* state)
   {
      Body& body = bodyArgument(state);
      const char* text = luaL_checkstring(state, 2);
      char* end = nullptr;
      body.x = std::strtof(text, &end);
      body.y = std::strtof(end, nullptr);
      return 0;
   }

   int setLinearVelocity(lua_State* state)
   {
      Body& body = bodyArgument(state);
      body.vx = float(luaL_checknumber(state, 2));
      body.vy = float(luaL_checknumber(state, 3));
      return 0;
   }

   int step(lua_State*)
   {
      for (Body& body : gBodies)
      {
         body.x += body.vx * TickSeconds;
         body.y += body.vy * TickSeconds;
      }
      return 0;
   }

   const char* const LuaLoop = R"(
local count, ticks = ...
for tick = 1, ticks do
   step()
   for i = 0, count - 1 do
      local p = getPosition(i)
      setPosition(i, p)
      setLinearVelocity(i, 1, 2)
   end
end
print("result " .. getPosition(0))
)";

   int runLua(int count, int ticks)
   {
      gBodies.assign(size_t(count), Body{});
      for (int index = 0; index < count; index++)
      {
         gBodies[size_t(index)].x = float(index);
      }
      lua_State* state = luaL_newstate();
      luaL_openlibs(state);
      lua_register(state, "getPosition", getPosition);
      lua_register(state, "setPosition", setPosition);
      lua_register(state, "setLinearVelocity", setLinearVelocity);
      lua_register(state, "step", step);
      if (luaL_loadstring(state, LuaLoop) != LUA_OK)
      {
         std::fprintf(stderr, "%s\n", lua_tostring(state, -1));
         return 1;
      }
      lua_pushinteger(state, count);
      lua_pushinteger(state, ticks);
      if (lua_pcall(state, 2, 0, 0) != LUA_OK)
      {
         std::fprintf(stderr, "%s\n", lua_tostring(state, -1));
         return 1;
      }
      lua_close(state);
      return 0;
   }

   // ---- The engine's game ---------------------------------------------------------------------

   void writeGame(const fs::path& game, int count, int ticks)
   {
      fs::create_directories(game);
      std::ofstream out(game / "main.cs", std::ios::binary);
      out << "setLogMode(2);\n"
             "new o2dSceneGraph(BenchScene);\n"
             "$count = "
          << count
          << ";\n"
             "for (%i = 0; %i < $count; %i++)\n"
             "{\n"
             "   $object[%i] = new o2dSceneObject() { scenegraph = BenchScene; };\n"
             "   $object[%i].setPosition(%i, 0);\n"
             "}\n"
             "function finish() { echo(\"result \" @ $object[0].getPosition()); quit(); }\n"
             "function BenchScene::onUpdateSceneTick(%this)\n"
             "{\n"
             "   for (%i = 0; %i < $count; %i++)\n"
             "   {\n"
             "      %object = $object[%i];\n"
             "      %position = %object.getPosition();\n"
             "      %object.setPosition(%position);\n"
             "      %object.setLinearVelocity(1, 2);\n"
             "   }\n"
             "   $ticks = $ticks + 1;\n"
             "   if ($ticks == "
          << ticks << ") finish();\n"
          << "}\n"
          << startTicksLine(ticks);
      if (!out)
      {
         benchFail("cannot write " + game.string());
      }
   }
}

int main(int argc, char** argv)
{
   if (argc == 4 && std::strcmp(argv[1], "--lua") == 0)
   {
      return runLua(std::atoi(argv[2]), std::atoi(argv[3]));
   }
   const auto [runs, root, environment, self] = startBench(argc, argv, "bench-object-calls", 5);

   const TickFigures figures = timeTicks(
      runs, Ticks,
      [&](int ticks) {
         const fs::path game = root / ("calls_" + std::to_string(ticks));
         writeGame(game, Count, ticks);
         return TickPrograms{game, {self, "--lua", std::to_string(Count), std::to_string(ticks)}};
      },
      environment, root, root / "lua-output.txt", median);
   std::printf("%8s %14s %14s %8s\n", "objects", "engine ms/tick", "lua ms/tick", "ratio");
   std::printf("%8d %14.4f %14.4f %8.2f\n", Count, figures.engineMs, figures.peerMs,
               figures.engineMs / figures.peerMs);
   if (!resultsAgree(figures.engineResult, figures.peerResult, 2, 0.01f))
   {
      std::printf("   first object: engine %s, lua %s\n", figures.engineResult.c_str(), figures.peerResult.c_str());
      return 1;
   }
   return 0;
}
