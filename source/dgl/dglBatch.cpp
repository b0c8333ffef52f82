#include "dgl/dglBatch.h"

#include "dgl/dgl.h"
#include "windows/glFunctions.h"

#include <algorithm>
#include <vector>

namespace
{
   using dgl::batch::Vertex;

   struct Bounds
   {
      F32 left;
      F32 top;
      F32 right;
      F32 bottom;

      // Touching counts: a pixel on a shared edge may belong to either draw.
      bool meets(const Bounds& other) const
      {
         return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
      }

      void add(const Bounds& other)
      {
         left = std::min(left, other.left);
         top = std::min(top, other.top);
         right = std::max(right, other.right);
         bottom = std::max(bottom, other.bottom);
      }
   };

   enum class Kind : U8
   {
      Bitmap,
      Fill,
      Glyphs,
   };

   struct Draw
   {
      Kind kind;
      U32 texture;
      U32 group;
      // Bitmaps and glyphs: their corners in the vertex store; fills: their corners in x and y.
      U32 first;
      U32 count;
      ColorI color;
      S32 fill[4];
   };

   // Draws of one texture, drawn together; later groups are drawn after it.
   struct Group
   {
      U32 texture;
      Bounds bounds;
   };

   struct Queue
   {
      U32 depth = 0;
      // The GL projection is the clip rectangle's: window pixels, y down.
      bool clipProjection = false;
      // Every queued draw lies inside the clip rectangle it was queued under, so one projection
      // over all those rectangles draws each on the pixels it names, with nothing clipped away.
      RectI clipUnion;
      std::vector<Draw> draws;
      std::vector<Group> groups;
      std::vector<Vertex> vertices;
      std::vector<U32> order;
   };

   Queue sQueue;

   // The key of fills, which draw with texturing off; no texture has this name.
   constexpr U32 Untextured = ~0u;

   // The latest group of the texture that the draw may join without passing over a group whose
   // pixels it shares; else a new group at the end.
   U32 groupFor(U32 texture, const Bounds& bounds)
   {
      for (std::size_t i = sQueue.groups.size(); i-- > 0;)
      {
         Group& group = sQueue.groups[i];
         if (group.texture == texture)
         {
            group.bounds.add(bounds);
            return U32(i);
         }
         if (group.bounds.meets(bounds))
         {
            break;
         }
      }
      sQueue.groups.push_back(Group{texture, bounds});
      return U32(sQueue.groups.size() - 1);
   }

   // Whether the draw may wait: it lies inside the current clip rectangle.
   bool accepts(const Bounds& bounds)
   {
      if (sQueue.depth == 0 || !sQueue.clipProjection)
      {
         return false;
      }
      const RectI clip = dgl::getClipRect();
      if (clip.extent.x <= 0 || clip.extent.y <= 0 || bounds.left < F32(clip.point.x) ||
          bounds.top < F32(clip.point.y) || bounds.right > F32(clip.point.x + clip.extent.x) ||
          bounds.bottom > F32(clip.point.y + clip.extent.y))
      {
         dgl::batch::flush();
         return false;
      }
      if (sQueue.draws.empty())
      {
         sQueue.clipUnion = clip;
      }
      else
      {
         RectI& all = sQueue.clipUnion;
         const S32 right = std::max(all.point.x + all.extent.x, clip.point.x + clip.extent.x);
         const S32 bottom = std::max(all.point.y + all.extent.y, clip.point.y + clip.extent.y);
         all.point.x = std::min(all.point.x, clip.point.x);
         all.point.y = std::min(all.point.y, clip.point.y);
         all.extent = Point2I(right - all.point.x, bottom - all.point.y);
      }
      return true;
   }

   Bounds boundsOf(const Vertex* vertices, U32 count)
   {
      Bounds bounds{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
      for (U32 i = 1; i < count; i++)
      {
         bounds.add(Bounds{vertices[i].x, vertices[i].y, vertices[i].x, vertices[i].y});
      }
      return bounds;
   }

   void setGroupState(U32 texture)
   {
      if (texture != Untextured)
      {
         glEnable(GL_TEXTURE_2D);
         glBindTexture(GL_TEXTURE_2D, texture);
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      }
      else
      {
         glDisable(GL_TEXTURE_2D);
      }
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   }

   // The same calls the draw makes outside a batch, less the state its group has set.
   void replay(const Draw& draw, bool& arraysOn)
   {
      switch (draw.kind)
      {
         case Kind::Bitmap:
         {
            glColor4ub(draw.color.red, draw.color.green, draw.color.blue, draw.color.alpha);
            glBegin(GL_TRIANGLE_FAN);
            for (U32 i = 0; i < 4; i++)
            {
               const Vertex& corner = sQueue.vertices[draw.first + i];
               glTexCoord2f(corner.u, corner.v);
               glVertex2f(corner.x, corner.y);
            }
            glEnd();
            return;
         }
         case Kind::Fill:
            glColor4ub(draw.color.red, draw.color.green, draw.color.blue, draw.color.alpha);
            glRecti(draw.fill[0], draw.fill[1], draw.fill[2], draw.fill[3]);
            return;
         case Kind::Glyphs:
            if (!arraysOn)
            {
               arraysOn = true;
               dgl::batch::enableVertexArrays(sQueue.vertices.data());
            }
            glDrawArrays(GL_QUADS, GLint(draw.first), GLsizei(draw.count));
            return;
      }
   }
}

void dgl::batch::enableVertexArrays(const Vertex* vertices)
{
   glEnableClientState(GL_VERTEX_ARRAY);
   glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &vertices->x);
   glEnableClientState(GL_COLOR_ARRAY);
   glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &vertices->color);
   glEnableClientState(GL_TEXTURE_COORD_ARRAY);
   glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices->u);
}

