// Times a scene of 50 3D shape objects (o2dShape3D), each showing a 2,000-triangle textured ring
// in its own 96 x 96 area, drawn by the canvas against a plain SDL2 and OpenGL program drawing the
// same triangles from the same vertex, normal, texture coordinate and index arrays with one
// glDrawElements an object, both as whole processes in 1024x768 windows on the current X display
// (Xvfb in the benchmarks):
//
//    build-release/bench/bench_shape_scene [runs] [frames]
//
// Each side runs runs times (5 by default) drawing frames frames (200 by default) and again
// drawing none, in turn; a frame's time is the difference of the medians divided by frames, so
// start-up and shutdown drop out of it (target: at most 1.3 times the plain program).
//
//    build-release/bench/bench_shape_scene --plain frames
//
// is the plain program itself. The software GL driver takes and frees megabytes each frame, which
// the engine's heap keeps for reuse; the plain program keeps them too, so the ratio measures
// drawing rather than the C library's heap. The plain program on the default heap
// ("--plain-default") is shown beside it. The ring is written by the tests' shape builder as a version 24
// ".dts" with its texture beside it; the game folders stay in shape-scene-bench/ beside the
// benchmark, for profiling the engine's side alone.

#include "frameTimeRuns.h"
#include "plainGlText.h"
#include "support/imageFiles.h"
#include "support/shapeFiles.h"

#include "host/hostMemory.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
   namespace fs = std::filesystem;

   constexpr int Width = 1024;
   constexpr int Height = 768;
   constexpr int Objects = 50;
   constexpr int Columns = 10;
   constexpr int Cell = 100;
   constexpr int Area = 96;
   // The ring: segments round its axis, sides round its tube; two triangles a segment and side.
   constexpr int Segments = 50;
   constexpr int Sides = 20;
   constexpr int Triangles = Segments * Sides * 2;
   constexpr float MajorRadius = 1.0f;
   constexpr float MinorRadius = 0.4f;
   constexpr float ShapeRadius = 1.5f;
   constexpr int TextureSize = 64;

   // The ring's arrays as the shape keeps them: positions (which the shape builder also writes as
   // the normals), texture coordinates and the triangles' indices, wound clockwise as seen.
   struct Ring
   {
      std::vector<Point3F> verts;
      std::vector<Point2F> tverts;
      std::vector<U16> indices;
   };

   // Tilted 60 degrees towards the viewer, who looks along +y with z up.
   Ring ring()
   {
      Ring result;
      const float tilt = 1.0471976f;
      for (int s = 0; s <= Segments; s++)
      {
         const float around = 2.0f * 3.14159265f * float(s) / float(Segments);
         for (int t = 0; t <= Sides; t++)
         {
            const float tube = 2.0f * 3.14159265f * float(t) / float(Sides);
            const float distance = MajorRadius + MinorRadius * std::cos(tube);
            const float x = distance * std::cos(around);
            const float y = distance * std::sin(around);
            const float z = MinorRadius * std::sin(tube);
            result.verts.push_back(Point3F(x, y * std::cos(tilt) - z * std::sin(tilt), y * std::sin(tilt) + z * std::cos(tilt)));
            result.tverts.push_back(Point2F(float(s) * 4.0f / float(Segments), float(t) / float(Sides)));
         }
      }
      for (int s = 0; s < Segments; s++)
      {
         for (int t = 0; t < Sides; t++)
         {
            const U16 a = U16(s * (Sides + 1) + t);
            const U16 b = U16(a + Sides + 1);
            for (U16 index : {a, U16(a + 1), b, b, U16(a + 1), U16(b + 1)})
            {
               result.indices.push_back(index);
            }
         }
      }
      return result;
   }

   // One node, one object with the ring's mesh in one primitive of material "ring", one detail.
   std::string ringShape()
   {
      const Ring arrays = ring();
      ShapeFiles::Shape shape;
      shape.names = {"root", "ring", "detail2"};
      shape.nodes = {{0, -1}};
      shape.objects = {{1, 1, 0, 0}};
      shape.subShapes = {{0, 0, 0, 1, 1, 0}};
      shape.details = {{2, 0, 0, 2.0f}};
      shape.objectStates = {{1.0f, 0, 0}};
      shape.materials = {{"ring", 3}};
      ShapeFiles::Mesh mesh;
      mesh.verts = arrays.verts;
      mesh.tverts = arrays.tverts;
      mesh.indices = arrays.indices;
      mesh.primitives = {{0, S16(arrays.indices.size()), 0}};
      mesh.vertsPerFrame = S32(arrays.verts.size());
      mesh.radius = 2;
      shape.meshes = {mesh};
      shape.radius = ShapeRadius;
      return ShapeFiles::writeShape(shape, 24);
   }

   // Stripes of two colours along the ring.
   std::string ringTexels()
   {
      std::string texels;
      for (int y = 0; y < TextureSize; ++y)
      {
         for (int x = 0; x < TextureSize; ++x)
         {
            const bool light = (x / 8 + y / 16) % 2 == 0;
            texels += char(light ? 240 : 60);
            texels += char(light ? 200 : 90);
            texels += char(light ? 80 : 160);
            texels += char(255);
         }
      }
      return texels;
   }

   // The top-left corner of object i's area on the screen.
   int areaX(int i)
   {
      return (i % Columns) * Cell + (Width - Columns * Cell) / 2 + (Cell - Area) / 2;
   }

   int areaY(int i)
   {
      return (i / Columns) * Cell + (Height - (Objects / Columns) * Cell) / 2 + (Cell - Area) / 2;
   }

   // ---- The plain program ---------------------------------------------------------------------

   int runPlain(int frames)
   {
      PlainWindow window = openPlainWindow(Width, Height);
      const Ring arrays = ring();
      // Mipmapped, as the engine keeps a shape's textures.
      const std::string texels = ringTexels();
      const GLuint texture = plainTexture(TextureSize, TextureSize, texels);
      glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, TextureSize, TextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
      // The shape's view: x right, z up, looking along +y.
      static const float zUp[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
      for (int frame = 0; frame < frames; ++frame)
      {
         beginPlainFrame(Width, Height);
         glClearColor(0, 0, 0, 0);
         glClearDepth(1.0);
         glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
         glEnable(GL_DEPTH_TEST);
         glDepthFunc(GL_LEQUAL);
         glEnable(GL_SCISSOR_TEST);
         glEnable(GL_CULL_FACE);
         glFrontFace(GL_CW);
         glEnable(GL_TEXTURE_2D);
         glBindTexture(GL_TEXTURE_2D, texture);
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
         glColor4f(1, 1, 1, 1);
         glEnableClientState(GL_VERTEX_ARRAY);
         glEnableClientState(GL_NORMAL_ARRAY);
         glEnableClientState(GL_TEXTURE_COORD_ARRAY);
         glVertexPointer(3, GL_FLOAT, 0, arrays.verts.data());
         glNormalPointer(GL_FLOAT, 0, arrays.verts.data());
         glTexCoordPointer(2, GL_FLOAT, 0, arrays.tverts.data());
         for (int i = 0; i < Objects; ++i)
         {
            const int bottom = Height - (areaY(i) + Area);
            glViewport(areaX(i), bottom, Area, Area);
            glScissor(areaX(i), bottom, Area, Area);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(-ShapeRadius, ShapeRadius, -ShapeRadius, ShapeRadius, -ShapeRadius, 10 * ShapeRadius);
            glMultMatrixf(zUp);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glDrawElements(GL_TRIANGLES, GLsizei(arrays.indices.size()), GL_UNSIGNED_SHORT, arrays.indices.data());
         }
         glDisableClientState(GL_VERTEX_ARRAY);
         glDisableClientState(GL_NORMAL_ARRAY);
         glDisableClientState(GL_TEXTURE_COORD_ARRAY);
         glDisable(GL_TEXTURE_2D);
         glDisable(GL_CULL_FACE);
         glDisable(GL_SCISSOR_TEST);
         glDisable(GL_DEPTH_TEST);
         SDL_GL_SwapWindow(window.window);
         glFinish();
      }
      glDeleteTextures(1, &texture);
      closePlainWindow(window);
      return 0;
   }

   // ---- The driver ------------------------------------------------------------------------------

   // The game: the objects in the background scene, which the window's camera shows one world
   // unit to a pixel, centred on the window, each area's centre placed on its cell's.
   void writeGame(const fs::path& game, int frames)
   {
      writeFile(game / "shapes" / "ring.dts", ringShape());
      writeFile(game / "shapes" / "ring.png", imageFiles::png(TextureSize, TextureSize, 6, ringTexels()));
      const std::string scene =
         "for (%i = 0; %i < " + std::to_string(Objects) +
         "; %i++)\n"
         "{\n"
         "   %shape = new o2dShape3D() { scenegraph = BackgroundSceneGraph; size = \"" +
         std::to_string(Area) + " " + std::to_string(Area) +
         "\"; };\n"
         "   %shape.position = (%i % " +
         std::to_string(Columns) + ") * " + std::to_string(Cell) + " + " +
         std::to_string(areaX(0) + Area / 2 - Width / 2) + " SPC mFloor(%i / " + std::to_string(Columns) + ") * " +
         std::to_string(Cell) + " + " + std::to_string(areaY(0) + Area / 2 - Height / 2) +
         ";\n"
         "   %shape.setShape(\"shapes/ring.dts\");\n"
         "}\n";
      writeFile(game / "main.cs", frameGameScript("shapes", scene, frames));
   }
}

