// Loading script files: exec runs a script, from its compiled file when that is allowed, present,
// sound and not older than the script, and otherwise from its text (writing a new compiled file
// on the way when allowed); compile and compileSave only write compiled files. Files are found
// and opened through the resource manager, so scripts in mounted archives load like plain files.

#include "console/codeBlock.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/stringTable.h"
#include "console/pathExpansion.h"
#include "console/scriptParser.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/stream.h"
#include "platform/gameInterface.h"
#include "platform/platformFileSystem.h"
#include "platform/platformMemory.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

namespace
{
   constexpr U32 NameBufferSize = 1024;
   constexpr U32 CompiledPathSize = 512;
   // The longest script name a journal records.
   constexpr U32 JournalNameLength = 255;

   S32 gExecDepth = 0;
   // Calls nested deeper than this run inside a journal exec.
   S32 gJournalDepth = 1;

   struct ExecDepth
   {
      ExecDepth() { ++gExecDepth; }
      ~ExecDepth() { --gExecDepth; }
   };

   bool endsWithNoCase(const char* text, const char* suffix)
   {
      const dsize_t textLength = strLength(text);
      const dsize_t suffixLength = strLength(suffix);
      return textLength >= suffixLength && strCompareNoCase(text + textLength - suffixLength, suffix) == 0;
   }

   // Editor scripts keep their compiled form apart from the game's.
   const char* compiledExtension(const char* scriptName)
   {
      return endsWithNoCase(scriptName, ".ed.cs") || endsWithNoCase(scriptName, ".ed.gui") ? ".edso" : ".dso";
   }

   const char* fileNamePart(const char* path)
   {
      const char* slash = strFindLastChar(path, '/');
      return slash ? slash + 1 : path;
   }

   // The names every loading function starts from.
   struct ScriptNames
   {
      // The argument as the script path expansion gives it.
      char expanded[NameBufferSize];
      char full[NameBufferSize];
      // The full name up to its last '/'.
      StringTableEntry directory;
      // The full name after its last '/'.
      const char* fileName;
   };

   bool prepareNames(const char* argument, ScriptNames& names)
   {
      Con::expandFilename(sizeof(names.expanded), names.expanded, argument);
      if (!Platform::makeFullPath(names.expanded, names.full, sizeof(names.full)))
      {
         return false;
      }
      const char* slash = strFindLastChar(names.full, '/');
      names.directory = StringTable::insertn(names.full, static_cast<U32>(slash - names.full));
      names.fileName = slash + 1;
      return true;
   }

   // The preferences-directory form of a full script name; null when there is none.
   StringTableEntry preferencesForm(const char* fullName)
   {
      return getPrefsPath(Platform::stripBasePath(fullName));
   }

   // Whether a formatted name fitted its buffer: a cut name would be another file.
   bool fits(S32 length, U32 size)
   {
      return length >= 0 && static_cast<U32>(length) < size;
   }

   // The whole text of a file the resource manager knows, terminated; null when it cannot be
   // opened or holds nothing. The caller frees it.
   char* readScript(const char* scriptName, U32& size)
   {
      Stream* stream = gResourceManager->openStream(scriptName);
      if (!stream)
      {
         return nullptr;
      }
      size = stream->getStreamSize();
      char* text = nullptr;
      if (size > 0)
      {
         text = static_cast<char*>(memAlloc(dsize_t(size) + 1));
         if (stream->read(size, text))
         {
            text[size] = '\0';
         }
         else
         {
            memFree(text);
            text = nullptr;
         }
      }
      gResourceManager->closeStream(stream);
      return text;
   }

   // A compiled file after its version word, or null (with the warning for another version).
   Stream* openCompiled(const char* compiledPath)
   {
      Stream* stream = gResourceManager->openStream(compiledPath);
      if (!stream)
      {
         return nullptr;
      }
      U32 version = 0;
      if (!stream->readU32(&version) || version != CodeBlock::FileVersion)
      {
         Con::warn("exec: Found an old DSO (%s, ver %d < %d), ignoring.", compiledPath,
                   static_cast<S32>(version), static_cast<S32>(CodeBlock::FileVersion));
         gResourceManager->closeStream(stream);
         return nullptr;
      }
      return stream;
   }

   // Reads the compiled file into a new block; null when it is refused.
   CodeBlock* loadCompiled(Stream* stream, StringTableEntry scriptName)
   {
      Con::print("Loading compiled script %s.", scriptName);
      CodeBlock* block = new CodeBlock;
      const bool read = block->read(scriptName, *stream);
      gResourceManager->closeStream(stream);
      if (!read)
      {
         delete block;
         return nullptr;
      }
      return block;
   }

