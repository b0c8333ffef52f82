// Chunked images and sprites: the datablock that loads a large bitmap in pieces, the pieces
// drawn over the sprite's box with the last column's and row's partial coordinates, repeated
// grids, the refusals of bad images and repeats, and the "2DCS" stream part.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"
#include "support/imageMapFiles.h"
#include "support/memoryStream.h"

#include "O2D/o2dChunkedSprite.h"
#include "O2D/o2dSceneGraph.h"

#include <string>
#include <vector>

namespace
{
   class ChunkedSprites : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         // The sprite has the size of the image, 600 by 300, so one texel is one unit. The box is
         // centred on the origin and runs from (-300, -150) to (300, 150).
         run("datablock o2dChunkedImageDatablock(Big) { imageName = \"" +
             mImages.writeFilledImage("big", 600, 300) +
             "\"; };"
             "new o2dSceneGraph(Scene);"
             "new o2dChunkedSprite(Poster) { scenegraph = Scene; size = "
             "\"600 300\"; };");
         mSprite = dynamic_cast<o2dChunkedSprite*>(Sim::findObject("Poster"));
         // A fatal failure in SetUp keeps the test body from running, so the tests can use the
         // pointer without checking it.
         ASSERT_NE(mSprite, nullptr);
      }

      std::string text(const std::string& script) { return run("return " + script + ";"); }

      // The quads drawn, each as its four texture coordinates and corners.
      std::vector<std::string> quadsDrawn()
      {
         // Earlier calls are dropped so that only this rendering is counted.
         mGL.calls.clear();
         mSprite->renderObject(RectF(), RectF());
         std::vector<std::string> quads;
         for (const std::string& call : mGL.calls)
         {
            // Each glBegin opens a new entry, and the coordinates that follow go into the last
            // one. Only the text from the bracket on is kept, with a blank after it, which is why
            // the expected texts end in a blank.
            if (call.rfind("glBegin(", 0) == 0)
            {
               quads.emplace_back();
            }
            else if (call.rfind("glTexCoord2f", 0) == 0 || call.rfind("glVertex2f", 0) == 0)
            {
               quads.back() += call.substr(call.find('(')) + " ";
            }
         }
         return quads;
      }

      ImageMapFolder mImages;
      o2dChunkedSprite* mSprite = nullptr;
   };

   TEST_F(ChunkedSprites, TheImageIsDrawnPieceByPieceTheLastColumnAndRowCoveringWhatIsLeft)
   {
      EXPECT_TRUE(quadsDrawn().empty()) << "nothing without an image";
      EXPECT_TRUE(mGL.calls.empty());

      EXPECT_EQ(text("Poster.setChunkedImage(Big)"), "1");
      const std::vector<std::string> quads = quadsDrawn();
      // Pieces are 256 texels wide and high. The width of 600 splits into 256 + 256 + 88 and the
      // height of 300 into 256 + 44, which makes three columns and two rows, listed row by row.
      ASSERT_EQ(quads.size(), 6u) << "3 x 2 pieces";
      EXPECT_EQ(quads[0], "(0, 0) (-300, -150) (1, 0) (-44, -150) (1, 1) (-44, 106) (0, 1) (-300, 106) ");
      // The last column holds 88 texels of a 128-wide texture, the last row 44 of 64.
      EXPECT_EQ(quads[2],
                "(0, 0) (212, -150) (0.6875, 0) (300, -150) (0.6875, 1) (300, 106) (0, 1) (212, 106) ");
      // The corner piece is partial both ways, and the two fractions happen to agree: 88 / 128 =
      // 44 / 64 = 0.6875.
      EXPECT_EQ(
         quads[5],
         "(0, 0) (212, 106) (0.6875, 0) (300, 106) (0.6875, 0.6875) (300, 150) (0, 0.6875) (212, 150) ");
      // Each piece has a texture of its own, so there is one bind for each quad. What is enabled
      // first is disabled last, so the state does not leak into later drawing.
      EXPECT_EQ(mGL.callsTo("glBindTexture").size(), 6u);
      EXPECT_EQ(mGL.callsTo("glEnable").at(0), "glEnable(3553)");
      EXPECT_EQ(mGL.calls.back(), "glDisable(3553)");

      // The sprite still refers to the datablock when it is deleted, and the next rendering must
      // cope with that.
      run("Big.delete();");
      EXPECT_TRUE(quadsDrawn().empty()) << "a deleted image is let go";
   }

   TEST_F(ChunkedSprites, RepeatsDrawAGridOfCopiesAndBadCountsAreReported)
   {
      run("Poster.setChunkedImage(Big); Poster.size = \"120 60\";");
      ConsoleCapture console;
      // The copies share the sprite's box and do not enlarge it: 120 by 60 split 2 by 3 gives
      // copies of 60 by 20.
      run("Poster.setRepeat(\"2 3\");");
      std::vector<std::string> quads = quadsDrawn();
      ASSERT_EQ(quads.size(), 36u) << "six copies of six pieces";
      // Copy (1, 2) is the last: its first piece starts half across and two thirds down.
      EXPECT_EQ(quads[30].substr(0, 18), "(0, 0) (0, 10) (1,");
      run("Poster.setRepeat(2, 3);");
      EXPECT_EQ(quadsDrawn(), quads);
      EXPECT_TRUE(console.texts().empty());

      // A count below one is reported and raised to one, and the other count is still taken: 1 * 3
      // * 6 = 18 quads.
      run("Poster.setRepeat(0, 3);");
      EXPECT_EQ(quadsDrawn().size(), 18u) << "1 x 3";
      // One number alone and a list of three are refused, and the grid stays as it was.
      run("Poster.setRepeat(5); Poster.setRepeat(\"1 2 3\");");
      EXPECT_EQ(quadsDrawn().size(), 18u);
      // The grid becomes 4 by 2, so 4 * 2 * 6 = 48 quads.
      run("Poster.setRepeat(\"4 4\", 2);");
      EXPECT_EQ(quadsDrawn().size(), 48u);
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{"o2dChunkedSprite::setRepeat() - Repeats cannot be less than one!",
                                          "o2dChunkedSprite::setRepeat() - Invalid number of parameters!",
                                          "o2dChunkedSprite::setRepeat() - Invalid number of parameters!"}))
         << "two arguments are taken as they come: \"4 4\" reads 4";
      EXPECT_EQ(mSprite->getRepeatX(), 4u);
   }

   TEST_F(ChunkedSprites, OnlyAValidChunkedImageIsShown)
   {
      ConsoleCapture console;
      run("datablock o2dChunkedImageDatablock(Missing) { imageName = \"absentPoster\"; };");
      // The image is loaded as part of registration, so a failed load leaves no object under the
      // name.
      EXPECT_EQ(Sim::findObject("Missing"), nullptr) << "an image that does not load does not register";
      EXPECT_EQ(text("Poster.setChunkedImage(\"\")"), "0");
      EXPECT_EQ(text("Poster.setChunkedImage(Nothing)"), "0");
      EXPECT_EQ(text("Poster.setChunkedImage(Scene)"), "0");
      // The three refused calls leave two messages. The two that name no object report UNKNOWN
      // once between them, while an object of another class is reported by its name.
      EXPECT_EQ(
         console.texts(),
         (std::vector<std::string>{
            "o2dChunkedImageDatablock::calculateChunkedImage() - Failed to load Chunked-Image!",
            "<input> (0): Register object failed for object Missing of class o2dChunkedImageDatablock.",
            "o2dChunkedSprite::setChunkedImage() - o2dChunkedImageDatablock Datablock is invalid! (UNKNOWN!)",
            "o2dChunkedSprite::setChunkedImage() - o2dChunkedImageDatablock Datablock is invalid! (Scene)"}));
      EXPECT_EQ(mSprite->getChunkedImage(), nullptr);
   }

   TEST_F(ChunkedSprites, TheStreamPartKeepsTheImageAndRepeatsAndRefusesHugeRepeats)
   {
      run("Poster.setChunkedImage(Big); Poster.setRepeat(4, 2);");
      MemoryStream stream;
      ASSERT_TRUE(mSprite->saveStream(stream, 4242, 1));
      const std::string bytes = stream.bytes();
      // Other parts of the object's stream come first, so this one is found by its tag and the
      // offsets below count from there.
      const size_t part = bytes.find("2DCS");
      ASSERT_NE(part, std::string::npos);
      // The part is the tag, a four-byte 1, one byte that is 1, the name with its length before
      // it, and two four-byte repeats with the low byte first. The literal is split before "Big"
      // because B is a hex digit and would be read into the \x03. The length of 21 is given
      // because the bytes contain zeros.
      EXPECT_EQ(bytes.substr(part), std::string("2DCS\x01\x00\x00\x00\x01\x03"
                                                "Big\x04\x00\x00\x00\x02\x00\x00\x00",
                                                21));

      run("new o2dChunkedSprite(Copy) { scenegraph = Scene; };");
      auto* copy = dynamic_cast<o2dChunkedSprite*>(Sim::findObject("Copy"));
      const auto load = [copy](const std::string& input)
      {
         MemoryStream in(input);
         o2dLoadedObjects loaded;
         return copy->loadStream(in, copy->getSceneGraph(), loaded, true);
      };
      // These cuts end within the tag, the number and the byte after it, or just before the name's
      // length.
      for (size_t cut = part; cut < part + 10; ++cut)
      {
         EXPECT_FALSE(load(bytes.substr(0, cut))) << cut;
      }
      // The name is complete from 13 bytes on, so these cuts fall in the two repeats.
      for (size_t cut = part + 13; cut < bytes.size(); ++cut)
      {
         EXPECT_FALSE(load(bytes.substr(0, cut))) << cut;
      }
      std::string huge = bytes;
      // Bytes 13 and 14 are the low bytes of the repeat across: 0x1001 is 4097, and clearing the
      // lowest byte gives 0x1000, which is 4096.
      huge[part + 13] = '\x01';
      huge[part + 14] = '\x10';
      EXPECT_FALSE(load(huge)) << "4,097 copies across";
      huge[part + 13] = '\x00';
      EXPECT_TRUE(load(huge)) << "4,096 is the most";
      EXPECT_EQ(copy->getRepeatX(), 4096u);
      EXPECT_EQ(copy->getChunkedImage(), mSprite->getChunkedImage());

      // Loading again into the same sprite replaces the 4096 of the load before.
      ASSERT_TRUE(load(bytes));
      EXPECT_EQ(copy->getRepeatX(), 4u);
      EXPECT_EQ(copy->getRepeatY(), 2u);
      // The clone call returns text that finds the new object, which must carry the same image and
      // repeats.
      const std::string clone = text("Poster.clone()");
      auto* cloned = dynamic_cast<o2dChunkedSprite*>(Sim::findObject(clone.c_str()));
      ASSERT_NE(cloned, nullptr);
      EXPECT_EQ(cloned->getChunkedImage(), mSprite->getChunkedImage());
      EXPECT_EQ(cloned->getRepeatY(), 2u);
   }
}
