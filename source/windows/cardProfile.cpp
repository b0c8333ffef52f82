/*
 * Chooses video preferences for a card from profiles that scripts register. processProfiles runs
 * the profile scripts, whose calls to addCardProfile and addOSCardProfile fill the shared lists;
 * it then searches those lists, writes console variables and empties the lists again. A card whose
 * strings differ from the stored defaults also gets a script, either the one its profile names or
 * one picked by capability score and processor clock. The lists own copies of the texts, so
 * entries found in them may be used only until the lists are cleared.
 */
#include "windows/cardProfile.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/fileStream.h"
#include "host/hostScreen.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "platform/processor.h"
#include "windows/glCapabilities.h"

CardProfileManager::Lists CardProfileManager::smLists;

CardProfileManager::Lists::~Lists()
{
   clearProfiles();
   clearOSProfiles();
}

namespace
{
   // A plain, case-sensitive substring test; "*" as renderer matches any renderer.
   template <typename Profile>
   bool matches(const Profile& profile, const char* vendor, const char* renderer)
   {
      // The profile's texts are sought inside the card's strings, so a profile may give just a
      // part of them. The "*" has its special meaning for the renderer alone; as a vendor it is
      // searched for literally.
      return strFindSubstring(vendor, profile.vendor) != nullptr &&
             (strCompare(profile.renderer, "*") == 0 ||
              strFindSubstring(renderer, profile.renderer) != nullptr);
   }

   // The first match in order of registration wins, so a specific renderer has to be registered
   // before a "*" entry of the same vendor. The result points into the vector and does not outlive
   // a change to it.
   template <typename Profile>
   const Profile* findMatch(const Vector<Profile>& profiles, const char* vendor, const char* renderer)
   {
      for (U32 i = 0; i < profiles.size(); i++)
      {
         if (matches(profiles[i], vendor, renderer))
         {
            return &profiles[i];
         }
      }
      return nullptr;
   }

   bool isNT5()
   {
      HostScreen::SystemVersion version;
      // Major version 5 of the NT line is Windows 2000 and XP. A version that cannot be read
      // counts as not NT 5.
      return HostScreen::get().getSystemVersion(version) && version.nt && version.major == 5;
   }

   // The system word of the profile variant, or nullptr for none.
   const char* systemWord(bool amd)
   {
      HostScreen::SystemVersion version;
      if (!HostScreen::get().getSystemVersion(version))
      {
         return nullptr;
      }
      if (version.nt)
      {
         // Later NT versions share the "W2K" variant; NT 4 and older have none.
         return version.major >= 5 ? "W2K" : nullptr;
      }
      if (version.major == 4 && version.minor == 0)
      {
         // Version 4.0 is Windows 95, which has a variant for Intel only.
         return amd ? nullptr : "W95";
      }
      if (version.major == 4 && version.minor == 10)
      {
         // Version 4.10 is Windows 98, and an 'A' as second character of the service pack text
         // marks the Second Edition. The first character is tested so that an empty text is not
         // read past its end.
         return version.servicePack[0] != '\0' && version.servicePack[1] == 'A' ? "W98SE" : "W98";
      }
      return "WME";
   }

   void applyProfile(const CardProfileManager::CardProfile& profile)
   {
      // Where a preference is named "disable", the profile's flag is inverted: lockArray true sets
      // disableEXTCompiledVertexArray to false.
      Con::setBoolVariable("$pref::Video::safeModeOn", profile.safeMode);
      Con::setBoolVariable("$pref::OpenGL::disableEXTCompiledVertexArray", !profile.lockArray);
      Con::setBoolVariable("$pref::OpenGL::disableSubImage", !profile.subImage);
      Con::setBoolVariable("$pref::TS::fogTexture", profile.fogTexture);
      Con::setBoolVariable("$pref::OpenGL::noEnvColor", profile.noEnvColor);
      Con::setBoolVariable("$pref::Video::clipHigh", profile.clipHigh);
      // A profile can keep the context only on NT 5; on other systems the preference is true
      // whatever the profile says.
      Con::setBoolVariable("$pref::Video::deleteContext", profile.deleteContext || !isNT5());
      Con::setBoolVariable("$pref::OpenGL::disableARBTextureCompression", !profile.texCompress);
      Con::setBoolVariable("$pref::Interior::lockArrays", profile.interiorLock);
      Con::setBoolVariable("$pref::TS::skipFirstFog", profile.skipFirstFog);
      Con::setBoolVariable("$pref::Video::only16", profile.only16);
      Con::setBoolVariable("$pref::OpenGL::noDrawArraysAlpha", profile.noArraysAlpha);
   }

