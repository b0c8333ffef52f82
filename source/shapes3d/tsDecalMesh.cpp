/*
 * Walks a decal record in its stored order, which differs by file version, so that each section's
 * cursor passes over what the record holds; failures gather in the reader and the final return
 * reports them.
 */
#include "shapes3d/tsBufferReader.h"
#include "shapes3d/tsMesh.h"

namespace
{
   void readPlanes(TSBufferReader& reader, U32 count, Vector<Point4F>& out)
   {
      out.setSize(count);
      for (Point4F& plane : out)
      {
         const F32 x = reader.getF32();
         const F32 y = reader.getF32();
         const F32 z = reader.getF32();
         plane.set(x, y, z, reader.getF32());
      }
   }
}

bool TSDecalMesh::assemble(TSMeshContext& context)
{
   // The base assemble is not called, so the inherited vertex and index arrays stay empty and the
   // base checkData accepts them.
   TSBufferReader& reader = context.reader;
   if (context.version < 20)
   {
      reader.checkGuard();
      reader.skip32(15);
   }
   const S32 numPrimitives = reader.getS32();
   if (!reader.checkCount(numPrimitives, 1, 2))
   {
      return false;
   }
   decalPrimitives.setSize(U32(numPrimitives));
   for (TSDrawPrimitive& primitive : decalPrimitives)
   {
      primitive.start = reader.getS16();
      primitive.numElements = reader.getS16();
      primitive.matIndex = reader.getU32();
   }
   reader.read16(reader.getS32(), decalIndices);
   if (context.version < 20)
   {
      reader.skip32(3);
      reader.checkGuard();
   }
   reader.read32(reader.getS32(), startPrimitive);
   // Each entry has two planes of four words, hence 8 words apiece: 5 entries need 40. Checking
   // first keeps readPlanes from sizing its output for data that is not there.
   if (context.version >= 19 && reader.checkCount(S32(startPrimitive.size()), 8))
   {
      readPlanes(reader, startPrimitive.size(), texgenS);
      readPlanes(reader, startPrimitive.size(), texgenT);
   }
   materialIndex = reader.getS32();
   reader.checkGuard();
   return !reader.failed();
}
