/*
 * Draws one instance of a shape with OpenGL and manages its materials and detail levels. The
 * constructor ties each object to its meshes and node transform and finds which levels use detail
 * maps. Drawing starts from the current level, blends it with the next one by alpha, and for each
 * level fills the shared render state before its objects are drawn. Objects on the same node share
 * one pushed matrix, tracked in that state, so the object passes must run inside a loop that
 * clears it first and pops it last.
 */
#include "shapes3d/tsShapeInstance.h"

#include "console/console.h"
#include "platform/platformString.h"
#include "platform/profiler.h"
#include "shapes3d/billboardDetail.h"
#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsMesh.h"
#include "shapes3d/tsMeshScratch.h"
#include "shapes3d/tsRenderState.h"
#include "windows/glCapabilities.h"
#include "windows/glFunctions.h"
#include "dgl/dgl.h"

#include <algorithm>
#include <cstdio>

namespace
{
   // The mesh whose merge vertices blend toward the next level while the level draws. A skin
   // rebuilds its vertices in shared buffers as it draws, so it has none to blend.
   TSMesh* mergingMesh(const TSShapeInstance::MeshObjectInstance& object, S32 objectDetail)
   {
      TSMesh* mesh = object.getMesh(objectDetail);
      return mesh != nullptr && mesh->getMeshType() != TSMesh::SkinMeshType ? mesh : nullptr;
   }
}

TSShapeInstance::TSShapeInstance(const Resource<TSShape>& resource) : shapeResource(resource)
{
   // The pointer must be set before the material list, because setMaterialList compares against
   // the shape's own list.
   shape = shapeResource.getPointer();
   setMaterialList(shape->materialList);
   nodeTransforms.setSize(shape->nodes.size());
   meshObjects.setSize(shape->objects.size());
   for (U32 i = 0; i < shape->objects.size(); i++)
   {
      const TSShape::Object& object = shape->objects[i];
      MeshObjectInstance& instance = meshObjects[i];
      instance = MeshObjectInstance();
      instance.nodeIndex = object.nodeIndex;
      // Points into the shape's mesh array, so that array must not be reallocated while the
      // instance exists.
      instance.meshList = object.numMeshes > 0 ? &shape->meshes[U32(object.startMeshIndex)] : nullptr;
      instance.object = &object;
      instance.transforms = &nodeTransforms;
   }
   for (const TSShape::IflMaterial& ifl : shape->iflMaterials)
   {
      // Frame -1 means none has been chosen yet, and drawing then leaves the material slot alone.
      iflMaterials.push_back({&ifl, -1});
   }

   // Marks the meshes that use a material with a detail map and records the highest level drawing
   // one. Levels without a sub-shape have no meshes to look at and are skipped.
   for (U32 d = 0; d < shape->details.size(); d++)
   {
      const TSShape::Detail& detail = shape->details[d];
      if (detail.subShapeNum < 0 || materialList == nullptr)
      {
         continue;
      }
      const S32 first = shape->subShapeFirstObject[U32(detail.subShapeNum)];
      const S32 end = first + shape->subShapeNumObjects[U32(detail.subShapeNum)];
      for (S32 o = first; o < end; o++)
      {
         TSMesh* mesh = meshObjects[U32(o)].getMesh(detail.objectDetailNum);
         if (mesh == nullptr)
         {
            continue;
         }
         for (const TSDrawPrimitive& primitive : mesh->primitives)
         {
            if ((primitive.matIndex & TSDrawPrimitive::NoMaterial) != 0)
            {
               continue;
            }
            const U32 material = primitive.matIndex & TSDrawPrimitive::MaterialMask;
            if (material < materialList->size() && materialList->getDetailMap(material) >= 0)
            {
               // The flag sits on the shape's mesh, not on this instance, and decides later
               // whether the mesh takes part in the separate detail pass.
               mesh->meshFlags |= TSMesh::HasDetailTexture;
               maxDetailMapLevel = std::max(maxDetailMapLevel, S32(d));
            }
         }
      }
   }

   dirtyFlags.setSize(shape->subShapeFirstNode.size());
   std::fill(dirtyFlags.begin(), dirtyFlags.end(), 0u);
   currentDetail = 0;
   animateAllDetails();
   shape->setupBillboardDetails(this);
   checkCollisionNames();
}

TSShapeInstance::~TSShapeInstance()
{
   // The loop relies on destroyAnimThread taking the thread out of the list.
   while (!threads.empty())
   {
      destroyAnimThread(threads.last());
   }
   // Deletes the list if the instance owns it and returns before touching the shape.
   setMaterialList(nullptr);
}

