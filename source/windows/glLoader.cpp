/*
 * Loads a GL and a GLU library and points the cells of the function table at their entry points by
 * name. Each bind writes the saved cell first and then copies it to the live one, except for the
 * WGL extensions, which have a single cell. Core, GLU and WGL functions come from the library
 * handles in winState. Extension functions come through the wglGetProcAddress cell, so bindWGL has
 * to run, and a context be current, before they can be bound. Unloading puts the stubs back.
 */
#include "windows/glLoader.h"

#include "console/console.h"
#include "host/hostLibrary.h"
#include "platform/platformString.h"
#include "windows/glCapabilities.h"
#include "windows/glFunctions.h"
#include "windows/winPlatformState.h"

namespace
{
   // A null address leaves the cell as it was, so a failed lookup keeps the stub or an earlier
   // binding.
   template <typename Cell>
   bool bindFrom(void* address, Cell& cell)
   {
      if (address == nullptr)
      {
         return false;
      }
      cell = reinterpret_cast<Cell>(address);
      return true;
   }

   template <typename Cell>
   bool bindGLFunction(const char* name, Cell& saved)
   {
      if (bindFrom(HostLibrary::find(winState.hinstOpenGL, name), saved))
      {
         return true;
      }
      // Checked only after the lookup fails: an optional function that exists is still bound, and
      // a missing one counts as success with its cell unchanged.
      if (GLLoader::isOptionalGLFunction(name))
      {
         return true;
      }
      Con::error(" Missing OpenGL function '%s'", name);
      return false;
   }

   template <typename Cell>
   bool bindGLUFunction(const char* name, Cell& saved)
   {
      if (bindFrom(HostLibrary::find(winState.hinstGLU, name), saved))
      {
         return true;
      }
      Con::error(" Missing GLU function '%s'", name);
      return false;
   }

   // Goes through the live cell: before bindWGL has filled it, its stub answers null and each
   // lookup counts as missing.
   void* contextLookup(const char* name)
   {
      return reinterpret_cast<void*>(gGL.wglGetProcAddress(name));
   }

   template <typename Cell>
   bool bindGLExtensionFunction(const char* name, Cell& saved)
   {
      if (bindFrom(contextLookup(name), saved))
      {
         return true;
      }
      Con::error(" Missing OpenGL extension '%s'", name);
      return false;
   }

   template <typename Cell>
   bool bindWGLFunction(const char* name, Cell& saved)
   {
      if (bindFrom(HostLibrary::find(winState.hinstOpenGL, name), saved))
      {
         return true;
      }
      Con::error(" Missing WGL function '%s'", name);
      return false;
   }

   template <typename Cell>
   bool bindWGLEXTFunction(const char* name, Cell& cell)
   {
      if (bindFrom(contextLookup(name), cell))
      {
         return true;
      }
      Con::error(" Missing WGLEXT function '%s'", name);
      return false;
   }
}

bool GLLoader::load(const char* glLibrary, const char* gluLibrary)
{
   if (winState.hinstOpenGL != nullptr && winState.hinstGLU != nullptr)
   {
      return true;
   }
   // Each handle is tested on its own, so a call after a failed GLU load keeps the GL library and
   // retries only the other one.
   if (winState.hinstOpenGL == nullptr)
   {
      winState.hinstOpenGL = HostLibrary::load(glLibrary);
      if (winState.hinstOpenGL == nullptr)
      {
         return false;
      }
   }
   if (winState.hinstGLU == nullptr)
   {
      winState.hinstGLU = HostLibrary::load(gluLibrary);
      if (winState.hinstGLU == nullptr)
      {
         return false;
      }
   }
   if (!bindGLCore())
   {
      Con::error("You are missing some OpenGL functions.  That's bad.");
   }
   if (!bindGLU())
   {
      Con::error("You are missing some GLU functions.  That's bad.");
   }
   // The library name decides the prefix of the context functions: a name containing d3d is
   // searched for wd3d names, others for wgl names.
   const char* prefix = strFindSubstring(glLibrary, "d3d") != nullptr ? "wd3d" : "wgl";
   if (!bindWGL(prefix))
   {
      Con::error("You are missing some WGL Functions.  That's REALLY bad.");
   }
   return true;
}

// The handles are nulled so that load binds afresh next time, and the cells are reset because
// their addresses point into libraries that may be gone.
void GLLoader::unload()
{
   if (winState.hinstOpenGL != nullptr)
   {
      HostLibrary::free(winState.hinstOpenGL);
      winState.hinstOpenGL = nullptr;
   }
   if (winState.hinstGLU != nullptr)
   {
      HostLibrary::free(winState.hinstGLU);
      winState.hinstGLU = nullptr;
   }
   resetGL();
   resetWGL();
   resetWGLEXT();
   gGLCapabilities.hasSwapControl = false;
}

// Every member is attempted, even after a miss; a missing one leaves its stub live.
#define ORBRIX_BIND(binder, name, cell) \
   result = binder(name, gGLSaved.cell) && result; \
   gGL.cell = gGLSaved.cell;

