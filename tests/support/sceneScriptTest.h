#pragma once
// A scene graph named "Scene" that scripts drive, ticked by hand, with named objects in it.

#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "support/scriptSimTest.h"

#include <string>
#include <vector>

class SceneScriptTest : public ScriptSimTest
{
protected:
   void SetUp() override
   {
      ScriptSimTest::SetUp();
      mGraph = make<o2dSceneGraph>("Scene");
   }

   o2dSceneObject* addObject(const char* name)
   {
      auto* object = make<o2dSceneObject>(name);
      mGraph->addToScene(object);
      return object;
   }

   // Ticks with the frame drawn before each, as the tick manager runs them.
   void tick(U32 count = 1)
   {
      for (U32 index = 0; index < count && !mGraph.isNull(); index++)
      {
         mGraph->interpolateTick(0.0f);
         if (!mGraph.isNull())
         {
            mGraph->processTick();
         }
      }
   }

   // The console lines that running the script printed.
   static std::vector<std::string> messages(const char* script)
   {
      ConsoleCapture capture;
      run(script);
      return capture.texts();
   }

   SimObjectPtr<o2dSceneGraph> mGraph;
};
