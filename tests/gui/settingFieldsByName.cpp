// Controls that make child controls set their fields by name: declared fields, inherited ones
// included, take the text through their console type; anything else is refused unchanged.
#include "support/guiTestFixture.h"

#include "gui/controls/guiScrollCtrl.h"

namespace
{
   class SettingFieldsByName : public GuiTest
   {
   };

   TEST_F(SettingFieldsByName, DeclaredFieldsTakeTheTextAndOthersAreRefused)
   {
      run("new GuiControlProfile(NamedProfile); new GuiScrollCtrl(Scroll); Scroll.myField = \"kept\";");
      GuiScrollCtrl* scroll = control<GuiScrollCtrl>("Scroll");
      EXPECT_TRUE(GuiControl::setClassField(scroll, "extent", "16 16"));
      EXPECT_EQ(scroll->getExtent(), Point2I(16, 16));
      EXPECT_TRUE(GuiControl::setClassField(scroll, "VSCROLLBAR", "dynamic"));
      EXPECT_EQ(run("return Scroll.vScrollBar;"), "dynamic");
      EXPECT_TRUE(GuiControl::setClassField(scroll, "profile", "NamedProfile"));
      EXPECT_EQ(scroll->getControlProfile(), control<GuiControlProfile>("NamedProfile"));

      EXPECT_FALSE(GuiControl::setClassField(scroll, "myField", "changed")) << "dynamic fields do not count";
      EXPECT_EQ(run("return Scroll.myField;"), "kept");
      EXPECT_FALSE(GuiControl::setClassField(scroll, "noSuchField", "1"));
      EXPECT_EQ(run("return Scroll.noSuchField;"), "");
      EXPECT_FALSE(GuiControl::setClassField(scroll, "", "1"));
      EXPECT_FALSE(GuiControl::setClassField(scroll, "extent", nullptr));
      EXPECT_EQ(scroll->getExtent(), Point2I(16, 16));
   }
}
