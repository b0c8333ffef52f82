// Static sprites: a frame of an image map or a rectangle of its source bitmap as one textured
// quad, the refusals of bad maps and frames, the frame's alpha for picking, the "2DSS" stream
// part, and what copies and clones keep.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"
#include "support/imageMapFiles.h"
#include "support/memoryStream.h"

#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneWindow.h"
#include "O2D/o2dStaticSprite.h"

#include <string>
#include <vector>

namespace
{
   // Follows an o2dStaticSprite from choosing an image map and frame to the texture coordinates it
   // sends, the alpha it reports for picking and the bytes it saves. SetUp makes one map, Sheet,
   // and one sprite in a scene, with no map assigned yet. Most tests set state by script and then
   // read it back by script, by direct calls or from the logged GL calls. The last test renders a
   // whole scene through a window, because joining sprites into shared runs involves several
   // objects.
   class StaticSprites : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         // A 64 by 64 image cut into 16 by 16 cells gives four columns and four rows, so the valid
         // frames are 0 to 15.
         makeImageMap("Sheet", mImages.writeFilledImage("sheet", 64, 64), "cellWidth = 16; cellHeight = 16;");
         run("new o2dSceneGraph(Scene);"
             "new o2dStaticSprite(Sprite) { scenegraph = Scene; size = \"10 10\"; };");
         mSprite = dynamic_cast<o2dStaticSprite*>(Sim::findObject("Sprite"));
         ASSERT_NE(mSprite, nullptr);
      }

      std::string text(const std::string& script) { return run("return " + script + ";"); }

      // Renders the sprite by itself and returns the texture coordinates, four for a drawn quad
      // and none when nothing is drawn. It clears the GL log first, so a caller that still needs
      // earlier calls must copy them before.
      std::vector<std::string> texCoordsDrawn()
      {
         mGL.calls.clear();
         mSprite->renderObject(RectF(), RectF());
         return mGL.callsTo("glTexCoord2f");
      }

      ImageMapFolder mImages;
      o2dStaticSprite* mSprite = nullptr;
   };

   TEST_F(StaticSprites, AFrameOfAValidMapIsShownAndBadMapsAndFramesAreRefused)
   {
      ConsoleCapture console;
      EXPECT_EQ(text("Sprite.setFrame(0)"), "0");
      EXPECT_EQ(text("Sprite.setImageMap(Sheet, -1)"), "0");
      EXPECT_EQ(text("Sprite.setImageMap(Nothing)"), "0");
      EXPECT_EQ(text("Sprite.setImageMap(\"\")"), "0");
      EXPECT_EQ(text("Sprite.getImageMapFrameCount()"), "-1");
      EXPECT_EQ(text("Sprite.getImageMap()"), "");
      // Four calls were refused but three messages are expected: the last one answers 0 without
      // printing. The refused frame -1 must not leave Sheet assigned, which the count of -1
      // confirms.
      EXPECT_EQ(
         console.texts(),
         (std::vector<std::string>{
            "o2dStaticSprite::setFrame() - Cannot set Frame without existing o2dImageMapDatablock Datablock!",
            "o2dStaticSprite::setImageMap() - Invalid Frame #-1 for o2dImageMapDatablock Datablock! (Sheet)",
            "o2dStaticSprite::setImageMap() - o2dImageMapDatablock Datablock is invalid! (Nothing)"}));
      EXPECT_TRUE(texCoordsDrawn().empty()) << "nothing drawn without a map";

      EXPECT_EQ(text("Sprite.setImageMap(Sheet, 2)"), "1");
      EXPECT_EQ(text("Sprite.getImageMap() SPC Sprite.getFrame() SPC Sprite.getImageMapFrameCount()"),
                "Sheet 2 16");
      // With 16 frames counted from 0, this is the first number out of range.
      EXPECT_EQ(text("Sprite.setFrame(16)"), "0");
      EXPECT_EQ(
         console.texts().back(),
         "o2dStaticSprite::setFrame() - Invalid Frame #16 for o2dImageMapDatablock Datablock! (Sheet)");
      run("Sprite.frame = 5;");
      EXPECT_EQ(text("Sprite.frame"), "5");
      const o2dImageMapDatablock* map = mSprite->getValidImageMap();
      const o2dImageMapDatablock::TexCoords coords = map->getFrameTexCoords(5);
      const std::vector<std::string> drawn = texCoordsDrawn();
      ASSERT_EQ(drawn.size(), 4u);
      EXPECT_EQ(drawn[0], mGL.callsTo("glTexCoord2f").at(0));
      // The expected calls go through the same GL log as the sprite's own, so both sides get the
      // same number formatting. The log has to be emptied first; drawn is a copy and keeps the
      // sprite's calls.
      mGL.calls.clear();
      glTexCoord2f(coords.left, coords.top);
      glTexCoord2f(coords.right, coords.top);
      glTexCoord2f(coords.right, coords.bottom);
      glTexCoord2f(coords.left, coords.bottom);
      EXPECT_EQ(mGL.callsTo("glTexCoord2f"), drawn)
         << "the frame's own coordinates, clockwise from the top left";

      run("Sprite.nullImageMap();");
      EXPECT_EQ(text("Sprite.imageMap"), "");
      // Dropping the map leaves the frame number in place.
      EXPECT_EQ(text("Sprite.getFrame()"), "5");
   }

   TEST_F(StaticSprites, ASourceRectangleIsReadInWholeTexelsOfTheSourceBitmap)
   {
      run("Sprite.setImageMap(Sheet);");
      run("Sprite.setSpriteSourceRect(\"1.7 2.2 10.9 5\");");
      // The fractions are cut off, not rounded: 1.7 becomes 1 and 10.9 becomes 10. Setting a
      // rectangle also turns its use on.
      EXPECT_EQ(text("Sprite.getSpriteSourceRect()"), "1 2 10 5");
      EXPECT_EQ(text("Sprite.getUseSourceRect()"), "YES");
      // The setter does not take the word yes as true, although the getter prints YES. The call
      // turns the use off and resets the rectangle to zeros.
      run("Sprite.setUseSourceRect(yes);");
      EXPECT_EQ(text("Sprite.getUseSourceRect()"), "NO");
      EXPECT_EQ(text("Sprite.getSpriteSourceRect()"), "0 0 0 0");

      run("Sprite.setSpriteSourceRect(\"0 0 32 16\");");
      const std::vector<std::string> drawn = texCoordsDrawn();
      // Texels are divided by the bitmap's size of 64: 32/64 is 0.5 and 16/64 is 0.25.
      EXPECT_EQ(drawn, (std::vector<std::string>{"glTexCoord2f(0, 0)", "glTexCoord2f(0.5, 0)",
                                                 "glTexCoord2f(0.5, 0.25)", "glTexCoord2f(0, 0.25)"}));
      run("Sprite.setSpriteSourceRect(\"1 2\");");
      EXPECT_EQ(text("Sprite.getSpriteSourceRect()"), "0 0 32 16")
         << "fewer than four numbers change nothing";

      ConsoleCapture console;
      run("Sprite.sourceRect = \"0 0 0 4\";");
      EXPECT_EQ(text("Sprite.getUseSourceRect()"), "NO") << "no area";
      run("Sprite.useSourceRect = 1;");
      EXPECT_EQ(console.texts(),
                std::vector<std::string>{
                   "o2dStaticSprite :: Invalid Source Rect (Sheet) Ignoring (no rendering will happen!)"});
      // Four coordinates are still sent for the empty rectangle, all at 0 0.
      EXPECT_EQ(texCoordsDrawn(), (std::vector<std::string>(4, "glTexCoord2f(0, 0)")));
   }

   TEST_F(StaticSprites, TheFramesAlphaIsReadFromItsPageMirroredWithFlipX)
   {
      // The image is four pixels wide and two high. The blank in the first row is its one
      // transparent pixel, at column 0 and row 0.
      makeImageMap("Holes", mImages.writeImage("holes.pp", {" ...", "...."}), "imageMode = FULL;");
      run("Sprite.setImageMap(Holes);");
      EXPECT_EQ(mSprite->getFramePixelAlpha(0, 0), 0);
      EXPECT_EQ(mSprite->getFramePixelAlpha(1, 0), 255);
      EXPECT_EQ(mSprite->getFramePixelAlpha(4, 0), 255) << "past the right edge";
      EXPECT_EQ(mSprite->getFramePixelAlpha(0, 2), 255) << "below the bottom edge";
      // With the flip, column x reads column 3 - x of the image, so the hole moves from column 0
      // to column 3.
      mSprite->setFlip(true, false);
      EXPECT_EQ(mSprite->getFramePixelAlpha(3, 0), 0) << "the mirrored column";
      EXPECT_EQ(mSprite->getFramePixelAlpha(0, 0), 255);

      run("Sprite.setImageMap(Sheet);");
      EXPECT_EQ(mSprite->getFramePixelAlpha(0, 0), 255) << "no alpha table without \".pp\" in the name";
   }

   TEST_F(StaticSprites, PickingReadsTheAlphaAtAWorldPointOnlyWhenPixelPerfect)
   {
      makeImageMap("Holes", mImages.writeImage("holes.pp", {" ...", "...."}), "imageMode = FULL;");
      run("Sprite.setImageMap(Holes); Sprite.size = \"8 4\"; Sprite.position = \"0 0\";");
      // Four pixels over eight units and two pixels over four units both give 0.5.
      EXPECT_EQ(mSprite->getPixelScale(), Point2F(0.5f, 0.5f)) << "frame pixels per world unit";
      // The top-left pixel covers world (-4, -2) to (-2, 0).
      mSprite->setPixelPerfect(false);
      // This point lies on the hole, yet the answer is 255 because the image is not consulted
      // without pixel-perfect picking.
      EXPECT_EQ(mSprite->getPixelAlphaAt(-3.0f, -1.0f), 255);
      mSprite->setPixelPerfect(true);
      // The point is 1 unit from the left and top edges; times 0.5 this gives 0.5 and 0.5, which
      // is pixel (0, 0), the hole. The next point is 3 units from the left, which gives 1.5 and so
      // the opaque pixel in column 1.
      EXPECT_EQ(mSprite->getPixelAlphaAt(-3.0f, -1.0f), 0);
      EXPECT_EQ(mSprite->getPixelAlphaAt(-1.0f, -1.0f), 255);
      EXPECT_EQ(mSprite->getPixelAlphaAt(5.0f, 0.0f), 255) << "outside the frame";
      // A blend alpha of 0 wins over the image: the same point gave 255 just before.
      run("Sprite.setBlendAlpha(0);");
      EXPECT_EQ(mSprite->getPixelAlphaAt(-1.0f, -1.0f), 0) << "an invisible sprite is never hit";

      run("Sprite.setBlendAlpha(1); Sprite.setImageMap(Sheet, 1);");
      EXPECT_EQ(mSprite->getPixelScale(), Point2F(2.0f, 4.0f)) << "a 16x16 cell over 8x4 units";
   }

   TEST_F(StaticSprites, TheStreamPartHoldsTheMapsNameAndFrameAndClonesKeepThemButNotTheRectangle)
   {
      run("Sprite.setImageMap(Sheet, 3); Sprite.setSpriteSourceRect(\"0 0 8 8\");");
      MemoryStream stream;
      ASSERT_TRUE(mSprite->saveStream(stream, 4242, 1));
      const std::string bytes = stream.bytes();
      const size_t part = bytes.find("2DSS");
      ASSERT_NE(part, std::string::npos);
      // The 19 bytes are the tag, version 3, a flag of 1 for a map, the name with its length of 5
      // in front, and the frame in four bytes. The hex escape before the name ends properly
      // because S is not a hex digit; a name starting with a to f would be swallowed by it.
      EXPECT_EQ(bytes.substr(part), std::string("2DSS\x03\x00\x00\x00\x01\x05Sheet\x03\x00\x00\x00", 19));
      EXPECT_TRUE(mSprite->saveStream(stream, 4242, 1));
      EXPECT_EQ(stream.bytes().size(), bytes.size()) << "nothing more in the same save pass";

      MemoryStream empty;
      run("new o2dStaticSprite(Blank) { scenegraph = Scene; };");
      auto* blank = dynamic_cast<o2dStaticSprite*>(Sim::findObject("Blank"));
      ASSERT_TRUE(blank->saveStream(empty, 4243, 2));
      // Without a map the flag is 0 and the part ends there, with neither name nor frame, so it is
      // 9 bytes long.
      EXPECT_EQ(empty.bytes().substr(empty.bytes().find("2DSS")), std::string("2DSS\x03\x00\x00\x00\x00", 9));

      MemoryStream back(bytes);
      o2dLoadedObjects loaded;
      ASSERT_TRUE(blank->loadStream(back, blank->getSceneGraph(), loaded, true));
      EXPECT_EQ(text("Blank.getImageMap() SPC Blank.getFrame()"), "Sheet 3");

      // clone() answers with a script reference to the new object, which is then put in front of
      // the method names.
      const std::string clone = text("Sprite.clone()");
      EXPECT_EQ(text(clone + ".getImageMap() SPC " + clone + ".getFrame()"), "Sheet 3");
      EXPECT_EQ(text(clone + ".getUseSourceRect()"), "NO");
      const std::string copy = text("Sprite.clone(true)");
      EXPECT_EQ(
         text(copy + ".getImageMap() SPC " + copy + ".getFrame() SPC " + copy + ".getSpriteSourceRect()"),
         "Sheet 3 0 0 8 8")
         << "a clone with its fields takes the rectangle's fields";

      // Two of the frame's four bytes are missing, while the map's name is still complete.
      std::string truncated = bytes.substr(0, bytes.size() - 2);
      MemoryStream cut(truncated);
      o2dLoadedObjects none;
      EXPECT_FALSE(blank->loadStream(cut, blank->getSceneGraph(), none, true)) << "the frame cannot be read";
   }

   TEST_F(StaticSprites, ASpriteMovedBetweenScenesIsClonedAndCopiedWhole)
   {
      // Each scene hands out keys of its own, so a sprite written last in one scene must still be
      // written whole by the next save in another.
      run("Sprite.setImageMap(Sheet, 3);"
          "new o2dSceneGraph(Other);"
          "new o2dStaticSprite(Target) { scenegraph = Other; };");
      ASSERT_NE(text("Sprite.clone()"), "0");
      // The frame changes before the move, so a clone made from anything but a fresh write could
      // not show frame 5.
      run("Sprite.setImageMap(Sheet, 5); Sprite.removeFromScene(); Sprite.addToScene(Other);");
      const std::string clone = text("Sprite.clone()");
      ASSERT_NE(clone, "0");
      EXPECT_EQ(text(clone + ".getImageMap() SPC " + clone + ".getFrame()"), "Sheet 5");

      ASSERT_EQ(text("Target.copy(Sprite)"), "1");
      // Here the sprite returns to a scene it was already saved in, with another new frame, while
      // Target stays in Other. The copy must show 7, not the 5 it received before.
      run("Sprite.setImageMap(Sheet, 7); Sprite.removeFromScene(); Sprite.addToScene(Scene);");
      EXPECT_EQ(text("Target.copy(Sprite)"), "1");
      EXPECT_EQ(text("Target.getImageMap() SPC Target.getFrame()"), "Sheet 7");
   }

   TEST_F(StaticSprites, ASpriteHoldsItsMapsPagesWhileItShowsIt)
   {
      o2dImageMapDatablock* lazy =
         makeImageMap("Lazy", mImages.writeFilledImage("lazy", 8, 8), "imageMode = FULL; preload = false;");
      // Assigning the map counts the sprite as a user. With preload off, the texture check below
      // shows that the page is available while there is one.
      run("Sprite.setImageMap(Lazy);");
      EXPECT_EQ(lazy->getTextureUsers(), 1u);
      EXPECT_TRUE(lazy->getFrameTexture(0));
      run("Sprite.setImageMap(Sheet);");
      EXPECT_EQ(lazy->getTextureUsers(), 0u);
      // Deleting the sprite must release the map just as switching to another does. From here on
      // mSprite points to a deleted object, so the test goes on with the map alone.
      run("Sprite.setImageMap(Lazy); Sprite.delete();");
      EXPECT_EQ(lazy->getTextureUsers(), 0u);
      EXPECT_FALSE(lazy->getFrameTexture(0));
   }

   // Notes where it draws among the GL calls.
   class MarkedObject : public o2dSceneObject
   {
   public:
      // The call leaves a mark in the GL log without sending vertices, so it does not disturb the
      // vertex counts.
      void renderObject(const RectF&, const RectF&) override { glFinish(); }
   };

   TEST_F(StaticSprites, ASceneDrawsSpritesSharingAStateInOneRunAndKeepsTheOrderOfOtherObjects)
   {
      makeImageMap("Other", mImages.writeFilledImage("other", 8, 8), "imageMode = FULL;");
      // Left to right on one layer: two frames of one page, the marked object, another map's
      // frame, and the first page again with a blend colour.
      run(
         "Scene.layerSortMode1 = \"X Axis\";"
         "Sprite.setImageMap(Sheet, 0); Sprite.position = \"-20 0\"; Sprite.Layer = 1;"
         "new o2dStaticSprite(Second) { scenegraph = Scene; size = \"4 4\"; position = \"-10 0\"; Layer = 1; "
         "};"
         "Second.setImageMap(Sheet, 1);"
         "new o2dStaticSprite(Third) { scenegraph = Scene; size = \"4 4\"; position = \"10 0\"; Layer = 1; };"
         "Third.setImageMap(Other);"
         "new o2dStaticSprite(Front) { scenegraph = Scene; size = \"4 4\"; position = \"20 0\"; Layer = 1; };"
         "Front.setImageMap(Sheet); Front.setBlendColor(1, 1, 1, 0.5);");
      // This object is made in C++ and must be registered before it joins the group and the scene.
      // It gets no position of its own; the expected order has it between the sprites at -10 and
      // 10.
      auto* marked = new MarkedObject();
      ASSERT_TRUE(marked->registerObject());
      Sim::getRootGroup()->addObject(marked);
      marked->setSize({4.0f, 4.0f});
      marked->setLayer(1);
      dynamic_cast<o2dSceneGraph*>(Sim::findObject("Scene"))->addToScene(marked);
      auto* window = make<o2dSceneWindow>("View");
      window->resizeTo(Point2I(0, 0), Point2I(200, 150));
      window->setSceneGraph(dynamic_cast<o2dSceneGraph*>(Sim::findObject("Scene")));
      // Hidden so that the log holds the sprites and the marked object and nothing from the tile
      // map.
      dynamic_cast<o2dSceneGraph*>(Sim::findObject("Scene"))->getGlobalTileMap()->setVisible(false);
      mGL.calls.clear();
      window->onRender(Point2I(0, 0), RectI(0, 0, 200, 150));

      // One run per texture and blend state, in drawing order, the marked object between.
      std::vector<std::string> sequence;
      size_t vertices = 0;
      for (const std::string& call : mGL.calls)
      {
         if (call.rfind("glBegin(", 0) == 0 || call.rfind("glFinish(", 0) == 0)
         {
            // Notes the call's name with the number of vertices sent before it, for example
            // "glBegin 8". The difference between two entries is therefore the length of the run
            // between them.
            sequence.push_back(call.substr(0, call.find('(')) + " " + std::to_string(vertices));
         }
         vertices += call.rfind("glVertex2f(", 0) == 0 ? 1 : 0;
      }
      // Sprite and Second share a run of 8 vertices, and the marked object follows. Third starts
      // at 8 with another texture. Front starts at 12 with a run of its own, although it uses the
      // first page, because of its place in the order and its blend colour.
      EXPECT_EQ(sequence, (std::vector<std::string>{"glBegin 0", "glFinish 8", "glBegin 8", "glBegin 12"}));
      EXPECT_EQ(vertices, 16u);
   }
}
