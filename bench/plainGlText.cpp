/*
 * Gives a plain SDL2 and fixed-function OpenGL program its window, its textures and its text. A
 * font found by fontconfig is rasterised once by FreeType into a single sheet texture, with each
 * glyph's place and metrics kept beside it; text then becomes quads in a caller's vertex list,
 * which one draw call sends out. Textures and fonts need the context that openPlainWindow makes
 * current, and must be released before closePlainWindow. beginPlainFrame sets the pixel
 * coordinates that the drawing functions count in.
 */
#include "plainGlText.h"

#include "wholeProcessRuns.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>

PlainWindow openPlainWindow(int width, int height)
{
   if (SDL_Init(SDL_INIT_VIDEO) != 0)
   {
      benchFail(SDL_GetError());
   }
   PlainWindow plain;
   plain.window = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL);
   // A failed window leaves the context null too, so the one check below catches both failures.
   plain.context = plain.window ? SDL_GL_CreateContext(plain.window) : nullptr;
   if (plain.context == nullptr)
   {
      benchFail(SDL_GetError());
   }
   // With no wait for the display's refresh, a frame's time is that of its work rather than of the
   // monitor.
   SDL_GL_SetSwapInterval(0);
   return plain;
}

void closePlainWindow(PlainWindow& plain)
{
   // The context goes before its window, and SDL itself last; the reset leaves the caller no
   // dangling handles.
   SDL_GL_DeleteContext(plain.context);
   SDL_DestroyWindow(plain.window);
   SDL_Quit();
   plain = {};
}

void beginPlainFrame(int width, int height)
{
   SDL_Event event;
   // Events are taken only to empty the queue; a request to close the window is dropped with the
   // rest.
   while (SDL_PollEvent(&event))
   {
   }
   glViewport(0, 0, width, height);
   glMatrixMode(GL_PROJECTION);
   glLoadIdentity();
   // Bottom and top are swapped, so that one unit is one pixel, (0, 0) is the top-left corner and
   // y grows downwards.
   glOrtho(0, width, height, 0, 0, 1);
   glMatrixMode(GL_MODELVIEW);
   glLoadIdentity();
}

void plainFill(int x, int y, int width, int height, unsigned char red, unsigned char green, unsigned char blue)
{
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   // A texture left enabled by earlier drawing would otherwise tint the fill.
   glDisable(GL_TEXTURE_2D);
   glColor4ub(red, green, blue, 255);
   glRecti(x, y, x + width, y + height);
}

GLuint plainTexture(int width, int height, const std::string& texels)
{
   GLuint texture = 0;
   glGenTextures(1, &texture);
   glBindTexture(GL_TEXTURE_2D, texture);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
   glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
   return texture;
}

PlainFont loadPlainFont(const char* name, int pixels)
{
   FcInit();
   FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
   FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
   FcDefaultSubstitute(pattern);
   FcResult result;
   FcPattern* match = FcFontMatch(nullptr, pattern, &result);
   FcChar8* file = nullptr;
   // The file name belongs to match, which therefore has to outlive FT_New_Face.
   if (match == nullptr || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch)
   {
      benchFail(std::string("no font for ") + name);
   }
   FT_Library library;
   FT_Face face;
   if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, reinterpret_cast<const char*>(file), 0, &face) != 0)
   {
      benchFail("cannot open the font");
   }
   // The size names the whole cell, ascent plus descent, as the engine's fonts take it, so both
   // sides draw the same glyphs.
   FT_Size_RequestRec request = {};
   request.type = FT_SIZE_REQUEST_TYPE_CELL;
   // FreeType counts in 64ths of a pixel: 16 pixels are asked for as 1024, and the shifts by 6
   // below turn its metrics back into whole pixels.
   request.height = FT_Long(pixels) * 64;
   if (FT_Request_Size(face, &request) != 0)
   {
      benchFail("cannot size the font");
   }

   constexpr int Sheet = 256;
   std::vector<unsigned char> texels(Sheet * Sheet * 2, 0);
   PlainFont font;
   font.ascent = int(face->size->metrics.ascender >> 6);
   font.height = int((face->size->metrics.ascender - face->size->metrics.descender) >> 6);
   int x = 0;
   int y = 0;
   int rowHeight = 0;
   for (int code = 32; code < 127; ++code)
   {
      // A character that cannot be rendered takes no room on the sheet, and its entry keeps its
      // initial state.
      if (FT_Load_Char(face, FT_ULong(code), FT_LOAD_RENDER) != 0)
      {
         continue;
      }
      const FT_Bitmap& bitmap = face->glyph->bitmap;
      // Glyphs fill rows from left to right with one empty texel between them. At x = 250 a glyph
      // 6 wide gives 257, over 256, so it starts a new row below the tallest glyph of this one.
      if (x + int(bitmap.width) + 1 > Sheet)
      {
         x = 0;
         y += rowHeight + 1;
         rowHeight = 0;
      }
      if (y + int(bitmap.rows) > Sheet)
      {
         benchFail("the glyphs do not fit one sheet");
      }
      for (unsigned row = 0; row < bitmap.rows; ++row)
      {
         for (unsigned column = 0; column < bitmap.width; ++column)
         {
            // Two bytes a texel, white and then coverage: on a sheet 256 wide, row 1, column 3 of
            // the first glyph starts at byte (256 + 3) * 2 = 518.
            unsigned char* texel = &texels[size_t(((y + int(row)) * Sheet + x + int(column)) * 2)];
            texel[0] = 255;
            texel[1] = bitmap.buffer[row * unsigned(bitmap.pitch) + column];
         }
      }
      PlainGlyph& glyph = font.glyphs[code];
      glyph = {float(x) / Sheet, float(y) / Sheet, float(x + int(bitmap.width)) / Sheet,
               float(y + int(bitmap.rows)) / Sheet, int(bitmap.width), int(bitmap.rows),
               face->glyph->bitmap_left, face->glyph->bitmap_top, int(face->glyph->advance.x >> 6)};
      x += int(bitmap.width) + 1;
      rowHeight = std::max(rowHeight, int(bitmap.rows));
   }
   FT_Done_Face(face);
   FT_Done_FreeType(library);
   FcPatternDestroy(match);
   FcPatternDestroy(pattern);

   glGenTextures(1, &font.texture);
   glBindTexture(GL_TEXTURE_2D, font.texture);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
   glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, Sheet, Sheet, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                texels.data());
   return font;
}

