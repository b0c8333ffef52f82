// Path grids over tile layers and their A* results: what tiles block and cost, the search's
// neighbour order, corner rule, ties and early stop node for node, the optimiser, the queries
// along a path, the grid's list of results, debug markers, and the refusals of bad input.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"
#include "support/imageMapFiles.h"

#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dShapeVector.h"
#include "O2D/pathAStar2d.h"
#include "O2D/pathGrid2d.h"

#include <string>
#include <vector>

namespace
{
   class PathSearch : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         ASSERT_NE(makeImageMap("tilesMap", mImages.writeFilledImage("tiles", 8, 8), "imageMode = FULL;"), nullptr);
         run("new o2dSceneGraph(Scene);");
      }

      std::string text(const std::string& script) { return run("return " + script + ";"); }

      // A layer named Layer of 1 x 1 tiles from the origin, one text per row: '.' leaves the cell
      // empty, '#' is a tile whose custom data is "10", a digit a tile with that digit; and a grid
      // named Grid over it.
      void makeGrid(const std::vector<std::string>& rows)
      {
         const std::string w = std::to_string(rows[0].size());
         const std::string h = std::to_string(rows.size());
         std::string script = "$layer = Scene.getGlobalTileMap().createTileLayer(" + w + ", " + h +
                              ", 1, 1);\n$layer.setName(Layer);\nLayer.setArea(\"0 0 " + w + " " + h + "\");\n";
         for (size_t y = 0; y < rows.size(); y++)
         {
            for (size_t x = 0; x < rows[y].size(); x++)
            {
               const char c = rows[y][x];
               if (c == '.')
               {
                  continue;
               }
               const std::string cell = std::to_string(x) + " " + std::to_string(y);
               script += "Layer.setStaticTile(\"" + cell + "\", tilesMap);\nLayer.setTileCustomData(\"" + cell +
                         "\", \"" + (c == '#' ? std::string("10") : std::string(1, c)) + "\");\n";
            }
         }
         run(script);
         // The layer's corners follow its place at the next tick.
         tickScene();
         run("new pathGrid2d(Grid);\nScene.addToScene(Grid);\nGrid.setTileLayer(Layer);");
      }

      void tickScene() { dynamic_cast<o2dSceneGraph*>(Sim::findObject("Scene"))->processTick(); }

      // Every node's world point, "x y" with the path's own decimals, rounded to tenths.
      std::vector<std::string> nodes(const std::string& path)
      {
         auto* result = dynamic_cast<pathAStar2d*>(Sim::findObject(path.c_str()));
         std::vector<std::string> points;
         if (!result)
         {
            return points;
         }
         for (U32 index = 0; index < result->getNodeCount(); index++)
         {
            const o2dVector point = result->getNodeWorld(index);
            char buffer[64];
            snprintf(buffer, sizeof(buffer), "%.1f %.1f", point.x, point.y);
            points.push_back(buffer);
         }
         return points;
      }

      // The path's nodes from the centre of the start tile to the centre of the end tile.
      std::vector<std::string> route(const std::string& from, const std::string& to, bool cutCorners = true,
                                     bool optimise = false)
      {
         const std::string path = text("Grid.createPath(\"" + from + "\", \"" + to + "\", " +
                                       (cutCorners ? "true" : "false") + ", " + (optimise ? "true" : "false") + ")");
         return nodes(path);
      }

      ImageMapFolder mImages;
   };

   using Nodes = std::vector<std::string>;

   TEST_F(PathSearch, AStraightCorridorGivesOneNodePerTileAndOptimisesToItsEnds)
   {
      makeGrid({"....."});
      const std::string path = text("Grid.createPath(\"0.5 0.5\", \"4.5 0.5\", false, false)");
      EXPECT_EQ(text(path + ".getSteps() SPC " + path + ".getDistance()"), "4 4");
      EXPECT_EQ(nodes(path), (Nodes{"0.5 0.5", "1.5 0.5", "2.5 0.5", "3.5 0.5", "4.5 0.5"}));
      EXPECT_EQ(text(path + ".getLinearWorld(2)"), "2.500000 0.500000");
      EXPECT_EQ(text(path + ".getSplineWorld(2.5)"), "3.000000 0.500000");
      EXPECT_EQ(text(path + ".getLinearAngle(1)"), "90");
      EXPECT_EQ(text(path + ".getPathCoordsList()"),
                "0.500000 0.500000 1.500000 0.500000 2.500000 0.500000 3.500000 0.500000");
      EXPECT_EQ(text(path + ".getNodeWorldCoords(4)"), "4.500000 0.500000");

      const std::string optimised = text("Grid.createPath(\"0.5 0.5\", \"4.5 0.5\", false, true)");
      EXPECT_EQ(text(optimised + ".getSteps() SPC " + optimised + ".getDistance()"), "1 4");
      EXPECT_EQ(text(optimised + ".getPathCoordsList()"), "0.500000 0.500000");
      EXPECT_EQ(nodes(optimised), (Nodes{"0.5 0.5", "4.5 0.5"}));
      EXPECT_EQ(text("Grid.getPathCount() SPC Grid.getPath(0) SPC Grid.getPath(1)"), "2 " + path + " " + optimised);
   }

   TEST_F(PathSearch, TheStartNodeIsTheExactPointAndTheLastHeadingIsTheArrivingOne)
   {
      makeGrid({"....", "....", "...."});
      const std::string path = text("Grid.createPath(\"0.2 2.9\", \"3.5 0.5\", true, false)");
      ASSERT_NE(path, "0");
      auto* result = dynamic_cast<pathAStar2d*>(Sim::findObject(path.c_str()));
      ASSERT_NE(result, nullptr);
      EXPECT_EQ(nodes(path), (Nodes{"0.2 2.9", "1.5 1.5", "2.5 1.5", "3.5 0.5"}));
      // Right, then up and to the right; the destination keeps the heading it is reached on.
      EXPECT_EQ(S32(result->getNode(1).heading + 0.5f), 90);
      EXPECT_EQ(S32(result->getNode(2).heading + 0.5f), 45);
      EXPECT_EQ(S32(result->getNode(3).heading + 0.5f), 45);
      EXPECT_FLOAT_EQ(result->getNode(3).length, 0.0f);
      F32 sum = 0.0f;
      for (U32 index = 0; index < result->getNodeCount(); index++)
      {
         sum += result->getNode(index).length;
      }
      EXPECT_NEAR(sum, result->getDistance(), 1e-5f);
   }

   TEST_F(PathSearch, BlockedTilesStopTheSearchAndEndPointsMustBeFreeAndOnTheGrid)
   {
      makeGrid({"..#.."});
      ConsoleCapture console;
      EXPECT_EQ(text("Grid.createPath(\"0.5 0.5\", \"4.5 0.5\", true, false)"), "0");
      EXPECT_EQ(text("Grid.getPathCount()"), "0");
      EXPECT_TRUE(console.texts().empty());
      EXPECT_EQ(text("Grid.createPath(\"0.5 0.5\", \"2.5 0.5\", true, false)"), "0");
      EXPECT_EQ(text("Grid.createPath(\"0.5 0.5\", \"9.5 0.5\", true, false)"), "0");
      EXPECT_EQ(text("Grid.createPath(\"0.5\", \"1.5 0.5\", true, false)"), "0");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{
                   "PathAStar2d::calculate( sX / sY, dX / dY ) - start or end points are blocked",
                   "PathAStar2d::calculate( sX / sY, dX / dY ) - start or end points are not on the grid",
                   "pathGrid2d::calculate( sX / sy , dX dY ) - Invalid number of parameters!"}));
   }

   TEST_F(PathSearch, StartAndDestinationInOneTileLeadToTheFirstNeighbourPushedAndBack)
   {
      makeGrid({"...", "...", "..."});
      // From the middle the first move tried is up.
      EXPECT_EQ(route("1.5 1.5", "1.6 1.4"), (Nodes{"1.5 1.5", "1.5 0.5", "1.5 1.5"}));
      // In a corner up and left are off the grid: right comes first.
      EXPECT_EQ(route("0.5 0.5", "0.5 0.5"), (Nodes{"0.5 0.5", "1.5 0.5", "0.5 0.5"}));
   }

   TEST_F(PathSearch, TileDataBlocksAndWeightsCellsAndEverySearchReadsItAgain)
   {
      // Row 1 is a marsh of weight 3 with a wall in the middle; "12" and "-1" are free, as is "0".
      makeGrid({".......", "333#333", "......."});
      run("Layer.setStaticTile(\"0 2\", tilesMap); Layer.setTileCustomData(\"0 2\", \"12\");"
          "Layer.setStaticTile(\"6 2\", tilesMap); Layer.setTileCustomData(\"6 2\", \"-1\");"
          "Layer.setStaticTile(\"3 2\", tilesMap); Layer.setTileCustomData(\"3 2\", \"0\");");
      // Straight down through one marsh cell (cost 1 + 3) beats walking round.
      EXPECT_EQ(route("0.5 0.5", "0.5 2.5", true), (Nodes{"0.5 0.5", "0.5 1.5", "0.5 2.5"}));
      // The wall is stepped round, diagonally through the marsh (the left of the two equal ways
      // comes off the open list first); the destination's own weight is never counted, so a last
      // step onto the marsh costs nothing extra.
      EXPECT_EQ(route("3.5 0.5", "3.5 2.5", true), (Nodes{"3.5 0.5", "2.5 1.5", "3.5 2.5"}));
      EXPECT_EQ(route("3.5 0.5", "4.5 1.5", true), (Nodes{"3.5 0.5", "4.5 1.5"}));

      // Opening the wall for the grid lasts only until the next search reads the tiles again.
      run("Grid.setWeight(3, 1, 0);");
      EXPECT_EQ(route("3.5 0.5", "3.5 2.5", true), (Nodes{"3.5 0.5", "2.5 1.5", "3.5 2.5"}));
      // A change to the tiles is seen by the next search.
      run("Layer.setTileCustomData(\"3 1\", \"\");");
      EXPECT_EQ(route("3.5 0.5", "3.5 2.5", true), (Nodes{"3.5 0.5", "3.5 1.5", "3.5 2.5"}));
      run("Layer.clearTile(\"0 1\");");
      EXPECT_EQ(route("0.5 0.5", "0.5 2.5", true), (Nodes{"0.5 0.5", "0.5 1.5", "0.5 2.5"}));
   }

   TEST_F(PathSearch, ALayerLoadedFromItsFileBlocksAndWeighsAsItWasSaved)
   {
      makeGrid({"...", "9#.", "..."});
      const std::string name = mImages.path("walls.lyr");
      EXPECT_EQ(text("Layer.saveTileLayer(\"" + name + "\")"), "1");
      run("Layer.clearLayer();");
      EXPECT_EQ(route("0.5 2.5", "0.5 0.5"), (Nodes{"0.5 2.5", "0.5 1.5", "0.5 0.5"}));
      EXPECT_EQ(text("Layer.loadTileLayer(\"" + name + "\")"), "1");
      EXPECT_EQ(route("0.5 2.5", "0.5 0.5"), (Nodes{"0.5 2.5", "1.5 2.5", "2.5 1.5", "1.5 0.5", "0.5 0.5"}));
   }

   TEST_F(PathSearch, AnEndPointBlockedForTheGridIsRefusedBeforeTheTilesAreReadAgain)
   {
      makeGrid({"...."});
      ConsoleCapture console;
      run("Grid.setWeight(3, 0, 10);");
      EXPECT_EQ(text("Grid.createPath(\"0.5 0.5\", \"3.5 0.5\", true, false)"), "0");
      EXPECT_EQ(console.texts(), (std::vector<std::string>{
                                    "PathAStar2d::calculate( sX / sY, dX / dY ) - start or end points are blocked"}));
      // Weights out of range, and cells off the grid, change nothing.
      run("Grid.setWeight(1, 0, 11); Grid.setWeight(9, 0, 10); Grid.setWeight(-1, 0, 10);");
      EXPECT_EQ(route("0.5 0.5", "2.5 0.5"), (Nodes{"0.5 0.5", "1.5 0.5", "2.5 0.5"}));
   }

   // An 8 x 8 map with a wall ('#') and a costly marsh ('9'):
   const std::vector<std::string> WalledMarsh = {
      "........", //
      ".####...", //
      "....#...", //
      "....#...", //
      ".9999...", //
      ".9999.#.", //
      "......#.", //
      "........", //
   };

   TEST_F(PathSearch, OnAWeightedMapDiagonalCorneredAndFourWayPathsFollowTheSearchRules)
   {
      makeGrid(WalledMarsh);
      // Over the wall rather than through the marsh, cutting the wall's corners diagonally.
      EXPECT_EQ(route("0.5 2.5", "5.5 3.5", true), (Nodes{"0.5 2.5", "0.5 1.5", "1.5 0.5", "2.5 0.5", "3.5 0.5",
                                                           "4.5 0.5", "5.5 1.5", "5.5 2.5", "5.5 3.5"}));
      // Without cutting corners a diagonal step needs both cells beside it free: round the corners.
      EXPECT_EQ(route("0.5 2.5", "5.5 3.5", false),
                (Nodes{"0.5 2.5", "0.5 1.5", "0.5 0.5", "1.5 0.5", "2.5 0.5", "3.5 0.5", "4.5 0.5", "5.5 0.5",
                       "5.5 1.5", "5.5 2.5", "5.5 3.5"}));
      // Round the marsh rather than through it.
      EXPECT_EQ(route("0.5 3.5", "2.5 6.5", true), (Nodes{"0.5 3.5", "0.5 4.5", "0.5 5.5", "1.5 6.5", "2.5 6.5"}));
      run("Grid.setDiagonalMovement(false);");
      EXPECT_EQ(route("0.5 3.5", "2.5 6.5", true),
                (Nodes{"0.5 3.5", "0.5 4.5", "0.5 5.5", "0.5 6.5", "1.5 6.5", "2.5 6.5"}));
   }

   TEST_F(PathSearch, DiagonalMovementAffectsOnlyPathsCreatedAfterwards)
   {
      makeGrid({"...", "...", "..."});
      const std::string diagonal = text("Grid.createPath(\"0.5 0.5\", \"2.5 2.5\", true, false)");
      run("Grid.setDiagonalMovement(false);");
      const std::string fourWay = text("Grid.createPath(\"0.5 0.5\", \"2.5 2.5\", true, false)");
      EXPECT_EQ(text(diagonal + ".getSteps() SPC " + fourWay + ".getSteps()"), "2 4");
      EXPECT_EQ(text(diagonal + ".calculate(\"0.5 0.5\", \"2.5 2.5\") SPC " + diagonal + ".getSteps()"), "1 2");
      EXPECT_EQ(text(fourWay + ".calculate(\"0.5 0.5\", \"2.5 2.5\") SPC " + fourWay + ".getSteps()"), "1 4");
   }

   TEST_F(PathSearch, TheOptimiserKeepsTurnsAndMergesStraightRuns)
   {
      makeGrid({"......", "......"});
      const std::string path = text("Grid.createPath(\"0.5 0.5\", \"5.5 1.5\", true, true)");
      // Right along the top row, one step down and right at the end: the start keeps the run's
      // whole length.
      auto* result = dynamic_cast<pathAStar2d*>(Sim::findObject(path.c_str()));
      ASSERT_NE(result, nullptr);
      EXPECT_EQ(nodes(path), (Nodes{"0.5 0.5", "4.5 0.5", "5.5 1.5"}));
      EXPECT_FLOAT_EQ(result->getNode(0).length, 4.0f);
      EXPECT_EQ(text(path + ".getSteps()"), "2");
   }

   TEST_F(PathSearch, QueriesAlongThePathCheckTheirDistanceAndNodeIndex)
   {
      makeGrid({"..........................."});
      const std::string path = text("Grid.createPath(\"0.5 0.5\", \"25.5 0.5\", true, false)");
      ConsoleCapture console;
      EXPECT_EQ(text(path + ".getLinearWorld(26)"), "false");
      EXPECT_EQ(text(path + ".getSplineWorld(-1)"), "false");
      EXPECT_EQ(text(path + ".getLinearAngle(26)"), "-1");
      EXPECT_EQ(text(path + ".getSplineAngle(-0.5)"), "-1");
      EXPECT_EQ(text(path + ".getNodeWorldCoords(99)"), "InvalidNode");
      EXPECT_EQ(text(path + ".getNodeWorldCoords(-1)"), "InvalidNode");
      EXPECT_EQ(console.texts(), (std::vector<std::string>{
                                    "pathAStar2d::getCurrentNode( distance ) - greater than path distance",
                                    "pathAStar2d::getCurrentNode( distance ) - less than zero",
                                    "pathAStar2d::getCurrentNode( distance ) - greater than path distance",
                                    "pathAStar2d::getCurrentNode( distance ) - less than zero",
                                    "pathAStart2d::getNodeWorldCoords() -- node (99) does not exist!",
                                    "pathAStart2d::getNodeWorldCoords() -- node (-1) does not exist!"}));
      // At the very end, and within 10 of it (measured from d - 10 to d), the heading is still right.
      EXPECT_EQ(text(path + ".getLinearWorld(25) SPC " + path + ".getSplineAngle(25) SPC " + path +
                     ".getLinearAngle(20)"),
                "25.500000 0.500000 90 90");
      // clear forgets the nodes but keeps steps and distance; queries then find nothing.
      EXPECT_EQ(text(path + ".clear() SPC " + path + ".getSteps() SPC " + path + ".getDistance()"), "1 25 25");
      EXPECT_EQ(text(path + ".getLinearWorld(3) SPC " + path + ".getPathCoordsList()"), "false ");
      // A failed search keeps the steps but leaves no nodes and distance 0.
      EXPECT_EQ(text(path + ".calculate(\"0.5 0.5\", \"30 0.5\")"), "0");
      EXPECT_EQ(text(path + ".getSteps() SPC " + path + ".getDistance() SPC " + path + ".getLinearWorld(0)"),
                "25 0 false");
   }

   TEST_F(PathSearch, TheGridOwnsItsPathsAndReportsBadIndexesAndIds)
   {
      makeGrid({"...."});
      ConsoleCapture console;
      EXPECT_EQ(text("Grid.deletePath(-1)"), "0");
      EXPECT_EQ(text("Grid.getPath(0)"), "-1");
      run("Grid.deletePathId(12345678);");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{
                   "pathGrid2d::getPath( index ) - Invalid Path '-1'! Currently '0' Paths available.",
                   "pathGrid2d::getPath( index ) - Invalid Path '0'! Currently '0' Paths available.",
                   "pathGrid2d::deletePathId() - Invalid Path ID! (12345678)"}));
      const std::string a = text("Grid.createPath(\"0.5 0.5\", \"3.5 0.5\", true, false)");
      const std::string b = text("Grid.createPath(\"0.5 0.5\", \"2.5 0.5\", true, false)");
      const std::string c = text("Grid.createPath(\"0.5 0.5\", \"1.5 0.5\", true, false)");
      EXPECT_EQ(text("Grid.deletePath(0) SPC Grid.getPath(0) SPC isObject(" + a + ")"), "1 " + b + " 0");
      run("Grid.deletePathId(" + c + ");");
      EXPECT_EQ(text("Grid.getPathCount() SPC isObject(" + c + ")"), "1 0");
      // A path deleted by other means leaves the list too.
      run(b + ".delete();");
      EXPECT_EQ(text("Grid.getPathCount()"), "0");
      const std::string d = text("Grid.createPath(\"0.5 0.5\", \"3.5 0.5\", true, false)");
      const std::string e = text("Grid.createPath(\"0.5 0.5\", \"3.5 0.5\", true, false)");
      run("Grid.deleteAllPaths();");
      EXPECT_EQ(text("Grid.getPathCount() SPC isObject(" + d + ") SPC isObject(" + e + ")"), "0 0 0");
      const std::string f = text("Grid.createPath(\"0.5 0.5\", \"3.5 0.5\", true, false)");
      run("Grid.delete();");
      EXPECT_EQ(text("isObject(" + f + ")"), "0");
   }

   TEST_F(PathSearch, TheGridFollowsItsLayerAndLetsGoOfItWhenItIsDeleted)
   {
      makeGrid({"....", "...."});
      EXPECT_EQ(text("Grid.getTileLayer() == Layer.getId()"), "1");
      EXPECT_EQ(text("Grid.getSize()"), "4.000000 2.000000");
      const std::string path = text("Grid.createPath(\"0.5 0.5\", \"3.5 0.5\", true, false)");
      run("Layer.setPosition(\"12 12\");");
      tickScene();
      // Nodes are kept in the grid's space: they move with the layer, the exact start point too.
      EXPECT_EQ(nodes(path), (Nodes{"10.5 11.5", "11.5 11.5", "12.5 11.5", "13.5 11.5"}));

      ConsoleCapture console;
      EXPECT_EQ(text("Grid.setTileLayer(nosuch)"), "0");
      run("Scene.getGlobalTileMap().deleteTileLayer(0);");
      EXPECT_EQ(text("Grid.getTileLayer()"), "0");
      EXPECT_EQ(text("Grid.createPath(\"0.5 0.5\", \"3.5 0.5\", true, false)"), "-1");
      EXPECT_EQ(console.texts(), (std::vector<std::string>{
                                    "pathGrid2d::setTileLayer - Couldn't find object 'nosuch'.",
                                    "pathGrid2d::createPath( sX / sy , dX dY ) - No tileLayer set!"}));
      EXPECT_EQ(text("new pathGrid2d().getTileLayer()"), "0");
   }

   TEST_F(PathSearch, AResultMadeByScriptHasNoGridToSearch)
   {
      ConsoleCapture console;
      EXPECT_EQ(text("new pathAStar2d(Loose).calculate(\"0 0\", \"1 1\", true, true)"), "0");
      EXPECT_EQ(text("Loose.getSteps() SPC Loose.getDistance() SPC Loose.getPathCoordsList()"), "0 0 ");
      EXPECT_EQ(console.texts(), (std::vector<std::string>{"pathAStar2d::calculate() - No pathGrid2d to search!"}));
   }

   TEST_F(PathSearch, DebugModeMarksTheNodesOfPathsCalculatedWhileItIsOn)
   {
      makeGrid({"......"});
      auto* grid = dynamic_cast<pathGrid2d*>(Sim::findObject("Grid"));
      ASSERT_NE(grid, nullptr);
      const auto markers = [&]
      {
         std::vector<o2dShapeVector*> found;
         for (o2dSceneObject* child : grid->getMountedChildren())
         {
            if (auto* shape = dynamic_cast<o2dShapeVector*>(child))
            {
               found.push_back(shape);
            }
         }
         return found;
      };
      run("Grid.createPath(\"0.5 0.5\", \"5.5 0.5\", true, false);");
      EXPECT_TRUE(markers().empty());
      run("Grid.setDebugDraw(true);");
      EXPECT_TRUE(markers().empty());
      run("Grid.createPath(\"0.5 0.5\", \"3.5 0.5\", true, false);");
      std::vector<o2dShapeVector*> shapes = markers();
      ASSERT_EQ(shapes.size(), 4u);
      const std::string first = shapes[0]->getIdString();
      // Blue triangles a quarter of a tile wide and half a tile high, pointing along the path.
      EXPECT_EQ(text(first + ".getSize()"), "0.250000 0.500000");
      EXPECT_EQ(text(first + ".getPoly()"),
                "0.00000 -1.00000 1.00000 1.00000 -1.00000 1.00000 ");
      EXPECT_EQ(S32(shapes[0]->getPhysics().getRotation() + 0.5f), 90);
      EXPECT_TRUE(shapes[0]->getFillMode());
      EXPECT_FLOAT_EQ(shapes[0]->getFillColour().alpha, 0.25f);
      EXPECT_FLOAT_EQ(shapes[0]->getLineColour().alpha, 0.5f);
      // The next search replaces them; optimising keeps one per remaining node.
      run("Grid.createPath(\"0.5 0.5\", \"5.5 0.5\", true, true);");
      EXPECT_EQ(markers().size(), 2u);
      EXPECT_EQ(text("isObject(" + first + ")"), "0");
      run("Grid.setDebugDraw(false);");
      EXPECT_TRUE(markers().empty());
   }

   TEST_F(PathSearch, AMarkersCallbackThatDeletesTheGridEndsTheSearchWithoutAPath)
   {
      makeGrid({"......"});
      run("Grid.setDebugDraw(true);"
          "function o2dShapeVector::onAddToScene(%this, %scene) { if (isObject(Grid)) Grid.delete(); }");
      EXPECT_EQ(text("Grid.createPath(\"0.5 0.5\", \"5.5 0.5\", true, true)"), "0");
      EXPECT_EQ(text("isObject(Grid)"), "0");
   }
}
