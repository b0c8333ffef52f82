#include "sceneRenderEngine.h"

#include "O2D/o2dSceneObject.h"
#include "host/hostMemory.h"
#include "platform/platform.h"
#include "windows/glFunctions.h"

// One untextured quad over the object's corners in its blend colour, with the object's own
// blending.
class BenchQuadObject : public o2dSceneObject
{
   typedef o2dSceneObject Parent;

public:
   ConsoleClass(BenchQuadObject);

   void renderObject(const RectF&, const RectF&) override
   {
      glDisable(GL_TEXTURE_2D);
      setBlendOptions();
      const o2dVector* corners = getWorldCorners();
      glBegin(GL_QUADS);
      for (int index = 0; index < 4; ++index)
      {
         glVertex2f(corners[index].x, corners[index].y);
      }
      glEnd();
   }
};

ImplementConsoleClass(BenchQuadObject);

int runSceneRenderEngine(const char* self, const char* game)
{
   // Listed before start-up builds the class list from it, as the engine's own classes are.
   ConsoleDeclareClass(BenchQuadObject);
   Host::keepFreedMemoryForReuse();
   const char* arguments[] = {self, "-project", game};
   return Platform::winMain(3, arguments);
}
