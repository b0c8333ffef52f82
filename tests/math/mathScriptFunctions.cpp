/*
 * Calls the console's math functions by name with text arguments and compares the returned text
 * exactly, so rounding and negative zeros are part of what is checked. The value checks are tables
 * of CallCase rows run by expectResults, which uses describe to name a failing call. Other tests
 * read the registered Namespace members for their usage text, argument bounds and declaration
 * order. One test replaces an entry of the global MathSolverTable and has to put it back, since
 * the script solvers reach the real ones through it.
 */
#include "support/mathConsoleFixture.h"

#include "math/mSolver.h"
#include "platform/platformString.h"

#include <algorithm>

namespace
{
   class MathScriptFunctions : public MathConsoleTest
   {
   };

   // argv[0] is the function's name and the rest are its arguments, as the console passes them.
   // The pointers are not owned, so they must outlive the row; string literals do.
   struct CallCase
   {
      std::vector<const char*> argv;
      const char* result;
   };

   // Writes the call as a script would, for example VectorAdd("1 2", "3"), or name() without
   // arguments. argv must hold at least the name, because argv[0] is read unchecked.
   std::string describe(const std::vector<const char*>& argv)
   {
      std::string text = argv[0];
      for (size_t i = 1; i < argv.size(); ++i)
      {
         text += std::string(i == 1 ? "(" : ", ") + "\"" + argv[i] + "\"";
      }
      return text + (argv.size() > 1 ? ")" : "()");
   }

   // The call helper arrives as a plain function pointer, so it cannot depend on a fixture
   // instance. A failing row does not stop the rows after it.
   void expectResults(const std::vector<CallCase>& cases,
                      std::string (*call)(const std::vector<const char*>&))
   {
      for (const CallCase& testCase : cases)
      {
         EXPECT_EQ(call(testCase.argv), testCase.result) << describe(testCase.argv);
      }
   }
}

TEST_F(MathScriptFunctions, VectorFunctionsWorkOnTheirTextForms)
{
   // Coordinates missing from the text count as 0, so "1 2" plus "3" is (1, 2, 0) + (3, 0, 0);
   // text that is no number, such as "abc", counts as 0 as well. A zero vector stays zero when
   // normalized here, while the table's normalize3F turns it into (0, 0, 1).
   expectResults(
      {
         {{"VectorAdd", "1 2", "3"}, "4 2 0"},
         {{"VectorAdd", "", "0.5 0.25 -1"}, "0.5 0.25 -1"},
         {{"VectorSub", "1 2 3", "1 1 1"}, "0 1 2"},
         {{"VectorScale", "1 -2 3", "2"}, "2 -4 6"},
         {{"VectorScale", "1 2 3", "abc"}, "0 0 0"},
         {{"VectorNormalize", "0 0 0"}, "0 0 0"},
         {{"VectorNormalize", "3 0 4"}, "0.6 0 0.8"},
         {{"VectorNormalize", "0 -5"}, "0 -1 0"},
         {{"VectorDot", "1 2 3", "4 5 6"}, "32"},
         {{"VectorCross", "1 0 0", "0 1 0"}, "0 0 1"},
         {{"VectorCross", "0 1 0", "1 0 0"}, "0 0 -1"},
         {{"VectorDist", "1 1 1", "4 5 1"}, "5"},
         {{"VectorLen", "3 4"}, "5"},
         {{"VectorLen", ""}, "0"},
         {{"VectorOrthoBasis", "1 0 0 0"}, "1 0 0 0 1 0 0 0 1"},
         // The columns of the rotation by pi about z; the F32 angle lies just past pi, so the
         // matrix's elements 1 and 4 are not quite 0 and tell the columns from the rows.
         {{"VectorOrthoBasis", "0 0 1 3.14159265"}, "-1 8.74228e-08 0 -8.74228e-08 -1 0 0 0 1"},
      },
      call);
}

