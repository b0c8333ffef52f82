/*
 * Implements two debug modes by swapping entries of the function table gGL, through which drawing
 * is called, for functions defined here. Those functions do their extra work and reach the real
 * driver through gGLSaved, which must be filled before a mode is turned on; calling gGL from them
 * would recurse. Both modes replace the same draw entries, so one must be turned off before the
 * other can start. The metrics counters live in gGLCapabilities and are bound to console
 * variables.
 */
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"
#include "console/consoleTypes.h"
#include "windows/glCapabilities.h"
#include "windows/glFunctions.h"

namespace
{
   bool sOutlineOn = false;
   bool sMetricsOn = false;
   bool sMetricsVariablesBound = false;

   // The vertex at position k of a draw call.
   struct Positions
   {
      GLint first;
      GLenum indexType;
      const void* indices;

      GLint operator[](GLsizei k) const
      {
         if (indices == nullptr)
         {
            return first + k;
         }
         switch (indexType)
         {
         case GL_UNSIGNED_BYTE:
            return static_cast<const GLubyte*>(indices)[k];
         case GL_UNSIGNED_SHORT:
            return static_cast<const GLushort*>(indices)[k];
         // Whatever is neither byte nor short is read as 32-bit indices.
         default:
            return static_cast<GLint>(static_cast<const GLuint*>(indices)[k]);
         }
      }
   };

   // glArrayElement takes the vertex from the client arrays that are already enabled, so the
   // caller's array setup is used unchanged. Valid only between glBegin and glEnd.
   void edge(const Positions& at, GLsizei a, GLsizei b)
   {
      gGLSaved.glArrayElement(at[a]);
      gGLSaved.glArrayElement(at[b]);
   }

   void drawEdges(GLenum mode, GLsizei count, const Positions& at)
   {
      glBegin(GL_LINES);
      switch (mode)
      {
      case GL_TRIANGLES:
         // Only complete triangles are drawn; one or two vertices left at the end are ignored, as
         // GL does.
         for (GLsizei b = 0; b + 3 <= count; b += 3)
         {
            edge(at, b, b + 1);
            edge(at, b + 1, b + 2);
            edge(at, b, b + 2);
         }
         break;
      case GL_TRIANGLE_STRIP:
         // Each vertex is joined to the next and to the one after that. For 4 vertices this gives
         // 0-1, 0-2, 1-2, 1-3 and 2-3: the five edges of two triangles, with the shared one drawn
         // once.
         for (GLsizei k = 0; k < count - 1; ++k)
         {
            edge(at, k, k + 1);
            // The last but one vertex has no vertex two places on; without this test the index
            // would run past the end.
            if (k + 2 != count)
            {
               edge(at, k, k + 2);
            }
         }
         break;
      case GL_TRIANGLE_FAN:
         // Each rim vertex gets a spoke to vertex 0 and an edge to its neighbour, except the last,
         // which has no next one. 4 vertices give 0-1, 1-2, 0-2, 2-3 and 0-3.
         for (GLsizei k = 1; k < count; ++k)
         {
            edge(at, 0, k);
            if (k != count - 1)
            {
               edge(at, k, k + 1);
            }
         }
         break;
      case GL_QUADS:
         for (GLsizei b = 0; b + 4 <= count; b += 4)
         {
            edge(at, b, b + 1);
            edge(at, b + 1, b + 2);
            edge(at, b + 2, b + 3);
            edge(at, b, b + 3);
         }
         break;
      case GL_QUAD_STRIP:
         if (count >= 4)
         {
            edge(at, 0, 1);
            // The bound rounds down to whole pairs, so an odd last vertex is ignored. With 6 or 7
            // vertices c takes 2 and 4, and each step adds two sides and the closing rung to the
            // first rung 0-1.
            for (GLsizei c = 2; c < 2 + 2 * ((count - 2) / 2); c += 2)
            {
               edge(at, c - 2, c);
               edge(at, c - 1, c + 1);
               edge(at, c, c + 1);
            }
         }
         break;
      default:
         break;
      }
      glEnd();
   }

   // Relies on the GL values GL_POINTS, GL_LINES, GL_LINE_LOOP and GL_LINE_STRIP being 0 to 3, so
   // points also count here and are drawn unchanged.
   bool isLineMode(GLenum mode)
   {
      return mode <= GL_LINE_STRIP;
   }

   void outlineDrawArrays(GLenum mode, GLint first, GLsizei count)
   {
      if (isLineMode(mode))
      {
         gGLSaved.glDrawArrays(mode, first, count);
      }
      else if (mode == GL_POLYGON)
      {
         // The outline of a polygon is its vertices in order, closed at the end, which is just
         // what a line loop draws.
         gGLSaved.glDrawArrays(GL_LINE_LOOP, first, count);
      }
      else
      {
         drawEdges(mode, count, Positions{first, 0, nullptr});
      }
   }

   void outlineDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
   {
      if (isLineMode(mode))
      {
         gGLSaved.glDrawElements(mode, count, type, indices);
      }
      else if (mode == GL_POLYGON)
      {
         gGLSaved.glDrawElements(GL_LINE_LOOP, count, type, indices);
      }
      else
      {
         drawEdges(mode, count, Positions{0, type, indices});
      }
   }

   BOOL outlineSwapBuffers(HDC dc)
   {
      const BOOL result = gGLSaved.wglSwapBuffers(dc);
      // Edges do not cover the old picture as filled primitives would, so lines of earlier frames
      // would pile up. The clear comes after the swap, when the finished frame has been handed
      // over.
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      return result;
   }

