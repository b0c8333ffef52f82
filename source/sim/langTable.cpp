/*
 * Looks up translated strings by number in language files that are loaded when needed. A table
 * owns its languages and keeps the index of a current and a default one; lookups try the current
 * first and then the default. Selecting a language loads its file and frees the one it replaces,
 * unless that one still fills the other role. Scripts reach tables as objects, through the core
 * table held here, or through a variable named after a mod.
 */
#include "sim/langTable.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/pathExpansion.h"
#include "core/resManager.h"
#include "core/stream.h"
#include "platform/platformMemory.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "sim/simManager.h"
#include "sim/simObjectPtr.h"

namespace
{
   // The variable name "I18N::<mod>" is at most this long.
   constexpr U32 ModVariableNameLength = 255;

   // Held so that a deleted table is never handed out.
   SimObjectPtr<LangTable> gCoreLangTable;

   const char* textOrEmpty(const char* text)
   {
      return text ? text : "";
   }
}

// ---- Language files -----------------------------------------------------------------------------

LangFile::LangFile(const char* displayName)
    : mDisplayName(displayName ? strDuplicate(displayName) : nullptr), mFilePath(nullptr)
{
}

LangFile::~LangFile()
{
   freeStrings();
   memFree(mDisplayName);
   memFree(mFilePath);
}

void LangFile::freeStrings()
{
   for (char* text : mStrings)
   {
      memFree(text);
   }
   mStrings.clear();
}

void LangFile::setFilePath(const char* path)
{
   memFree(mFilePath);
   mFilePath = path ? strDuplicate(path) : nullptr;
}

bool LangFile::load(const char* path)
{
   Stream* stream = gResourceManager ? gResourceManager->openStream(path) : nullptr;
   if (!stream)
   {
      return false;
   }
   read(*stream);
   gResourceManager->closeStream(stream);
   return true;
}

// The file is a plain run of strings, each a length byte followed by that many characters, and a
// string's id is its position. A length is at most 255, so the buffer has room for the terminator.
// Reading ends at the first length or text that cannot be read, keeping the strings before it.
void LangFile::read(Stream& stream)
{
   freeStrings();
   U8 length = 0;
   char buffer[256];
   while (stream.readU8(&length) && stream.read(length, buffer))
   {
      buffer[length] = '\0';
      mStrings.push_back(strDuplicate(buffer));
   }
}

const char* LangFile::getString(S32 id) const
{
   // The cast covers negative ids too: -1 becomes 4294967295, which is past the end, and gives
   // null.
   return U32(id) < mStrings.size() ? mStrings[U32(id)] : nullptr;
}

bool LangFile::activate()
{
   if (isLoaded())
   {
      return true;
   }
   return mFilePath && load(mFilePath);
}

void LangFile::deactivate()
{
   // Only a language with a path is emptied, since activate can read it again from there. Without
   // a path its strings could not be brought back.
   if (mFilePath && isLoaded())
   {
      freeStrings();
   }
}

// ---- Tables -------------------------------------------------------------------------------------

ImplementConsoleClass(LangTable);

LangTable::LangTable() : mDefaultLanguage(-1), mCurrentLanguage(-1) {}

LangTable::~LangTable()
{
   for (LangFile* language : mLanguages)
   {
      delete language;
   }
}

LangFile* LangTable::getLanguage(S32 id) const
{
   return U32(id) < mLanguages.size() ? mLanguages[U32(id)] : nullptr;
}

// Takes ownership of the language. The first one that can be activated becomes both default and
// current; if activation fails the index stays -1, and the next language added is tried.
S32 LangTable::addLanguage(LangFile* language)
{
   mLanguages.push_back(language);
   const S32 id = S32(mLanguages.size()) - 1;
   if (mDefaultLanguage == -1)
   {
      setDefaultLanguage(id);
   }
   if (mCurrentLanguage == -1)
   {
      setCurrentLanguage(id);
   }
   return id;
}

S32 LangTable::addLanguage(const char* path, const char* name)
{
   // Only asks whether the file is known. Its strings are read when the language is first
   // selected, so adding many languages does not load them all.
   if (!gResourceManager || !gResourceManager->find(path))
   {
      return -1;
   }
   LangFile* language = new LangFile(name);
   language->setFilePath(path);
   return addLanguage(language);
}

void LangTable::setDefaultLanguage(S32 id)
{
   LangFile* language = getLanguage(id);
   // The new language is loaded before the old one is let go, so a failed load changes nothing.
   if (!language || !language->activate())
   {
      return;
   }
   // With default 0 and current 1, choosing 2 frees language 0. Had 0 been current as well, its
   // strings would stay, as lookups still need them.
   if (mDefaultLanguage != -1 && mDefaultLanguage != id && mDefaultLanguage != mCurrentLanguage)
   {
      mLanguages[U32(mDefaultLanguage)]->deactivate();
   }
   mDefaultLanguage = id;
}