   // Where exec reads and writes the compiled file of a script: beside it when the resource
   // manager knows that file, else under the preferences directory. False when there is no
   // such place.
   bool chooseCompiledPath(char* compiledPath, const ScriptNames& names, const char* scriptName)
   {
      const char* extension = compiledExtension(scriptName);
      if (fits(strFormat(compiledPath, CompiledPathSize, "%s/%s%s", names.directory, fileNamePart(scriptName),
                         extension),
               CompiledPathSize) &&
          gResourceManager->find(compiledPath))
      {
         return true;
      }
      StringTableEntry preferences = getPrefsPath(names.expanded);
      return preferences &&
             fits(strFormat(compiledPath, CompiledPathSize, "%s.dso", preferences), CompiledPathSize);
   }

   // The compiled file exec may use instead of the script: present, and not older than the
   // script when that exists.
   bool compiledIsCurrent(ResourceObject* compiled, ResourceObject* script)
   {
      if (!compiled)
      {
         return false;
      }
      if (!script)
      {
         return true;
      }
      Platform::FileTime compiledTime = {0, 0};
      Platform::FileTime scriptTime = {0, 0};
      compiled->getFileTime(&compiledTime);
      script->getFileTime(&scriptTime);
      return Platform::compareFileTimes(compiledTime, scriptTime) != 1;
   }

   bool compileScript(const char* argument, bool toPreferences, const char* functionName)
   {
      ScriptNames names;
      if (!prepareNames(argument, names))
      {
         Con::error("%s: invalid script file %s.", functionName, argument);
         return false;
      }
      const char* extension = compiledExtension(names.full);
      const char* scriptName = names.full;
      char compiledPath[CompiledPathSize];
      bool pathFits = false;
      if (toPreferences)
      {
         scriptName = preferencesForm(names.full);
         pathFits =
            scriptName && fits(strFormat(compiledPath, sizeof(compiledPath), "%s%s", scriptName, extension),
                               sizeof(compiledPath));
      }
      else
      {
         pathFits = fits(strFormat(compiledPath, sizeof(compiledPath), "%s/%s%s", names.directory,
                                   names.fileName, extension),
                         sizeof(compiledPath));
      }

      U32 size = 0;
      char* script = pathFits ? readScript(scriptName, size) : nullptr;
      if (!script)
      {
         Con::error("%s: invalid script file %s.", functionName, scriptName ? scriptName : names.full);
         return false;
      }
      if (toPreferences)
      {
         Con::print("Compiling:%s, %s...", compiledPath, scriptName);
      }
      else
      {
         Con::print("Compiling %s...", scriptName);
      }
      CodeBlock::compile(compiledPath, StringTable::insert(scriptName, true), script);
      memFree(script);
      return true;
   }

   bool execScript(const char* argument, bool noCalls, bool journalScript)
   {
      const ExecDepth depth;
      bool journalExec = gJournalDepth < gExecDepth;
      if (!journalExec)
      {
         gJournalDepth = gExecDepth + 1;
      }
      if (journalScript && !journalExec)
      {
         journalExec = true;
         gJournalDepth = gExecDepth;
      }

      ScriptNames names;
      if (!prepareNames(argument, names) || !strFindChar(names.fileName, '.'))
      {
         Con::error("exec: invalid script file name %s.", names.full[0] ? names.full : argument);
         return false;
      }

      char besideCompiled[CompiledPathSize];
      const bool besideFits = fits(strFormat(besideCompiled, sizeof(besideCompiled), "%s/%s%s",
                                             names.directory, names.fileName, compiledExtension(names.full)),
                                   sizeof(besideCompiled));
      StringTableEntry scriptName = StringTable::insert(names.full, true);
      if (!gResourceManager->find(names.full) && !(besideFits && gResourceManager->find(besideCompiled)))
      {
         scriptName = preferencesForm(names.full);
         if (!scriptName)
         {
            return false;
         }
      }
      const bool useCompiled =
         !endsWithNoCase(scriptName, ".mis") && !journalExec && !Con::getBoolVariable("$Scripts::ignoreDSOs");

      const bool recording = journalExec && Game && Game->isJournalWriting();
      if (journalExec && Game && Game->isJournalReading())
      {
         Stream& journal = GameInterface::getJournalStream();
         char recordedName[256];
         journal.readString(recordedName);
         bool found = false;
         U32 size = 0;
         char* text = nullptr;
         // The recorded size is held against what the journal still holds.
         if (journal.readBool(&found) && found && journal.readU32(&size) &&
             journal.getPosition() <= journal.getStreamSize() &&
             size <= journal.getStreamSize() - journal.getPosition())
         {
            text = static_cast<char*>(memAlloc(dsize_t(size) + 1));
            if (journal.read(size, text))
            {
               text[size] = '\0';
            }
            else
            {
               memFree(text);
               text = nullptr;
            }
         }
         if (!text)
         {
            Con::error("Journal script read (failed) for %s", recordedName);
            return false;
         }
         Con::print("Executing (journal-read) %s.", scriptName);
         CodeBlock::compileExec(scriptName, text, noCalls, 0);
         memFree(text);
         return true;
      }

      ResourceObject* scriptObject = gResourceManager->find(scriptName);
      char compiledPath[CompiledPathSize];
      const bool compiledPlace = useCompiled && chooseCompiledPath(compiledPath, names, scriptName);
      CodeBlock* block = nullptr;
      if (compiledPlace && compiledIsCurrent(gResourceManager->find(compiledPath), scriptObject))
      {
         // A refused file is passed over: the script is compiled from its text instead.
         if (Stream* stream = openCompiled(compiledPath))
         {
            block = loadCompiled(stream, scriptName);
         }
      }

      if (recording)
      {
         GameInterface::getJournalStream().writeString(scriptName, JournalNameLength);
      }

      char* script = nullptr;
      if (scriptObject && !block)
      {
         U32 size = 0;
         script = readScript(scriptName, size);
         if (recording)
         {
            Stream& journal = GameInterface::getJournalStream();
            journal.writeBool(script != nullptr);
            if (script)
            {
               journal.writeU32(size);
               journal.write(size, script);
            }
         }
         if (!script)
         {
            Con::error("exec: invalid script file %s.", scriptName);
            return false;
         }
         if (compiledPlace)
         {
            Con::print("Compiling %s...", scriptName);
            if (CodeBlock::compile(compiledPath, scriptName, script))
            {
               if (Stream* stream = gResourceManager->openStream(compiledPath))
               {
                  U32 version = 0;
                  stream->readU32(&version);
                  block = loadCompiled(stream, scriptName);
               }
            }
            else if (ScriptParser::hasSyntaxError())
            {
               // Half a script must not run, nor an older compiled file in its place.
               memFree(script);
               return false;
            }
            // Otherwise no file could be written there: the text runs instead.
         }
      }
      else if (recording)
      {
         GameInterface::getJournalStream().writeBool(false);
      }

      if (block)
      {
         memFree(script);
         block->exec(0, scriptName, nullptr, 0, nullptr, noCalls, nullptr, 0);
         return true;
      }
      if (script)
      {
         Con::print("Executing %s.", scriptName);
         CodeBlock::compileExec(scriptName, script, noCalls, 0);
         memFree(script);
         return true;
      }
      if (!scriptObject)
      {
         Con::warn("Missing file: %s!", names.full);
      }
      return false;
   }
}

