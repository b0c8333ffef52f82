#pragma once
// The game's localised strings as the text controls see them before the game extensions exist:
// a table of keys and values, empty unless a test seeds it, and no speech.

#include <map>
#include <string>

class StringManager
{
public:
   static StringManager& getInstance();

   // The value of the key, or null for a null or unknown key. playSpeech asks for the key's
   // speech, which this table never has.
   const char* get(const char* key, bool playSpeech);

   // For tests.
   void setString(const char* key, const char* value) { mStrings[key] = value; }
   void clear() { mStrings.clear(); }

private:
   std::map<std::string, std::string> mStrings;
};
