#include "host/hostWGL.h"

#include <SDL.h>
#include <cstring>
#include <dlfcn.h>
#include <string>

namespace
{
   struct DeviceContext
   {
      SDL_Window* window;
      int pixelFormat;
   };

   void* sLibrary = nullptr;
   HDC sCurrentDC = nullptr;
   const GLubyte* sRealExtensions = nullptr;
   std::string sExtensions;

   DeviceContext* context(HDC dc)
   {
      return reinterpret_cast<DeviceContext*>(dc);
   }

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

   bool acceptsSwapInterval()
   {
      return SDL_GL_GetCurrentContext() != nullptr &&
             SDL_GL_SetSwapInterval(SDL_GL_GetSwapInterval()) == 0;
   }

   BOOL copyContext(HGLRC, HGLRC, UINT)
   {
      return 0;
   }

   HGLRC createContext(HDC dc)
   {
      if (dc == nullptr || context(dc)->pixelFormat == 0)
      {
         return nullptr;
      }
      return reinterpret_cast<HGLRC>(SDL_GL_CreateContext(context(dc)->window));
   }

   BOOL deleteContext(HGLRC rc)
   {
      if (rc == nullptr)
      {
         return 0;
      }
      if (SDL_GL_GetCurrentContext() == rc)
      {
         SDL_GL_MakeCurrent(nullptr, nullptr);
         sCurrentDC = nullptr;
      }
      SDL_GL_DeleteContext(rc);
      return 1;
   }

   HGLRC getCurrentContext()
   {
      return reinterpret_cast<HGLRC>(SDL_GL_GetCurrentContext());
   }

   HDC getCurrentDC()
   {
      return sCurrentDC;
   }

   BOOL makeCurrent(HDC dc, HGLRC rc)
   {
      if (rc == nullptr)
      {
         SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
         sCurrentDC = nullptr;
         return 1;
      }
      if (dc == nullptr || SDL_GL_MakeCurrent(context(dc)->window, rc) != 0)
      {
         return 0;
      }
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
      SDL_GL_SwapWindow(context(dc)->window);
      return 1;
   }

   BOOL swapIntervalEXT(int interval)
   {
      return SDL_GL_SetSwapInterval(interval) == 0 ? 1 : 0;
   }

   int getSwapIntervalEXT()
   {
      return SDL_GL_GetSwapInterval();
   }

   PROC getProcAddress(LPCSTR name)
   {
      if (std::strcmp(name, "wglSwapIntervalEXT") == 0)
      {
         return reinterpret_cast<PROC>(&swapIntervalEXT);
      }
      if (std::strcmp(name, "wglGetSwapIntervalEXT") == 0)
      {
         return reinterpret_cast<PROC>(&getSwapIntervalEXT);
      }
      if (SDL_GL_GetCurrentContext() == nullptr)
      {
         return nullptr;
      }
      return reinterpret_cast<PROC>(SDL_GL_GetProcAddress(name));
   }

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
   sRealExtensions = nullptr;
}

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
