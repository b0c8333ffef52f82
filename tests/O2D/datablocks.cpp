// The 2D datablocks: their validity, the set that holds them while any exists, the field type that
// points at one, and configurations applied to scene objects.
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dSceneObjectDatablock.h"
#include "support/scriptSimTest.h"

#include <gtest/gtest.h>

namespace
{
   // Runs small TorqueScript programs that declare 2D datablocks and compares the text they return
   // with the expected text. Some tests also look up the C++ object behind a script name to check
   // its validity or its list of users. Declaring and deleting datablocks changes global state, so
   // the order of steps inside a test matters.
   class Datablocks : public ScriptSimTest
   {
   };

   TEST_F(Datablocks, TheSetIsRegisteredWhileAnyDatablockExists)
   {
      // Read before the first declaration: with no 2D datablock alive the function answers 0, the
      // same answer expected after the last delete below.
      EXPECT_EQ(run("return getO2DDatablockSet();"), "0");
      run("datablock o2dSceneObjectDatablock(FirstConfig) { Layer = 1; };"
          "datablock o2dSceneGraphDatablock(SecondConfig) { containerBinCount = 4; };");
      EXPECT_NE(run("return getO2DDatablockSet();"), "0");
      EXPECT_EQ(run("return getO2DDatablockSet().getCount();"), "2");
      EXPECT_EQ(run("return FirstConfig.getIsValid() SPC SecondConfig.getDatablockClassName();"),
                "1 o2dSceneGraphDatablock");

      // The pointer follows the object's life: once the script deletes FirstConfig it reads as
      // null, and isValid must answer false for it instead of touching freed memory.
      SimObjectPtr<o2dBaseDatablock> held = dynamic_cast<o2dBaseDatablock*>(Sim::findObject("FirstConfig"));
      ASSERT_TRUE(o2dBaseDatablock::isValid(held));
      run("FirstConfig.delete();");
      EXPECT_FALSE(o2dBaseDatablock::isValid(held));
      // One of the two is still alive, so the set must stay; it goes with the delete of
      // SecondConfig.
      EXPECT_NE(run("return getO2DDatablockSet();"), "0");
      run("SecondConfig.delete();");
      EXPECT_EQ(run("return getO2DDatablockSet();"), "0");
   }

   // Only restitution is given in the declaration, so the other four values come from the class
   // itself.
   TEST_F(Datablocks, ACollisionMaterialHoldsItsDefaults)
   {
      EXPECT_EQ(run("datablock o2dCollisionMaterialDatablock(Rubber) { restitution = 0.5; };"
                    "return Rubber.friction SPC Rubber.restitution SPC Rubber.inertialmoment SPC "
                    "Rubber.automassinertia"
                    " SPC Rubber.getDatablockClassName();"),
                "0.3 0.5 16.6 1 o2dCollisionMaterialDatablock");
   }

   // No object is called "names nothing", yet the text is kept and reads the same through the
   // method and the field: the name is stored without a lookup.
   TEST_F(Datablocks, TheDefaultConfigurationNameIsAnyText)
   {
      EXPECT_EQ(run("datablock o2dSceneObjectDatablock(Named) { Layer = 2; };"
                    "Named.setDefaultConfigDatablock(\"names nothing\");"
                    "return Named.getDefaultConfigDatablock() @ \"|\" @ Named.defaultConfig;"),
                "names nothing|names nothing");
   }

   TEST_F(Datablocks, APointerFieldTakesOnly2DDatablocks)
   {
      ConsoleCapture capture;
      // The brackets make an empty field visible in the result. The field reads back as the
      // datablock's id, then as nothing after clearing, and stays empty when PlainThing is
      // refused.
      EXPECT_EQ(run("datablock o2dSceneGraphDatablock(Bins) { containerBinSize = 8; };"
                    "$graph = new o2dSceneGraph() { config = Bins; };"
                    "$text = $graph.config $= Bins.getId();"
                    "$graph.config = \"\"; $text = $text SPC \"[\" @ $graph.config @ \"]\";"
                    "new SimObject(PlainThing); $graph.config = PlainThing;"
                    "$text = $text SPC \"[\" @ $graph.config @ \"]\";"
                    "$graph.delete(); return $text;"),
                "1 [] []");
      // The whole list is compared, so the two accepted assignments must print nothing.
      EXPECT_EQ(capture.texts(),
                (std::vector<std::string>{
                   "Object 'PlainThing' is not a member of the 'o2dBaseDatablock' data block class"}));
   }

   TEST_F(Datablocks, ConfigurationsApplyTheirFieldsOnce)
   {
      run("datablock o2dSceneObjectDatablock(Spinner) { AngularVelocity = 45; Layer = 7; Paused = true; };"
          "new o2dSceneObject(Configured) { config = Spinner; };");
      EXPECT_EQ(run("return Configured.AngularVelocity SPC Configured.Layer SPC Configured.Paused;"),
                "45 7 1");
      auto* datablock = dynamic_cast<o2dSceneObjectDatablock*>(Sim::findObject("Spinner"));
      ASSERT_NE(datablock, nullptr);
      EXPECT_EQ(datablock->getUsers().size(), 1U);
      // The object is created straight after a datablock in the same script, and must not land in
      // the datablocks' group.
      EXPECT_NE(Sim::findObject("Configured")->getGroup(), Sim::findObject("DataBlockGroup"));

      // Later changes of the datablock do not reach the object.
      run("Spinner.Layer = 9;");
      EXPECT_EQ(run("return Configured.Layer;"), "7");
      // An unknown name still releases the old datablock, so its user count falls to 0, while the
      // name that reads back stays Spinner. Only the call without an argument empties the name.
      run("Configured.setConfigDatablock(\"Nowhere\");");
      EXPECT_EQ(datablock->getUsers().size(), 0U);
      EXPECT_EQ(run("return Configured.getConfigDatablock();"), "Spinner");
      run("Configured.setConfigDatablock();");
      EXPECT_EQ(run("return Configured.getConfigDatablock();"), "");
      run("Configured.delete();");
      EXPECT_EQ(datablock->getUsers().size(), 0U);
   }
}