void releasePlainFont(PlainFont& font)
{
   glDeleteTextures(1, &font.texture);
   font.texture = 0;
}

int plainTextWidth(const PlainFont& font, std::string_view text)
{
   int width = 0;
   for (char c : text)
   {
      // The mask keeps the index within 0 to 127 even where char is signed: byte 0xC3 counts as
      // 67, the letter C.
      width += font.glyphs[c & 127].advance;
   }
   return width;
}

// Appends four vertices a character without clearing the list, so many strings can share one draw,
// provided they use the same font. The point x, y is the top left of the line, not its baseline.
void addPlainText(const PlainFont& font, std::string_view text, int x, int y, const unsigned char color[4],
                  std::vector<PlainTextVertex>& vertices)
{
   const unsigned char r = color[0], g = color[1], b = color[2], a = color[3];
   float pen = float(x);
   for (char c : text)
   {
      const PlainGlyph& glyph = font.glyphs[c & 127];
      const float left = pen + float(glyph.left);
      // The baseline lies ascent below y, and glyph.top is measured up from it: y = 10, ascent 12
      // and top 9 put the quad's upper edge at 13.
      const float top = float(y + font.ascent - glyph.top);
      const float right = left + float(glyph.width);
      const float bottom = top + float(glyph.height);
      vertices.push_back({left, top, glyph.u0, glyph.v0, {r, g, b, a}});
      vertices.push_back({right, top, glyph.u1, glyph.v0, {r, g, b, a}});
      vertices.push_back({right, bottom, glyph.u1, glyph.v1, {r, g, b, a}});
      vertices.push_back({left, bottom, glyph.u0, glyph.v1, {r, g, b, a}});
      pen += float(glyph.advance);
   }
}

void drawPlainText(const PlainFont& font, const std::vector<PlainTextVertex>& vertices)
{
   // Taking the address of vertices[0] below needs at least one vertex.
   if (vertices.empty())
   {
      return;
   }
   glDisable(GL_LIGHTING);
   glEnable(GL_TEXTURE_2D);
   // Modulating white texels by the vertex colour leaves its red, green and blue as they are and
   // scales its alpha by the glyph's coverage, which smooths the edges.
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glEnableClientState(GL_VERTEX_ARRAY);
   // The three arrays point into the caller's interleaved vertices, which glDrawArrays reads
   // before it returns.
   glVertexPointer(2, GL_FLOAT, sizeof(PlainTextVertex), &vertices[0].x);
   glEnableClientState(GL_COLOR_ARRAY);
   glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(PlainTextVertex), &vertices[0].color);
   glEnableClientState(GL_TEXTURE_COORD_ARRAY);
   glTexCoordPointer(2, GL_FLOAT, sizeof(PlainTextVertex), &vertices[0].u);
   glBindTexture(GL_TEXTURE_2D, font.texture);
   glDrawArrays(GL_QUADS, 0, GLsizei(vertices.size()));
   glDisableClientState(GL_VERTEX_ARRAY);
   glDisableClientState(GL_COLOR_ARRAY);
   glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   glDisable(GL_BLEND);
   glDisable(GL_TEXTURE_2D);
}
