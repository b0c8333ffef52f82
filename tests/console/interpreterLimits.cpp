#include "support/scriptRunFixture.h"

#include "console/textStack.h"

#include <algorithm>

namespace
{
   bool anyLineHas(const std::vector<std::string>& lines, const std::string& part)
   {
      return std::any_of(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.find(part) != std::string::npos; });
   }
}

// Runaway scripts stop with an error naming the script and line; the console goes on.
TEST_F(ScriptRunTest, EndlessRecursionStopsTheEvaluation)
{
   EXPECT_EQ(run("function down(%n) { return down(%n + 1); } return down(0);"), "");
   EXPECT_TRUE(anyLineHas(printed(), "<input> (1): Script calls nest too deeply")) << printed().front();
   EXPECT_TRUE(anyLineHas(printed(), "The evaluation stops."));
   EXPECT_EQ(gTextStack.getFrameCount(), 0u);
   EXPECT_EQ(gEvalState.getFrameCount(), 0);
   EXPECT_EQ(run("return 1 + 1;"), "2");
}

TEST_F(ScriptRunTest, RecursionThroughEvalStopsToo)
{
   EXPECT_EQ(
      run("function viaEval(%n) { return eval(\"return viaEval(\" @ %n + 1 @ \");\"); } return viaEval(0);"),
      "");
   EXPECT_TRUE(anyLineHas(printed(), "The evaluation stops."));
   EXPECT_EQ(gEvalState.getFrameCount(), 0);
   EXPECT_EQ(run("return 2 + 2;"), "4");
}

TEST_F(ScriptRunTest, AFullFloatStackStopsTheEvaluation)
{
   // Each level keeps the constant 1 on the float stack while it recurses.
   EXPECT_EQ(run("function deep(%n) { return deep(%n + 1) + 1; } return deep(0);"), "");
   EXPECT_TRUE(anyLineHas(printed(), "The evaluation stops."));
   EXPECT_EQ(run("return 3 + 3;"), "6");
}

TEST_F(ScriptRunTest, AFullStringStackStopsTheEvaluation)
{
   // Every level opens an argument frame with text being built behind it.
   EXPECT_EQ(
      run("function wide(%n) { return \"a\" @ wide(%n + 1, 1, 2, 3, 4, 5, 6, 7, 8, 9); } return wide(0);"),
      "");
   EXPECT_TRUE(anyLineHas(printed(), "The evaluation stops."));
   EXPECT_EQ(gTextStack.getFrameCount(), 0u);
   EXPECT_EQ(gTextStack.getSavedStartCount(), 0u);
   EXPECT_EQ(run("return \"still\" @ \"here\";"), "stillhere");
}
