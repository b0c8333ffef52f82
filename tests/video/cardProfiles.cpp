/*
 * Runs CardProfileManager against small script files and checks the console variables it leaves
 * behind. A test writes its profile lists with write(), calls processProfiles() with a vendor and
 * a renderer string, then reads the preferences back. The default scripts append their names to
 * $ran, so that variable tells which scripts ran, in what order and how often. The last test skips
 * the files and checks the capability score and the choice of default script directly.
 */
#include "glTestFixture.h"

#include "support/scratchHome.h"
#include "support/scriptedScreen.h"

#include "windows/cardProfile.h"

#include <fstream>

namespace
{
   // Profile scripts in a scratch folder that is the working directory, as a game folder is.
   class CardProfiles : public GLTableTest
   {
   protected:
      CardProfiles()
      {
         // The folder has to be entered before anything is written, because write() takes names
         // relative to the working directory.
         EXPECT_TRUE(home.enter("orbrix-cardprofiles"));
         // $ran must start empty since the scripts append to it, and a defaults vendor and
         // renderer left from an earlier test would keep the default script from running.
         for (const char* name : {"$pref::Video::profiledVendor", "$pref::Video::profiledRenderer",
                                  "$pref::Video::defaultsVendor", "$pref::Video::defaultsRenderer",
                                  "$DisableSystemProfiling", "$pref::Video::allowOpenGL",
                                  "$pref::Video::allowD3D", "$pref::Video::preferOpenGL", "$ran",
                                  "$pref::Video::deleteContext", "$pref::Video::only16"})
         {
            Con::setVariable(name, "");
         }
         // Each default script notes that it ran.
         for (const char* name : {"LowProfile", "MediumProfile", "HighProfile", "special"})
         {
            // For LowProfile the file holds $ran = $ran @ "LowProfile "; so two runs leave
            // "LowProfile LowProfile ".
            write(std::string(name) + ".cs", std::string("$ran = $ran @ \"") + name + " \";");
         }
      }

      ~CardProfiles() override { home.leave(); }

      void write(const std::string& name, const std::string& text)
      {
         // The temporary stream closes at the end of the statement, so the text is on disk before
         // processProfiles() reads it. An existing file of that name is replaced.
         std::ofstream(name, std::ios::binary) << text;
      }

      ScratchHome home;
      ScriptedScreen screen;
   };

   // Order matters here: the "*" entry stands before the GeForce one. Those two entries hold
   // opposite flags in all twelve places and differ in the file name, so picking the wrong one
   // changes the preferences. Only the ATI card has an addOSCardProfile entry, whose 0, 1, 0 come
   // back as allowOpenGL, allowD3D and preferOpenGL.
   const char* const kProfiles =
      "addCardProfile(\"NVIDIA\", \"*\", 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, \"\");"
      "addCardProfile(\"NVIDIA\", \"GeForce\", 1, 0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, \"special\");"
      "addCardProfile(\"ATI\", \"Radeon\", 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, \"special\");"
      "addOSCardProfile(\"ATI\", \"Radeon\", 0, 1, 0);";

   TEST_F(CardProfiles, TheFirstMatchingProfileWinsAndStarMatchesEveryRenderer)
   {
      write("CardProfiles.cs", kProfiles);
      CardProfileManager::processProfiles("NVIDIA Corporation", "GeForce 9800");
      // The first profile matched: it names no file, so the defaults and a score script follow.
      EXPECT_STREQ(Con::getVariable("$pref::Video::safeModeOn"), "1");
      EXPECT_STREQ(Con::getVariable("$pref::Video::only16"), "0");
      EXPECT_STREQ(Con::getVariable("$ran"), "LowProfile ");
      EXPECT_STREQ(Con::getVariable("$pref::Video::profiledVendor"), "NVIDIA Corporation");
      EXPECT_STREQ(Con::getVariable("$pref::Video::defaultsRenderer"), "GeForce 9800");
      // No addOSCardProfile entry matches this vendor, so all three driver preferences come out as
      // 1.
      EXPECT_STREQ(Con::getVariable("$pref::Video::allowOpenGL"), "1");
      EXPECT_STREQ(Con::getVariable("$pref::Video::allowD3D"), "1");
      EXPECT_STREQ(Con::getVariable("$pref::Video::preferOpenGL"), "1");
   }

