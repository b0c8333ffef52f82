// Tile layers as collision receivers: the bodies of receiving tiles under an area, placed on their
// cells once per tick, wrapped columns, a sender told which tiles it hit, and a layer-wide polygon
// cut into the tiles it covers.
#include "support/guiTestFixture.h"
#include "support/imageMapFiles.h"

#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dTileLayer.h"
#include "O2D/o2dTileMap.h"

#include <string>
#include <vector>

namespace
{
   // The layer is one row of four unit tiles from (0, 0) to (4, 1), so cell x has its centre at (x
   // + 0.5, 0.5). All four cells are filled, but only 1 and 2 receive collisions, which leaves 0
   // and 3 to show what must not be reported.
   class TileCollisions : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         makeImageMap("tilesMap", mImages.writeFilledImage("tiles", 40, 8), "cellWidth = 8; cellHeight = 8;");
         mGraph = make<o2dSceneGraph>("Scene");
         auto* map = dynamic_cast<o2dTileMap*>(mGraph->getGlobalTileMap());
         ASSERT_NE(map, nullptr);
         mLayer = map->createTileLayer(4, 1, 1.0f, 1.0f);
         mLayer->assignName("Layer");
         mLayer->setArea(o2dVector(0.0f, 0.0f), o2dVector(4.0f, 1.0f));
         // The layer only receives: the first flag is for sending, the second for receiving.
         mLayer->setCollisionActive(false, true);
         // The cells are filled before the collision flags are set, because the flags belong to
         // the tiles and not to the bare cells.
         for (S32 x = 0; x < 4; x++)
         {
            mLayer->setStaticTile(x, 0, "tilesMap", 0);
         }
         run("Layer.setTileCollisionActive(1, 0, 1); Layer.setTileCollisionActive(2, 0, 1);");
         tick();
      }

      // One whole step of the scene. Bodies are placed at most once in a tick, so a test that
      // changes the layer and wants fresh places calls this first.
      void tick()
      {
         mGraph->interpolateTick(0.0f);
         mGraph->processTick();
      }

      // Writes each body as its cell name and place, in the order the layer gives them. The
      // numbers are cut to three characters, so 1.500000 reads "1.5" and 50.000000 reads "50.".
      std::vector<std::string> bodiesIn(const RectF& area)
      {
         std::vector<std::string> found;
         for (o2dPhysics* body : mLayer->getCollisionAreaPhysics(area))
         {
            const o2dVector& at = body->getPosition();
            found.push_back(std::string(body->getName()) + " at " + std::to_string(at.x).substr(0, 3) + " " +
                            std::to_string(at.y).substr(0, 3));
         }
         return found;
      }

      std::string text(const std::string& script) { return run("return " + script + ";"); }

      ImageMapFolder mImages;
      SimObjectPtr<o2dSceneGraph> mGraph;
      o2dTileLayer* mLayer = nullptr;
   };

   using Texts = std::vector<std::string>;

   // The rectangle is a corner and a size, so the first one runs from x 0.2 to 3.2 and touches all
   // four cells; only the two receivers answer.
   TEST_F(TileCollisions, AnAreaGetsTheBodiesOfItsReceivingTilesEachOnItsCell)
   {
      EXPECT_EQ(bodiesIn(RectF(0.2f, 0.2f, 3.0f, 0.5f)), (Texts{"1 0 at 1.5 0.5", "2 0 at 2.5 0.5"}));
      EXPECT_EQ(bodiesIn(RectF(0.2f, 0.2f, 0.5f, 0.5f)), Texts{}) << "tile 0 receives no collisions";
      EXPECT_EQ(bodiesIn(RectF(10.0f, 10.0f, 1.0f, 1.0f)), Texts{}) << "outside the layer";
      // Moves a body away by hand to show when places are worked out. A second query in the same
      // tick still finds it at 50, and the query after the next tick finds it back on its cell.
      mLayer->getCollisionAreaPhysics(RectF(1.2f, 0.2f, 0.5f, 0.5f))[0]->setPosition(o2dVector(50.0f, 50.0f));
      EXPECT_EQ(bodiesIn(RectF(1.2f, 0.2f, 0.5f, 0.5f)), Texts{"1 0 at 50. 50."}) << "placed once per tick";
      tick();
      EXPECT_EQ(bodiesIn(RectF(1.2f, 0.2f, 0.5f, 0.5f)), Texts{"1 0 at 1.5 0.5"});
   }

   // A pan of -1 puts column -1 over the first cell. With wrap on, that is column 3, and its body
   // must stand where it is seen, at x 0.5, and not at its own 3.5.
   TEST_F(TileCollisions, AWrappedLayerPannedOneTileLeftReportsItsLastColumnFirst)
   {
      run("Layer.setTileCollisionActive(3, 0, 1); Layer.setWrapX(1); Layer.setPanPosition(-1, 0);");
      tick();
      EXPECT_EQ(bodiesIn(RectF(0.2f, 0.2f, 0.5f, 0.5f)), Texts{"3 0 at 0.5 0.5"});
      // With wrap off, column -1 does not exist, so the same area is empty. No tick comes between,
      // so the query must read the wrap setting as it is now.
      run("Layer.setWrapX(0);");
      EXPECT_EQ(bodiesIn(RectF(0.2f, 0.2f, 0.5f, 0.5f)), Texts{});
   }

   TEST_F(TileCollisions, ASenderOverTwoReceivingTilesHearsOfEachByName)
   {
      // The handler collects the tile argument, which names the cell that was hit, so the final
      // text shows which tiles were reported, how often and in what order.
      run("function o2dSceneObject::onCollision(%this, %other, %own, %tile) { $hits = $hits @ %tile @ \";\"; }"
          "$hits = \"\";");
      auto* sender = make<o2dSceneObject>("TileHitter");
      mGraph->addToScene(sender);
      // The sender starts above the layer and spans x 0.6 to 3.4, over part of all four cells;
      // tiles 0 and 3 must still stay silent.
      sender->setArea(o2dVector(0.6f, -2.0f), o2dVector(3.4f, -1.5f));
      sender->setCollisionActive(true, false);
      sender->setCollisionPhysics(false, false);
      sender->setCollisionCallback(true);
      // At 100 units a second, a tick of 0.032 seconds moves the sender 3.2 units, so its lower
      // edge goes from -1.5 to 1.7 and its upper edge from -2 to 1.2. It is past the layer after
      // one move, so hits must be found along the way and not where it stops.
      sender->getPhysics().setGrossLinearVelocity(o2dVector(0.0f, 100.0f));
      tick();
      tick();
      EXPECT_EQ(variable("$hits"), "1 0;2 0;");
   }

   // The polygon is given in the layer's own space, -1 to 1 on each axis, and each tile gets its
   // piece in the tile's own -1 to 1 space.
   TEST_F(TileCollisions, ALayerPolygonIsCutIntoTheTilesItCovers)
   {
      run("Layer.createLayer(2, 2, 1, 1);");
      for (S32 x = 0; x < 2; x++)
      {
         for (S32 y = 0; y < 2; y++)
         {
            mLayer->setStaticTile(x, y, "tilesMap", 0);
         }
      }
      // With y pointing down, this is the lower right half of the layer, cut along the line from
      // (-1, 1) to (1, -1) through the centre. Tile (1, 1) is covered whole and gets four corners;
      // (1, 0) and (0, 1) are cut in half and get three.
      const o2dVector triangle[3] = {o2dVector(-1.0f, 1.0f), o2dVector(1.0f, 1.0f), o2dVector(1.0f, -1.0f)};
      mLayer->setCollisionPolyCustom(3, triangle);
      EXPECT_EQ(text("Layer.getTileCollision(1, 1)"),
                "1 1.000000 1.000000 4 -1.000000 -1.000000 1.000000 -1.000000 1.000000 1.000000 -1.000000 1.000000 ");
      EXPECT_EQ(text("getWords(Layer.getTileCollision(1, 0), 0, 3)"), "1 1.000000 1.000000 3");
      EXPECT_EQ(text("getWords(Layer.getTileCollision(0, 1), 0, 3)"), "1 1.000000 1.000000 3");
      // Tile (0, 0) only touches the cut at the layer's centre point, so it gets no piece: its
      // first word, the active flag, stays 0 and it keeps the four points it had.
      EXPECT_EQ(text("getWords(Layer.getTileCollision(0, 0), 0, 3)"), "0 1.000000 1.000000 4") << "left as it was";
   }
}
