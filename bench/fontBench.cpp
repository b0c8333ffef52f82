// Times the font cache in a GL window of the X display (run under Xvfb: xvfb-run -a -s
// "-screen 0 1280x1024x24"), in DejaVu Sans at 14 pixels:
//  - building the glyphs 0x20-0x24F against a plain loop rendering the same glyphs with the glyph
//    renderer alone; target: at most 1.5 times the plain loop;
//  - loading that font from its cache file against building it; target: at least 5 times faster;
//  - drawing 10,000 characters a frame (100 lines of 100) with dgl::drawText against plain
//    textured quads of the same glyphs, one draw call a line, on the same context; target: at
//    most 1.3 times the plain frame time. A second line compares the engine with a plain
//    program making, for each line, the GL calls the engine makes (no target): the difference
//    is the engine's own work.
//
//    build/bench/bench_font [repeat]
//
// Build with -DCMAKE_BUILD_TYPE=Release. Each figure is the best of repeat runs; the drawing
// figures are the best of 20 x repeat frames of each side, drawn in turn.

#include "console/console.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/resourceTypes.h"
#include "core/scratchAllocator.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "host/hostDisplay.h"
#include "host/hostFont.h"
#include "host/hostMemory.h"
#include "platform/platformWindow.h"
#include "windows/glFunctions.h"
#include "windows/winPlatformState.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
   constexpr const char* Face = "DejaVu Sans";
   constexpr U32 Size = 14;
   constexpr UTF16 FirstCode = 0x20;
   constexpr UTF16 LastCode = 0x24F;
   constexpr U32 CharactersPerFrame = 10000;

   double bestSeconds(int repeat, const std::function<void()>& run)
   {
      double best = 1e30;
      for (int i = 0; i < repeat; ++i)
      {
         glFinish();
         const auto start = std::chrono::steady_clock::now();
         run();
         glFinish();
         const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
         best = seconds < best ? seconds : best;
      }
      return best;
   }

   void report(const char* what, double engine, double plain, double ratio, const char* target, bool met)
   {
      std::printf("%-28s engine %9.3f ms  reference %9.3f ms  ratio %.2f (target %s) %s\n", what,
                  engine * 1e3, plain * 1e3, ratio, target, met ? "ok" : "MISSED");
   }
}

