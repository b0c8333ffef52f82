#pragma once
// The process-wide buffers meshes work in on the main thread: skinned vertices and normals,
// bone matrices, projected shadow points, transformed bounds points and the merge save buffers.
// They hold data only during one update or draw.

#include "core/tVector.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"

namespace TSMeshScratch
{
   Vector<Point3F>& skinVerts();
   Vector<Point3F>& skinNorms();
   Vector<MatrixF>& bones();
   Vector<Point2I>& shadowPoints();
   Vector<Point3F>& boundsPoints();
   Vector<Point3F>& mergeVerts();
   Vector<Point2F>& mergeTVerts();
   // Frees every buffer.
   void release();
}
