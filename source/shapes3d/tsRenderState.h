#pragma once
// The drawing state one shape instance shares with its meshes while it draws (main thread): the
// texturing methods the instance chose, the texture units they use, the material in force and
// the parts of the drawing alpha. Tests reset it between cases.

#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "platform/types.h"

class TextureRef;

struct TSRenderState
{
   // Environment map: none, one unit, three units.
   enum { EnvMapNone = 0, EnvMapOneUnit = 1, EnvMapThreeUnits = 2 };
   // Detail map: none, one unit, a chain of units, a second pass.
   enum { DetailNone = 4, DetailOneUnit = 5, DetailUnitChain = 6, DetailSecondPass = 7 };
   // Fog: none, texture by constant, texture by eye-linear generation, by alpha only.
   enum { FogNone = 8, FogTextureConstant = 9, FogTextureEyeLinear = 10, FogAlphaOnly = 11, FogAlphaOnlyToo = 12 };

   S32 envMapMethod = EnvMapNone;
   S32 detailMethod = DetailNone;
   S32 fogMethod = FogNone;
   S32 baseUnit = 0;
   S32 envMapUnit = 1;
   S32 detailUnit = 1;
   S32 fogUnit = 1;
   U32 envMapTexture = 0;
   U32 fogTexture = 0;
   // Fog unit 9 interpolates by the constant colour's alpha; otherwise by the texture's.
   bool fogByConstant = true;
   F32 fogColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
   F32 fogPlaneS[4] = {0.0f, 0.0f, 0.0f, 0.0f};
   F32 fogPlaneT[4] = {0.0f, 0.0f, 0.0f, 0.0f};
   // The instance's scale, put back after a billboard replaced the rotation; null for none.
   const Point3F* objectScale = nullptr;
   F32 fogAmount = 0.0f;
   F32 envMapScale = 1.0f;
   F32 fadeFactor = 1.0f;
   bool lightingOn = false;
   bool fading = false;
   bool forceTranslucent = false;
   bool overrideOn = false;
   U32 overrideTexture = 0;
   bool textureMatrixPushed = false;
   F32 lastDetailScale = 1.0f;
   F32 detailStrength = 1.0f;
   U32 currentMaterial = 0x10000000;
   U32 currentFlags = 0;
   F32 reflection = 1.0f;
   F32 fogAlpha = 1.0f;
   F32 baseAlpha = 1.0f;
   F32 lastAlpha = 1.0f;

   // What the instance fills before its meshes draw.
   S32 detailLevel = 0;
   F32 intraDetail = 1.0f;
   F32 detailMapAlpha = 1.0f;
   F32 envMapAlpha = 1.0f;
   bool alphaFadeOn = false;
   F32 alphaFade = 1.0f;
   // The transform pushed on the model-view stack for the objects being drawn; null for none.
   const MatrixF* pushedTransform = nullptr;
};

extern TSRenderState gTSRenderState;
// Below 1 the meshes replace every alpha by it (the instance renderer's overall fade).
extern F32 gTSGlobalFadeAlpha;

// For tests: the state as at start-up.
void resetTSRenderState();
