/*
 * Answers the WGL calls, and glGetString, on top of SDL's windows and OpenGL contexts. `find` maps
 * a name to the function here that stands in for it. The usual path is `getDC` for a window, then
 * setting the one pixel format, creating a context and making it current. An HDC is really a
 * pointer to a DeviceContext, and an HGLRC is SDL's own context pointer. Success is nonzero in WGL
 * but zero in the SDL calls used here, so results are turned round on the way.
 */
#include "host/hostWGL.h"

#include "host/hostLibrary.h"
#include "host/hostSDL.h"

#include <cstring>
#include <dlfcn.h>
#include <string>

namespace
{
   // What an HDC points to. A pixelFormat of 0 means that none is set yet; 1 is the only format
   // there is.
   struct DeviceContext
   {
      SDL_Window* window;
      int pixelFormat;
   };

   void* sLibrary = nullptr;
   // SDL knows the current context and window but not the HDC, so it is remembered here.
   HDC sCurrentDC = nullptr;
   // The driver's extension string that sExtensions was built from; null forces it to be built
   // again.
   const GLubyte* sRealExtensions = nullptr;
   std::string sExtensions;

   DeviceContext* context(HDC dc)
   {
      return reinterpret_cast<DeviceContext*>(dc);
   }

   // Describes format 1: 32-bit colour with blue in the lowest byte, then green, red and alpha.
   // Blue's shift is the 0 left by the reset in the first line.
   void describe(PIXELFORMATDESCRIPTOR& descriptor)
   {
      descriptor = PIXELFORMATDESCRIPTOR{};
      descriptor.nSize = sizeof(PIXELFORMATDESCRIPTOR);
      descriptor.nVersion = 1;
      descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
      descriptor.iPixelType = PFD_TYPE_RGBA;
      descriptor.cColorBits = 32;
      descriptor.cRedBits = 8;
      descriptor.cRedShift = 16;
      descriptor.cGreenBits = 8;
      descriptor.cGreenShift = 8;
      descriptor.cBlueBits = 8;
      descriptor.cAlphaBits = 8;
      descriptor.cAlphaShift = 24;
      descriptor.cDepthBits = 24;
      descriptor.cStencilBits = 8;
      descriptor.iLayerType = PFD_MAIN_PLANE;
   }

   // No context is current before the windowing library is loaded.
   SDL_GLContext currentContext()
   {
      return HostSDL::isLoaded() ? HostSDL::get().glGetCurrentContext() : nullptr;
   }

   // Sets the interval to the value it already has, which tests whether the driver takes one
   // without changing it.
   bool acceptsSwapInterval()
   {
      return currentContext() != nullptr &&
             HostSDL::get().glSetSwapInterval(HostSDL::get().glGetSwapInterval()) == 0;
   }

   BOOL copyContext(HGLRC, HGLRC, UINT)
   {
      return 0;
   }

   HGLRC createContext(HDC dc)
   {
      // As in WGL, the pixel format has to be set before a context can be made.
      if (dc == nullptr || context(dc)->pixelFormat == 0)
      {
         return nullptr;
      }
      SDL_GLContext created = HostSDL::get().glCreateContext(context(dc)->window);
      if (created != nullptr)
      {
         HostLibrary::keepGLDriverLoaded();
      }
      return reinterpret_cast<HGLRC>(created);
   }

   BOOL deleteContext(HGLRC rc)
   {
      if (rc == nullptr)
      {
         return 0;
      }
      // A current context is released first, and the remembered HDC goes with it.
      if (currentContext() == rc)
      {
         HostSDL::get().glMakeCurrent(nullptr, nullptr);
         sCurrentDC = nullptr;
      }
      HostSDL::get().glDeleteContext(rc);
      return 1;
   }

   HGLRC getCurrentContext()
   {
      return reinterpret_cast<HGLRC>(currentContext());
   }

   HDC getCurrentDC()
   {
      return sCurrentDC;
   }

   BOOL makeCurrent(HDC dc, HGLRC rc)
   {
      // A null context releases the current one. This succeeds even when SDL was not loaded, as
      // there is nothing to release then.
      if (rc == nullptr)
      {
         if (HostSDL::isLoaded())
         {
            HostSDL::get().glMakeCurrent(HostSDL::get().glGetCurrentWindow(), nullptr);
         }
         sCurrentDC = nullptr;
         return 1;
      }
      if (dc == nullptr || HostSDL::get().glMakeCurrent(context(dc)->window, rc) != 0)
      {
         return 0;
      }
      // Reached only on success, so a failed call leaves the previous HDC in place.
      sCurrentDC = dc;
      return 1;
   }

   BOOL shareLists(HGLRC, HGLRC)
   {
      return 0;
   }

   BOOL describeLayerPlane(HDC, int, int, UINT, LAYERPLANEDESCRIPTOR*)
   {
      return 0;
   }

