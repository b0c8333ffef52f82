#pragma once
// Fills the GL function table (windows/glFunctions.h) by name from a GL library pair, and returns
// it to its stubs. At most one library pair is loaded at a time.

#include "platform/types.h"

namespace GLLoader
{
   // Group bits of bindGLExtensions.
   enum GLExtensionGroup : U32
   {
      Multitexture = 0x01,
      TextureCompression = 0x02,
      CompiledVertexArray = 0x04,
      FogCoord = 0x08,
      ColorTable = 0x10,
      VertexArrayRange = 0x20,
      BlendColor = 0x40,
      BlendEquation = 0x80
   };

   // Group bits of bindWGLEXT.
   enum WGLExtensionGroup : U32
   {
      ExtensionsString = 0x01,
      SwapInterval = 0x02,
      Gamma3DFX = 0x04
   };

   // Loads both libraries and binds the core, GLU and WGL families; a missing entry point is
   // reported, never a failure. True at once when a pair is loaded already.
   bool load(const char* glLibrary, const char* gluLibrary);
   // Frees both libraries; every cell is its stub again and the swap-control capability is off.
   void unload();

   // Each binds one family and answers whether every member was found.
   bool bindGLCore();
   bool bindGLU();
   bool bindWGL(const char* contextPrefix);
   // Through the current context's own lookup; only the groups whose bits are set.
   bool bindGLExtensions(U32 groups);
   bool bindWGLEXT(U32 groups);

   void resetGL();
   void resetWGL();
   void resetWGLEXT();

   // The eight vertex-buffer entry points, which a library may lack without a word.
   bool isOptionalGLFunction(const char* name);

   // Reads the extension string of the current context: fills the capability record, binds the
   // extension groups, reports them and sets the script variables. Always true.
   bool initExtensions();
}