TEST_F(MathScriptFunctions, MatrixFunctionsBuildAndApplyTransforms)
{
   // A transform's text is a position, an axis and an angle. MatrixCreate reads its angle in
   // degrees and returns radians (90 gives 1.5708), whereas the other functions take radians. A
   // product without rotation reports the axis 1 0 0 and angle 0, whatever axes went in. Vectors
   // ignore the position, points add it: (1, 0, 3) turned by pi is (-1, 0, 3), and moved by (1, 1,
   // 1) it is (0, 1, 4).
   expectResults(
      {
         {{"MatrixCreate", "1 2 3", "0 0 1 90"}, "1 2 3 0 0 1 1.5708"},
         {{"MatrixCreate", "", ""}, "0 0 0 0 0 0 0"},
         {{"MatrixCreateFromEuler", "0 0 0"}, "0 0 0 1 0 0 0"},
         // The half angles are negated, so a zero angle leaves a negative zero in the axis.
         {{"MatrixCreateFromEuler", "0 0 1.5"}, "0 0 0 0 -0 -1 1.5"},
         {{"MatrixMultiply", "1 2 3 0 0 1 0", "4 5 6 0 0 1 0"}, "5 7 9 1 0 0 0"},
         {{"MatrixMultiply", "0 0 0 0 0 1 1", "0 0 0 0 0 1 0.5"}, "0 0 0 0 0 1 1.5"},
         {{"MatrixMulVector", "5 5 5 0 0 1 0", "1 2 3"}, "1 2 3"},
         {{"MatrixMulVector", "5 5 5 0 0 1 3.14159265", "1 2 3"}, "-1 -2 3"},
         {{"MatrixMulPoint", "0 0 0 0 0 1 0", "1 2 3"}, "1 2 3"},
         {{"MatrixMulPoint", "1 1 1 0 0 1 3.14159265", "1 0 3"}, "0 1 4"},
         {{"getBoxCenter", "0 0 0 2 4 6"}, "1 2 3"},
         {{"getBoxCenter", "2"}, "1 0 0"},
      },
      call);
}

TEST_F(MathScriptFunctions, ScalarFunctionsComputeInFloatsAndRoundAsTheyAreDefined)
{
   // By its rule mRound sends 2.2 up to 3 and -1.5 down to -2. A floor beyond the 32-bit range
   // gives -2147483648. mFloatLength answers a precision of 12 or -1 with nine decimals, enough to
   // show the F32 nearest to 3.14159. mAtan takes y before x, so (1, -1) lies in the second
   // quadrant at 2.35619. mClamp takes the value, then the lower and upper bounds; with the bounds
   // reversed, 5 is below the "lower" 10 and becomes 10.
   expectResults(
      {
         {{"mFloor", "2.7"}, "2"},
         {{"mFloor", "-2.2"}, "-3"},
         {{"mCeil", "2.2"}, "3"},
         {{"mCeil", "-2.7"}, "-2"},
         // mRound compares the value itself with 0.5, not its fraction.
         {{"mRound", "2.2"}, "3"},
         {{"mRound", "0.5"}, "1"},
         {{"mRound", "0.49"}, "0"},
         {{"mRound", "-1.5"}, "-2"},
         {{"mFloor", "1e30"}, "-2147483648"},
         {{"mFloatLength", "3.14159", "2"}, "3.14"},
         {{"mFloatLength", "3.14159", "0"}, "3"},
         {{"mFloatLength", "3.14159", "12"}, "3.141590118"},
         {{"mFloatLength", "3.14159", "-1"}, "3.141590118"},
         {{"mAbs", "-2.5"}, "2.5"},
         {{"mSqrt", "16"}, "4"},
         {{"mPow", "2", "10"}, "1024"},
         {{"mLog", "1"}, "0"},
         {{"mLog", "0"}, "-inf"},
         {{"mSin", "0"}, "0"},
         {{"mCos", "0"}, "1"},
         {{"mTan", "0.785398163"}, "1"},
         {{"mAsin", "1"}, "1.5708"},
         {{"mAcos", "1"}, "0"},
         {{"mAtan", "1", "1"}, "0.785398"},
         {{"mAtan", "1", "-1"}, "2.35619"},
         {{"mRadToDeg", "3.14159265"}, "180"},
         {{"mDegToRad", "180"}, "3.14159"},
         {{"mClamp", "5", "10", "0"}, "10"},
         {{"mClamp", "5", "0", "10"}, "5"},
         {{"mClamp", "-3", "0", "10"}, "0"},
         {{"mClamp", "11", "0", "10"}, "10"},
      },
      call);
}