const char* TSShapeInstance::shapePath() const
{
   const ResourceObject* object = shapeResource.getObject();
   return object != nullptr && object->mPath != nullptr ? object->mPath : "";
}

// Only reports and changes nothing. It looks up the details named Collision-1 to Collision-16 and
// skips those the shape lacks.
void TSShapeInstance::checkCollisionNames() const
{
   for (S32 n = 1; n <= 16; n++)
   {
      char name[32];
      std::snprintf(name, sizeof(name), "Collision-%d", n);
      const S32 nameIndex = shape->findName(name);
      const S32 level = nameIndex >= 0 ? shape->findDetail(nameIndex) : -1;
      if (level < 0)
      {
         continue;
      }
      const TSShape::Detail& detail = shape->details[U32(level)];
      if (detail.subShapeNum < 0)
      {
         continue;
      }
      const S32 first = shape->subShapeFirstObject[U32(detail.subShapeNum)];
      const S32 end = first + shape->subShapeNumObjects[U32(detail.subShapeNum)];
      for (S32 o = first; o < end; o++)
      {
         const TSShape::Object& object = shape->objects[U32(o)];
         // The object has no mesh at this detail, so its name does not matter.
         if (object.numMeshes <= detail.objectDetailNum)
         {
            continue;
         }
         const char* objectName = shape->getName(object.nameIndex);
         // An error is reported only when the name matches neither prefix; case is ignored.
         if (strCompareNoCaseN(objectName, "Col", 3) != 0 && strCompareNoCaseN(objectName, "LOSCol", 6) != 0)
         {
            Con::error("%s.dts - Collision mesh names should start with Col or LOSCol, encountered '%s' in "
                        "detail level %d",
                        shapePath(), objectName, level);
         }
      }
   }
}

void TSShapeInstance::setMaterialList(TSMaterialList* list)
{
   // An owned list is released before it is replaced. The new one is borrowed until
   // cloneMaterialList makes a copy.
   if (ownsMaterialList)
   {
      delete materialList;
   }
   materialList = list;
   ownsMaterialList = false;
   if (list == nullptr)
   {
      return;
   }
   if (list == shape->materialList)
   {
      shape->readIflMaterials(shapePath());
   }
   list->setTextureKind(4);
   list->setClamp(true);
   list->load(shapePath());
}

// Does nothing when the instance already owns its list, so repeated calls keep the first copy and
// any changes made to it. The copied list itself is not deleted, as it was borrowed.
void TSShapeInstance::cloneMaterialList()
{
   if (ownsMaterialList || materialList == nullptr)
   {
      return;
   }
   materialList = new TSMaterialList(*materialList);
   ownsMaterialList = true;
}

// The level is stored unchecked. A negative one makes the drawing return at once.
void TSShapeInstance::setCurrentDetail(S32 level, F32 intra)
{
   currentDetail = level;
   intraDetail = std::clamp(intra, 0.0f, 1.0f);
}

void TSShapeInstance::setAlphaFade(F32 alpha)
{
   alphaFade = alpha;
   // From 0.99 upwards the fade is switched off and the level is drawn as opaque: 0.995 is treated
   // as 1.
   alphaFadeOn = alpha < 0.99f;
}

void TSShapeInstance::render(const Point3F* objectScale)
{
   if (currentDetail < 0)
   {
      return;
   }
   PROFILE_START(TSShapeInstanceRender);
   const S32 dl = currentDetail;
   const F32 i = intraDetail;
   const F32 in = shape->alphaIn[U32(dl)];
   const F32 out = shape->alphaOut[U32(dl)];
   const F32 a = alphaFadeOn ? alphaFade : 1.0f;
   // A next level whose size is not positive does not take part in the cross-fade.
   const bool nextExists = U32(dl + 1) < shape->details.size() && shape->details[U32(dl + 1)].size > 0.0f;
   if (i > out + in)
   {
      render(dl, i, objectScale);
   }
   else if (i > out)
   {
      if (nextExists)
      {
         setAlphaFade(a * (out + in - i) / in);
         render(dl + 1, 0.0f, objectScale);
      }
      // Puts the instance's own fade back, since this level is drawn whole in this band.
      setAlphaFade(a);
      render(dl, i, objectScale);
   }
   else
   {
      if (nextExists)
      {
         render(dl + 1, 0.0f, objectScale);
      }
      // A level that fades out over no width (the last one) is drawn whole.
      setAlphaFade(out > 0.0f ? i * a / out : a);
      render(dl, i, objectScale);
      // Restores the fade for later frames; otherwise the reduced value would be multiplied in
      // again next time.
      setAlphaFade(a);
   }
   PROFILE_END();
}