   void applyDefaults()
   {
      Con::setBoolVariable("$pref::Video::safeModeOn", true);
      Con::setBoolVariable("$pref::OpenGL::disableEXTCompiledVertexArray", false);
      Con::setBoolVariable("$pref::OpenGL::disableSubImage", false);
      Con::setBoolVariable("$pref::TS::fogTexture", false);
      Con::setBoolVariable("$pref::OpenGL::noEnvColor", false);
      Con::setBoolVariable("$pref::Video::clipHigh", false);
      Con::setBoolVariable("$pref::Video::deleteContext", true);
      Con::setBoolVariable("$pref::OpenGL::disableARBTextureCompression", false);
      Con::setBoolVariable("$pref::Interior::lockArrays", true);
      Con::setBoolVariable("$pref::TS::skipFirstFog", false);
      Con::setBoolVariable("$pref::Video::only16", false);
      Con::setBoolVariable("$pref::OpenGL::noDrawArraysAlpha", false);
   }

   char* copyOrNull(const char* text)
   {
      // Empty text becomes nullptr, so a single null test later tells whether a profile names a
      // file.
      return text != nullptr && text[0] != '\0' ? strDuplicate(text) : nullptr;
   }
}

U32 CardProfileManager::capabilityScore()
{
   const GLCapabilities& caps = gGLCapabilities;
   // The flags count as 0 or 1. With none set the score is 5 * 5 = 25; multitexture alone gives 5
   // * 10 = 50; with all set it is 5 * (10 + 10) = 100.
   return 5 * (5 * (1 + U32(caps.hasMultitexture)) + 2 * U32(caps.hasVertexArrayRange) +
               3 * U32(caps.hasCompiledVertexArray) + U32(caps.hasFXT1) + U32(caps.hasS3TC) +
               U32(caps.hasTextureCompression) + U32(caps.hasPackedPixels) +
               U32(caps.hasTexEnvCombine));
}

const char* CardProfileManager::defaultScript(U32 score, U32 mhz)
{
   // The clock adds up to 15 points, and the limits 33 and 66 are inclusive. A score of 25 at 500
   // MHz makes 30, the low profile; at 700 MHz it makes 35, the medium one. A score of 60 needs
   // 600 MHz to reach 70 and the high profile.
   const U32 bonus = mhz < 400 ? 0 : mhz < 600 ? 5 : mhz < 800 ? 10 : 15;
   const U32 total = score + bonus;
   if (total <= 33)
   {
      return "LowProfile.cs";
   }
   return total <= 66 ? "MediumProfile.cs" : "HighProfile.cs";
}

void CardProfileManager::processProfiles(const char* vendor, const char* renderer)
{
   // Runs ahead of the variant script, so its entries come first in the lists and win when both
   // scripts register a match.
   execScript("CardProfiles.cs");

   const ProcessorInfo& processor = Processor::getInfo();
   // A processor without a name, or whose name lacks "AMD", is treated as Intel.
   const bool amd = processor.name != nullptr && strFindSubstring(processor.name, "AMD") != nullptr;
   if (const char* word = systemWord(amd))
   {
      char variant[64];
      // Gives, for instance, "IntelW98SECardProfiles.cs", the longest result, which at 25
      // characters fits the buffer well.
      strFormat(variant, sizeof(variant), "%s%sCardProfiles.cs", amd ? "AMD" : "Intel", word);
      execScript(variant);
   }

   const CardProfile* profile = findMatch(smLists.profiles, vendor, renderer);
   if (profile != nullptr)
   {
      applyProfile(*profile);
   }
   const char* proFile = profile != nullptr ? profile->proFile : nullptr;
   const U32 score = capabilityScore();
   // Tests the file name and not the match, so a matching profile that names no file also ends
   // with the defaults.
   if (proFile == nullptr)
   {
      applyDefaults();
   }

   // Written on every run, whereas defaultsVendor and defaultsRenderer change only when the block
   // below runs.
   Con::setVariable("$pref::Video::profiledVendor", vendor);
   Con::setVariable("$pref::Video::profiledRenderer", renderer);

   // Runs when either string differs from the stored one, so a card that was already handled does
   // not have its script executed again. $DisableSystemProfiling suppresses the whole block.
   if (!Con::getBoolVariable("$DisableSystemProfiling") &&
       (strCompare(vendor, Con::getVariable("$pref::Video::defaultsVendor")) != 0 ||
        strCompare(renderer, Con::getVariable("$pref::Video::defaultsRenderer")) != 0))
   {
      if (proFile != nullptr)
      {
         char script[256];
         strFormat(script, sizeof(script), "%s.cs", proFile);
         execScript(script);
      }
      else
      {
         execScript(defaultScript(score, processor.mhz));
      }

      const OSCardProfile* system = findMatch(smLists.osProfiles, vendor, renderer);
      // A card without an entry is allowed both interfaces and prefers OpenGL.
      Con::setBoolVariable("$pref::Video::allowOpenGL", system == nullptr || system->allowOpenGL);
      Con::setBoolVariable("$pref::Video::allowD3D", system == nullptr || system->allowD3D);
      Con::setBoolVariable("$pref::Video::preferOpenGL", system == nullptr || system->preferOpenGL);

      Con::setVariable("$pref::Video::defaultsVendor", vendor);
      Con::setVariable("$pref::Video::defaultsRenderer", renderer);
   }

   // The next run executes the profile scripts again; entries left here would pile up and, being
   // first, win over the new ones. profile and proFile point into the list and must not be used
   // after this.
   clearProfiles();
   clearOSProfiles();
}

