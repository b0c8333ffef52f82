#pragma once
// What the current GL context offers, filled when a display device makes its context current,
// and the per-category counters of the metrics mode.

#include "platform/types.h"

struct GLCapabilities
{
   bool hasMultitexture;
   bool hasBlendColor;
   bool hasBlendMinMax;
   bool hasPackedPixels;
   bool hasTexEnvAdd;
   bool hasCompiledVertexArray;
   bool hasTexEnvCombine;
   bool hasVertexArrayRange;
   bool hasFogCoord;
   bool hasEdgeClamp;
   bool hasTextureCompression;
   bool hasS3TC;
   bool hasFXT1;
   bool hasAnisotropicFilter;
   bool hasPalettedTexture;
   bool hasSwapControl;
   // Metrics, by category: 0 terrain, 1 interior, 2 shapes, 3 uncategorised.
   S32 triangleCount[4];
   S32 primitiveCount[4];
   S32 metricsCategory;
   F32 maxAnisotropy;
   S32 maxTextureUnits;
};

extern GLCapabilities gGLCapabilities;

namespace GLDebugModes
{
   // The outline mode draws every filled primitive as its edges on a cleared frame; the metrics
   // mode counts triangles and draw calls. Only one is on at a time.
   void enableOutline(bool enable);
   void enableMetrics(bool enable);
   bool isOutlineOn();
   bool isMetricsOn();
}

// For tests: a zero record and both modes off.
void resetGLCapabilitiesForTests();