int main(int argc, char** argv)
{
   // As the game's executable does first thing.
   Host::keepFreedMemoryForReuse();
   const int repeat = argc > 1 ? std::atoi(argv[1]) : 5;
   if (!Host::hasDisplay())
   {
      std::printf("no display: run under xvfb-run\n");
      return 1;
   }
   StringTable::create();
   Con::init();
   ScratchAllocator::create();
   if (gResourceManager == nullptr)
   {
      ResourceManager::create();
   }
   registerResourceTypes();
   Con::setVariable("$pref::Video::windowedRes", "1024 768 32");
   Platform::getDesktopResolution();
   Platform::initWindow(Point2I(1024, 768), "Orbrix font benchmark");
   Host::createFontContext();
   Host::FontFace* probe = winState.hGLRC != nullptr ? Host::openFontFace(Face, Size) : nullptr;
   if (probe == nullptr)
   {
      std::printf("no GL context or no fonts\n");
      return 1;
   }
   Host::closeFontFace(probe);
   TextureManager::create();

   // Building: a new font each run, every glyph of the range made and packed.
   U32 run = 0;
   const double build =
      bestSeconds(repeat,
                  [&run]
                  {
                     GFont::setPlatformFontSource(nullptr);
                     char directory[64];
                     std::snprintf(directory, sizeof(directory), "/nonexistent/bench-%u", run++);
                     Resource<GFont> font = GFont::create(directory, Face, Size);
                     for (U32 code = FirstCode; code <= LastCode; code++)
                     {
                        font->getCharInfo(UTF16(code));
                     }
                  });
   std::vector<U8> buffer(Host::GlyphBufferSize);
   const double render = bestSeconds(repeat,
                                     [&buffer]
                                     {
                                        Host::FontFace* face = Host::openFontFace(Face, Size);
                                        for (U32 code = FirstCode; code <= LastCode; code++)
                                        {
                                           Host::GlyphOutline outline;
                                           Host::renderGlyph(face, UTF16(code), outline, buffer.data());
                                        }
                                        Host::closeFontFace(face);
                                     });
   const double buildRatio = build / render;
   report("build 0x20-0x24F", build, render, buildRatio, "<= 1.5", buildRatio <= 1.5);

   // Loading: the cache file of one built font, read back each run.
   const std::string cachePath =
      std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/orbrix-font-bench.uft";
   Resource<GFont> font = GFont::create("/nonexistent/bench-draw", Face, Size);
   for (U32 code = FirstCode; code <= LastCode; code++)
   {
      font->getCharInfo(UTF16(code));
   }
   {
      FileStream stream;
      stream.open(cachePath.c_str(), File::Write);
      font->write(stream);
   }
   const double load = bestSeconds(repeat,
                                   [&cachePath]
                                   {
                                      FileStream stream;
                                      stream.open(cachePath.c_str(), File::Read);
                                      delete createFontResource(stream);
                                   });
   const double loadRatio = build / load;
   report("load from cache file", load, build, loadRatio, ">= 5 faster", loadRatio >= 5.0);
   std::remove(cachePath.c_str());

   // Drawing: 10,000 characters a frame.
   std::string text;
   for (U32 i = 0; text.size() < CharactersPerFrame; i++)
   {
      text += char('a' + i % 26);
   }
   dgl::setClipRect(RectI(0, 0, 1024, 768));
   auto engineFrame = [&font, &text]
   {
      for (U32 line = 0; line < 100; line++)
      {
         dgl::drawTextUTF8(font.getPointer(), Point2I(0, S32(line * 7)), text.c_str() + line * 100, 100,
                           nullptr, 9);
      }
   };
   struct Vertex
   {
      F32 x, y, u, v;
      U8 color[4];
   };
   std::vector<Vertex> vertices;
   for (U32 line = 0; line < 100; line++)
   {
      F32 pen = 0.0f;
      for (U32 i = 0; i < 100; i++)
      {
         const GFont::CharInfo& glyph = font->getCharInfo(UTF16(text[line * 100 + i]));
         const F32 x0 = pen + F32(glyph.xOrigin);
         const F32 y0 = F32(line * 7) + F32(S32(font->getBaseline()) - glyph.yOrigin);
         const F32 u0 = F32(glyph.xOffset) / 256.0f;
         const F32 v0 = F32(glyph.yOffset) / 256.0f;
         const F32 u1 = F32(glyph.xOffset + glyph.width) / 256.0f;
         const F32 v1 = F32(glyph.yOffset + glyph.height) / 256.0f;
         vertices.push_back({x0, y0 + F32(glyph.height), u0, v1, {255, 255, 255, 255}});
         vertices.push_back({x0 + F32(glyph.width), y0 + F32(glyph.height), u1, v1, {255, 255, 255, 255}});
         vertices.push_back({x0 + F32(glyph.width), y0, u1, v0, {255, 255, 255, 255}});
         vertices.push_back({x0, y0, u0, v0, {255, 255, 255, 255}});
         pen += F32(glyph.xIncrement);
      }
   }
   const GLuint sheet = font->getTextureRef(0).getGLName();
   auto setUp = [sheet](const Vertex* first)
   {
      glDisable(GL_LIGHTING);
      glEnable(GL_TEXTURE_2D);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glBindTexture(GL_TEXTURE_2D, sheet);
      glEnableClientState(GL_VERTEX_ARRAY);
      glEnableClientState(GL_COLOR_ARRAY);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &first->x);
      glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &first->color);
      glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &first->u);
   };
   auto tearDown = []
   {
      glDisableClientState(GL_VERTEX_ARRAY);
      glDisableClientState(GL_COLOR_ARRAY);
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      glDisable(GL_BLEND);
      glDisable(GL_TEXTURE_2D);
   };
   // The reference: state set once a frame, one call per line, as the engine draws a line of
   // text per call.
   auto plainFrame = [&vertices, &setUp, &tearDown]
   {
      setUp(vertices.data());
      for (GLint line = 0; line < 100; line++)
      {
         glDrawArrays(GL_QUADS, line * 400, 400);
      }
      tearDown();
   };
   // The same quads with the GL calls the engine makes for each line: what is left between this
   // and the engine is the engine's own work.
   auto plainFrameStatePerLine = [&vertices, &setUp, &tearDown]
   {
      for (U32 line = 0; line < 100; line++)
      {
         setUp(vertices.data() + line * 400);
         glDrawArrays(GL_QUADS, 0, 400);
         tearDown();
      }
   };
   // The three run in turn, so that the load of a shared machine falls on all of them alike.
   double drawText = 1e30;
   double plainQuads = 1e30;
   double plainStatePerLine = 1e30;
   for (int i = 0; i < repeat * 20; i++)
   {
      drawText = std::min(drawText, bestSeconds(1, engineFrame));
      plainQuads = std::min(plainQuads, bestSeconds(1, plainFrame));
      plainStatePerLine = std::min(plainStatePerLine, bestSeconds(1, plainFrameStatePerLine));
   }
   const double drawRatio = drawText / plainQuads;
   report("draw 10,000 characters", drawText, plainQuads, drawRatio, "<= 1.3", drawRatio <= 1.3);
   std::printf("%-28s engine %9.3f ms  reference %9.3f ms  ratio %.2f\n", "  (reference: state per line)",
               drawText * 1e3, plainStatePerLine * 1e3, drawText / plainStatePerLine);

   font = Resource<GFont>();
   gResourceManager->purge();
   Host::destroyFontContext();
   TextureManager::destroy();
   return 0;
}
