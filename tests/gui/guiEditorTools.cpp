// The GUI editor's ruler, which follows a scroll control, and the pop-up that lists the control
// classes a new control may have.
#include "support/guiTestFixture.h"

#include "gui/editor/guiControlListPopUp.h"
#include "gui/editor/guiEditorRuler.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace
{
   // Renders a ruler and reads its tick lines back as numbers, and builds the class list pop-up
   // and reads its entries, so both controls are checked by what they produce. Both tests create
   // their objects through script and then fetch them by name. The ruler test changes the fields
   // of one ruler between renders, so each stage starts from the state the stage before it left.
   class GuiEditorTools : public GuiCanvasTest
   {
   protected:
      // Each tick: where it stands along the ruler and how long it is.
      static std::vector<std::pair<int, int>> ticks(GuiControl* ruler, bool horizontal)
      {
         std::vector<std::pair<int, int>> result;
         // The drawn vertices include the ruler's own position, so it is subtracted to give
         // offsets along the ruler. A tick's length is the difference of its two ends and needs no
         // such correction.
         const Point2I origin = ruler->getPosition();
         for (const DrawnShape& line : only(render(ruler), DrawnShape::Line))
         {
            const DrawnVertex& from = line.vertices[0];
            const DrawnVertex& to = line.vertices[1];
            result.emplace_back(horizontal ? int(from.x) - origin.x : int(from.y) - origin.y,
                                horizontal ? int(to.y - from.y) : int(to.x - from.x));
         }
         return result;
      }
   };

   TEST_F(GuiEditorTools, ARulerTicksEveryTenContentPixelsFromItsScrollControlsPosition)
   {
      run("new GuiControlProfile(RulerProfile);"
          "new GuiControl(RulerRoot) { extent = \"1024 768\"; }; Canvas.setContent(RulerRoot);"
          "new GuiScrollCtrl(RulerScroll) { profile = RulerProfile; extent = \"200 200\"; hScrollBar = \"alwaysOn\"; };"
          "RulerScroll.add(new GuiControl() { extent = \"1000 1000\"; });"
          "new GuiEditorRuler(Ruler) { position = \"5 3\"; extent = \"300 12\"; refCtrl = \"RulerScroll\"; };"
          "RulerRoot.add(RulerScroll); RulerRoot.add(Ruler);"
          "RulerScroll.setScrollPosition(15, 0);");
      // The positions expected next are content minus 15, so the test stops here if the scroll did
      // not take. Content 20 stands at 5 and content 100 at 85, eight ticks later. Ticks from 5 to
      // 295 in steps of 10 make the 30 that fit in a width of 300.
      ASSERT_EQ(run("return RulerScroll.getScrollPositionX();"), "15");
      const std::vector<std::pair<int, int>> scrolled = ticks(control("Ruler"), true);
      ASSERT_FALSE(scrolled.empty());
      // Length follows the content coordinate, not the tick's index: 9 at content 100, 6 at 20 and
      // 4 at 30.
      EXPECT_EQ(scrolled[0], std::make_pair(5, 6)) << "content 20";
      EXPECT_EQ(scrolled[1], std::make_pair(15, 4)) << "content 30";
      EXPECT_EQ(scrolled[8], std::make_pair(85, 9)) << "content 100";
      EXPECT_EQ(scrolled.size(), 30u);

      // No object has this name, so the ruler falls back to a scroll offset of zero and starts
      // with the long tick of content 0.
      run("Ruler.refCtrl = \"NoScroll\";");
      const std::vector<std::pair<int, int>> unscrolled = ticks(control("Ruler"), true);
      EXPECT_EQ(unscrolled[0], std::make_pair(0, 9));
      EXPECT_EQ(unscrolled[1], std::make_pair(10, 4));
      EXPECT_EQ(unscrolled[2], std::make_pair(20, 6));

      // An extent taller than it is wide turns the ruler, so the ticks run down its height. A
      // height of 45 has room for 0 to 40, which is five ticks.
      run("Ruler.extent = \"12 45\"; Ruler.refCtrl = \"\";");
      const std::vector<std::pair<int, int>> vertical = ticks(control("Ruler"), false);
      EXPECT_EQ(vertical, (std::vector<std::pair<int, int>>{{0, 9}, {10, 4}, {20, 6}, {30, 4}, {40, 6}}));
      const std::vector<DrawnShape> fills = only(render(control("Ruler")), DrawnShape::RectFill);
      ASSERT_EQ(fills.size(), 1u);
      EXPECT_EQ(fills[0].color[0], 255u) << "the strip is white";
   }

   TEST_F(GuiEditorTools, TheControlListHoldsEveryControlClassButCanvasesAndRawInput)
   {
      run("new GuiControlListPopUp(ClassList);");
      const GuiControlListPopUp* list = control<GuiControlListPopUp>("ClassList");
      ASSERT_NE(list, nullptr);
      std::vector<std::string> names;
      for (U32 i = 0; i < list->size(); ++i)
      {
         names.push_back(list->getEntry(i).text);
         EXPECT_EQ(list->getEntry(i).id, 0);
      }
      auto holds = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
      for (const char* name : {"GuiControl", "GuiEditCtrl", "GuiEditorRuler", "GuiControlListPopUp", "GuiButtonCtrl"})
      {
         EXPECT_TRUE(holds(name)) << name;
      }
      // Canvases and raw input are controls that the list leaves out, while SimObject, a base of
      // GuiControl, and the profile class are not controls at all.
      for (const char* name : {"GuiCanvas", "GuiEffectCanvas", "GuiInputCtrl", "SimObject", "GuiControlProfile"})
      {
         EXPECT_FALSE(holds(name)) << name;
      }
      auto lower = [](std::string text)
      {
         // The parameter is unsigned char because std::tolower is undefined for negative values
         // other than EOF, which a plain char can hold.
         std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
         return text;
      };
      // The order ignores case: "Ab" comes before "AZ", which a plain byte comparison would
      // reverse.
      EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                                 [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); }));
   }
}
