// Shape files are outside input: games load them from their folders and archives. Input: the
// bytes of a ".dts" file of any version given to the resource constructor. A shape read from any
// bytes has every range inside the array it names, and its meshes count, bound, skin, merge and
// cast shadows without leaving their arrays.
#include "support/fuzzEngine.h"
#include "support/memoryStream.h"

#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsMesh.h"
#include "shapes3d/tsShape.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
   void check(bool condition)
   {
      if (!condition)
      {
         std::abort();
      }
   }

   void exercise(TSShape& shape)
   {
      for (const TSShape::Object& object : shape.objects)
      {
         check(object.startMeshIndex >= 0 && object.numMeshes >= 0 &&
               U32(object.startMeshIndex + object.numMeshes) <= shape.meshes.size());
      }
      std::vector<MatrixF> nodeTransforms(shape.nodes.size());
      std::vector<U32> mask(64 * 64 / 32, 0);
      MatrixF projection;
      projection[3] = 32.0f;
      projection[11] = 32.0f;
      for (TSMesh* mesh : shape.meshes)
      {
         if (mesh == nullptr)
         {
            continue;
         }
         for (U16 index : mesh->indices)
         {
            check(index < U32(mesh->vertsPerFrame));
         }
         mesh->getNumPolys();
         mesh->computeBounds();
         if (auto* skin = dynamic_cast<TSSkinMesh*>(mesh))
         {
            skin->updateSkin(nodeTransforms.data());
         }
         mesh->saveMerge(0.5f);
         mesh->restoreMerge();
         mesh->renderShadow(0, projection, 64, mask.data(), shape.materialList);
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started = []
   {
      startFuzzEngine();
      return true;
   }();
   (void)started;

   MemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
   std::unique_ptr<TSShape> shape(static_cast<TSShape*>(createShapeResource(stream)));
   if (shape != nullptr)
   {
      exercise(*shape);
   }
   TSMesh::releaseScratch();
   return 0;
}