// Fills the shared render state, then draws either a billboard or the objects of the level's
// sub-shape. A level out of range draws nothing, so the cross-fade can pass dl + 1 freely.
void TSShapeInstance::render(S32 dl, F32 intra, const Point3F* objectScale)
{
   if (dl < 0 || U32(dl) >= shape->details.size())
   {
      return;
   }
   const TSShape::Detail& detail = shape->details[U32(dl)];
   TSRenderState& state = gTSRenderState;
   state.detailLevel = dl;
   state.intraDetail = intra;
   state.objectScale = objectScale;
   state.alphaFadeOn = alphaFadeOn;
   state.alphaFade = alphaFadeOn ? alphaFade : 1.0f;
   TSMesh::smNodeTransforms = nodeTransforms.address();
   Vector<Point3F>& mergeVerts = TSMeshScratch::mergeVerts();
   // The scratch buffers are shared and only ever grow here. Both get the same size, so testing
   // the first one is enough.
   if (mergeVerts.size() < U32(shape->mergeBufferSize))
   {
      mergeVerts.setSize(U32(shape->mergeBufferSize));
      TSMeshScratch::mergeTVerts().setSize(U32(shape->mergeBufferSize));
   }

   if (detail.subShapeNum < 0)
   {
      PROFILE_START(TSShapeInstanceRenderBillboards);
      if (U32(dl) < shape->billboardDetails.size() && shape->billboardDetails[U32(dl)] != nullptr)
      {
         shape->billboardDetails[U32(dl)]->render(state.alphaFade);
      }
      PROFILE_END();
      // The static pointer is cleared on this exit too, so that no later code uses this instance's
      // transforms through it.
      TSMesh::smNodeTransforms = nullptr;
      return;
   }

   const S32 firstObject = shape->subShapeFirstObject[U32(detail.subShapeNum)];
   const S32 endObject = firstObject + shape->subShapeNumObjects[U32(detail.subShapeNum)];
   for (S32 o = firstObject; o < endObject; o++)
   {
      if (TSMesh* mesh = mergingMesh(meshObjects[U32(o)], detail.objectDetailNum))
      {
         // Each save is matched by a restore after drawing, chosen by the same test, because the
         // meshes belong to the shape and other instances draw them too.
         mesh->saveMerge(intra);
      }
   }

   PROFILE_START(TSShapeInstanceMaterials);
   if (materialList != nullptr)
   {
      for (const IflMaterialInstance& ifl : iflMaterials)
      {
         if (ifl.frame >= 0 && ifl.frame < ifl.iflMaterial->numFrames)
         {
            // With firstFrame 12 and frame 3, the slot receives material 15 of the list. This
            // happens before the objects are drawn, so they pick up the current frame.
            materialList->setMaterial(U32(ifl.iflMaterial->materialSlot), U32(ifl.iflMaterial->firstFrame + ifl.frame));
         }
      }
   }
   selectTexturingMethods(dl, intra);
   TSMesh::initMaterials();
   PROFILE_END();

   renderObjects(detail, false);
   TSMesh::resetMaterials();
   // A separate pass is needed only when the detail map could not be combined with the base
   // texture in the first one.
   if (state.detailMethod == TSRenderState::DetailSecondPass)
   {
      TSMesh::beginDetailPass();
      renderObjects(detail, true);
      TSMesh::endDetailPass();
   }
   TSMesh::resetMaterials();
   TSMesh::smNodeTransforms = nullptr;
   for (S32 o = firstObject; o < endObject; o++)
   {
      if (TSMesh* mesh = mergingMesh(meshObjects[U32(o)], detail.objectDetailNum))
      {
         mesh->restoreMerge();
      }
   }
}

// Starts with no pushed matrix and pops the one left by the last object, so the matrix stack
// leaves as it came.
void TSShapeInstance::renderObjects(const TSShape::Detail& detail, bool detailPass)
{
   gTSRenderState.pushedTransform = nullptr;
   const S32 first = shape->subShapeFirstObject[U32(detail.subShapeNum)];
   const S32 end = first + shape->subShapeNumObjects[U32(detail.subShapeNum)];
   for (S32 o = first; o < end; o++)
   {
      if (detailPass)
      {
         meshObjects[U32(o)].renderDetailPass(detail.objectDetailNum, materialList);
      }
      else
      {
         meshObjects[U32(o)].render(detail.objectDetailNum, materialList);
      }
   }
   if (gTSRenderState.pushedTransform != nullptr)
   {
      glPopMatrix();
      gTSRenderState.pushedTransform = nullptr;
   }
}