   int choosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR*)
   {
      return dc != nullptr ? 1 : 0;
   }

   // Returns the highest format number, as on Windows, so a null descriptor or one too small still
   // learns that there is one format.
   int describePixelFormat(HDC dc, int pixelFormat, UINT bytes, PIXELFORMATDESCRIPTOR* descriptor)
   {
      if (dc == nullptr || pixelFormat != 1)
      {
         return 0;
      }
      if (descriptor != nullptr && bytes >= sizeof(PIXELFORMATDESCRIPTOR))
      {
         describe(*descriptor);
      }
      return 1;
   }

   int getPixelFormat(HDC dc)
   {
      return dc != nullptr ? context(dc)->pixelFormat : 0;
   }

   // As on Windows, a window's format is set once.
   BOOL setPixelFormat(HDC dc, int pixelFormat, const PIXELFORMATDESCRIPTOR*)
   {
      if (dc == nullptr || pixelFormat != 1 || context(dc)->pixelFormat != 0)
      {
         return 0;
      }
      context(dc)->pixelFormat = pixelFormat;
      return 1;
   }

   BOOL swapBuffers(HDC dc)
   {
      if (dc == nullptr)
      {
         return 0;
      }
      HostSDL::get().glSwapWindow(context(dc)->window);
      return 1;
   }

   BOOL swapIntervalEXT(int interval)
   {
      return HostSDL::isLoaded() && HostSDL::get().glSetSwapInterval(interval) == 0 ? 1 : 0;
   }

   int getSwapIntervalEXT()
   {
      return HostSDL::isLoaded() ? HostSDL::get().glGetSwapInterval() : 0;
   }

   PROC getProcAddress(LPCSTR name)
   {
      // The swap functions are answered without a current context; every other name needs one.
      if (std::strcmp(name, "wglSwapIntervalEXT") == 0)
      {
         return reinterpret_cast<PROC>(&swapIntervalEXT);
      }
      if (std::strcmp(name, "wglGetSwapIntervalEXT") == 0)
      {
         return reinterpret_cast<PROC>(&getSwapIntervalEXT);
      }
      if (currentContext() == nullptr)
      {
         return nullptr;
      }
      return reinterpret_cast<PROC>(HostSDL::get().glGetProcAddress(name));
   }

   // Passes the call on to the library's own glGetString, and adds the swap control extension to
   // the list when the current context accepts an interval. That way a program that searches the
   // list finds the functions `getProcAddress` offers.
   const GLubyte* getString(GLenum name)
   {
      typedef const GLubyte* (*GetString)(GLenum);
      GetString real = sLibrary != nullptr
                          ? reinterpret_cast<GetString>(dlsym(sLibrary, "glGetString"))
                          : nullptr;
      if (real == nullptr)
      {
         return nullptr;
      }
      const GLubyte* text = real(name);
      if (name != GL_EXTENSIONS || text == nullptr || !acceptsSwapInterval())
      {
         return text;
      }
      // Built again only when the driver returns another pointer, so repeated calls give the same
      // text. A rebuild can invalidate a pointer returned earlier.
      if (text != sRealExtensions)
      {
         sRealExtensions = text;
         sExtensions = reinterpret_cast<const char*>(text);
         sExtensions += " WGL_EXT_swap_control";
      }
      return reinterpret_cast<const GLubyte*>(sExtensions.c_str());
   }

   struct Export
   {
      const char* name;
      void* address;
   };

   template <typename F>
   void* address(F function)
   {
      return reinterpret_cast<void*>(function);
   }

   const Export kExports[] = {
      {"wglCopyContext", address(&copyContext)},
      {"wglCreateContext", address(&createContext)},
      {"wglDeleteContext", address(&deleteContext)},
      {"wglGetCurrentContext", address(&getCurrentContext)},
      {"wglGetCurrentDC", address(&getCurrentDC)},
      {"wglGetProcAddress", address(&getProcAddress)},
      {"wglMakeCurrent", address(&makeCurrent)},
      {"wglShareLists", address(&shareLists)},
      {"wglDescribeLayerPlane", address(&describeLayerPlane)},
      {"wglChoosePixelFormat", address(&choosePixelFormat)},
      {"wglDescribePixelFormat", address(&describePixelFormat)},
      {"wglGetPixelFormat", address(&getPixelFormat)},
      {"wglSetPixelFormat", address(&setPixelFormat)},
      {"wglSwapBuffers", address(&swapBuffers)},
      {"glGetString", address(&getString)},
   };
}

// Each call allocates a new DeviceContext without a pixel format, even for the same window, and
// the caller must hand it to `releaseDC`.
HDC HostWGL::getDC(void* window)
{
   if (window == nullptr)
   {
      return nullptr;
   }
   return reinterpret_cast<HDC>(new DeviceContext{static_cast<SDL_Window*>(window), 0});
}

void HostWGL::releaseDC(HDC dc)
{
   // Forgotten before it is freed, so `getCurrentDC` does not return a dangling pointer. The
   // OpenGL context itself stays current.
   if (dc == sCurrentDC)
   {
      sCurrentDC = nullptr;
   }
   delete context(dc);
}

void* HostWGL::windowOf(HDC dc)
{
   return dc != nullptr ? context(dc)->window : nullptr;
}

void HostWGL::useLibrary(void* library)
{
   sLibrary = library;
   // A string of the new library could lie at the same address as the old one, so the pointer
   // comparison in `getString` must start afresh.
   sRealExtensions = nullptr;
}

// Names are matched exactly; null tells the caller that the function is not provided here.
void* HostWGL::find(const char* name)
{
   for (const Export& entry : kExports)
   {
      if (std::strcmp(entry.name, name) == 0)
      {
         return entry.address;
      }
   }
   return nullptr;
}
