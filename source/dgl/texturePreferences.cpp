// The texture preferences and the script functions of the "OpenGLTex" group.
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "dgl/textureManager.h"
#include "platform/platformString.h"
#include "windows/glCapabilities.h"
#include "windows/glFunctions.h"

// Holds the settings that the texture upload code reads, and lets scripts change some of them.
// Each mip reduction setter clamps its argument and stores it in a static of TextureManager,
// without touching textures that are already loaded. The compression hint is stored nowhere: it
// goes straight to GL if the driver has the feature. The anisotropy setter limits its value by the
// driver's capabilities, so gGLCapabilities has to be filled in before scripts call it.
bool TextureManager::smForce16BitTexture = false;
bool TextureManager::smForcePalettedTexture = false;
// Permission only: chooseFormats also wants driver support and a bitmap with more than one level
// before it picks a compressed format.
bool TextureManager::smAllowCompression = false;
// When true, refresh specifies each level anew with glTexImage2D instead of writing into the
// existing storage.
bool TextureManager::smDisableSubImage = false;
bool TextureManager::smTextureTrilinear = false;
F32 TextureManager::smTextureAnisotropy = 0.0f;
S32 TextureManager::smMipReduction = 0;
S32 TextureManager::smSkyMipReduction = 0;
S32 TextureManager::smInteriorMipReduction = 0;

namespace
{
   constexpr S32 MaxMipReduction = 5;

   // Shared by the three reduction setters, so the stored values stay within 0..5: "7" is stored
   // as 5 and "-2" as 0.
   S32 clampReduction(const char* text)
   {
      const S32 value = strToInt(text);
      return value < 0 ? 0 : (value > MaxMipReduction ? MaxMipReduction : value);
   }
}

ConsoleFunction(setOpenGLMipReduction, void, 2, 2,
                "( reductionVal ) Use the setOpenGLMipReduction function to control shape texture detail\n@param "
                "reductionVal An integer value between 0 and 5, with 0 being the lowest quality and 5 being the "
                "highest quality.\n@return No return value.\n@sa setOpenGLInteriorMipReduction, "
                "setOpenGLSkyMipReduction")
{
   TextureManager::smMipReduction = clampReduction(argv[1]);
}

ConsoleFunction(setOpenGLSkyMipReduction, void, 2, 2,
                "( reductionVal ) Use the setOpenGLSkyMipReduction function to control sky texture detail\n@param "
                "reductionVal An integer value between 0 and 5, with 0 being the lowest quality and 5 being the "
                "highest quality.\n@return No return value.\n@sa setOpenGLInteriorMipReduction, "
                "setOpenGLMipReduction")
{
   TextureManager::smSkyMipReduction = clampReduction(argv[1]);
}

ConsoleFunction(setOpenGLInteriorMipReduction, void, 2, 2,
                "( reductionVal ) Use the setOpenGLInteriorMipReduction function to control interior texture "
                "detail\n@param reductionVal An integer value between 0 and 5, with 0 being the lowest quality and 5 "
                "being the highest quality.\n@return No return value.\n@sa setOpenGLMipReduction, "
                "setOpenGLSkyMipReduction")
{
   TextureManager::smInteriorMipReduction = clampReduction(argv[1]);
}

ConsoleFunction(setOpenGLTextureCompressionHint, void, 2, 2,
                "( hint ) Use the setOpenGLTextureCompressionHint function to select the OpenGL texture compression "
                "method.\n@param hint \"GL_DONT_CARE\", \"GL_FASTEST\", or \"GL_NICEST\".\n@return No return value.")
{
   // Text that matches neither name below, a misspelt one included, ends up as GL_DONT_CARE.
   GLenum hint = GL_DONT_CARE;
   if (strCompareNoCase(argv[1], "GL_FASTEST") == 0)
   {
      hint = GL_FASTEST;
   }
   else if (strCompareNoCase(argv[1], "GL_NICEST") == 0)
   {
      hint = GL_NICEST;
   }
   // The hint target belongs to the compression extension; a driver without it would raise a GL
   // error.
   if (gGLCapabilities.hasTextureCompression)
   {
      glHint(GL_TEXTURE_COMPRESSION_HINT_ARB, hint);
   }
}

ConsoleFunction(setOpenGLAnisotropy, void, 2, 2,
                "( 0.0 .. max.f ) Use the setOpenGLAnisotropy function to enable or disable anisotropic filtering.\n"
                "@param value A value between 0.0 and the card's largest anisotropy.\n@return No return value.")
{
   F32 value = strToFloat(argv[1]);
   // The negated comparison also catches NaN, which fails every comparison and so becomes 0. With
   // a driver maximum of 8, "20" is stored as 8 and "-1" as 0.
   value = !(value >= 0.0f) ? 0.0f : (value > gGLCapabilities.maxAnisotropy ? gGLCapabilities.maxAnisotropy : value);
   TextureManager::smTextureAnisotropy = value;
   if (gGLCapabilities.hasAnisotropicFilter)
   {
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, value * gGLCapabilities.maxAnisotropy);
   }
}

// Has one line for each ConsoleFunction above, under the same name.
void registerTextureFunctions()
{
   ConsoleDeclare(setOpenGLMipReduction);
   ConsoleDeclare(setOpenGLSkyMipReduction);
   ConsoleDeclare(setOpenGLInteriorMipReduction);
   ConsoleDeclare(setOpenGLTextureCompressionHint);
   ConsoleDeclare(setOpenGLAnisotropy);
}
