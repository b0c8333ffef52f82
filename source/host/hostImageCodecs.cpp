/*
 * Fills three tables of function pointers, one per image library, and keeps beside each a flag
 * that is set once every function has been bound. A load function hands its library name, flag and
 * binder to loadOnce, which gets the library from HostLibrary and lets the binder go through the
 * header's function list. The accessors return the tables as they stand and load nothing, so a
 * successful load has to come first.
 */
#include "host/hostImageCodecs.h"

#include "host/hostLibrary.h"

namespace
{
   HostImageCodecs::Png sPng;
   HostImageCodecs::Jpeg sJpeg;
   HostImageCodecs::Gif sGif;
   bool sPngLoaded = false;
   bool sJpegLoaded = false;
   bool sGifLoaded = false;

   // A codec stays loaded for the life of the process: any image may be read again at any time.
   bool loadOnce(const char* name, bool& loaded, bool (*bindAll)(void* library))
   {
      if (loaded)
      {
         return true;
      }
      void* library = HostLibrary::load(name);
      // The null test comes first, so a binder never runs without a library.
      loaded = library != nullptr && bindAll(library);
      return loaded;
   }

   bool bindPng(void* library)
   {
      bool complete = true;
// bind stands before && complete, so one missing function does not stop the rest from being bound.
#define ORBRIX_BIND_PNG(function, member)                                                                    \
   complete = HostLibrary::bind(library, #function, sPng.member) && complete;
      ORBRIX_PNG_FUNCTIONS(ORBRIX_BIND_PNG)
#undef ORBRIX_BIND_PNG
      return complete;
   }

   bool bindJpeg(void* library)
   {
      bool complete = true;
#define ORBRIX_BIND_JPEG(function, member)                                                                   \
   complete = HostLibrary::bind(library, #function, sJpeg.member) && complete;
      ORBRIX_JPEG_FUNCTIONS(ORBRIX_BIND_JPEG)
#undef ORBRIX_BIND_JPEG
      return complete;
   }

   bool bindGif(void* library)
   {
      bool complete = true;
#define ORBRIX_BIND_GIF(function, member)                                                                    \
   complete = HostLibrary::bind(library, #function, sGif.member) && complete;
      ORBRIX_GIF_FUNCTIONS(ORBRIX_BIND_GIF)
#undef ORBRIX_BIND_GIF
      return complete;
   }
}

bool HostImageCodecs::loadPng()
{
   return loadOnce("png", sPngLoaded, bindPng);
}

bool HostImageCodecs::loadJpeg()
{
   return loadOnce("jpeg", sJpegLoaded, bindJpeg);
}

bool HostImageCodecs::loadGif()
{
   return loadOnce("gif", sGifLoaded, bindGif);
}

const HostImageCodecs::Png& HostImageCodecs::png()
{
   return sPng;
}

const HostImageCodecs::Jpeg& HostImageCodecs::jpeg()
{
   return sJpeg;
}

const HostImageCodecs::Gif& HostImageCodecs::gif()
{
   return sGif;
}