   TEST_F(CardProfiles, AProfileWithAFileSetsItsPreferencesAndRunsTheFile)
   {
      write("CardProfiles.cs", kProfiles);
      // The list says "ATI" and "Radeon", so an entry matches without being equal to the whole
      // vendor or renderer string.
      CardProfileManager::processProfiles("ATI Technologies", "Radeon 9700");
      EXPECT_STREQ(Con::getVariable("$pref::Video::safeModeOn"), "0");
      EXPECT_STREQ(Con::getVariable("$pref::OpenGL::disableEXTCompiledVertexArray"), "0");
      EXPECT_STREQ(Con::getVariable("$pref::Video::only16"), "1");
      // A false deleteContext holds on an NT 5 system only.
      EXPECT_STREQ(Con::getVariable("$pref::Video::deleteContext"), "0");
      // The profile's own file takes the place of the default script: no LowProfile entry appears.
      EXPECT_STREQ(Con::getVariable("$ran"), "special ");
      EXPECT_STREQ(Con::getVariable("$pref::Video::allowOpenGL"), "0");
      EXPECT_STREQ(Con::getVariable("$pref::Video::allowD3D"), "1");
      EXPECT_STREQ(Con::getVariable("$pref::Video::preferOpenGL"), "0");
   }

   TEST_F(CardProfiles, ElsewhereDeleteContextStaysOn)
   {
      write("CardProfiles.cs", kProfiles);
      // The same profile as in the test before, but on a system that is not NT, where its false
      // deleteContext is not taken over.
      screen.version = {false, 4, 10, " A"};
      CardProfileManager::processProfiles("ATI Technologies", "Radeon 9700");
      EXPECT_STREQ(Con::getVariable("$pref::Video::deleteContext"), "1");
   }

   TEST_F(CardProfiles, TheSystemVariantRunsAfterTheMainList)
   {
      write("CardProfiles.cs", "");
      // Both processor variants get the same list, so the result does not depend on which one the
      // machine running the test selects.
      write("IntelW2KCardProfiles.cs", kProfiles);
      write("AMDW2KCardProfiles.cs", kProfiles);
      CardProfileManager::processProfiles("ATI Technologies", "Radeon 9700");
      EXPECT_STREQ(Con::getVariable("$ran"), "special ");
   }

   TEST_F(CardProfiles, DisabledSystemProfilingStillWritesTheProfile)
   {
      write("CardProfiles.cs", kProfiles);
      Con::setBoolVariable("$DisableSystemProfiling", true);
      CardProfileManager::processProfiles("ATI Technologies", "Radeon 9700");
      EXPECT_STREQ(Con::getVariable("$pref::Video::only16"), "1");
      // With the flag set only the profile's own preferences are written. No script runs, and
      // neither the driver preferences nor the defaults vendor are recorded.
      EXPECT_STREQ(Con::getVariable("$ran"), "");
      EXPECT_STREQ(Con::getVariable("$pref::Video::allowOpenGL"), "");
      EXPECT_STREQ(Con::getVariable("$pref::Video::defaultsVendor"), "");
   }

   TEST_F(CardProfiles, TheDefaultsApplyOncePerCardAndTheListsEmpty)
   {
      write("CardProfiles.cs", "");
      CardProfileManager::processProfiles("Mesa", "llvmpipe");
      // The first call recorded this card as having its defaults, so the second adds nothing to
      // $ran. A new renderer under the same vendor, as with softpipe below, counts as another
      // card.
      CardProfileManager::processProfiles("Mesa", "llvmpipe");
      EXPECT_STREQ(Con::getVariable("$ran"), "LowProfile ");
      write("CardProfiles.cs", kProfiles);
      CardProfileManager::processProfiles("Mesa", "softpipe");
      EXPECT_STREQ(Con::getVariable("$ran"), "LowProfile LowProfile ");
      CardProfileManager::processProfiles("NVIDIA", "x");
      EXPECT_STREQ(Con::getVariable("$pref::Video::allowOpenGL"), "1");
   }

   TEST_F(CardProfiles, TheScoreAndClockChooseTheDefaultScript)
   {
      // The score is 25 before the three capabilities are switched on, and together they add 45.
      EXPECT_EQ(CardProfileManager::capabilityScore(), 25u);
      gGLCapabilities.hasMultitexture = true;
      gGLCapabilities.hasCompiledVertexArray = true;
      gGLCapabilities.hasTextureCompression = true;
      EXPECT_EQ(CardProfileManager::capabilityScore(), 70u);
      struct Case
      {
         U32 score;
         U32 mhz;
         const char* script;
      };
      // At score 25 the step from Low to Medium lies above 400 MHz and no higher than 600. At 800
      // MHz the step from Medium to High lies between 50 and 55. A score of 100 gives High even
      // with a clock of 0.
      const Case cases[] = {{70, 700, "HighProfile.cs"}, {25, 399, "LowProfile.cs"},
                            {25, 400, "LowProfile.cs"},  {25, 600, "MediumProfile.cs"},
                            {50, 800, "MediumProfile.cs"}, {55, 800, "HighProfile.cs"},
                            {60, 599, "MediumProfile.cs"}, {100, 0, "HighProfile.cs"}};
      for (const Case& test : cases)
      {
         EXPECT_STREQ(CardProfileManager::defaultScript(test.score, test.mhz), test.script)
            << test.score << " at " << test.mhz;
      }
   }
}
