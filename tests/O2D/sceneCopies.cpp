// Copies of scene objects: clones and copies through the in-memory stream, the copy hook, and what
// a saved script of an object leaves out.
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "support/memoryStream.h"
#include "support/scriptSimTest.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   // Builds a scene and an object from script, copies the object in several ways and checks what
   // came across. clone() makes a new object, copy() fills an existing one from its argument, and
   // copyTo() does the same from C++ in the other direction. The script calls carry the dynamic
   // field "note" only when asked to. Position, layer and scene come along in each case.
   // savedScript() writes an object into memory, so that a test can search the text for fields
   // that should or should not be there.
   class SceneCopies : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         run("new o2dSceneGraph(CopyScene);"
             "new o2dSceneObject(Original) { scenegraph = CopyScene; Position = \"3 4\"; Layer = 6; note = \"kept\"; };");
      }

      static std::string savedScript(const char* objectName)
      {
         MemoryStream stream;
         // The lookup isn't checked, so the name must belong to an existing object.
         Sim::findObject(objectName)->write(stream, 0);
         return stream.bytes();
      }
   };

   TEST_F(SceneCopies, ACloneJoinsTheSameSceneAtTheSamePlaceWithFieldsOnlyWhenAsked)
   {
      run("function o2dSceneObject::onAddToScene(%this, %graph) { $joined = $joined @ %this @ \" \"; }");
      // The count is read first and compared by difference, since the scene holds more than
      // Original: another test finds a tile map at index 0.
      const std::string count = run("return CopyScene.getCount();");
      const std::string id = run("return Original.clone();");
      // A failed clone returns "0", so this stops the test before the id is used for a lookup.
      ASSERT_NE(id, "0");
      auto* clone = dynamic_cast<o2dSceneObject*>(Sim::findObject(id.c_str()));
      ASSERT_NE(clone, nullptr);
      // One id and one space mean that the hook ran once, for the clone alone.
      EXPECT_EQ(variable("joined"), id + " ");
      EXPECT_EQ(run("return CopyScene.getCount();"), std::to_string(std::stoi(count) + 1));
      EXPECT_EQ(run("return " + id + ".Position SPC " + id + ".Layer;"), "3.000 4.000 6");
      EXPECT_EQ(run("return " + id + ".note;"), "");
      // Serial ids aren't part of the copied state; the clone has to have its own.
      EXPECT_NE(clone->getSerialId(), static_cast<o2dSceneObject*>(Sim::findObject("Original"))->getSerialId());

      const std::string withFields = run("return Original.clone(true);");
      EXPECT_EQ(run("return " + withFields + ".note;"), "kept");
   }

   TEST_F(SceneCopies, ObjectsOutsideAScenePrintTheirMessages)
   {
      run("new o2dSceneObject(Loose) { Layer = 2; };");
      // The id is needed for the expected messages, which name the object by number.
      const std::string looseId = run("return Loose.getId();");
      ConsoleCapture capture;
      // Each call is refused for its own reason and returns "0": no scene, a source without a
      // scene, a scene in place of a scene object, an object of another type, and saving or
      // loading outside a scene. The messages are compared in the same order as the calls.
      EXPECT_EQ(run("return Loose.clone();"), "0");
      EXPECT_EQ(run("return Original.copy(Loose);"), "0");
      EXPECT_EQ(run("return Original.copy(CopyScene);"), "0");
      EXPECT_EQ(run("return Original.copy(CopyScene.getObject(0));"), "0");
      EXPECT_EQ(run("return Loose.saveCopy(\"/tmp/never.bin\");"), "0");
      EXPECT_EQ(run("return Loose.loadCopy(\"/tmp/never.bin\");"), "0");
      EXPECT_EQ(capture.texts(),
                (std::vector<std::string>{
                   "o2dSceneObject::clone() - Cannot Clone Object (" + looseId + "); not in a scene!",
                   "o2dSceneObject::copy() - Cannot Copy Source Object (" + looseId + "); not in a scene!",
                   "o2dSceneObject::copy() - Couldn't find/Invalid object 'CopyScene'.",
                   "o2dSceneObject::copy() - Cannot Copy; Objects are not the same type! (o2dTileMap)->(o2dSceneObject)",
                   "o2dSceneObject::saveCopy() - Cannot Save a Copy; not in a scene!",
                   "o2dSceneObject::loadCopy() - Cannot Load a copy; not in a scene!",
                }));
   }

   TEST_F(SceneCopies, ACopyJoinsTheSourcesSceneAndTakesItsState)
   {
      run("new o2dSceneGraph(OtherScene);"
          "new o2dSceneObject(Target) { scenegraph = OtherScene; Layer = 1; };");
      EXPECT_EQ(run("return Target.copy(Original);"), "1");
      // Target began in OtherScene, so the copy has to move it, not just fill it in.
      EXPECT_EQ(static_cast<o2dSceneObject*>(Sim::findObject("Target"))->getSceneGraph(),
                Sim::findObject("CopyScene"));
      // The space at the end is followed by an empty note, since the field wasn't asked for.
      EXPECT_EQ(run("return Target.Position SPC Target.Layer SPC Target.note;"), "3.000 4.000 6 ");
      EXPECT_EQ(run("return Target.copy(Original, true) SPC Target.note;"), "1 kept");
   }

   TEST_F(SceneCopies, TheCopyHookCopiesLayersWithTheirMasksAndJoinsTheScene)
   {
      auto* source = static_cast<o2dSceneObject*>(Sim::findObject("Original"));
      source->addMountNode(o2dVector(0.5f, 0.5f));
      auto* destination = make<o2dSceneObject>();
      source->copyTo(destination);
      // The layer and its mask are held separately, and both must arrive: layer 6 goes with bit 6,
      // which is 64.
      EXPECT_EQ(destination->getLayer(), 6);
      EXPECT_EQ(destination->getLayerMask(), 1U << 6);
      EXPECT_EQ(destination->getSceneGraph(), source->getSceneGraph());
      EXPECT_EQ(destination->getPhysics().getPosition().x, 3.0f);
      EXPECT_EQ(destination->getLinkPoints().size(), 1U);
      // Unlike the script's copy(), the hook brings dynamic fields without being asked.
      EXPECT_EQ(run("return " + std::to_string(destination->getId()) + ".note;"), "kept");
   }

   TEST_F(SceneCopies, ASavedScriptLeavesOutTheSceneTheMountAndAutomaticMass)
   {
      const std::string text = savedScript("Original");
      EXPECT_NE(text.find("Position = \"3.000 4.000\""), std::string::npos) << text;
      // The spaces before Mass and Inertia keep to whole field names. Without them, "Inertia = "
      // would also match the end of "AutoMassInertia = ".
      for (const char* absent : {"scenegraph", "MountOffset", "MountForce", "MountTrackRotation", "MountOwned",
                                 "MountInheritAttributes", "   Mass = ", "   Inertia = "})
      {
         EXPECT_EQ(text.find(absent), std::string::npos) << absent << '\n' << text;
      }
      // Once the mass is no longer worked out automatically, the two values must be saved or they
      // would be lost on loading.
      run("Original.AutoMassInertia = false;");
      const std::string manual = savedScript("Original");
      EXPECT_NE(manual.find("   Mass = "), std::string::npos) << manual;
      EXPECT_NE(manual.find("   Inertia = "), std::string::npos) << manual;
   }
}
