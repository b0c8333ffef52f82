#include "host/hostLibrary.h"

#include "host/hostWGL.h"

#include <cstring>
#include <string>
#include <vector>
#include <dlfcn.h>
#include <link.h>

namespace
{
   // A library served by a test's exports; its address is the handle.
   struct FakeLibrary
   {
      const char* name = nullptr;
      HostLibrary::FakeExports exports = nullptr;
   };

   FakeLibrary sFakes[4];
   void* sSystemGL = nullptr;

   FakeLibrary* findFake(const char* name)
   {
      for (FakeLibrary& fake : sFakes)
      {
         if (fake.exports != nullptr && std::strcmp(fake.name, name) == 0)
         {
            return &fake;
         }
      }
      return nullptr;
   }

   FakeLibrary* asFake(void* library)
   {
      for (FakeLibrary& fake : sFakes)
      {
         if (library == &fake)
         {
            return &fake;
         }
      }
      return nullptr;
   }

   const char* systemFileName(const char* name)
   {
      static constexpr const char* Files[][2] = {
         {"opengl32", "libGL.so.1"},
         {"glu32", "libGLU.so.1"},
         {"SDL2", "libSDL2-2.0.so.0"},
         {"png", "libpng16.so.16"},
         {"jpeg", "libjpeg.so.62"},
         {"gif", "libgif.so.7"},
         {"fontconfig", "libfontconfig.so.1"},
         {"freetype", "libfreetype.so.6"},
         {"theora", "libtheora.so.0"},
         {"ogg", "libogg.so.0"},
         {"vorbis", "libvorbis.so.0"},
         {"zlib", "libz.so.1"},
         {"OpenAl32", "libopenal.so.1"},
         {"vorbisfile", "libvorbisfile.so.3"},
      };
      for (const auto& file : Files)
      {
         if (std::strcmp(name, file[0]) == 0)
         {
            return file[1];
         }
      }
      return nullptr;
   }

   const char* baseName(const char* path)
   {
      const char* slash = std::strrchr(path, '/');
      return slash != nullptr ? slash + 1 : path;
   }

   // Whether an object in the process was loaded from a file of this name, in any directory, or
   // from the versioned file it names (libz.so.1 also finds libz.so.1.2.13). Walking the loaded
   // objects opens no file: asking the loader instead searches its cache and opens the library's
   // file whenever the library is not loaded.
   bool isLoadedFrom(const char* fileName)
   {
      auto matches = [](dl_phdr_info* info, size_t, void* data) -> int
      {
         const char* wanted = static_cast<const char*>(data);
         const char* name = baseName(info->dlpi_name);
         const size_t length = std::strlen(wanted);
         return std::strncmp(name, wanted, length) == 0 && (name[length] == '\0' || name[length] == '.');
      };
      return dl_iterate_phdr(matches, const_cast<char*>(fileName)) != 0;
   }

   // A Mesa driver: "swrast_dri.so" and its kind up to Mesa 24.1, the "libgallium-<version>.so"
   // those stand for since.
   bool isGLDriver(const char* path)
   {
      const char* name = baseName(path);
      const size_t length = std::strlen(name);
      static constexpr char DriSuffix[] = "_dri.so";
      const size_t suffixLength = sizeof(DriSuffix) - 1;
      return std::strncmp(name, "libgallium", 10) == 0 ||
             (length > suffixLength && std::strcmp(name + length - suffixLength, DriSuffix) == 0);
   }
}

void* HostLibrary::load(const char* name)
{
   if (FakeLibrary* fake = findFake(name))
   {
      return fake;
   }
   const char* fileName = systemFileName(name);
   if (fileName == nullptr)
   {
      return nullptr;
   }
   // Mesa's threads outlive its contexts: the library stays mapped after it is freed.
   void* library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
   if (library != nullptr && std::strcmp(name, "opengl32") == 0)
   {
      sSystemGL = library;
      HostWGL::useLibrary(library);
   }
   return library;
}

void* HostLibrary::find(void* library, const char* name)
{
   if (library == nullptr)
   {
      return nullptr;
   }
   if (FakeLibrary* fake = asFake(library))
   {
      return fake->exports != nullptr ? fake->exports(name) : nullptr;
   }
   if (library == sSystemGL)
   {
      if (void* wgl = HostWGL::find(name))
      {
         return wgl;
      }
   }
   return dlsym(library, name);
}

void HostLibrary::free(void* library)
{
   if (library == nullptr || asFake(library) != nullptr)
   {
      return;
   }
   if (library == sSystemGL)
   {
      HostWGL::useLibrary(nullptr);
      sSystemGL = nullptr;
   }
   dlclose(library);
}

bool HostLibrary::isInProcess(const char* name)
{
   if (findFake(name) != nullptr)
   {
      return true;
   }
   const char* fileName = systemFileName(name);
   return fileName != nullptr && isLoadedFrom(fileName);
}

void HostLibrary::keepGLDriverLoaded()
{
   // Collected first: the loader's list is locked while it is walked.
   std::vector<std::string> drivers;
   auto collect = [](dl_phdr_info* info, size_t, void* data) -> int
   {
      if (isGLDriver(info->dlpi_name))
      {
         static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
      }
      return 0;
   };
   dl_iterate_phdr(collect, &drivers);
   for (const std::string& driver : drivers)
   {
      // Finds the loaded module without opening its file, and marks it never to be unloaded; the
      // reference taken is never given back.
      dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
   }
}

void HostLibrary::setFakeLibrary(const char* name, FakeExports exports)
{
   FakeLibrary* slot = findFake(name);
   for (FakeLibrary& fake : sFakes)
   {
      if (slot == nullptr && fake.exports == nullptr)
      {
         slot = &fake;
      }
   }
   if (slot != nullptr)
   {
      slot->name = name;
      slot->exports = exports;
   }
}
