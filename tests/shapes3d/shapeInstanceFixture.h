#pragma once
// Shape instances of written shape files in a game folder, drawn into a recording GL table. The
// colour and draw calls are also kept as values: the alpha in force at each draw and the number
// of indices it drew.

#include "shapeFixture.h"

#include "support/recordingGL.h"

#include "dgl/dgl.h"
#include "dgl/textureManager.h"
#include "platform/platformWindow.h"
#include "shapes3d/tsRenderState.h"
#include "shapes3d/tsShapeAnimationScratch.h"
#include "shapes3d/tsShapeInstance.h"
#include "windows/glCapabilities.h"

#include <memory>
#include <string>
#include <vector>

class ShapeInstanceTest : public ShapeFolderTest
{
protected:
   struct Draw
   {
      F32 alpha;
      S32 count;
   };

   void SetUp() override
   {
      ShapeFolderTest::SetUp();
      mGL = std::make_unique<RecordingGL>();
      gGL.glColor4fv = &recordColour;
      gGL.glDrawElements = &recordDraw;
      draws().clear();
      colourAlpha() = 1.0f;
      TextureManager::create();
      resetTSRenderState();
      resetGLCapabilitiesForTests();
      dgl::resetForTests();
      Platform::setWindowSize(0, 0);
   }

   void TearDown() override
   {
      mInstances.clear();
      TSMesh::releaseScratch();
      TSShapeAnimationScratch::get().release();
      TextureManager::destroy();
      mGL.reset();
      ShapeFolderTest::TearDown();
   }

   // A new instance of the shape, written as a file of its own.
   TSShapeInstance* instance(const ShapeFiles::Shape& desc)
   {
      const std::string name = "shapes/shape" + std::to_string(mInstances.size()) + ".dts";
      write(name, ShapeFiles::writeShape(desc, 24));
      mount();
      Resource<TSShape> resource(gResourceManager->load(path(name).c_str()));
      if (resource.isNull())
      {
         return nullptr;
      }
      mInstances.push_back(std::make_unique<TSShapeInstance>(resource));
      return mInstances.back().get();
   }

   static std::vector<Draw>& draws()
   {
      static std::vector<Draw> recorded;
      return recorded;
   }

   std::vector<std::string> calls() const { return mGL->calls; }
   // The calls after the first one that begins with the text.
   std::vector<std::string> callsAfter(const std::string& start) const
   {
      std::vector<std::string> result;
      bool found = false;
      for (const std::string& call : mGL->calls)
      {
         if (found)
         {
            result.push_back(call);
         }
         found = found || call.rfind(start, 0) == 0;
      }
      return result;
   }
   size_t count(const std::string& call) const { return std::ranges::count(mGL->calls, call); }

   std::unique_ptr<RecordingGL> mGL;

private:
   static F32& colourAlpha()
   {
      static F32 alpha = 1.0f;
      return alpha;
   }

   static void recordColour(const GLfloat* colour)
   {
      colourAlpha() = colour[3];
      RecordingGL::record("glColor4fv", std::make_tuple(colour[0], colour[1], colour[2], colour[3]));
   }

   static void recordDraw(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices)
   {
      draws().push_back({colourAlpha(), S32(count)});
      RecordingGL::record("glDrawElements", std::make_tuple(mode, count, type, indices));
   }

   std::vector<std::unique_ptr<TSShapeInstance>> mInstances;
};
