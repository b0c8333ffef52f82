// Times the frames of the example game Starfall (examples/starfall) playing at 1024 x 768 against
// a LÖVE program playing the same scene: the ship, six turning meteors bouncing off the window's
// edges and scoring on the ship, the score text in the same font file, the hit's burst of sparks,
// the hit sound and the looping music, from the example's own art and sounds. Both run as whole
// processes on the current X display (Xvfb in the benchmarks), unpaced:
//
//    build-release/bench/bench_example_game [runs] [frames]
//
// Each side runs runs times (5 by default) drawing frames frames (600 by default) and again
// drawing none, in turn; a frame's time is the difference of the medians divided by frames. The
// game runs with its option "-frames N"; LÖVE's loop is its usual one without the millisecond's
// sleep it takes after each frame, so neither side rests between frames.
//
// Then it reports the processor time the game takes while it waits on its start screen: the
// processor seconds of the whole process (its renderer's threads too) over IdleSeconds, after
// start-up, divided by that time.

#include "frameTimeRuns.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
   namespace fs = std::filesystem;

   constexpr double StartUpSeconds = 2.0;
   constexpr double IdleSeconds = 4.0;

   const char* const LoveGame = R"LUA(
-- Starfall's scene in LÖVE: the world's origin is the window's centre, as in the game.
local W, H = 1024, 768
local frames, drawn = 0, 0
local ship, meteorImage, font, sparks, hitSound
local quads, meteors, score = {}, {}, 0

-- An error ends the program instead of showing LÖVE's error screen until someone closes it.
function love.errorhandler(message)
   print(debug.traceback(tostring(message)))
end

local function launch(meteor, x)
   meteor.x, meteor.y = x, -340
   meteor.vx, meteor.vy = love.math.random(-150, 150), love.math.random(120, 260)
end

function love.load(args)
   frames = tonumber(args[1])
   ship = love.graphics.newImage("art/ship.png")
   meteorImage = love.graphics.newImage("art/meteor.png")
   for i = 0, 3 do
      quads[i] = love.graphics.newQuad(i * 32, 0, 32, 32, 128, 32)
   end
   font = love.graphics.newFont("DejaVuSans.ttf", 28)
   sparks = love.graphics.newParticleSystem(love.graphics.newImage("art/spark.png"), 200)
   sparks:setParticleLifetime(0.5)
   sparks:setEmissionRate(200)
   sparks:setEmitterLifetime(0.15)
   sparks:setSpeed(100, 340)
   sparks:setSpread(2 * math.pi)
   sparks:setSizes(10 / 16)
   sparks:setColors(1, 0.8, 0.3, 1, 1, 0.3, 0, 0)
   sparks:stop()
   hitSound = love.audio.newSource("sounds/hit.wav", "static")
   local music = love.audio.newSource("sounds/music.wav", "stream")
   music:setLooping(true)
   music:setVolume(0.6)
   music:play()
   for i = 0, 5 do
      meteors[i] = {time = 0}
      launch(meteors[i], -400 + i * 160)
   end
end

local function update(dt)
   dt = math.min(dt, 0.1)
   for i = 0, 5 do
      local m = meteors[i]
      m.time = m.time + dt
      m.x, m.y = m.x + m.vx * dt, m.y + m.vy * dt
      if m.x < -W / 2 + 20 or m.x > W / 2 - 20 then m.vx = -m.vx end
      if m.y < -H / 2 + 20 or m.y > H / 2 - 20 then m.vy = -m.vy end
      if math.abs(m.x) < 44 and math.abs(m.y - 300) < 44 then
         score = score + 1
         sparks:setPosition(m.x + W / 2, m.y + H / 2)
         sparks:start()
         hitSound:stop()
         hitSound:play()
         launch(m, love.math.random(-450, 450))
      end
   end
   sparks:update(dt)
end

local function draw()
   love.graphics.clear(8 / 255, 10 / 255, 30 / 255)
   love.graphics.draw(ship, W / 2 - 24, 300 + H / 2 - 24, 0, 1.5, 1.5)
   for i = 0, 5 do
      local m = meteors[i]
      local frame = math.floor(m.time / 0.6 * 4) % 4
      love.graphics.draw(meteorImage, quads[frame], m.x + W / 2 - 20, m.y + H / 2 - 20, 0, 1.25, 1.25)
   end
   love.graphics.draw(sparks)
   local text = "Score: " .. score
   love.graphics.setFont(font)
   love.graphics.print(text, 112 - font:getWidth(text) / 2, 20)
end

