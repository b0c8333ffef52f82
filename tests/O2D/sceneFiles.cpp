// Scene files: a whole scene saved in one binary file and loaded back in place of a scene's
// contents, damaged files refused, and scenes saved as script text with their mounts.
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "core/resManager.h"
#include "sim/simManager.h"
#include "support/consoleCapture.h"
#include "support/memoryStream.h"
#include "support/sceneScriptTest.h"
#include "support/scratchHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace
{
   using Messages = std::vector<std::string>;

   // Each test gets a scratch folder on top of the script test's scene, so a file saved under a
   // short name can be loaded back by the same name later in the test.
   class SceneFiles : public SceneScriptTest
   {
   protected:
      void SetUp() override
      {
         SceneScriptTest::SetUp();
         // A fatal failure here makes GoogleTest skip the test body, so nothing is written when
         // the folder could not be entered. TearDown still runs.
         ASSERT_TRUE(mFolder.enter("orbrix-scenefiles"));
      }

      void TearDown() override
      {
         // Torn down in the reverse order of SetUp: the folder is left while the base fixture is
         // still up.
         mFolder.leave();
         SceneScriptTest::TearDown();
      }

      std::string file(const std::string& name) const { return mFolder.path(name); }

      void writeFile(const std::string& name, const std::string& bytes) const
      {
         // The unnamed stream closes at the end of this statement, so the bytes are on disk before
         // the folder is added to the resource manager. Binary mode keeps a 0x0A byte from being
         // turned into a line ending of two characters.
         std::ofstream(file(name), std::ios::binary) << bytes;
         gResourceManager->addPath(mFolder.mRoot.c_str(), true);
      }

      // The scene saved by saveScene, as bytes.
      std::string savedBytes(const std::string& name)
      {
         // The check is not fatal: after a failed save the read still runs and the caller compares
         // whatever it returns. The file stays in the folder for a later loadScene.
         EXPECT_EQ(run("return Scene.saveScene(\"" + file(name) + "\");"), "1");
         return mFolder.readFile(name);
      }

      // The messages of a load that fails, and that it returned 0.
      Messages failedLoad(const std::string& name)
      {
         // Capturing starts just before the load, so messages from building the scene or the file
         // are not in the result.
         ConsoleCapture capture;
         EXPECT_EQ(run("return Scene.loadScene(\"" + file(name) + "\");"), "0") << name;
         return capture.texts();
      }

      std::string readFailure(const std::string& name) const
      {
         // A load that opened its file but could not use it ends with this message, after any
         // message that names the exact cause.
         return "o2dSceneGraph::loadScene() - Could not read SceneGraph contents from file '" + file(name) +
                "' for Scene-Load.";
      }

      static std::string bytes(std::initializer_list<unsigned char> values)
      {
         // Built from a range, not from a C string, so zero bytes are kept.
         return std::string(values.begin(), values.end());
      }

      ScratchHome mFolder;
   };

   // A scene's own settings as a fresh graph writes them: bin size 20, 256 bins, both sortings,
   // next serial id 1, no time, not paused, no force, not gravitic; then one object, whose class
   // name has 10 characters.
   const unsigned char FreshSceneStart[] = {
      0x32, 0x44, 0x53, 0x47, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA0, 0x41, 0x00, 0x01, 0x00, 0x00,
      0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0A,
   };
   // Compared with the bytes straight after the ten characters of the class name, at offset 41 +
   // 10 = 51 of a fresh file.
   const unsigned char TileMapPartStart[] = {0x01, 0x00, 0x00, 0x00, 0x32, 0x44, 0x53, 0x4F, 0x0B, 0x00, 0x00, 0x00};
   // Offset of the object count, which takes four bytes. The first class name's length byte
   // follows at 40 and the name itself at 41, and the tests cut and patch files by these offsets.
   constexpr size_t SettingsSize = 36;

   TEST_F(SceneFiles, AFreshSceneIsSavedAsItsSettingsAndItsTileMap)
   {
      const std::string saved = savedBytes("fresh.scene");
      const std::string start(std::begin(FreshSceneStart), std::end(FreshSceneStart));
      // Fatal, because substr throws when it starts past the end. The file must be longer than 41
      // + 10 + 12 = 63 bytes.
      ASSERT_GT(saved.size(), start.size() + 10 + sizeof(TileMapPartStart));
      EXPECT_EQ(saved.substr(0, start.size()), start);
      EXPECT_EQ(saved.substr(start.size(), 10), "o2dTileMap");
      EXPECT_EQ(saved.substr(start.size() + 10, sizeof(TileMapPartStart)),
                std::string(std::begin(TileMapPartStart), std::end(TileMapPartStart)));

      // The same bytes through the scene's stream part; a second write in the same pass adds
      // nothing.
      MemoryStream stream;
      // The key stands for one save pass. Both writes below use the same one, which is why the
      // second reports success and yet leaves the stream as it was.
      const U32 key = mGraph->nextSaveKey();
      EXPECT_TRUE(mGraph->saveStream(stream, key, 1));
      EXPECT_TRUE(mGraph->saveStream(stream, key, 1));
      EXPECT_EQ(stream.bytes(), saved);
   }

   TEST_F(SceneFiles, ASavedSceneLoadsBackInPlaceOfTheScenesObjects)
   {
      run("Scene.setScenePause(true); Scene.setConstantForce(\"1 2\", true); Scene.layerSortMode3 = \"X Axis\";"
          "new o2dSceneObject(Base) { scenegraph = Scene; Position = \"10 20\"; Size = \"4 2\"; Layer = 3; };"
          "new o2dSceneObject(Rider) { scenegraph = Scene; Position = \"1 1\"; Size = \"1 1\"; GraphGroup = 5; };"
          "Rider.mount(Base, \"0 -1\");");
      const std::string saved = savedBytes("round.scene");

      // Pause and force are reset so that the values checked after the load must come from the
      // file. The callbacks are defined only now, so the log starts with the load itself.
      run("$log = \"\"; Scene.setScenePause(false); Scene.stopConstantForce();"
          "function o2dSceneObject::onAddToScene(%this, %scene) { $log = $log @ \"+\" @ %this.getClassName() @ \" \"; }"
          "function o2dSceneObject::onRemoveFromScene(%this, %scene) { $log = $log @ \"-\" @ %this.getName() @ \" \"; }");
      EXPECT_EQ(run("return Scene.loadScene(\"" + file("round.scene") + "\");"), "1");
      // The old objects leave last joined first, and the lone "-" is the tile map, which has no
      // name. The saved objects then join in their saved order.
      EXPECT_EQ(run("return $log;"), "-Rider -Base - +o2dTileMap +o2dSceneObject +o2dSceneObject ");
      // Names are not restored, so the loaded copies must be reached by index. The loaded tile map
      // is an ordinary member of the scene, not its global one.
      EXPECT_EQ(run("return isObject(Base) SPC isObject(Rider) SPC Scene.getGlobalTileMap();"), "0 0 0");
      EXPECT_EQ(run("return Scene.getSceneObjectCount() SPC Scene.getScenePause() SPC Scene.getConstantForce();"),
                "3 1 1.000000 2.000000");
      EXPECT_TRUE(mGraph->getConstantForceGravitic());

      // Index 0 is the tile map, so Base and Rider come back at 1 and 2.
      run("$b = Scene.getSceneObject(1); $r = Scene.getSceneObject(2);"
          "$base = $b.Position SPC $b.Size SPC $b.Layer;"
          "$rider = $r.Size SPC $r.GraphGroup SPC ($r.getMountedParent() == $b) SPC $r.Position;");
      EXPECT_EQ(variable("$base"), "10.000 20.000 4.000 2.000 3");
      // The mount offset is measured in half sizes of the parent: Base is 2 high and sits at y 20,
      // so offset -1 puts the rider at 20 - 1 * 1 = 19.
      EXPECT_EQ(variable("$rider"), "1.000 1.000 5 1 10.000 19.000");

      // What was loaded saves to the same bytes.
      EXPECT_EQ(savedBytes("again.scene"), saved);
   }

   TEST_F(SceneFiles, AVersion2FileLoadsAndIsSavedBackAsVersion3)
   {
      run("new o2dSceneObject(Thing) { scenegraph = Scene; Position = \"7 8\"; };");
      const std::string version3 = savedBytes("three.scene");
      std::string version2 = version3;
      // The version number starts at offset 4, after the four header characters, with its low byte
      // first.
      version2[4] = 2;
      // Three reserved values after the settings: 0.0, 0.0 and 1.
      version2.insert(SettingsSize, bytes({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
      writeFile("two.scene", version2);
      EXPECT_EQ(run("return Scene.loadScene(\"" + file("two.scene") + "\");"), "1");
      EXPECT_EQ(run("$thing = Scene.getSceneObject(1); return $thing.Position;"), "7.000 8.000");
      // Equal to the version 3 bytes, so the three reserved values are dropped on load and do not
      // return on save.
      EXPECT_EQ(savedBytes("back.scene"), version3);
   }

   TEST_F(SceneFiles, DamagedFilesAreRefusedAndLeaveTheSceneEmpty)
   {
      const std::string good = savedBytes("good.scene");
      // Keeps the settings and object count, writes a new length byte and name, then goes on after
      // the old length byte and its ten characters. "NoSuchClass" gets length 11. This relies on
      // the first object being the tile map.
      auto withClassName = [&](const std::string& name) {
         std::string changed = good.substr(0, SettingsSize + 4);
         changed += char(name.size());
         return changed + name + good.substr(SettingsSize + 4 + 1 + 10);
      };
      // Bin size and bin count lie side by side at offsets 8 and 12, four bytes each.
      auto withBins = [&](float size, U32 count) {
         std::string changed = good;
         std::memcpy(changed.data() + 8, &size, 4);
         std::memcpy(changed.data() + 12, &count, 4);
         return changed;
      };
      // The messages are those expected before the closing read failure. An empty list means that
      // the closing one comes alone.
      struct Case
      {
         const char* name;
         std::string contents;
         std::vector<std::string> messages;
      };
      const std::vector<Case> cases = {
         {"header.scene", "2DSX" + good.substr(4), {"o2dSceneGraph::loadStream() - Invalid Stream Header ID!"}},
         {"version4.scene", good.substr(0, 4) + bytes({4, 0, 0, 0}) + good.substr(8),
          {"o2dSceneGraph::loadStream() - Could not find handler for Version 4!"}},
         {"unknown.scene", withClassName("NoSuchClass"),
          {"o2dSceneGraph::loadScene() - Could not create Classname 'NoSuchClass' for Scene-Load."}},
         {"script.scene", withClassName("ScriptObject"),
          {"o2dSceneGraph::loadScene() - Could not create Classname 'ScriptObject' for Scene-Load."}},
         {"truncated.scene", good.substr(0, good.size() - 3),
          {"o2dSceneGraph::loadScene() - Could not read object-class 'o2dTileMap' for Scene-Load."}},
         {"name.scene", good.substr(0, SettingsSize + 4 + 5), {}},
         {"settings.scene", good.substr(0, 20), {}},
         {"count.scene", good.substr(0, SettingsSize) + bytes({0xFF, 0xFF, 0xFF, 0xFF}), {}},
         {"nobins.scene", withBins(20.0f, 0), {}},
         {"manybins.scene", withBins(20.0f, 0x10000), {}},
         {"hugebins.scene", withBins(20.0f, 0xFFFFFFFF), {}},
         {"nansize.scene", withBins(std::numeric_limits<float>::quiet_NaN(), 16), {}},
      };
      // Each round adds Before, so the count of 0 shows that a refused file has still cost the
      // scene its old contents, tile map included.
      for (const Case& c : cases)
      {
         run("new o2dSceneObject(Before) { scenegraph = Scene; };");
         writeFile(c.name, c.contents);
         std::vector<std::string> expected = c.messages;
         expected.push_back(readFailure(c.name));
         EXPECT_EQ(failedLoad(c.name), expected) << c.name;
         EXPECT_EQ(run("return Scene.getSceneObjectCount() SPC isObject(Before);"), "0 0") << c.name;
         // The scene goes on working.
         EXPECT_EQ(mGraph->getContainerBinCount(), 256) << c.name;
         run("new o2dSceneObject(After) { scenegraph = Scene; }; After.delete();");
      }
   }

   TEST_F(SceneFiles, AFileThatCannotBeOpenedLeavesTheSceneAsItWas)
   {
      run("new o2dSceneObject(Kept) { scenegraph = Scene; };");
      EXPECT_EQ(failedLoad("missing.scene"),
                Messages{"o2dSceneGraph::loadScene() - Could not Open File '" + file("missing.scene") +
                         "' for Scene-Load."});
      // The tile map and Kept. The file is opened before the scene is cleared, so a wrong path
      // costs nothing.
      EXPECT_EQ(run("return Scene.getSceneObjectCount() SPC isObject(Kept);"), "2 1");

      // A plain file stands where the path needs a folder, so the save cannot open its target.
      writeFile("plain", "x");
      const std::string inside = file("plain/inside.scene");
      ConsoleCapture capture;
      EXPECT_EQ(run("return Scene.saveScene(\"" + inside + "\");"), "0");
      EXPECT_EQ(capture.texts(),
                Messages{"o2dSceneGraph::saveScene() - Could not open File '" + inside + "' for Scene-Save."});
   }

   TEST_F(SceneFiles, SavingRunsTheQueuedSafeDeletesFirst)
   {
      run("new o2dSceneObject(Doomed) { scenegraph = Scene; }; $deleted = \"\";"
          "function Scene::onSafeDelete(%this, %object) { $deleted = $deleted @ %object.getName(); }");
      // Not ready for a tick's deletes: only a forced run deletes it.
      dynamic_cast<o2dSceneObject*>(Sim::findObject("Doomed"))->setHaltWhenDeletePending(false);
      run("Doomed.safeDelete();");
      tick();
      EXPECT_EQ(run("return isObject(Doomed);"), "1");
      const std::string saved = savedBytes("after.scene");
      EXPECT_EQ(run("return $deleted SPC isObject(Doomed);"), "Doomed 0");
      // Only the tile map was written.
      EXPECT_EQ(saved[SettingsSize], 1);
   }

   TEST_F(SceneFiles, ObjectsOwnedByAnotherObjectAreLeftToTheirOwner)
   {
      run("new o2dSceneObject(Owned) { scenegraph = Scene; };");
      dynamic_cast<o2dSceneObject*>(Sim::findObject("Owned"))->setOwnerManaged(true);
      // Owned is in the scene, yet the count is 1 for the tile map alone.
      EXPECT_EQ(savedBytes("owned.scene")[SettingsSize], 1);
   }

   TEST_F(SceneFiles, ScriptTextLeavesTheTileMapOutAndPostInitRestoresMounts)
   {
      run("new o2dSceneObject(Parent) { scenegraph = Scene; Position = \"5 5\"; Size = \"2 2\"; };"
          "new o2dSceneObject(Child) { scenegraph = Scene; };");
      MemoryStream stream;
      mGraph->write(stream, 0);
      const std::string text = stream.bytes();
      EXPECT_EQ(text.find("o2dTileMap"), std::string::npos) << text;
      EXPECT_NE(text.find("new o2dSceneObject(Child)"), std::string::npos) << text;
      // Writing must leave no mount numbers behind on the objects.
      EXPECT_EQ(run("return Parent.mountID @ Child.mountToID;"), "");
      EXPECT_EQ(run("return Scene.isMember(Scene.getGlobalTileMap()) SPC Scene.getSceneObjectCount();"), "1 3");

      // As a saved script would hold them: Child names Parent's number.
      run("Parent.mountID = 2; Child.mountToID = 2; Child.mountOffset = \"1 0\"; Scene.performPostInit();");
      EXPECT_EQ(run("return Child.getMountedParent() == Parent.getId();"), "1");
      EXPECT_EQ(run("return Child.Position;"), "6.000 5.000");
      EXPECT_EQ(run("return Parent.mountID @ Child.mountToID;"), "");
      EXPECT_EQ(o2dSceneGraph::getLastAdded(), nullptr);
   }

   TEST_F(SceneFiles, ObjectsDeletedByCallbacksDuringALoadAreNotMountedTo)
   {
      run("new o2dSceneObject(Base) { scenegraph = Scene; };"
          "new o2dSceneObject(Rider) { scenegraph = Scene; }; Rider.mount(Base);");
      savedBytes("mounted.scene");
      // The first object deletes the one before it as it joins: the rider finds no parent.
      run("function o2dSceneObject::onAddToScene(%this, %scene) {"
          "   if (%scene.getSceneObjectCount() == 3) %scene.getSceneObject(1).delete(); }");
      EXPECT_EQ(run("return Scene.loadScene(\"" + file("mounted.scene") + "\");"), "1");
      EXPECT_EQ(run("return Scene.getSceneObjectCount() SPC Scene.getSceneObject(1).getIsMounted();"), "2 0");
   }
}