bool GLLoader::bindGLCore()
{
   bool result = true;
#define ORBRIX_BIND_CORE(group, type, name, parameters, arguments) ORBRIX_BIND(bindGLFunction, #name, name)
   ORBRIX_GL_CORE_FUNCTIONS(ORBRIX_BIND_CORE)
   ORBRIX_GL_OPTIONAL_FUNCTIONS(ORBRIX_BIND_CORE)
#undef ORBRIX_BIND_CORE
   return result;
}

bool GLLoader::bindGLU()
{
   bool result = true;
#define ORBRIX_BIND_GLU(group, type, name, parameters, arguments) ORBRIX_BIND(bindGLUFunction, #name, name)
   ORBRIX_GLU_FUNCTIONS(ORBRIX_BIND_GLU)
#undef ORBRIX_BIND_GLU
   return result;
}

bool GLLoader::bindWGL(const char* contextPrefix)
{
   bool result = true;
   char name[64];
// With prefix wd3d, a suffix X is looked up as wd3dX but stored in the cell wglX, so callers use
// the same name for either library. The buffer is rewritten for each function.
#define ORBRIX_BIND_CONTEXT(group, type, suffix, parameters, arguments) \
   strFormat(name, sizeof(name), "%s%s", contextPrefix, #suffix);       \
   ORBRIX_BIND(bindWGLFunction, name, wgl##suffix)
#define ORBRIX_BIND_FORMAT(group, type, name, parameters, arguments) ORBRIX_BIND(bindWGLFunction, #name, name)
   ORBRIX_WGL_CONTEXT_FUNCTIONS(ORBRIX_BIND_CONTEXT)
   ORBRIX_WGL_FORMAT_FUNCTIONS(ORBRIX_BIND_FORMAT)
#undef ORBRIX_BIND_CONTEXT
#undef ORBRIX_BIND_FORMAT
   return result;
}

bool GLLoader::bindGLExtensions(U32 groups)
{
   bool result = true;
// The bit test wraps the whole bind, so an unrequested group is neither looked up nor able to make
// the result false. Groups 0x03 binds Multitexture and TextureCompression only, and 0 returns
// true.
#define ORBRIX_BIND_EXTENSION(group, type, name, parameters, arguments) \
   if ((groups & group) != 0)                                          \
   {                                                                   \
      ORBRIX_BIND(bindGLExtensionFunction, #name, name)                \
   }
   ORBRIX_GL_EXTENSION_FUNCTIONS(ORBRIX_BIND_EXTENSION)
#undef ORBRIX_BIND_EXTENSION
   return result;
}

bool GLLoader::bindWGLEXT(U32 groups)
{
   bool result = true;
#define ORBRIX_BIND_WGLEXT(group, type, name, parameters, arguments) \
   if ((groups & group) != 0)                                       \
   {                                                                \
      result = bindWGLEXTFunction(#name, gWGLEXT.name) && result;   \
   }
   ORBRIX_WGL_EXTENSION_FUNCTIONS(ORBRIX_BIND_WGLEXT)
#undef ORBRIX_BIND_WGLEXT
   return result;
}

#undef ORBRIX_BIND

// The saved cells are reset too; otherwise a debugging mode that puts back a saved pointer would
// call into a freed library.
#define ORBRIX_RESET(group, type, name, parameters, arguments) \
   gGL.name = glStubCells().name;                              \
   gGLSaved.name = glStubCells().name;

void GLLoader::resetGL()
{
   ORBRIX_GL_CORE_FUNCTIONS(ORBRIX_RESET)
   ORBRIX_GL_OPTIONAL_FUNCTIONS(ORBRIX_RESET)
   ORBRIX_GL_EXTENSION_FUNCTIONS(ORBRIX_RESET)
   ORBRIX_GLU_FUNCTIONS(ORBRIX_RESET)
}

void GLLoader::resetWGL()
{
#define ORBRIX_RESET_CONTEXT(group, type, suffix, parameters, arguments) \
   ORBRIX_RESET(group, type, wgl##suffix, parameters, arguments)
   ORBRIX_WGL_CONTEXT_FUNCTIONS(ORBRIX_RESET_CONTEXT)
   ORBRIX_WGL_FORMAT_FUNCTIONS(ORBRIX_RESET)
#undef ORBRIX_RESET_CONTEXT
}

#undef ORBRIX_RESET

void GLLoader::resetWGLEXT()
{
   gWGLEXT = wglExtensionStubCells();
}

// Compares against the list itself, so a function added to the optional list is accepted as
// missing without further change here.
bool GLLoader::isOptionalGLFunction(const char* name)
{
#define ORBRIX_IS_OPTIONAL(group, type, optional, parameters, arguments) \
   if (strCompare(name, #optional) == 0)                                   \
   {                                                                    \
      return true;                                                      \
   }
   ORBRIX_GL_OPTIONAL_FUNCTIONS(ORBRIX_IS_OPTIONAL)
#undef ORBRIX_IS_OPTIONAL
   return false;
}
