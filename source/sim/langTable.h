#pragma once
// Language tables: one set of strings in several languages. A language file is a list of
// strings, each a length byte and that many bytes, with no header; a string's place in the file
// is its id. A table has a current and a default language: a lookup gives the current
// language's string, else the default language's. Files load when their language takes one of
// the two roles and unload when it holds neither; a lookup never loads a file.
//
// GUI controls find the table of a mod through the script variable $I18N::<mod name>
// (getModLangTable), which holds the table's id.

#include "core/tVector.h"
#include "sim/simObject.h"

class Stream;

class LangFile
{
public:
   // A null name leaves the language unnamed.
   explicit LangFile(const char* displayName = nullptr);
   virtual ~LangFile();
   LangFile(const LangFile&) = delete;
   LangFile& operator=(const LangFile&) = delete;

   // Reads every string of the file through the resource manager, replacing those loaded; a
   // string cut short by the end of the file is dropped. False when the file cannot be opened.
   bool load(const char* path);
   // The same from the stream's position to its end.
   void read(Stream& stream);
   // Null for an id out of range.
   const char* getString(S32 id) const;
   U32 getNumStrings() const { return mStrings.size(); }
   bool isLoaded() const { return !mStrings.empty(); }
   // Loads the strings again from the file path when none are loaded.
   bool activate();
   // Frees the strings of a language that can load them again.
   void deactivate();

   // Null when unset.
   const char* getLangName() const { return mDisplayName; }
   const char* getFilePath() const { return mFilePath; }
   void setFilePath(const char* path);

private:
   void freeStrings();

   Vector<char*> mStrings;
   char* mDisplayName;
   char* mFilePath;
};

class LangTable : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(LangTable);

   LangTable();
   ~LangTable() override;

   // Takes ownership; returns the language's id. The first language becomes default and current.
   S32 addLanguage(LangFile* language);
   // A language for a file the resource manager knows; -1 when it knows none. Nothing is read.
   S32 addLanguage(const char* path, const char* name);
   // Ids out of range and languages that cannot load are ignored.
   void setDefaultLanguage(S32 id);
   void setCurrentLanguage(S32 id);
   // The current language's string, else the default language's; null when neither has it.
   const char* lookupString(S32 id) const;

   S32 getDefaultLanguage() const { return mDefaultLanguage; }
   S32 getCurrentLanguage() const { return mCurrentLanguage; }
   U32 getNumLang() const { return mLanguages.size(); }
   // Null for an id out of range.
   LangFile* getLanguage(S32 id) const;

private:
   Vector<LangFile*> mLanguages;
   S32 mDefaultLanguage;
   S32 mCurrentLanguage;
};

// The table whose id the script variable $I18N::<modName> holds, with every run of characters
// other than letters and digits in modName turned into one "_"; null when there is none.
LangTable* getModLangTable(const char* modName);
