// The texture preferences and the script functions of the "OpenGLTex" group.
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "dgl/textureManager.h"
#include "platform/platformString.h"

bool TextureManager::smForce16BitTexture = false;
bool TextureManager::smForcePalettedTexture = false;
bool TextureManager::smAllowCompression = false;
bool TextureManager::smDisableSubImage = false;
bool TextureManager::smTextureTrilinear = false;
F32 TextureManager::smTextureAnisotropy = 0.0f;
S32 TextureManager::smMipReduction = 0;
S32 TextureManager::smSkyMipReduction = 0;
S32 TextureManager::smInteriorMipReduction = 0;

namespace
{
   constexpr S32 MaxMipReduction = 5;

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

void registerTextureFunctions()
{
   ConsoleDeclare(setOpenGLMipReduction);
   ConsoleDeclare(setOpenGLSkyMipReduction);
   ConsoleDeclare(setOpenGLInteriorMipReduction);
}