bool dgl::batch::isOpen()
{
   return sQueue.depth > 0;
}

void dgl::batch::flush()
{
   if (sQueue.draws.empty())
   {
      return;
   }
   // The draws of each group in their own order, the groups in theirs.
   std::vector<U32>& order = sQueue.order;
   order.resize(sQueue.draws.size());
   for (U32 i = 0; i < order.size(); i++)
   {
      order[i] = i;
   }
   std::stable_sort(order.begin(), order.end(),
                    [](U32 a, U32 b) { return sQueue.draws[a].group < sQueue.draws[b].group; });

   applyClipProjection(sQueue.clipUnion);
   glDisable(GL_LIGHTING);
   bool arraysOn = false;
   U32 group = U32(-1);
   for (const U32 index : order)
   {
      const Draw& draw = sQueue.draws[index];
      if (draw.group != group)
      {
         group = draw.group;
         setGroupState(draw.texture);
      }
      replay(draw, arraysOn);
   }
   if (arraysOn)
   {
      glDisableClientState(GL_VERTEX_ARRAY);
      glDisableClientState(GL_COLOR_ARRAY);
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   }
   glDisable(GL_BLEND);
   glDisable(GL_TEXTURE_2D);
   // What drawing in order leaves behind: the last texture bound and the last colour set.
   for (auto draw = sQueue.draws.rbegin(); draw != sQueue.draws.rend(); ++draw)
   {
      if (draw->texture != Untextured)
      {
         glBindTexture(GL_TEXTURE_2D, draw->texture);
         break;
      }
   }
   for (auto draw = sQueue.draws.rbegin(); draw != sQueue.draws.rend(); ++draw)
   {
      if (draw->kind != Kind::Glyphs)
      {
         glColor4ub(draw->color.red, draw->color.green, draw->color.blue, draw->color.alpha);
         break;
      }
   }
   applyClipProjection(getClipRect());
   sQueue.draws.clear();
   sQueue.groups.clear();
   sQueue.vertices.clear();
}

void dgl::batch::setClipProjection(bool current)
{
   if (!current)
   {
      flush();
   }
   sQueue.clipProjection = current;
}

bool dgl::batch::queueBitmap(U32 texture, const ColorI& color, const Point2F corners[4], const Point2F texCoords[4])
{
   Vertex fan[4];
   for (U32 i = 0; i < 4; i++)
   {
      fan[i] = Vertex{corners[i].x, corners[i].y, texCoords[i].x, texCoords[i].y, {}};
   }
   const Bounds bounds = boundsOf(fan, 4);
   if (!accepts(bounds))
   {
      return false;
   }
   const U32 first = U32(sQueue.vertices.size());
   sQueue.vertices.insert(sQueue.vertices.end(), fan, fan + 4);
   sQueue.draws.push_back(Draw{Kind::Bitmap, texture, groupFor(texture, bounds), first, 4, color, {}});
   return true;
}

bool dgl::batch::queueFill(const Point2I& upperLeft, const Point2I& lowerRight, const ColorI& color)
{
   const Bounds bounds{F32(std::min(upperLeft.x, lowerRight.x)), F32(std::min(upperLeft.y, lowerRight.y)),
                       F32(std::max(upperLeft.x, lowerRight.x)), F32(std::max(upperLeft.y, lowerRight.y))};
   if (!accepts(bounds))
   {
      return false;
   }
   sQueue.draws.push_back(Draw{Kind::Fill, Untextured, groupFor(Untextured, bounds), 0, 0, color,
                               {upperLeft.x, upperLeft.y, lowerRight.x, lowerRight.y}});
   return true;
}

bool dgl::batch::queueGlyphs(U32 texture, const Vertex* vertices, U32 count)
{
   const Bounds bounds = boundsOf(vertices, count * 4);
   if (!accepts(bounds))
   {
      return false;
   }
   const U32 first = U32(sQueue.vertices.size());
   sQueue.vertices.insert(sQueue.vertices.end(), vertices, vertices + count * 4);
   sQueue.draws.push_back(Draw{Kind::Glyphs, texture, groupFor(texture, bounds), first, count * 4, ColorI(), {}});
   return true;
}

dgl::DrawBatch::DrawBatch()
{
   // Batches open where controls draw: the canvas has just made their clip rectangle current.
   if (sQueue.depth++ == 0)
   {
      sQueue.clipProjection = true;
   }
}

dgl::DrawBatch::~DrawBatch()
{
   if (--sQueue.depth == 0)
   {
      batch::flush();
   }
}
