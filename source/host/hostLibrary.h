#pragma once
// Libraries loaded at run time by the names the engine knows them by. "opengl32" is the system
// GL library, "glu32" its GLU companion and "SDL2" the windowing and input library
// (host/hostSDL.h); "png", "jpeg" and "gif" are the image codecs (host/hostImageCodecs.h),
// "fontconfig" and "freetype" the platform font's (host/hostFont.cpp), "theora", "ogg" and
// "vorbis" the video decoder's (host/hostTheora.h), "zlib" the archives' and font caches'
// (host/hostZlib.h), "OpenAl32" OpenAL Soft (host/hostOpenAL.h) and "vorbisfile" the Ogg Vorbis
// file decoder (host/hostVorbisFile.h); other names load nothing. The GL library answers the WGL names from the
// host's WGL (host/hostWGL.h) before its own exports.

namespace HostLibrary
{
   // nullptr when the library is unknown or does not load.
   void* load(const char* name);
   // The address of an exported name, nullptr when the library lacks it.
   void* find(void* library, const char* name);
   void free(void* library);
   // Points function at the library's export of that name; false when the library lacks it.
   template<typename Function>
   bool bind(void* library, const char* name, Function& function)
   {
      function = reinterpret_cast<Function>(find(library, name));
      return function != nullptr;
   }
   // Whether the library of this name is mapped into the process already (a served one counts),
   // without loading it.
   bool isInProcess(const char* name);
   // Keeps the GL driver modules that the system GL library has loaded (Mesa's "*_dri.so" and
   // "libgallium*") in the process for its life. Called once a context exists; the driver holds
   // process-wide state (its processor tables, compiled-code caches) reachable only from its own
   // globals, which the driver's unloading at the end of the video layer would turn into leaks
   // that the leak checker can no longer name.
   void keepGLDriverLoaded();

   // For tests: the library of this name is served by exports instead of the system's; a null
   // exports removes it again. Up to four names may be served at once; each must outlive its use.
   typedef void* (*FakeExports)(const char* name);
   void setFakeLibrary(const char* name, FakeExports exports);
}
