// The native interface to script variables.

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/stringTable.h"
#include "console/namespace.h"
#include "console/pathExpansion.h"
#include "console/scriptEvalState.h"
#include "platform/platformMemory.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

// Off by default. When it is on, reading an undefined global variable prints a warning, but the
// read still gives the empty text.
bool Con::warnUndefinedVariables = false;

namespace
{
   constexpr dsize_t VariableNameBufferSize = 4096;
   constexpr dsize_t BoundNameBufferSize = 1024;
   constexpr dsize_t NumberTextSize = 32;
   constexpr dsize_t ExportNameBufferSize = 1024;

   // The name with the sigil added when missing; longer names are cut to fit the buffer.
   StringTableEntry internWithSigil(const char* name, char sigil, char* buffer, dsize_t size)
   {
      // A name that already has its sigil is interned whole and never enters the buffer, so only
      // names that get one added can be cut.
      if (name[0] == sigil)
      {
         return StringTable::insert(name);
      }
      const char prefix[2] = {sigil, 0};
      strJoin(buffer, size, prefix, name, nullptr);
      return StringTable::insert(buffer);
   }

   // Callers keep the interned entry and not the buffer, so the next call may overwrite it.
   StringTableEntry globalName(const char* name)
   {
      LargeStatic static char buffer[VariableNameBufferSize];
      return internWithSigil(name, '$', buffer, sizeof(buffer));
   }

   // The value of the global variable named (interned, with its "$") name, which warnings call
   // shownName.
   const char* globalValue(StringTableEntry name, const char* shownName)
   {
      VariableEntry* entry = gEvalState.globalVars.lookup(name);
      if (!entry)
      {
         if (Con::warnUndefinedVariables)
         {
            Con::warn(" *** Accessed undefined variable '%s'", shownName);
         }
         return "";
      }
      return entry->getStringValue();
   }

   // "obj.a.b": the first part names an object, each further part a field of the current object;
   // while parts follow, the field's value names the next object.
   const char* getObjectPathValue(const char* path)
   {
      // The path is split in place by writing terminators over its dots, so this works on a copy
      // and leaves the caller's text as it was.
      char buffer[VariableNameBufferSize];
      strJoin(buffer, sizeof(buffer), path, nullptr);
      char* dot = strFindChar(buffer, '.');
      if (!dot)
      {
         // getVariable passes only names that contain a dot, but one that lies beyond the cut at
         // the buffer's end is lost.
         return "";
      }
      *dot = 0;
      SimObject* object = Sim::findObject(buffer);
      char* part = dot + 1;
      // For "player.weapon.ammo", the object player is looked up, the value of its weapon field
      // names the next object, and the ammo field of that one is the result. If a lookup finds no
      // object on the way, the loop ends and the result is the empty text.
      while (object)
      {
         dot = strFindChar(part, '.');
         if (dot)
         {
            *dot = 0;
         }
         const char* value = object->getDataField(StringTable::insert(part), nullptr);
         if (!dot)
         {
            return value;
         }
         object = Sim::findObject(value);
         part = dot + 1;
      }
      return "";
   }
}

void Con::setVariable(const char* name, const char* value)
{
   gEvalState.globalVars.setVariable(globalName(name), value);
}

void Con::setLocalVariable(const char* name, const char* value)
{
   VariableDictionary* frame = gEvalState.getInnermostFrame();
   // Without a running script frame there is nowhere to put a local variable, so the value is
   // dropped without a message.
   if (!frame)
   {
      return;
   }
   LargeStatic static char buffer[VariableNameBufferSize];
   frame->setVariable(internWithSigil(name, '%', buffer, sizeof(buffer)), value);
}

void Con::setBoolVariable(const char* name, bool value)
{
   setVariable(name, value ? "1" : "0");
}

void Con::setIntVariable(const char* name, S32 value)
{
   char text[NumberTextSize];
   strFormat(text, sizeof(text), "%d", value);
   setVariable(name, text);
}

void Con::setFloatVariable(const char* name, F32 value)
{
   char text[NumberTextSize];
   // "%g" keeps six significant digits, so 1234567 is stored as "1.23457e+06".
   strFormat(text, sizeof(text), "%g", static_cast<F64>(value));
   setVariable(name, text);
}

const char* Con::getVariable(const char* name)
{
   // A leading "$" makes the name a global even if it contains dots. Any other dotted name is
   // taken as an object path unless a function has that name; then it is looked up as a global.
   if (name[0] != '$' && strFindChar(name, '.') && !Con::isFunction(name))
   {
      return getObjectPathValue(name);
   }

   return globalValue(globalName(name), name);
}

