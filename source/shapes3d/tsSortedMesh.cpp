/*
 * Loads a mesh whose primitives are split into clusters joined by front and back links, and checks
 * that those links and ranges stay inside the arrays. The assemble step reads the clusters after
 * the base mesh's data, and checkData must accept them before getNumPolys walks them, since the
 * walk tests no index itself.
 */
#include "shapes3d/tsBufferReader.h"
#include "shapes3d/tsMesh.h"

namespace
{
   // Reads a count and then that many values. A failure shows in the reader, so a chain of these
   // calls stops at the first bad array.
   bool readCounted(TSBufferReader& reader, Vector<S32>& out)
   {
      reader.read32(reader.getS32(), out);
      return !reader.failed();
   }
}

bool TSSortedMesh::assemble(TSMeshContext& context)
{
   if (!TSMesh::assemble(context))
   {
      return false;
   }
   TSBufferReader& reader = context.reader;
   const S32 numClusters = reader.getS32();
   // A cluster takes eight stored values: two range ends, three parts of the normal, k and two
   // links.
   if (!reader.checkCount(numClusters, 8))
   {
      return false;
   }
   clusters.setSize(U32(numClusters));
   for (Cluster& cluster : clusters)
   {
      cluster.startPrimitive = reader.getS32();
      cluster.endPrimitive = reader.getS32();
      cluster.normal = reader.getPoint3F();
      cluster.k = reader.getF32();
      cluster.frontCluster = reader.getS32();
      cluster.backCluster = reader.getS32();
   }
   if (!readCounted(reader, startCluster) || !readCounted(reader, firstVerts) || !readCounted(reader, numVerts) ||
       !readCounted(reader, firstTVerts))
   {
      return false;
   }
   alwaysWriteDepth = reader.getS32() != 0;
   reader.checkGuard();
   return !reader.failed();
}

bool TSSortedMesh::checkData()
{
   if (!TSMesh::checkData())
   {
      return false;
   }
   const S32 clusterCount = S32(clusters.size());
   // -1 ends a chain; any other link must name an existing cluster.
   const auto isLink = [clusterCount](S32 link) { return link >= -1 && link < clusterCount; };
   for (const Cluster& cluster : clusters)
   {
      if (cluster.startPrimitive < 0 || cluster.endPrimitive < cluster.startPrimitive ||
          U32(cluster.endPrimitive) > primitives.size() || !isLink(cluster.frontCluster) ||
          !isLink(cluster.backCluster))
      {
         return false;
      }
   }
   for (S32 start : startCluster)
   {
      if (!isLink(start))
      {
         return false;
      }
   }
   if (firstVerts.size() != numVerts.size() || firstTVerts.size() != numVerts.size())
   {
      return false;
   }
   for (U32 i = 0; i < numVerts.size(); i++)
   {
      // Each range must end inside its array: first 10 with count 5 needs at least 15 vertices.
      // Texture ranges are tested only when the mesh has texture vertices.
      if (firstVerts[i] < 0 || numVerts[i] < 0 || firstTVerts[i] < 0 ||
          U64(firstVerts[i]) + U64(numVerts[i]) > verts.size() ||
          (!tverts.empty() && U64(firstTVerts[i]) + U64(numVerts[i]) > tverts.size()))
      {
         return false;
      }
   }
   return true;
}

S32 TSSortedMesh::getNumPolys() const
{
   // Counts one path only, from cluster 0 along the front links. Each primitive is taken as a
   // strip or fan, where n elements make n - 2 triangles, so 6 elements count as 4.
   S32 count = 0;
   S32 cluster = clusters.empty() ? -1 : 0;
   // Links may loop: no walk visits more clusters than there are.
   for (U32 visited = 0; cluster >= 0 && visited < clusters.size(); visited++)
   {
      const Cluster& current = clusters[U32(cluster)];
      for (S32 p = current.startPrimitive; p < current.endPrimitive; p++)
      {
         count += primitives[U32(p)].numElements - 2;
      }
      cluster = current.frontCluster;
   }
   return count;
}
