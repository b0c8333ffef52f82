#pragma once
// What the plain SDL2 and OpenGL programs the GUI benchmarks compare with share: a window with a
// GL context that swaps without waiting, fills, and text as textured quads of FreeType glyphs.

#include <GL/gl.h>
#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

struct PlainWindow
{
   SDL_Window* window = nullptr;
   SDL_GLContext context = nullptr;
};

// A window of the size on the current display, its context current; failing ends the benchmark.
PlainWindow openPlainWindow(int width, int height);
void closePlainWindow(PlainWindow& window);
// Drains the events, and sets a projection of width x height pixels with y down.
void beginPlainFrame(int width, int height);
// A fill of the colour, blended as the canvas draws its fills.
void plainFill(int x, int y, int width, int height, unsigned char red, unsigned char green, unsigned char blue);
// A texture of the RGBA texels, sampled nearest, left bound.
GLuint plainTexture(int width, int height, const std::string& texels);

struct PlainGlyph
{
   float u0, v0, u1, v1;
   int width, height, left, top, advance;
};

// The printable ASCII glyphs of the face fontconfig gives for the name, in one alpha texture, at
// a size in pixels that names the cell (ascent plus descent) as the engine's font sizes do.
struct PlainFont
{
   GLuint texture = 0;
   PlainGlyph glyphs[128] = {};
   int ascent = 0;
   int height = 0;
};

// Needs a current GL context; failing ends the benchmark.
PlainFont loadPlainFont(const char* name, int pixels);
void releasePlainFont(PlainFont& font);

struct PlainTextVertex
{
   float x, y, u, v;
   unsigned char color[4];
};

int plainTextWidth(const PlainFont& font, std::string_view text);
// Appends the quads of the text with its top left at (x, y).
void addPlainText(const PlainFont& font, std::string_view text, int x, int y, const unsigned char color[4],
                  std::vector<PlainTextVertex>& vertices);
// Draws the quads with the font's texture, blended, in one call.
void drawPlainText(const PlainFont& font, const std::vector<PlainTextVertex>& vertices);
