#pragma once
// A game folder of image files with the texture manager over it: the console, the resource
// manager with the bitmap types and the scratch allocator exist, and the folder is mounted once
// its files are written. GL calls go to a recording table whose glGenTextures hands out names
// counting up from 1.

#include "support/consoleStateFixture.h"
#include "support/consoleCapture.h"
#include "support/imageFiles.h"
#include "support/memoryStream.h"
#include "support/recordingGL.h"
#include "support/scratchHome.h"

#include "console/console.h"
#include "core/resourceTypes.h"
#include "core/scratchAllocator.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

class TextureFolder : public ConsoleStateTest, protected ScratchHome
{
protected:
   void SetUp() override
   {
      gGL.glGenTextures = gGLSaved.glGenTextures = &generateNames;
      ASSERT_TRUE(enter("orbrix-textures"));
      Con::init();
      ScratchAllocator::create();
      registerResourceTypes();
      TextureManager::create();
      mCapture.clear();
   }

   void TearDown() override
   {
      TextureManager::destroy();
      TextureManager::smMipReduction = 0;
      TextureManager::smSkyMipReduction = 0;
      gResourceManager->purge();
      ScratchAllocator::destroy();
      leave();
      ConsoleStateTest::TearDown();
   }

   void write(const std::string& name, const std::string& bytes) const
   {
      std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
      std::ofstream(path(name), std::ios::binary) << bytes;
   }

   // A solid RGB PNG, or a solid grey JPEG when alpha is set.
   void writePng(const std::string& name, U32 width, U32 height, char value = '\x40') const
   {
      write(name, imageFiles::png(width, height, 2, std::string(width * height * 3, value)));
   }

   void writeJpeg(const std::string& name, GBitmap::BitmapFormat format, U32 width, U32 height, U8 value) const
   {
      GBitmap bitmap(width, height, format);
      std::memset(bitmap.getWritableBits(0), value, width * height * bitmap.getBytesPerTexel());
      MemoryStream stream;
      EXPECT_TRUE(bitmap.writeJPEG(stream));
      write(name, stream.bytes());
   }

   void mount() const { gResourceManager->addPath(mRoot.c_str(), true); }

   std::string full(const std::string& name) const { return path(name); }

   static std::string call(std::vector<const char*> argv)
   {
      Namespace::Member* member = Namespace::global()->lookup(StringTable::insert(argv[0]));
      return member == nullptr ? "<none>" : member->execute(&gEvalState, S32(argv.size()), argv.data());
   }

   bool printed(const std::string& line) const
   {
      return std::ranges::count(mCapture.texts(), line) > 0;
   }

   static void generateNames(GLsizei count, GLuint* names)
   {
      for (GLsizei i = 0; i < count; ++i)
      {
         names[i] = ++lastName();
      }
      RecordingGL::current()->calls.push_back("glGenTextures(" + std::to_string(count) + ")");
   }

   static GLuint& lastName()
   {
      static GLuint name = 0;
      return name;
   }

   RecordingGL recording;
   ConsoleCapture mCapture;
};
