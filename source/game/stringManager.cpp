/*
 * Keeps the localised texts and their speech event names in two tiers, and binds them to scripts.
 * Script file names get the path prefix and are expanded to full paths before load opens them and
 * fills one tier. A lookup takes the text and the speech separately, level tier before global, and
 * passes the speech on to playSpeech. That step shares currentSpeech and speechTriggered between
 * calls, so even a lookup that asks for no sound can change what plays next.
 */
#include "game/stringManager.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/pathExpansion.h"
#include "core/resManager.h"
#include "game/fmodManager.h"
#include "game/stringFile.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <string_view>

StringManager& StringManager::getInstance()
{
   static StringManager manager;
   return manager;
}

StringManager::~StringManager()
{
   unload(true);
}

// The text file decides the result: when it cannot be opened nothing is changed, not even the
// version, while a speech file that cannot be opened still gives true.
bool StringManager::load(const char* speechPath, const char* stringsPath, bool global)
{
   Stream* strings = gResourceManager ? gResourceManager->openStream(stringsPath) : nullptr;
   if (!strings)
   {
      return false;
   }
   readTexts(*strings, global ? globalStrings : levelStrings);
   gResourceManager->closeStream(strings);
   ++textsVersion;

   // The manager needs no second null check here, since without it there would be no text stream
   // and the method would have returned.
   Stream* speech = speechPath ? gResourceManager->openStream(speechPath) : nullptr;
   if (speech)
   {
      Con::print("************** open  %s", speechPath);
      // emplace keeps the value a key already has in this tier. Unlike the texts, speech is not
      // checked against the other tier, so a level may hold its own speech for a key that also has
      // global speech.
      Table& table = global ? globalSpeech : levelSpeech;
      StringFile::read(*speech, [&table](const std::string& key, const std::string& value)
                       { table.emplace(key, value); });
      gResourceManager->closeStream(speech);
   }
   return true;
}

void StringManager::readTexts(Stream& stream, Table& table)
{
   StringFile::read(stream,
                    [this, &table](const std::string& key, const std::string& value)
                    {
                       // The lookup also clears the speech trigger, as any lookup without speech does.
                       if (!get(key.c_str(), false))
                       {
                          table.emplace(key, value);
                       }
                    });
}

void StringManager::unload(bool global)
{
   ++textsVersion;
   // Level speech stays while there are no level texts.
   if (!levelStrings.empty())
   {
      levelStrings.clear();
      levelSpeech.clear();
   }
   if (global)
   {
      globalStrings.clear();
      globalSpeech.clear();
   }
}

// Level speech is cleared by hand because unload leaves it in place when there are no level texts.
void StringManager::resetForTests()
{
   unload(true);
   levelSpeech.clear();
   pathPrefix.clear();
   currentSpeech.clear();
   speechTriggered = false;
}

// The table's transparent comparison lets the view be searched for directly, without building a
// std::string for each lookup.
const std::string* StringManager::find(const Table& first, const Table& second, const char* key)
{
   const std::string_view name(key);
   auto found = first.find(name);
   if (found != first.end())
   {
      return &found->second;
   }
   found = second.find(name);
   return found != second.end() ? &found->second : nullptr;
}

const char* StringManager::lookup(const char* key, bool playSpeech)
{
   const std::string* text = find(levelStrings, globalStrings, key);
   if (!text)
   {
      return nullptr;
   }
   const std::string* speech = find(levelSpeech, globalSpeech, key);
   // A lookup without speech, such as one that measures the text, re-arms the trigger, so a later
   // draw may start a speech that is not the current one.
   if (!playSpeech)
   {
      speechTriggered = false;
   }
   if (speech)
   {
      this->playSpeech(*speech, playSpeech);
   }
   return text->c_str();
}

