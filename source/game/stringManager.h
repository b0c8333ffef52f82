#pragma once
// The game's localised texts and the speech that goes with them. Scripts load text files of
// KEY = VALUE lines (game/stringFile.h), each with an optional speech companion whose values are
// sound event names; text-showing controls then ask for the text of a key, and while they draw
// it the key's speech event plays once through the sound manager.
//
// Level texts are loaded and unloaded per level, global texts survive a level unload. A key is
// looked up in the level tier first, then the global one; loading skips keys either tier already
// holds, so the first loaded file that defines a key gives its text.

#include <functional>
#include <map>
#include <string>

class Stream;

class StringManager
{
public:
   static StringManager& getInstance();

   // Loads the text file into the global or the level tier, skipping known keys, then its speech
   // companion when there is one (speechPath may be null). False when the text file cannot be
   // opened.
   bool load(const char* speechPath, const char* stringsPath, bool global);
   // Empties the level tier, and the global one too when asked.
   void unload(bool global);
   // The text of the key, or null for a null or unknown key. The text lives until its tier is
   // unloaded. playSpeech is true while the caller draws the text: the key's speech then starts
   // unless it is already the current speech.
   const char* get(const char* key, bool playSpeech)
   {
      // Controls ask for every text they show or measure; a game without texts answers at once.
      return key && hasTexts() ? lookup(key, playSpeech) : nullptr;
   }

   // Changes whenever a load or an unload may have changed the texts, so that a caller keeping
   // something worked out from them knows when to work it out again.
   unsigned getTextsVersion() const { return textsVersion; }
   // Forgets the current speech, so that drawing its key plays it again.
   void clearCurrentSpeech() { currentSpeech.clear(); }
   const std::string& getPathPrefix() const { return pathPrefix; }
   void setPathPrefix(const char* prefix) { pathPrefix = prefix; }

   // For tests: no texts, no speech state and no path prefix.
   void resetForTests();

private:
   typedef std::map<std::string, std::string, std::less<>> Table;

   StringManager() = default;
   ~StringManager();
   StringManager(const StringManager&) = delete;
   StringManager& operator=(const StringManager&) = delete;

   bool hasTexts() const { return !levelStrings.empty() || !globalStrings.empty(); }
   const char* lookup(const char* key, bool playSpeech);
   void readTexts(Stream& stream, Table& table);
   static const std::string* find(const Table& first, const Table& second, const char* key);
   void playSpeech(const std::string& speech, bool playSpeech);

   std::string pathPrefix;
   std::string currentSpeech;
   Table levelStrings;
   Table globalStrings;
   Table levelSpeech;
   Table globalSpeech;
   bool speechTriggered = false;
   unsigned textsVersion = 0;
};