void LangTable::setCurrentLanguage(S32 id)
{
   LangFile* language = getLanguage(id);
   if (!language || !language->activate())
   {
      return;
   }
   Con::print("Language %s [%s] activated.", textOrEmpty(language->getLangName()),
              textOrEmpty(language->getFilePath()));
   // The mirror of the test in setDefaultLanguage: the old current language keeps its strings
   // while it is the default.
   if (mCurrentLanguage != -1 && mCurrentLanguage != id && mCurrentLanguage != mDefaultLanguage)
   {
      LangFile* old = mLanguages[U32(mCurrentLanguage)];
      old->deactivate();
      Con::print("Language %s [%s] deactivated.", textOrEmpty(old->getLangName()),
                 textOrEmpty(old->getFilePath()));
   }
   mCurrentLanguage = id;
}

// Falls back string by string: if the current file has 10 strings and the default 12, id 11 comes
// from the default. An empty string in the current file counts as found. The result belongs to the
// language and is lost when that is deactivated.
const char* LangTable::lookupString(S32 id) const
{
   if (const LangFile* current = getLanguage(mCurrentLanguage))
   {
      if (const char* text = current->getString(id))
      {
         return text;
      }
   }
   if (mDefaultLanguage != mCurrentLanguage)
   {
      if (const LangFile* fallback = getLanguage(mDefaultLanguage))
      {
         return fallback->getString(id);
      }
   }
   return nullptr;
}

LangTable* getModLangTable(const char* modName)
{
   if (!modName)
   {
      return nullptr;
   }
   char name[ModVariableNameLength + 1];
   U32 length = U32(strLength(strCopy(name, "I18N::")));
   bool inRun = false;
   // Each run of other characters becomes a single underscore, so "my--mod v2" gives
   // "I18N::my_mod_v2". Names too long for the buffer are cut, leaving room for the terminator.
   for (const char* c = modName; *c != '\0' && length < ModVariableNameLength; c++)
   {
      // The cast keeps characters above 127 from reaching the test as negative numbers.
      if (charIsAlnum(U8(*c)))
      {
         name[length++] = *c;
         inRun = false;
      }
      else if (!inRun)
      {
         name[length++] = '_';
         inRun = true;
      }
   }
   name[length] = '\0';
   const S32 id = Con::getIntVariable(name, 0);
   // The variable can hold the id of an object of another class; the cast then gives null.
   return dynamic_cast<LangTable*>(Sim::findObjectById(SimObjectId(id)));
}

// ---- Script functions and methods ---------------------------------------------------------------

ConsoleFunction(getCoreLangTable, S32, 1, 1, "() The id of the core language table, 0 when none is set.")
{
   return gCoreLangTable ? S32(gCoreLangTable->getId()) : 0;
}

ConsoleFunction(setCoreLangTable, void, 2, 2, "(LangTable) Makes the table the core language table.")
{
   LangTable* table = dynamic_cast<LangTable*>(Sim::findObject(argv[1]));
   // On failure the previous core table stays in place.
   if (!table)
   {
      Con::error("setCoreLangTable - Unable to find LanTable '%s'", argv[1]);
      return;
   }
   gCoreLangTable = table;
}

ConsoleMethod(LangTable, addLanguage, S32, 3, 4,
              "(filename, [languageName]) Adds a language file; returns its id, or -1 when the file is unknown.")
{
   char path[Platform::MaxPathLength];
   Con::expandFilename(sizeof(path), path, argv[2]);
   return object->addLanguage(path, argc == 4 ? argv[3] : nullptr);
}

ConsoleMethod(LangTable, getString, const char*, 3, 3, "(string id) The string in the current language.")
{
   const char* text = object->lookupString(strToInt(argv[2]));
   // Copied because the text belongs to the language file, which a later change of language may
   // free.
   return text ? Con::copyToReturnBuffer(text) : "";
}

ConsoleMethod(LangTable, setDefaultLanguage, void, 3, 3, "(language) Sets the language looked up second.")
{
   object->setDefaultLanguage(strToInt(argv[2]));
}

ConsoleMethod(LangTable, setCurrentLanguage, void, 3, 3, "(language) Sets the language looked up first.")
{
   object->setCurrentLanguage(strToInt(argv[2]));
}

ConsoleMethod(LangTable, getCurrentLanguage, S32, 2, 2, "() The id of the current language.")
{
   return object->getCurrentLanguage();
}

ConsoleMethod(LangTable, getLangName, const char*, 3, 3, "(language) The language's name.")
{
   const LangFile* language = object->getLanguage(strToInt(argv[2]));
   // A language added without a name has a null one, which scripts see as empty text, the same as
   // for an unknown id.
   return language && language->getLangName() ? Con::copyToReturnBuffer(language->getLangName()) : "";
}

ConsoleMethod(LangTable, getNumLang, S32, 2, 2, "() The number of languages.")
{
   return S32(object->getNumLang());
}

void registerLangTableFunctions()
{
   ConsoleDeclareClass(LangTable);
   ConsoleDeclare(getCoreLangTable);
   ConsoleDeclare(setCoreLangTable);
   ConsoleDeclareMethod(LangTable, addLanguage);
   ConsoleDeclareMethod(LangTable, getString);
   ConsoleDeclareMethod(LangTable, setDefaultLanguage);
   ConsoleDeclareMethod(LangTable, setCurrentLanguage);
   ConsoleDeclareMethod(LangTable, getCurrentLanguage);
   ConsoleDeclareMethod(LangTable, getLangName);
   ConsoleDeclareMethod(LangTable, getNumLang);
}
