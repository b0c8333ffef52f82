#pragma once
// Turns the calls of a RecordingGL back into what they drew: lines, rectangle outlines, filled
// rectangles, triangles, bitmap draws and text runs. Construct it after the RecordingGL: it also
// keeps the vertices that text runs hand over in vertex arrays, which the recording shows only as
// "ptr".

#include "recordingGL.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

struct DrawnVertex
{
   float x = 0.0f;
   float y = 0.0f;
   float u = 0.0f;
   float v = 0.0f;
   unsigned red = 0;
   unsigned green = 0;
   unsigned blue = 0;
   unsigned alpha = 0;
};

struct DrawnShape
{
   enum Kind
   {
      Line,
      RectOutline,
      RectFill,
      Bitmap,
      TextRun,
      Triangles
   };

   Kind kind = Line;
   // Red, green, blue and alpha of the last glColor4ub or glColor4f (scaled to 255) before the
   // shape (text runs: per vertex).
   unsigned color[4] = {};
   // The texture bound for bitmaps and text runs.
   unsigned texture = 0;
   // Lines, outlines and triangles: their points; bitmaps: the fan's corners; text runs: four per
   // glyph.
   std::vector<DrawnVertex> vertices;
   // Filled rectangles: the two corners given to glRecti.
   int corners[4] = {};

   std::size_t glyphCount() const { return vertices.size() / 4; }

   // The smallest box around the vertices: left, top, right and bottom (all 0 without any).
   std::array<float, 4> box() const
   {
      if (vertices.empty())
      {
         return {};
      }
      std::array<float, 4> result = {vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
      for (const DrawnVertex& at : vertices)
      {
         result = {std::min(result[0], at.x), std::min(result[1], at.y), std::max(result[2], at.x),
                   std::max(result[3], at.y)};
      }
      return result;
   }
};

// The shapes of one kind among the given ones, in order.
inline std::vector<DrawnShape> only(const std::vector<DrawnShape>& shapes, DrawnShape::Kind kind)
{
   std::vector<DrawnShape> result;
   for (const DrawnShape& shape : shapes)
   {
      if (shape.kind == kind)
      {
         result.push_back(shape);
      }
   }
   return result;
}

class DrawingReader
{
public:
   DrawingReader()
   {
      gGL.glVertexPointer = gGLSaved.glVertexPointer = &vertexPointer;
      gGL.glDrawArrays = gGLSaved.glDrawArrays = &drawArrays;
      arrays().clear();
      pointer() = nullptr;
   }

   // Every shape drawn so far, in order.
   static std::vector<DrawnShape> shapes()
   {
      std::vector<DrawnShape> result;
      unsigned color[4] = {};
      unsigned texture = 0;
      std::size_t nextArray = 0;
      DrawnShape current;
      bool open = false;
      bool texCoordPending = false;
      for (const std::string& call : RecordingGL::current()->calls)
      {
         const std::string name = call.substr(0, call.find('('));
         const std::vector<double> values = arguments(call);
         if (name == "glColor4ub")
         {
            for (int i = 0; i < 4; i++)
            {
               color[i] = unsigned(values[i]);
            }
         }
         else if (name == "glColor4f")
         {
            for (int i = 0; i < 4; i++)
            {
               color[i] = unsigned(values[i] * 255.0 + 0.5);
            }
         }
         else if (name == "glBindTexture")
         {
            texture = unsigned(values[1]);
         }
         else if (name == "glBegin")
         {
            const int mode = int(values[0]);
            current = DrawnShape();
            current.kind = mode == GL_LINES       ? DrawnShape::Line
                           : mode == GL_LINE_LOOP ? DrawnShape::RectOutline
                           : mode == GL_TRIANGLES ? DrawnShape::Triangles
                                                  : DrawnShape::Bitmap;
            std::memcpy(current.color, color, sizeof(color));
            current.texture = texture;
            open = true;
         }
         else if (name == "glTexCoord2f" && open)
         {
            texCoordPending = true;
            current.vertices.emplace_back();
            current.vertices.back().u = float(values[0]);
            current.vertices.back().v = float(values[1]);
         }
         else if ((name == "glVertex2f" || name == "glVertex2i") && open)
         {
            // Untextured runs of other modes (strips, points, quads) give a vertex per call too.
            if (current.kind != DrawnShape::Bitmap || !texCoordPending)
            {
               current.vertices.emplace_back();
            }
            texCoordPending = false;
            current.vertices.back().x = float(values[0]);
            current.vertices.back().y = float(values[1]);
         }
         else if (name == "glEnd" && open)
         {
            result.push_back(current);
            open = false;
         }
         else if (name == "glRecti")
         {
            DrawnShape fill;
            fill.kind = DrawnShape::RectFill;
            std::memcpy(fill.color, color, sizeof(color));
            for (int i = 0; i < 4; i++)
            {
               fill.corners[i] = int(values[i]);
            }
            result.push_back(fill);
         }
         else if (name == "glDrawArrays" && int(values[0]) == GL_QUADS && nextArray < arrays().size())
         {
            DrawnShape run;
            run.kind = DrawnShape::TextRun;
            run.texture = texture;
            run.vertices = arrays()[nextArray++];
            if (!run.vertices.empty())
            {
               run.color[0] = run.vertices[0].red;
               run.color[1] = run.vertices[0].green;
               run.color[2] = run.vertices[0].blue;
               run.color[3] = run.vertices[0].alpha;
            }
            result.push_back(run);
         }
      }
      return result;
   }

   // The shapes of one kind.
   static std::vector<DrawnShape> shapesOf(DrawnShape::Kind kind) { return only(shapes(), kind); }

private:
   // Vertex arrays in the text renderer's layout: x, y, u, v as floats, then four colour bytes.
   static constexpr int Stride = 20;

   static std::vector<std::vector<DrawnVertex>>& arrays()
   {
      static std::vector<std::vector<DrawnVertex>> kept;
      return kept;
   }

   static const GLvoid*& pointer()
   {
      static const GLvoid* kept = nullptr;
      return kept;
   }

   static void vertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* data)
   {
      RecordingGL::record("glVertexPointer", std::make_tuple(size, type, stride, data));
      pointer() = data;
   }

   static void drawArrays(GLenum mode, GLint first, GLsizei count)
   {
      RecordingGL::record("glDrawArrays", std::make_tuple(mode, first, count));
      if (mode != GL_QUADS)
      {
         return;
      }
      std::vector<DrawnVertex> vertices;
      const unsigned char* bytes = static_cast<const unsigned char*>(pointer());
      for (GLsizei i = 0; bytes != nullptr && i < count; i++)
      {
         const unsigned char* at = bytes + (first + i) * Stride;
         float floats[4];
         std::memcpy(floats, at, sizeof(floats));
         DrawnVertex vertex;
         vertex.x = floats[0];
         vertex.y = floats[1];
         vertex.u = floats[2];
         vertex.v = floats[3];
         vertex.red = at[16];
         vertex.green = at[17];
         vertex.blue = at[18];
         vertex.alpha = at[19];
         vertices.push_back(vertex);
      }
      arrays().push_back(vertices);
   }

   static std::vector<double> arguments(const std::string& call)
   {
      std::vector<double> values;
      const char* at = call.c_str() + call.find('(') + 1;
      while (*at != '\0' && *at != ')')
      {
         char* end = nullptr;
         values.push_back(std::strtod(at, &end));
         at = end == at ? at + 1 : end;
         while (*at == ',' || *at == ' ')
         {
            at++;
         }
      }
      values.resize(8, 0.0);
      return values;
   }
};