void StringManager::playSpeech(const std::string& speech, bool playSpeech)
{
   FModManager& sound = *FModManager::getInstance();
   // A key with another speech silences the current one first. With "a" current, looking up a key
   // whose speech is "b" stops "a", and the same call may go on to start "b".
   if (!speech.empty() && !currentSpeech.empty() && speech != currentSpeech)
   {
      speechTriggered = false;
      sound.stopEventByName(currentSpeech.c_str());
   }
   if (sound.isEventPlaying(speech.c_str()))
   {
      return;
   }
   if (!speechTriggered && playSpeech && speech != currentSpeech)
   {
      if (!sound.playEvent(speech.c_str(), false, "Speech"))
      {
         Con::print("%s: Faild To Play", speech.c_str());
      }
      // Set even when the event failed to start, so drawing the same text frame after frame does
      // not try it again each time.
      speechTriggered = true;
      currentSpeech = speech;
   }
}

namespace
{
   // A script's file name as a full path; empty when it cannot be expanded or does not fit.
   void fullPath(const char* name, char* buffer, U32 size)
   {
      char expanded[1024];
      if (!Con::expandFilename(sizeof(expanded), expanded, name) || expanded[0] == '\0' ||
          !Platform::makeFullPath(expanded, buffer, size))
      {
         buffer[0] = '\0';
      }
   }

   // The same behind the path prefix.
   void fullStringsPath(const char* name, char* buffer, U32 size)
   {
      char joined[1024];
      strJoin(joined, sizeof(joined), StringManager::getInstance().getPathPrefix().c_str(), name, nullptr);
      fullPath(joined, buffer, size);
   }
}

ConsoleFunction(StringManagerLoad, bool, 3, 3,
                "(file, bGlobal) Loads a text file and its speech companion (the name with \"Speech\" before "
                "its extension) into the global texts when bGlobal, else into the level's.")
{
   char stringsPath[1024];
   fullStringsPath(argv[1], stringsPath, sizeof(stringsPath));
   // A name too short to hold an extension has no speech companion.
   const std::string_view file(argv[1]);
   char speechPath[1024];
   const bool hasSpeech = file.size() >= 4;
   if (hasSpeech)
   {
      // The last four characters count as the extension, whatever they are: "ui.txt" is cut after
      // 6 - 4 = 2 characters and becomes "uiSpeech.txt".
      const std::string speechName =
         std::string(file.substr(0, file.size() - 4)) + "Speech" + std::string(file.substr(file.size() - 4));
      fullStringsPath(speechName.c_str(), speechPath, sizeof(speechPath));
   }
   return StringManager::getInstance().load(hasSpeech ? speechPath : nullptr, stringsPath,
                                            strToBool(argv[2]));
}

ConsoleFunction(StringManagerUnload, void, 2, 2,
                "(bGlobal) Unloads the level's texts, and the global texts too when bGlobal.")
{
   StringManager::getInstance().unload(strToBool(argv[1]));
}

ConsoleFunction(StringManagerClearCurAudio, void, 1, 1,
                "() Forgets the speech played last, so that its text plays it again when next drawn.")
{
   StringManager::getInstance().clearCurrentSpeech();
}

ConsoleFunction(StringManagerSetPath, void, 2, 2,
                "(filePath) Puts filePath in front of every file name StringManagerLoad is given, and makes "
                "the files under it known.")
{
   // The prefix is kept as the script wrote it and expanded later together with each file name;
   // only the path given to the resource manager is expanded here.
   StringManager::getInstance().setPathPrefix(argv[1]);
   char path[1024];
   fullPath(argv[1], path, sizeof(path));
   if (path[0] != '\0' && gResourceManager)
   {
      gResourceManager->addPath(path, false);
   }
}

ConsoleFunction(StringManagerGet, const char*, 2, 2,
                "(stringID) The text of the key; empty when it is unknown.")
{
   // Asks without speech, so a script reading a text starts no sound, though it re-arms the speech
   // trigger like other such lookups.
   const char* text = StringManager::getInstance().get(argv[1], false);
   return text ? text : "";
}

void registerStringManagerFunctions()
{
   ConsoleGroupBegin(StringManager, "Functions to manage localization strings");
   ConsoleDeclare(StringManagerLoad);
   ConsoleDeclare(StringManagerUnload);
   ConsoleDeclare(StringManagerClearCurAudio);
   ConsoleDeclare(StringManagerSetPath);
   ConsoleDeclare(StringManagerGet);
   ConsoleGroupEnd(StringManager);
}