ConsoleFunction(
   exec, bool, 2, 4,
   "( fileName [ , nocalls [ , journalScript ] ] ) Use the exec function to compile and execute a normal "
   "script, or a special journal script.\n"
   "If $Pref::ignoreDSOs is set to true, the system will use .cs before a .dso file if both are found.\n"
   "@param fileName A string containing a path to the script to be compiled and executed.\n"
   "@param nocalls A boolean value. If this value is set to true, then all function calls encountered "
   "while executing the script file will be skipped and not called. This allows us to re-define "
   "function definitions found in a script file, without re-executing other worker scripts in the same "
   "file.\n"
   "@param journalScript A boolean value. If this value is set tot true, and if a journal is being "
   "played, the engine will attempt to read this script from the journal stream. If no journal is "
   "playing, this field is ignored.\n"
   "@return Returns true if the file compiled and executed w/o errors, false otherwise.\n"
   "@sa compile")
{
   const bool noCalls = argc > 2 && strToInt(argv[2]) != 0;
   const bool journalScript = argc > 3 && strToInt(argv[3]) != 0;
   return execScript(argv[1], noCalls, journalScript);
}

ConsoleFunction(
   compile, bool, 2, 2,
   "( fileName ) Use the compile function to pre-compile a script file without executing the contents.\n"
   "@param fileName A path to the script to compile.\n"
   "@return Returns 1 if the script compiled without errors and 0 if the file did not compile correctly "
   "or if the path is wrong. Also, ff the path is invalid, an error will print to the console.\n"
   "@sa exec")
{
   return compileScript(argv[1], false, "compile");
}

ConsoleFunction(
   compileSave, bool, 2, 2,
   "( fileName ) Use the compile function to pre-compile a script file without executing the contents, "
   "puts it in save dir.\n"
   "@param fileName A path to the script to compile.\n"
   "@return Returns 1 if the script compiled without errors and 0 if the file did not compile correctly "
   "or if the path is wrong. Also, ff the path is invalid, an error will print to the console.\n"
   "@sa exec")
{
   return compileScript(argv[1], true, "compileSave");
}

ConsoleFunction(getDSOPath, const char*, 2, 2,
                "(scriptFileName) Returns the DSO path of the given filename\n"
                "@param scriptFileName A string contains the file to search for\n"
                "@return Returns either the requested pathname as a string, or an empty string if not found.")
{
   ScriptNames names;
   if (!prepareNames(argv[1], names))
   {
      return "";
   }
   return names.directory;
}

void registerScriptLoadingFunctions()
{
   ConsoleDeclare(exec);
   ConsoleDeclare(compile);
   ConsoleDeclare(compileSave);
   ConsoleDeclare(getDSOPath);
}