   // Adds one draw call and its triangles to the current category, which must be 0 to 3. 9
   // vertices make 3 separate triangles but 7 in a strip or fan. Other modes, quads included,
   // raise only primitiveCount.
   void count(GLenum mode, GLsizei vertices)
   {
      GLCapabilities& caps = gGLCapabilities;
      const S32 category = caps.metricsCategory;
      caps.primitiveCount[category] += 1;
      if (mode == GL_TRIANGLES)
      {
         caps.triangleCount[category] += vertices / 3;
      }
      else if (mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN)
      {
         caps.triangleCount[category] += vertices - 2;
      }
   }

   void countDrawArrays(GLenum mode, GLint first, GLsizei vertices)
   {
      count(mode, vertices);
      gGLSaved.glDrawArrays(mode, first, vertices);
   }

   void countDrawElements(GLenum mode, GLsizei vertices, GLenum type, const void* indices)
   {
      count(mode, vertices);
      gGLSaved.glDrawElements(mode, vertices, type, indices);
   }

   // The console gets the addresses of the counters themselves, so scripts see the running values
   // without any copying step.
   void bindMetricsVariables()
   {
      char name[32];
      for (S32 i = 0; i < 4; ++i)
      {
         strFormat(name, sizeof(name), "OpenGL::triCount%d", i);
         Con::addVariable(name, TypeS32, &gGLCapabilities.triangleCount[i]);
         strFormat(name, sizeof(name), "OpenGL::primCount%d", i);
         Con::addVariable(name, TypeS32, &gGLCapabilities.primitiveCount[i]);
      }
   }
}

void GLDebugModes::enableOutline(bool enable)
{
   // Repeating the current state does nothing, and turning outlines on is silently ignored while
   // metrics are on.
   if (enable == sOutlineOn || (enable && sMetricsOn))
   {
      return;
   }
   sOutlineOn = enable;
   if (enable)
   {
      gGL.glDrawElements = &outlineDrawElements;
      gGL.glDrawArrays = &outlineDrawArrays;
      gGL.wglSwapBuffers = &outlineSwapBuffers;
   }
   else
   {
      gGL.glDrawElements = gGLSaved.glDrawElements;
      gGL.glDrawArrays = gGLSaved.glDrawArrays;
      gGL.wglSwapBuffers = gGLSaved.wglSwapBuffers;
   }
}

void GLDebugModes::enableMetrics(bool enable)
{
   // Binding happens on the first call whatever its argument, so the variables exist even if that
   // call turns nothing on.
   if (!sMetricsVariablesBound)
   {
      bindMetricsVariables();
      sMetricsVariablesBound = true;
   }
   if (enable == sMetricsOn || (enable && sOutlineOn))
   {
      return;
   }
   // The counters are not zeroed here; counting goes on from the values they hold.
   sMetricsOn = enable;
   if (enable)
   {
      gGL.glDrawElements = &countDrawElements;
      gGL.glDrawArrays = &countDrawArrays;
   }
   else
   {
      gGL.glDrawElements = gGLSaved.glDrawElements;
      gGL.glDrawArrays = gGLSaved.glDrawArrays;
   }
}

bool GLDebugModes::isOutlineOn()
{
   return sOutlineOn;
}

bool GLDebugModes::isMetricsOn()
{
   return sMetricsOn;
}

// The console variables stay bound, since the record keeps its address and only its contents are
// cleared.
void resetGLCapabilitiesForTests()
{
   gGLCapabilities = GLCapabilities{};
   sOutlineOn = false;
   sMetricsOn = false;
}

ConsoleFunction(GLEnableOutline, void, 2, 2,
                "GLEnableOutline(bool); Enables outlines with OpenGL\n@param enable Boolean value "
                "representing whether or not outlines should be enabled.\n@return No Return Value.")
{
   GLDebugModes::enableOutline(strToBool(argv[1]));
}

ConsoleFunction(
   GLEnableMetrics, void, 2, 2,
   "( enable ) Use the GLEnableMetrics function to enable or disable logging of OpenGL texture and "
   "video metrics.\nFor this to work, the engine must have been compiled with either ORBRIX_DEBUG or "
   "INTERNAL_RELEASE defined. Use the metrics function to get at this information. Also, once this "
   "feature is enabled, the following globals will be available for inspection/examination: "
   "<OpenGL::triCount0 \x96 Terrain triangles, OpenGL::triCount1\x96 DIF triangles, "
   "OpenGL::triCount2 \x96 DTS triangles, OpenGL::triCount3 \x96 Uncategorized triangles, "
   "OpenGL::primCount0 - Terrain primitives, OpenGL::primCount1 \x96 DIF primitives, "
   "OpenGL::primCount2 \x96 DTS primitives, OpenGL::primCount3 \x96 Uncategorized primitives>\n"
   "@param enable A boolean value. When this is set to true, texture and video (triangles and "
   "primitives) logging is enabled and dumped as part of calls to certain metrics.\n@return No "
   "return value.\n@sa GLEnableLogging, metrics")
{
   GLDebugModes::enableMetrics(strToBool(argv[1]));
}

void registerGLDebugFunctions()
{
   ConsoleDeclare(GLEnableOutline);
   ConsoleDeclare(GLEnableMetrics);
}