void CardProfileManager::execScript(const char* fileName)
{
   FileStream stream;
   if (!stream.open(fileName, File::Read))
   {
      return;
   }
   const U32 size = stream.getStreamSize();
   // One byte more than the file, for the terminator that eval needs.
   char* text = static_cast<char*>(memAlloc(size + 1));
   const bool complete = stream.read(size, text);
   stream.close();
   // A file that could not be read in full is dropped, so no partial script is run.
   if (complete)
   {
      text[size] = '\0';
      Con::callFunction(2, "eval", text);
   }
   memFree(text);
}

void CardProfileManager::addProfile(const CardProfile& profile)
{
   // Copies the flags, after which the text pointers are replaced by duplicates. The caller keeps
   // its own strings, and clearProfiles frees the copies.
   CardProfile copy = profile;
   copy.vendor = strDuplicate(profile.vendor);
   copy.renderer = strDuplicate(profile.renderer);
   copy.proFile = copyOrNull(profile.proFile);
   smLists.profiles.push_back(copy);
}

void CardProfileManager::addOSProfile(const OSCardProfile& profile)
{
   OSCardProfile copy = profile;
   copy.vendor = strDuplicate(profile.vendor);
   copy.renderer = strDuplicate(profile.renderer);
   smLists.osProfiles.push_back(copy);
}

void CardProfileManager::clearProfiles()
{
   // The index is signed so that an empty list starts at -1 and skips the loop. The entries hold
   // plain pointers, so their texts are freed here before the vector forgets them.
   for (S32 i = S32(smLists.profiles.size()) - 1; i >= 0; i--)
   {
      memFree(smLists.profiles[i].vendor);
      memFree(smLists.profiles[i].renderer);
      memFree(smLists.profiles[i].proFile);
   }
   smLists.profiles.clear();
}

void CardProfileManager::clearOSProfiles()
{
   for (S32 i = S32(smLists.osProfiles.size()) - 1; i >= 0; i--)
   {
      memFree(smLists.osProfiles[i].vendor);
      memFree(smLists.osProfiles[i].renderer);
   }
   smLists.osProfiles.clear();
}

ConsoleFunction(
   addCardProfile, void, 16, 16,
   "(string vendor, string renderer,bool safeMode, bool lockArray, bool subImage, bool "
   "fogTexture,bool noEnvColor, bool clipHigh, bool deleteContext, bool texCompressbool "
   "interiorLock, bool skipFirstFog, bool only16,bool noArraysAlpha, string proFile)Register a "
   "card profile with the card profile manager.\n\nMost of the parameters are fairly "
   "self-explanatory and very internal to the rendering code; however there are a few of "
   "note:\n@param vendor   The vendor string the card claims.\n@param renderer The renderer string "
   "the card claims.\n@param proFile  Name of the file where further configuration information "
   "is kept.")
{
   CardProfileManager::CardProfile profile;
   // The cast only fits the field's type: addProfile reads the argument and stores a duplicate.
   // Arguments start at argv[1], after the function name, which makes 16 for 15 parameters.
   profile.vendor = const_cast<char*>(argv[1]);
   profile.renderer = const_cast<char*>(argv[2]);
   profile.safeMode = strToBool(argv[3]);
   profile.lockArray = strToBool(argv[4]);
   profile.subImage = strToBool(argv[5]);
   profile.fogTexture = strToBool(argv[6]);
   profile.noEnvColor = strToBool(argv[7]);
   profile.clipHigh = strToBool(argv[8]);
   profile.deleteContext = strToBool(argv[9]);
   profile.texCompress = strToBool(argv[10]);
   profile.interiorLock = strToBool(argv[11]);
   profile.skipFirstFog = strToBool(argv[12]);
   profile.only16 = strToBool(argv[13]);
   profile.noArraysAlpha = strToBool(argv[14]);
   profile.proFile = const_cast<char*>(argv[15]);
   CardProfileManager::addProfile(profile);
}

ConsoleFunction(addOSCardProfile, void, 6, 6,
                "(string vendor, string renderer, bool allowOpenGL, bool allowD3D, bool "
                "preferOpenGL) Register with the profile manager what rendering mode is preferred "
                "with the specified card.")
{
   CardProfileManager::OSCardProfile profile;
   // As in addCardProfile, the strings are borrowed from argv just until addOSProfile has
   // duplicated them.
   profile.vendor = const_cast<char*>(argv[1]);
   profile.renderer = const_cast<char*>(argv[2]);
   profile.allowOpenGL = strToBool(argv[3]);
   profile.allowD3D = strToBool(argv[4]);
   profile.preferOpenGL = strToBool(argv[5]);
   CardProfileManager::addOSProfile(profile);
}

void registerCardProfileFunctions()
{
   ConsoleDeclare(addCardProfile);
   ConsoleDeclare(addOSCardProfile);
}