int main(int argc, char** argv)
{
   const bool defaultHeap = argc == 3 && std::strcmp(argv[1], "--plain-default") == 0;
   if (defaultHeap || (argc == 3 && std::strcmp(argv[1], "--plain") == 0))
   {
      if (!defaultHeap)
      {
         Host::keepFreedMemoryForReuse();
      }
      return runPlain(std::atoi(argv[2]));
   }
   const FrameBench bench = startFrameBench(argc, argv, "shape-scene-bench", 200);
   const fs::path full = bench.root / "game";
   const fs::path empty = bench.root / "game-empty";
   writeGame(full, bench.frames);
   writeGame(empty, 0);

   FrameSide engine{"orbrix", {}, {}};
   FrameSide plain{"plain", {}, {}};
   FrameSide plainDefault{"default", {}, {}};
   const fs::path output = bench.root / "plain-output.txt";
   for (int run = 0; run < bench.runs; ++run)
   {
      bench.timeGame(engine, full, empty);
      bench.timePlain(plain);
      plainDefault.full.push_back(
         runProcess({bench.self, "--plain-default", std::to_string(bench.frames)}, bench.environment, output).seconds);
      plainDefault.empty.push_back(runProcess({bench.self, "--plain-default", "0"}, bench.environment, output).seconds);
   }
   std::printf("%d shape objects of %d triangles each, %d frames, medians of %d runs\n", Objects, Triangles,
               bench.frames, bench.runs);
   printFrameTimes({&engine, &plain}, bench.frames, "1.3");
   std::printf("the plain program on the default heap: %.3f ms a frame\n", plainDefault.secondsEach(bench.frames) * 1000);
   return 0;
}
