#pragma once
// The one header for GL, GLU and WGL calls. Every call goes through the live cell of its entry
// point; the cells hold stubs until a display device loads a GL library (windows/glLoader.h).
// Saved cells keep what was bound last, so a debugging mode that swaps a live cell can call the
// real function and put it back.

#include "windows/glFunctionList.h"
#include "windows/glTypes.h"

#define ORBRIX_GL_CELL(group, result, name, parameters, arguments) result(*name) parameters;
#define ORBRIX_WGL_CONTEXT_CELL(group, result, name, parameters, arguments) result(*wgl##name) parameters;

// Cells of every family bound from a library or through a context, live or saved.
struct GLFunctionCells
{
   ORBRIX_GL_CORE_FUNCTIONS(ORBRIX_GL_CELL)
   ORBRIX_GL_OPTIONAL_FUNCTIONS(ORBRIX_GL_CELL)
   ORBRIX_GL_EXTENSION_FUNCTIONS(ORBRIX_GL_CELL)
   ORBRIX_GLU_FUNCTIONS(ORBRIX_GL_CELL)
   ORBRIX_WGL_CONTEXT_FUNCTIONS(ORBRIX_WGL_CONTEXT_CELL)
   ORBRIX_WGL_FORMAT_FUNCTIONS(ORBRIX_GL_CELL)
};

// The WGL extensions have one cell each, both bound and called.
struct WGLExtensionCells
{
   ORBRIX_WGL_EXTENSION_FUNCTIONS(ORBRIX_GL_CELL)
};

#undef ORBRIX_GL_CELL
#undef ORBRIX_WGL_CONTEXT_CELL

extern GLFunctionCells gGL;
extern GLFunctionCells gGLSaved;
extern WGLExtensionCells gWGLEXT;

#define ORBRIX_GL_CALL(group, result, name, parameters, arguments) \
   inline result name parameters { return gGL.name arguments; }
#define ORBRIX_WGL_CONTEXT_CALL(group, result, name, parameters, arguments) \
   inline result wgl##name parameters { return gGL.wgl##name arguments; }
#define ORBRIX_WGLEXT_CALL(group, result, name, parameters, arguments) \
   inline result name parameters { return gWGLEXT.name arguments; }

ORBRIX_GL_CORE_FUNCTIONS(ORBRIX_GL_CALL)
ORBRIX_GL_OPTIONAL_FUNCTIONS(ORBRIX_GL_CALL)
ORBRIX_GL_EXTENSION_FUNCTIONS(ORBRIX_GL_CALL)
ORBRIX_GLU_FUNCTIONS(ORBRIX_GL_CALL)
ORBRIX_WGL_CONTEXT_FUNCTIONS(ORBRIX_WGL_CONTEXT_CALL)
ORBRIX_WGL_FORMAT_FUNCTIONS(ORBRIX_GL_CALL)
ORBRIX_WGL_EXTENSION_FUNCTIONS(ORBRIX_WGLEXT_CALL)

#undef ORBRIX_GL_CALL
#undef ORBRIX_WGL_CONTEXT_CALL
#undef ORBRIX_WGLEXT_CALL

// The stubs, as the cells hold them before anything is bound.
const GLFunctionCells& glStubCells();
const WGLExtensionCells& wglExtensionStubCells();
