// The game's tiled dialog: nine frames of an image map drawn as corners, edges repeated along the
// sides and a tiled centre, its size snapped to whole corner frames, placed on canvas layers by
// name and passing its alpha to the children that fade.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"
#include "support/imageMapFiles.h"

#include "game/guiTiledDialog.h"

#include <cmath>
#include <map>

namespace
{
   // One frame of the map as it was drawn, with its corner cut to whole pixels so that it compares
   // exactly.
   struct Piece
   {
      int frame;
      int x;
      int y;
   };

   class TiledDialogs : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         // The base set-up has to come first, because the canvas it provides is stored and used by
         // the script that follows.
         GuiCanvasTest::SetUp();
         // The process-wide canvas, whose layers the dialogs are put on.
         Canvas = mCanvas;
         run("new GuiControlProfile(DialogProfile) { };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);");
      }

      // A map named name of count frames of size x size texels in one row.
      o2dImageMapDatablock* frames(const char* name, U32 count, U32 size = 16)
      {
         // The image is exactly count cells wide and one cell high, so nine frames of 16 texels
         // need 144 x 16. Frame numbers then run from left to right.
         o2dImageMapDatablock* map =
            makeImageMap(name, mImages.writeFilledImage(name, count * size, size),
                         "imageMode = CELL; cellWidth = " + std::to_string(size) + "; cellHeight = " +
                            std::to_string(size) + "; filterPad = false; preload = false;");
         // A failure here is recorded but does not stop the test, and the map is returned all the
         // same.
         EXPECT_TRUE(o2dBaseDatablock::isValid(map));
         return map;
      }

      // The fields are pasted in after the profile, and the dialog joins Content only once they
      // have been set. The object is always called Panel, so a test makes one dialog this way.
      GuiTiledDialog* dialog(const std::string& fields)
      {
         run("new GuiTiledDialog(Panel) { profile = DialogProfile; " + fields + " }; Content.add(Panel);");
         return control<GuiTiledDialog>("Panel");
      }

      // The map's frames among the bitmaps drawn, each with its top-left corner.
      static std::vector<Piece> pieces(const std::vector<DrawnShape>& shapes, const o2dImageMapDatablock* map)
      {
         std::vector<Piece> result;
         // Only the texture coordinates identify a frame. The smallest u and v of a shape are its
         // top-left texel, whatever order its vertices come in, and a bitmap that matches no frame
         // is left out of the result.
         for (const DrawnShape& shape : only(shapes, DrawnShape::Bitmap))
         {
            float u = 1.0f;
            float v = 1.0f;
            for (const DrawnVertex& vertex : shape.vertices)
            {
               u = std::min(u, vertex.u);
               v = std::min(v, vertex.v);
            }
            for (U32 frame = 0; frame < map->getFrameCount(); ++frame)
            {
               const o2dImageMapDatablock::TexCoords coords = map->getFrameTexCoords(frame);
               // The tolerance absorbs float rounding. Frames in a row of nine are much further
               // apart than that, so at most one can match.
               if (std::fabs(coords.left - u) < 1e-4f && std::fabs(coords.top - v) < 1e-4f)
               {
                  const std::array<float, 4> box = shape.box();
                  result.push_back({int(frame), int(box[0]), int(box[1])});
                  break;
               }
            }
         }
         return result;
      }

      // A frame that was never drawn gets no entry, so comparing the whole result with an expected
      // map also catches missing and unexpected frames.
      static std::map<int, int> countByFrame(const std::vector<Piece>& drawn)
      {
         std::map<int, int> counts;
         for (const Piece& piece : drawn)
         {
            ++counts[piece.frame];
         }
         return counts;
      }

      // Holds the image files written by frames(), so it must live as long as the maps made from
      // them are in use.
      ImageMapFolder mImages;
   };

   TEST_F(TiledDialogs, TheSavedSizeSnapsToWholeCornerFramesOnEveryAssignment)
   {
      frames("NineFrames", 9);
      GuiTiledDialog* panel = dialog("extent = \"100 70\";");
      // With corners of 16 x 16, 100 holds six whole frames and 70 holds four, which gives 96 x
      // 64.
      run("Panel.setImageMap(NineFrames);");
      EXPECT_EQ(run("return Panel.getExtent();"), "96 64");
      // Resizing by hand is neither snapped nor remembered. The next assignment of a map goes back
      // to the size saved at the first one, 100 x 70, and snaps that again.
      run("Panel.setExtent(200, 200);");
      EXPECT_EQ(run("return Panel.getExtent();"), "200 200");
      run("Panel.imageMap = \"NineFrames\";");
      EXPECT_EQ(run("return Panel.getExtent();"), "96 64");
      EXPECT_EQ(run("return Panel.imageMap;"), "NineFrames");
      // Both sides are string table pointers, so this compares addresses. It holds because the
      // table keeps one entry per string.
      EXPECT_EQ(panel->getImageMapName(), StringTable::insert("NineFrames"));
   }

   TEST_F(TiledDialogs, AnUnknownOrInvalidMapWarnsAndKeepsTheOneHeld)
   {
      frames("KeptFrames", 9);
      // This datablock exists but its image cannot be found, so it covers the invalid case, while
      // NoSuchMap covers a name with no datablock at all.
      run("datablock o2dImageMapDatablock(BrokenFrames) { imageName = \"nowhere\"; };");
      dialog("extent = \"100 70\"; imageMap = \"KeptFrames\";");
      ConsoleCapture capture;
      // One map is given through the method and the other through the field. Both ways must warn
      // and leave the held map and the snapped size alone.
      run("Panel.setImageMap(NoSuchMap); Panel.imageMap = \"BrokenFrames\";");
      EXPECT_EQ(capture.texts(),
                (std::vector<std::string>{"GuiTiledDialog:: - o2dImageMapDatablock Datablock is invalid! (NoSuchMap)",
                                          "GuiTiledDialog:: - o2dImageMapDatablock Datablock is invalid! (BrokenFrames)"}));
      EXPECT_EQ(run("return Panel.imageMap;"), "KeptFrames");
      EXPECT_EQ(run("return Panel.getExtent();"), "96 64");
   }

   TEST_F(TiledDialogs, CornersEdgesAndTheCentreAreDrawnInTheirPlaces)
   {
      const o2dImageMapDatablock* map = frames("PanelFrames", 9);
      GuiTiledDialog* panel = dialog("position = \"10 20\"; extent = \"96 64\"; imageMap = \"PanelFrames\";");
      const std::vector<Piece> drawn = pieces(render(panel), map);
      // 96 x 64 is a grid of 6 x 4 tiles. Without the four corners that leaves 4 tiles on the top
      // and bottom edges, 2 on the left and right ones, and 4 x 2 in the centre.
      EXPECT_EQ(countByFrame(drawn), (std::map<int, int>{{0, 1}, {1, 4}, {2, 1}, {3, 2}, {4, 8}, {5, 2}, {6, 1},
                                                        {7, 4}, {8, 1}}));
      // Frame, left and top of the first pieces, in drawing order: corner, top edge, corner,
      // left and right edges, the bottom corners and edge, then the centre column by column.
      std::vector<std::array<int, 3>> order;
      for (const Piece& piece : drawn)
      {
         order.push_back({piece.frame, piece.x, piece.y});
      }
      // Positions start at the dialog's corner (10, 20) and go up by 16. The right column is at 10
      // + 96 - 16 = 90 and the bottom row at 20 + 64 - 16 = 68.
      const std::vector<std::array<int, 3>> expected = {
         {0, 10, 20}, {1, 26, 20}, {1, 42, 20}, {1, 58, 20}, {1, 74, 20}, {2, 90, 20},
         {3, 10, 36}, {3, 10, 52}, {5, 90, 36}, {5, 90, 52}, {6, 10, 68},  {7, 26, 68},
         {7, 42, 68}, {7, 58, 68}, {7, 74, 68}, {8, 90, 68}, {4, 26, 36}, {4, 26, 52},
         {4, 42, 36}, {4, 42, 52}, {4, 58, 36}, {4, 58, 52}, {4, 74, 36}, {4, 74, 52}};
      EXPECT_EQ(order, expected);
   }

   TEST_F(TiledDialogs, AMapOfFewerThanNineFramesIsTakenButNothingIsDrawnNotEvenChildren)
   {
      frames("FourFrames", 4);
      GuiTiledDialog* panel = dialog("extent = \"100 70\";");
      // The child has an opaque fill, so it would show up as a rectangle if the dialog drew its
      // children.
      run("new GuiControlProfile(FilledProfile) { opaque = true; fillColor = \"255 0 0\"; };"
          "Panel.add(new GuiControl(Inside) { profile = FilledProfile; extent = \"20 20\"; });");
      ConsoleCapture capture;
      // The map is valid, so it is accepted without a warning and the size still snaps. Only the
      // drawing needs all nine frames.
      run("Panel.setImageMap(FourFrames);");
      EXPECT_TRUE(capture.texts().empty());
      EXPECT_EQ(run("return Panel.imageMap SPC Panel.getExtent();"), "FourFrames 96 64");
      EXPECT_TRUE(render(panel).empty());

      frames("AllFrames", 9);
      // With a full map the same child is drawn, which shows that the empty result above came from
      // the short map and not from the child.
      run("Panel.setImageMap(AllFrames);");
      EXPECT_EQ(only(render(panel), DrawnShape::RectFill).size(), 1u);
   }

   TEST_F(TiledDialogs, SetLayerNameMovesTheDialogOntoAndOffNamedLayers)
   {
      run("Canvas.addContentLayer(\"Overlay\", true);");
      GuiTiledDialog* panel = dialog("");
      // The dialog starts as a child of Content. Naming a layer that exists moves it there, so its
      // parent changes.
      run("Panel.setLayerName(\"Overlay\");");
      EXPECT_EQ(run("return Panel.getParent().getName();"), "Overlay");
      EXPECT_EQ(panel->getLayerName(), StringTable::insert("Overlay"));
      // An empty name takes the dialog off the recorded layer without putting it back in Content,
      // so it ends up with no parent.
      run("Panel.setLayerName(\"\");");
      EXPECT_EQ(run("return isObject(Panel.getParent());"), "0");
      EXPECT_EQ(panel->getLayerName()[0], '\0');

      // An unknown layer is recorded; taking the dialog off it later finds no layer.
      run("Content.add(Panel); Panel.setLayerName(\"Nowhere\");");
      EXPECT_EQ(panel->getLayerName(), StringTable::insert("Nowhere"));
      EXPECT_EQ(run("return Panel.getParent().getName();"), "Content");
      // The recorded layer does not exist, so there is nothing to take the dialog off: the name is
      // cleared and Content stays the parent.
      run("Panel.setLayerName(\"\");");
      EXPECT_EQ(panel->getLayerName()[0], '\0');
      EXPECT_EQ(run("return Panel.getParent().getName();"), "Content");
   }

   TEST_F(TiledDialogs, TheAlphaReachesTheChildrenThatFade)
   {
      dialog("");
      // Script alpha runs from 0 to 255, so 51 is 51 / 255 = 0.2. Two children are used to show
      // that the value does not stop at the first.
      run("Panel.add(new GuiTickCtrl(Fading)); Panel.add(new GuiTickCtrl(AlsoFading)); Panel.setAlpha(51);");
      EXPECT_FLOAT_EQ(control<GuiTickCtrl>("Fading")->getAlphaValue(), 0.2f);
      EXPECT_FLOAT_EQ(control<GuiTickCtrl>("AlsoFading")->getAlphaValue(), 0.2f);
   }

   TEST_F(TiledDialogs, ACanvasDialogShowsItsFramesAtTheDefaultSnappedSize)
   {
      const o2dImageMapDatablock* map = frames("CanvasFrames", 9);
      // The dialog gets its name, layer, map, position and size in one call. The layer has to be
      // added first so that there is one to place it on.
      run("Canvas.addContentLayer(\"Menus\", true);"
          "Canvas.createDialog(\"Box\", \"Menus\", \"CanvasFrames\", 10, 20, 300, 200);");
      auto* box = control<GuiTiledDialog>("Box");
      ASSERT_NE(box, nullptr);
      // The extent reads back as it was asked for. Only the drawing is cut to whole frames.
      EXPECT_EQ(run("return Box.getPosition() SPC Box.getExtent();"), "10 20 300 200");
      // 300 x 200 draws as 288 x 192: a centre of 16 x 10 tiles.
      EXPECT_EQ(countByFrame(pieces(render(box), map))[4], 16 * 10);
      // The size saved when the map came first is the default extent.
      run("Box.setImageMap(CanvasFrames);");
      EXPECT_EQ(run("return Box.getExtent();"), "64 64");
   }
}