const char* Con::GlobalVariable::getValue() const
{
   // Every variable made adds to the count and every one freed to the removals, so while neither
   // moved, the lookup would answer as it did.
   VariableDictionary& globals = gEvalState.globalVars;
   // The count alone would not do: one variable removed and another added leave it unchanged, but
   // the removal total has risen by one.
   const S32 entryCount = globals.getEntryCount();
   const U64 removalCount = globals.getRemovalCount();
   // mLookedUp is kept apart from mEntry because a null entry is a valid remembered answer: the
   // variable did not exist at the last lookup.
   if (!mLookedUp || entryCount != mEntryCount || removalCount != mRemovalCount)
   {
      mEntry = globals.lookup(mName.get());
      mLookedUp = true;
      mEntryCount = entryCount;
      mRemovalCount = removalCount;
   }
   if (mEntry)
   {
      return mEntry->getStringValue();
   }
   // Warnings name the variable without its "$", as getVariable's do for a name given without.
   return Con::warnUndefinedVariables ? globalValue(mName.get(), mName.getText() + 1) : "";
}

// The default stands in for an empty text, whether the variable is missing or was set to nothing.
// "0" is not empty, so it is converted and the default is not used.
bool Con::getBoolVariable(const char* name, bool defaultValue)
{
   const char* value = getVariable(name);
   return *value ? strToBool(value) : defaultValue;
}

// The default applies as in getBoolVariable: only an empty text selects it, not a text that fails
// to convert.
S32 Con::getIntVariable(const char* name, S32 defaultValue)
{
   const char* value = getVariable(name);
   return *value ? strToInt(value) : defaultValue;
}

F32 Con::getFloatVariable(const char* name, F32 defaultValue)
{
   const char* value = getVariable(name);
   return *value ? strToFloat(value) : defaultValue;
}

// type is a console type id, so the console types have to be registered before this call. The
// result is true in every case.
bool Con::addVariable(const char* name, S32 type, void* nativeStorage)
{
   static char buffer[BoundNameBufferSize];
   gEvalState.globalVars.add(internWithSigil(name, '$', buffer, sizeof(buffer)))->bind(type, nativeStorage);
   return true;
}

// ---- Script functions ----------------------------------------------------------------------------

ConsoleFunction(getVariable, const char*, 2, 2, "(name) The value of the global variable or object path.")
{
   return Con::getVariable(argv[1]);
}

ConsoleFunction(export, void, 2, 4,
                "(pattern, [filename], [append]) Writes the global variables matching the pattern as script "
                "assignments, to the console or to the file in the preferences directory.")
{
   // Stays null when no file name is given, which selects output to the console.
   const char* fileName = nullptr;
   if (argc > 2)
   {
      char expanded[ExportNameBufferSize];
      if (!Con::expandFilename(sizeof(expanded), expanded, argv[2]))
      {
         return;
      }
      fileName = getPrefsPath(expanded);
      if (!fileName || !fileName[0])
      {
         return;
      }
   }
   // argv[0] is not a script argument, so the third one, append, is argv[3] and exists only when
   // argc is 4.
   const bool append = argc > 3 && strToBool(argv[3]);
   gEvalState.globalVars.exportVariables(argv[1], fileName, append);
}

ConsoleFunction(deleteVariables, void, 2, 2, "(pattern) Deletes the global variables matching the pattern.")
{
   gEvalState.globalVars.deleteVariables(argv[1]);
}

ConsoleFunction(backtrace, void, 1, 1, "() Prints the chain of script function calls, outermost first.")
{
   // The first pass measures the text and the second builds it, so both must apply the same tests;
   // a part added to the second alone would overrun the buffer. For the frames main and
   // Player::hit the length is (2 + 4) + (2 + 6 + 2 + 3) = 19, for "->main->Player::hit".
   dsize_t length = 0;
   for (VariableDictionary* frame : gEvalState.frames())
   {
      length += 2;
      if (frame->getScopeNamespace() && frame->getScopeNamespace()->getName())
      {
         length += strLength(frame->getScopeNamespace()->getName()) + 2;
      }
      if (frame->getScopeName())
      {
         length += strLength(frame->getScopeName());
      }
   }

   char* text = Con::allocReturnBuffer(static_cast<U32>(length + 1));
   // strAppend looks for the end of the existing text, so the buffer has to start as an empty one.
   text[0] = 0;
   for (VariableDictionary* frame : gEvalState.frames())
   {
      strAppend(text, "->");
      if (frame->getScopeNamespace() && frame->getScopeNamespace()->getName())
      {
         strAppend(text, frame->getScopeNamespace()->getName());
         strAppend(text, "::");
      }
      if (frame->getScopeName())
      {
         strAppend(text, frame->getScopeName());
      }
   }
   Con::print("BackTrace: %s", text);
}

void registerVariableFunctions()
{
   ConsoleDeclare(getVariable);
   ConsoleDeclare(export);
   ConsoleDeclare(deleteVariables);
   ConsoleDeclare(backtrace);
}
