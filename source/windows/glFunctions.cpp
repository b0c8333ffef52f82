/*
 * Gives every listed GL, GLU and WGL entry point a stub and starts the function tables off with
 * those stubs. The family lists are expanded twice, first into one static stub function per entry
 * point, then into the addresses that fill two constant tables. The live and saved tables begin as
 * copies of these constants, and the loader copies from the same constants when it resets. A call
 * made while nothing is bound therefore prints a message and returns instead of jumping through a
 * null pointer.
 */
#include "windows/glFunctions.h"

#include "console/console.h"

#include <type_traits>

// A stub stands in for an entry point that is not bound: it names the entry point and answers
// zero, false or null.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace
{
   // The branch is discarded at compile time when Result is void, so one stub body serves entry
   // points with and without a result.
   template <typename Result>
   Result zero()
   {
      if constexpr (!std::is_void_v<Result>)
      {
         return Result{};
      }
   }
}

#define ORBRIX_GL_STUB(group, result, name, parameters, arguments)                    \
   static result stub_##name parameters                                             \
   {                                                                                \
      Con::print("Could not load this GL function: %s", #name);                     \
      return zero<result>();                                                        \
   }
// The context list holds bare suffixes, so wgl is pasted in front here to match the member names
// of GLFunctionCells.
#define ORBRIX_WGL_CONTEXT_STUB(group, result, name, parameters, arguments)           \
   static result stub_wgl##name parameters                                          \
   {                                                                                \
      Con::print("Could not load this WGLD3D function: wgl%s", #name);              \
      return zero<result>();                                                        \
   }
#define ORBRIX_WGL_STUB(group, result, name, parameters, arguments)                   \
   static result stub_##name parameters                                             \
   {                                                                                \
      Con::print("Could not load this WGL function: %s", #name);                    \
      return zero<result>();                                                        \
   }
#define ORBRIX_WGLEXT_STUB(group, result, name, parameters, arguments)                \
   static result stub_##name parameters                                             \
   {                                                                                \
      Con::print("Could not load this WGLEXT function: %s", #name);                 \
      return zero<result>();                                                        \
   }

ORBRIX_GL_CORE_FUNCTIONS(ORBRIX_GL_STUB)
ORBRIX_GL_OPTIONAL_FUNCTIONS(ORBRIX_GL_STUB)
ORBRIX_GL_EXTENSION_FUNCTIONS(ORBRIX_GL_STUB)
ORBRIX_GLU_FUNCTIONS(ORBRIX_GL_STUB)
ORBRIX_WGL_CONTEXT_FUNCTIONS(ORBRIX_WGL_CONTEXT_STUB)
ORBRIX_WGL_FORMAT_FUNCTIONS(ORBRIX_WGL_STUB)
ORBRIX_WGL_EXTENSION_FUNCTIONS(ORBRIX_WGLEXT_STUB)

#define ORBRIX_STUB_CELL(group, result, name, parameters, arguments) &stub_##name,
#define ORBRIX_WGL_CONTEXT_STUB_CELL(group, result, name, parameters, arguments) &stub_wgl##name,

// Every cell holds its stub from program start, before anything runs.
static constexpr GLFunctionCells kGLStubs = {
   ORBRIX_GL_CORE_FUNCTIONS(ORBRIX_STUB_CELL)
   ORBRIX_GL_OPTIONAL_FUNCTIONS(ORBRIX_STUB_CELL)
   ORBRIX_GL_EXTENSION_FUNCTIONS(ORBRIX_STUB_CELL)
   ORBRIX_GLU_FUNCTIONS(ORBRIX_STUB_CELL)
   ORBRIX_WGL_CONTEXT_FUNCTIONS(ORBRIX_WGL_CONTEXT_STUB_CELL)
   ORBRIX_WGL_FORMAT_FUNCTIONS(ORBRIX_STUB_CELL)
};

// Both tables are filled by position, so the lists must be expanded in the order in which the
// structs declare them.
static constexpr WGLExtensionCells kWGLExtensionStubs = {
   ORBRIX_WGL_EXTENSION_FUNCTIONS(ORBRIX_STUB_CELL)
};

GLFunctionCells gGL = kGLStubs;
// Starting from stubs matters here: a bind copies the saved cell to the live one even when the
// lookup missed, and that copy must not be null.
GLFunctionCells gGLSaved = kGLStubs;
WGLExtensionCells gWGLEXT = kWGLExtensionStubs;

const GLFunctionCells& glStubCells()
{
   return kGLStubs;
}

const WGLExtensionCells& wglExtensionStubCells()
{
   return kWGLExtensionStubs;
}