function love.run()
   love.load(love.arg.parseGameArguments(arg), arg)
   love.timer.step()
   return function()
      if drawn >= frames then
         return 0
      end
      love.event.pump()
      for name, a in love.event.poll() do
         if name == "quit" then
            return a or 0
         end
      end
      update(love.timer.step())
      love.graphics.origin()
      draw()
      love.graphics.present()
      drawn = drawn + 1
   end
end
)LUA";

   // LÖVE's window as the game's, with its sound on, as the game plays sound too.
   void writeLove(const fs::path& folder, const fs::path& example)
   {
      fs::create_directories(folder);
      fs::copy(example / "art", folder / "art", fs::copy_options::recursive);
      fs::copy(example / "sounds", folder / "sounds", fs::copy_options::recursive);
      // The font file the game's text objects find through fontconfig for "DejaVu Sans".
      fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder / "DejaVuSans.ttf");
      writeFile(folder / "conf.lua", "function love.conf(t)\n"
                                     "   t.window.width = 1024\n"
                                     "   t.window.height = 768\n"
                                     "   t.window.vsync = 0\n"
                                     "   t.modules.joystick = false\n"
                                     "   t.modules.physics = false\n"
                                     "end\n");
      writeFile(folder / "main.lua", LoveGame);
   }

   // The example's scripts, art and sounds, without what a run of the example left in it.
   void copyExample(const fs::path& from, const fs::path& to)
   {
      fs::create_directories(to);
      for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from))
      {
         const fs::path relative = fs::relative(entry.path(), from);
         if (entry.is_directory())
         {
            fs::create_directories(to / relative);
         }
         else if (entry.path().extension() != ".dso" && relative != "console.log")
         {
            fs::copy_file(entry.path(), to / relative);
         }
      }
   }

   // The user and system processor seconds the running process has taken, its threads included.
   double processorSeconds(int pid)
   {
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
      // The fields after the command's name, which ends with the last ')'.
      const std::string::size_type end = text.rfind(')');
      if (end == std::string::npos)
      {
         benchFail("cannot read /proc/" + std::to_string(pid) + "/stat");
      }
      std::istringstream fields(text.substr(end + 2));
      std::string field;
      double user = 0;
      double system = 0;
      // utime and stime are the 14th and 15th fields; the text starts at the 3rd.
      for (int index = 3; index <= 15 && fields >> field; ++index)
      {
         if (index == 14)
         {
            user = std::stod(field);
         }
         else if (index == 15)
         {
            system = std::stod(field);
         }
      }
      return (user + system) / double(sysconf(_SC_CLK_TCK));
   }

   // The share of one processor the game takes on its start screen, after its start-up.
   double idleShare(const FrameBench& bench, const fs::path& game)
   {
      const StartedProcess process =
         startProcess({ORBRIX_EXECUTABLE, "-project", game.string()}, bench.environment, bench.root / "idle-output.txt");
      std::this_thread::sleep_for(std::chrono::duration<double>(StartUpSeconds));
      const double before = processorSeconds(process.pid);
      std::this_thread::sleep_for(std::chrono::duration<double>(IdleSeconds));
      const double after = processorSeconds(process.pid);
      kill(process.pid, SIGTERM);
      waitpid(process.pid, nullptr, 0);
      return (after - before) / IdleSeconds;
   }
}

int main(int argc, char** argv)
{
   const FrameBench bench = startFrameBench(argc, argv, "example-game-bench", 600);
   const fs::path game = bench.root / "starfall";
   const fs::path love = bench.root / "love";
   copyExample(ORBRIX_EXAMPLES_DIR "/starfall", game);
   writeLove(love, ORBRIX_EXAMPLES_DIR "/starfall");

   FrameSide engine{"orbrix", {}, {}};
   FrameSide peer{"love", {}, {}};
   const std::string frames = std::to_string(bench.frames);
   for (int run = 0; run < bench.runs; ++run)
   {
      const fs::path output = bench.root / "game-output.txt";
      engine.full.push_back(
         runProcess({ORBRIX_EXECUTABLE, "-project", game.string(), "-frames", frames}, bench.environment, output)
            .seconds);
      engine.empty.push_back(
         runProcess({ORBRIX_EXECUTABLE, "-project", game.string(), "-frames", "0"}, bench.environment, output)
            .seconds);
      bench.timeLove(peer, love);
   }
   std::printf("Starfall at 1024 x 768, %d frames, medians of %d runs\n", bench.frames, bench.runs);
   printFrameTimes({&engine, &peer}, bench.frames, "1.00");

   std::vector<double> idle;
   for (int run = 0; run < bench.runs; ++run)
   {
      idle.push_back(idleShare(bench, game));
   }
   std::printf("start screen: %.1f%% of a processor (median of %d runs of %.0f s)\n", median(idle) * 100, bench.runs,
               IdleSeconds);
   return 0;
}