TEST_F(MathScriptFunctions, SolversGiveTheCountAndEveryRootPlace)
{
   // The text begins with the number of real roots, followed by one place per possible root, with
   // 0 in the unused ones. Only the count tells a root 0 from an empty place: "1 0 0 0" is the
   // single root of x^3, "0 0 0" means a quadratic without roots.
   expectResults(
      {
         {{"mSolveQuadratic", "1", "-3", "2"}, "2 1 2"},
         {{"mSolveQuadratic", "1", "2", "1"}, "1 -1 0"},
         {{"mSolveQuadratic", "0", "2", "-4"}, "1 2 0"},
         {{"mSolveQuadratic", "0", "0", "5"}, "0 0 0"},
         {{"mSolveQuadratic", "1", "0", "1"}, "0 0 0"},
         {{"mSolveCubic", "1", "-6", "11", "-6"}, "3 1 2 3"},
         {{"mSolveCubic", "1", "0", "0", "0"}, "1 0 0 0"},
         {{"mSolveCubic", "0", "1", "-3", "2"}, "2 1 2 0"},
         {{"mSolveQuartic", "1", "-10", "35", "-50", "24"}, "4 1 2 3 4"},
         {{"mSolveQuartic", "1", "-11", "41", "-61", "30"}, "4 1 2 3 5"},
         {{"mSolveQuartic", "1", "-7", "14", "-8", "0"}, "4 0 1 2 4"},
         {{"mSolveQuartic", "1", "0", "0", "0", "1"}, "0 0 0 0 0"},
      },
      call);
}

TEST_F(MathScriptFunctions, TheSolversAreReachedThroughTheSolverTable)
{
   // The table is global, so the whole of it is copied before one entry is replaced.
   const MathSolvers saved = MathSolverTable;
   MathSolverTable.quadratic = [](F32, F32, F32, F32* x)
   {
      x[0] = 7.0f;
      return 1;
   };
   const std::string quadratic = call({"mSolveQuadratic", "1", "0", "-1"});
   // A quartic without its x^4 and x^3 terms falls to the cubic and on to the quadratic, both
   // through the table.
   const std::string quartic = call({"mSolveQuartic", "0", "0", "1", "0", "-1"});
   // Restored before the expectations, so that whatever they report, the real solver is back in
   // place.
   MathSolverTable = saved;
   EXPECT_EQ(quadratic, "1 7 0");
   EXPECT_EQ(quartic, "1 7 0 0 0");
}

TEST_F(MathScriptFunctions, AWrongArgumentCountPrintsTheUsageAndReturnsNothing)
{
   // One argument too few: the function body is not run, and the caller gets an empty string
   // instead of a count.
   EXPECT_EQ(call({"mSolveQuadratic", "1", "2"}), "");
   const Namespace::Member* member = entry("mSolveQuadratic");
   // An assertion rather than an expectation, because the lines below read through this pointer.
   ASSERT_NE(member, nullptr);
   EXPECT_EQ(printed(), (std::vector<std::string>{"::mSolveQuadratic - wrong number of arguments.",
                                                  std::string("usage: ") + member->mUsage}));
   // Searching backwards from position 0 can only match at the very start, so this is a prefix
   // test: the usage has to begin with the signature and first sentence, and may go on after them.
   EXPECT_EQ(std::string(member->mUsage)
                .rfind("(float a, float b, float c)Solve a quadratic equation of form "
                       "a*x^2 + b*x + c = 0.",
                       0),
             0u);
   EXPECT_EQ(
      std::string(entry("mSolveCubic")->mUsage)
         .rfind("(float a, float b, float c, float d)Solve a cubic equation of form a*x^3 + b*x^2 + c*x "
                "+ d = 0.",
                0),
      0u);
   EXPECT_EQ(
      std::string(entry("mSolveQuartic")->mUsage)
         .rfind("(float a, float b, float c, float d, float e)Solve a quartic equation of form a*x^4 + "
                "b*x^3 + c*x^2 + d*x + e = 0.",
                0),
      0u);
}

