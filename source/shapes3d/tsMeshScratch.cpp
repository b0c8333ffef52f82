/*
 * Hands out references into one static set of vectors, built on the first call, so callers reuse
 * the same storage. Two users of the same buffer would overwrite each other's contents.
 */
#include "shapes3d/tsMeshScratch.h"

namespace
{
   struct Buffers
   {
      Vector<Point3F> skinVerts;
      Vector<Point3F> skinNorms;
      Vector<MatrixF> bones;
      Vector<Point2I> shadowPoints;
      Vector<Point3F> boundsPoints;
      Vector<Point3F> mergeVerts;
      Vector<Point2F> mergeTVerts;
   };

   Buffers& buffers()
   {
      static Buffers all;
      return all;
   }
}

namespace TSMeshScratch
{
   Vector<Point3F>& skinVerts() { return buffers().skinVerts; }
   Vector<Point3F>& skinNorms() { return buffers().skinNorms; }
   Vector<MatrixF>& bones() { return buffers().bones; }
   Vector<Point2I>& shadowPoints() { return buffers().shadowPoints; }
   Vector<Point3F>& boundsPoints() { return buffers().boundsPoints; }
   Vector<Point3F>& mergeVerts() { return buffers().mergeVerts; }
   Vector<Point2F>& mergeTVerts() { return buffers().mergeTVerts; }

   void release()
   {
      // Replaces the contents of the vectors; the set itself stays, so the accessors keep
      // returning the same objects.
      buffers() = Buffers();
   }
}