void TSShapeInstance::selectTexturingMethods(S32 dl, F32 intra) const
{
   TSRenderState& state = gTSRenderState;
   // At the highest level with a detail map, or beyond it, the map fades out over the lower half
   // of the range: 0.25 gives 0.5, and 0.5 gives 1, which joins the upper half without a jump.
   state.detailMapAlpha = maxDetailMapLevel <= dl && intra <= 0.5f ? intra * 2.0f : 1.0f;
   state.envMapMethod = TSRenderState::EnvMapNone;
   state.envMapAlpha = 1.0f;
   state.fogMethod = TSRenderState::FogNone;
   state.baseUnit = 0;
   // With no detail maps at all the maximum is -1, so each valid level ends here.
   if (dl > maxDetailMapLevel)
   {
      state.detailMethod = TSRenderState::DetailNone;
      return;
   }
   if (!gGLCapabilities.hasMultitexture)
   {
      state.detailMethod = TSRenderState::DetailSecondPass;
      return;
   }
   // Asked for only after the multitexture test, as the query belongs to that extension.
   GLint units = 0;
   glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
   if (!gGLCapabilities.hasTexEnvCombine)
   {
      state.detailMethod = TSRenderState::DetailSecondPass;
   }
   else if (state.detailMapAlpha > 0.99f && units >= 2)
   {
      state.detailMethod = TSRenderState::DetailOneUnit;
      state.detailUnit = 1;
   }
   else if (state.detailMapAlpha <= 0.9f && units >= 3)
   {
      state.detailMethod = TSRenderState::DetailUnitChain;
      state.detailUnit = 1;
   }
   else
   {
      state.detailMethod = TSRenderState::DetailSecondPass;
   }
}

TSMesh* TSShapeInstance::MeshObjectInstance::getMesh(S32 objectDetail) const
{
   if (meshList == nullptr || objectDetail < 0 || objectDetail >= object->numMeshes)
   {
      return nullptr;
   }
   return meshList[objectDetail];
}

// Leaves the object's matrix pushed for the next object to reuse, so the caller's loop must do the
// final pop. Invisible objects and those without a mesh return before the matrix stack is touched.
TSMesh* TSShapeInstance::MeshObjectInstance::prepare(S32 objectDetail) const
{
   if (visibility <= 0.01f)
   {
      return nullptr;
   }
   TSMesh* mesh = getMesh(objectDetail);
   if (mesh == nullptr)
   {
      return nullptr;
   }
   const MatrixF* transform = nodeIndex >= 0 ? &(*transforms)[U32(nodeIndex)] : nullptr;
   TSRenderState& state = gTSRenderState;
   // Compares addresses, not matrix contents, so consecutive objects on one node cost a single
   // push. The old matrix is popped before a new one is pushed, which keeps at most one on the
   // stack. An object without a node is drawn with none.
   if (transform != state.pushedTransform)
   {
      if (state.pushedTransform != nullptr)
      {
         glPopMatrix();
      }
      if (transform != nullptr)
      {
         glPushMatrix();
         dgl::multMatrix(*transform);
      }
      state.pushedTransform = transform;
   }
   return mesh;
}

void TSShapeInstance::MeshObjectInstance::render(S32 objectDetail, TSMaterialList* materials) const
{
   TSMesh* mesh = prepare(objectDetail);
   if (mesh == nullptr)
   {
      return;
   }
   if (visibility <= 0.99f)
   {
      // The fade is set for this mesh alone and cleared straight after, so it does not carry over
      // to the next object.
      TSMesh::setFade(visibility);
      mesh->render(frame, materialFrame, materials);
      TSMesh::clearFade();
   }
   else
   {
      mesh->render(frame, materialFrame, materials);
   }
}

void TSShapeInstance::MeshObjectInstance::renderDetailPass(S32 objectDetail, TSMaterialList* materials) const
{
   TSMesh* mesh = getMesh(objectDetail);
   // The call to prepare comes last so that meshes without a detail map do not change the pushed
   // matrix.
   if (mesh == nullptr || (mesh->meshFlags & TSMesh::HasDetailTexture) == 0 || prepare(objectDetail) == nullptr)
   {
      return;
   }
   mesh->renderDetailMap(frame, materialFrame, materials);
}

void TSShapeInstance::MeshObjectInstance::renderEnvironmentPass(S32 objectDetail, TSMaterialList* materials) const
{
   if (TSMesh* mesh = prepare(objectDetail))
   {
      mesh->renderEnvironmentMap(frame, materialFrame, materials);
   }
}

void TSShapeInstance::MeshObjectInstance::renderFogPass(S32 objectDetail) const
{
   if (TSMesh* mesh = prepare(objectDetail))
   {
      mesh->renderFog(frame);
   }
}
