/*
 * Turns shape descriptions into bytes and reads them back through the same function the resource
 * system uses for shape files. The first fixture works on memory alone; the second adds a scratch
 * folder and the resource manager, for tests that load by path. Such tests write their files,
 * mount the folder and then load.
 */
#pragma once
// Shapes read from bytes that the shape file builder wrote, with the console's lines captured.

#include "support/consoleCapture.h"
#include "support/consoleStateFixture.h"
#include "support/memoryStream.h"
#include "support/scratchHome.h"
#include "support/shapeFiles.h"

#include "console/console.h"
#include "core/resourceTypes.h"
#include "core/scratchAllocator.h"
#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsMesh.h"
#include "shapes3d/tsShape.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

class ShapeTest : public ConsoleStateTest
{
protected:
   void SetUp() override
   {
      // Starting the console may print lines, so the capture is emptied afterwards.
      Con::init();
      mCapture.clear();
   }

   // The shape read from the bytes, or null.
   static std::unique_ptr<TSShape> read(const std::string& bytes)
   {
      MemoryStream stream(bytes);
      // The caller owns the shape; a failed read gives an empty pointer.
      return std::unique_ptr<TSShape>(static_cast<TSShape*>(createShapeResource(stream)));
   }

   static std::unique_ptr<TSShape> read(const ShapeFiles::Shape& shape, S32 version)
   {
      return read(ShapeFiles::writeShape(shape, version));
   }

   // The whole line has to match, not a part of it.
   bool printed(const std::string& line) const { return std::ranges::count(mCapture.texts(), line) > 0; }

   ConsoleCapture mCapture;
};

// A game folder of shape files under the resource manager.
class ShapeFolderTest : public ShapeTest, protected ScratchHome
{
protected:
   void SetUp() override
   {
      ShapeTest::SetUp();
      ASSERT_TRUE(enter("orbrix-shapes"));
      ScratchAllocator::create();
      registerResourceTypes();
   }

   void TearDown() override
   {
      // Loaded resources are dropped first, while the scratch allocator and the folder still
      // exist; the rest undoes SetUp() in reverse.
      gResourceManager->purge();
      ScratchAllocator::destroy();
      leave();
      ShapeTest::TearDown();
   }

   void write(const std::string& name, const std::string& bytes) const
   {
      std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
      std::ofstream(path(name), std::ios::binary) << bytes;
   }

   void mount() const { gResourceManager->addPath(mRoot.c_str(), true); }
};