TEST_F(MathScriptFunctions, EveryFunctionTakesItsNumberOfArguments)
{
   struct Bounds
   {
      const char* name;
      // Counted as a script writes them, without the function's name.
      S32 scriptArguments;
   };
   const Bounds functions[] = {
      {"VectorAdd", 2},
      {"VectorSub", 2},
      {"VectorScale", 2},
      {"VectorNormalize", 1},
      {"VectorDot", 2},
      {"VectorCross", 2},
      {"VectorDist", 2},
      {"VectorLen", 1},
      {"VectorOrthoBasis", 1},
      {"MatrixCreate", 2},
      {"MatrixCreateFromEuler", 1},
      {"MatrixMultiply", 2},
      {"MatrixMulVector", 2},
      {"MatrixMulPoint", 2},
      {"getBoxCenter", 1},
      {"mFloor", 1},
      {"mRound", 1},
      {"mCeil", 1},
      {"mFloatLength", 2},
      {"mAbs", 1},
      {"mSqrt", 1},
      {"mPow", 2},
      {"mLog", 1},
      {"mSin", 1},
      {"mCos", 1},
      {"mTan", 1},
      {"mAsin", 1},
      {"mAcos", 1},
      {"mAtan", 2},
      {"mRadToDeg", 1},
      {"mDegToRad", 1},
      {"mClamp", 3},
      {"mSolveQuadratic", 3},
      {"mSolveCubic", 4},
      {"mSolveQuartic", 5},
   };
   for (const Bounds& function : functions)
   {
      const Namespace::Member* member = entry(function.name);
      ASSERT_NE(member, nullptr) << function.name;
      // The console counts the name as argument 0, hence the added 1. Equal minimum and maximum
      // mean the function has no optional arguments.
      EXPECT_EQ(member->mMinArgs, function.scriptArguments + 1) << function.name;
      EXPECT_EQ(member->mMaxArgs, function.scriptArguments + 1) << function.name;
   }
}

TEST_F(MathScriptFunctions, TheFunctionsSitInTheirDocumentationGroups)
{
   // The global namespace's members in declaration order, groups shown by their markers.
   std::vector<std::string> members;
   // Walks the member list from its head by mNext. A group marker carries its name in
   // cb.mGroupName and its description in mUsage, so its type has to be checked before these are
   // read as such.
   for (const Namespace::Member* member = Namespace::global()->getMembers(); member; member = member->mNext)
   {
      members.push_back(member->mType == Namespace::Member::GroupMarker
                           ? std::string("[") + member->cb.mGroupName + ": " + member->mUsage + "]"
                           : std::string(member->mFunctionName));
   }
   // A group is opened and closed by markers with the same text, so each heading appears twice
   // with its functions in between. getBoxCenter stands between two groups and belongs to neither.
   const std::vector<std::string> expected = {
      "[VectorMath: Vector manipulation functions.]",
      "VectorAdd",
      "VectorSub",
      "VectorScale",
      "VectorNormalize",
      "VectorDot",
      "VectorCross",
      "VectorDist",
      "VectorLen",
      "VectorOrthoBasis",
      "[VectorMath: Vector manipulation functions.]",
      "[MatrixMath: Matrix manipulation functions.]",
      "MatrixCreate",
      "MatrixCreateFromEuler",
      "MatrixMultiply",
      "MatrixMulVector",
      "MatrixMulPoint",
      "[MatrixMath: Matrix manipulation functions.]",
      "getBoxCenter",
      "[GeneralMath: General math functions. Use these whenever possible, as they'll run much faster than "
      "script equivalents.]",
      "mSolveQuadratic",
      "mSolveCubic",
      "mSolveQuartic",
      "mFloor",
      "mRound",
      "mCeil",
      "mFloatLength",
      "mAbs",
      "mSqrt",
      "mPow",
      "mLog",
      "mSin",
      "mCos",
      "mTan",
      "mAsin",
      "mAcos",
      "mAtan",
      "mRadToDeg",
      "mDegToRad",
      "mClamp",
      "[GeneralMath: General math functions. Use these whenever possible, as they'll run much faster than "
      "script equivalents.]",
      "[RandomNumbers: Functions relating to the generation of random numbers.]",
      "setRandomSeed",
      "getRandomSeed",
      "getRandom",
      "[RandomNumbers: Functions relating to the generation of random numbers.]",
   };
   // The search starts the comparison at the first VectorMath marker, so members that precede the
   // math functions do not matter.
   const auto first = std::find(members.begin(), members.end(), expected.front());
   ASSERT_NE(first, members.end());
   // The length is cut to what is left in the list. If members are missing at the end, the copy is
   // shorter and the comparison fails, instead of reading past the vector.
   const std::vector<std::string> found(
      first, first + std::min<std::ptrdiff_t>(members.end() - first, std::ptrdiff_t(expected.size())));
   EXPECT_EQ(found, expected);
}
