#pragma once
// The console's native interface: printing and script variables.

#include "platform/types.h"

class Namespace;
class SimObject;
class VariableEntry;
struct EnumTable;

struct ConsoleLogEntry
{
   enum Level
   {
      Normal = 0,
      Warning,
      Error
   };

   enum Type
   {
      General = 0,
      Assert,
      Script
   };

   Level mLevel;
   Type mType;
   const char* mString;
};

namespace Con
{
   // ---- Start-up ----------------------------------------------------------------------------------
   // Brings the console up: namespaces with every declared native function, the console's own
   // script variables. Called by the library start-up before anything runs script.
   void init();
   void shutdown();
   // True from init to shutdown, except while a line is being printed.
   bool isActive();
   // True on the thread that ran init.
   bool isMainThread();
   // The script file being run and the first directory of its path, kept by the interpreter and
   // read by scripts as $Con::File and $Con::Root.
   extern const char* currentFile;
   extern const char* currentRoot;

   // ---- Output and log --------------------------------------------------------------------------
   enum
   {
      LineBufferSize = 4096
   };

   // Receives every printed line with its level (ConsoleLogEntry::Level), one line at a time, on
   // the thread that prints it. Consumers stay registered for the rest of the process.
   typedef void (*ConsumerCallback)(S32 level, const char* line);
   void addConsumer(ConsumerCallback consumer);

   // Bits 0-1: 0 no "console.log", 1 open, append and close it for every line, 2 keep it open
   // (replacing the file). Bit 2: write the log buffer into the file before the next line.
   void setLogMode(S32 mode);
   S32 getLogMode();
   // The log buffer, for the console view; lockLog sets the lock only when there is an entry.
   void lockLog(U32& count, ConsoleLogEntry*& entries);
   void unlockLog();
   // Writes out what the log stream holds, for an exit that skips the normal shutdown.
   void flushLog();
   // Set from the script variable $Con::logBufferEnabled: hands lines to the log writer even
   // without a log mode.
   extern bool logBufferEnabled;

   // Printing, at the three levels. Lines longer than the 4,096-byte line buffer are dropped.
   void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
   void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
   void error(const char* format, ...) __attribute__((format(printf, 1, 2)));
   void warnTyped(ConsoleLogEntry::Type type, const char* format, ...) __attribute__((format(printf, 2, 3)));
   void errorTyped(ConsoleLogEntry::Type type, const char* format, ...) __attribute__((format(printf, 2, 3)));

   // ---- Result and argument buffers on the string stack -------------------------------------------
   // A native script function's result; valid until the next script call or the next request.
   char* allocReturnBuffer(U32 size);
   char* copyToReturnBuffer(const char* text);
   // Areas in which native code formats the arguments of a script call it is about to make; each
   // request lies behind the previous one until the call is made.
   char* getArgBuffer(U32 size = 512);
   char* getIntArg(S32 value);
   char* getFloatArg(F64 value);

   // ---- Variables and call frames ---------------------------------------------------------------
   // Script variables; names are given with or without the leading "$".
   void setVariable(const char* name, const char* value);
   void setLocalVariable(const char* name, const char* value);
   void setBoolVariable(const char* name, bool value);
   void setIntVariable(const char* name, S32 value);
   void setFloatVariable(const char* name, F32 value);
   const char* getVariable(const char* name);
   // A name that native code uses by the thousand (a callback it sends, a global variable it
   // reads): interned at its first use rather than at every one. Main thread only.
   class InternedName
   {
   public:
      explicit constexpr InternedName(const char* text) : mText(text) {}
      const char* getText() const { return mText; }
      // The StringTable entry of the text.
      const char* get() const;

   private:
      const char* mText;
      mutable const char* mInterned = nullptr;
   };
   // A global variable that native code reads often, named with its "$". Its entry, or its
   // absence, is looked up again only once the global variables have gained or lost one.
   class GlobalVariable
   {
   public:
      explicit constexpr GlobalVariable(const char* name) : mName(name) {}
      // getVariable of the name.
      const char* getValue() const;

   private:
      InternedName mName;
      mutable VariableEntry* mEntry = nullptr;
      mutable bool mLookedUp = false;
      mutable S32 mEntryCount = 0;
      mutable U64 mRemovalCount = 0;
   };
   bool getBoolVariable(const char* name, bool defaultValue = false);
   S32 getIntVariable(const char* name, S32 defaultValue = 0);
   F32 getFloatVariable(const char* name, F32 defaultValue = 0.0f);
   // Binds the global variable to a native one of the console type; reads and writes of the
   // script variable then convert through the type. The native value stays until a script writes.
   bool addVariable(const char* name, S32 type, void* nativeStorage);
   // Warns on every read of a global variable that does not exist.
   extern bool warnUndefinedVariables;

   // Typed values: element index of the storage, converted by the console type.
   void setData(S32 type, void* dataPtr, S32 index, S32 argc, const char** argv,
                const EnumTable* enumTable = nullptr, U32 flag = 0);
   const char* getData(S32 type, void* dataPtr, S32 index, const EnumTable* enumTable = nullptr,
                       U32 flag = 0);

   // Completes the word before the cursor from script methods, global variables or global
   // functions; repeated calls cycle through the candidates. Returns the new cursor position.
   U32 tabComplete(char* inputBuffer, U32 cursorPosition, U32 maxResultLength, bool forward);

   // ---- Calling scripts --------------------------------------------------------------------------
   // Results are texts on the string stack, valid until the next script call: copy what you keep.
   // Arguments are texts; argv[0] is the function or method name.

   // Compiles and runs text. Named code runs in a new call frame of its own; without a name the
   // code shares the local variables of the calling script function. Returns the code's value.
   const char* evaluate(const char* text, const char* fileName = nullptr);
   const char* evaluateFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
   // Calls the global function argv[0]; the one entry other threads may use (it then waits for
   // the main thread to run the call).
   const char* executeGlobal(S32 argc, const char** argv);
   // Calls the method argv[0] on object, with argv[1] set to the object's id while it runs; an
   // object whose scripts do not define the method gets the empty text, silently.
   const char* execute(SimObject* object, S32 argc, const char** argv, bool thisCallOnly = false);
   // argc counts the name and the texts that follow it (at most 127 for a method, 128 for a
   // function).
   const char* callMethod(SimObject* object, S32 argc, ...);
   // A callback that objects are sent by the thousand ("onAdd", "onRemove").
   using Callback = InternedName;
   // callMethod of the callback with no argument beyond the object.
   const char* callMethod(SimObject* object, const Callback& callback);
   const char* callFunction(S32 argc, ...);
   // Whether the global namespace has a function of that name; never interns the name.
   bool isFunction(const char* name);

   // ---- Namespaces and packages -----------------------------------------------------------------
   // The global namespace for null, else the namespace of that name without package.
   Namespace* lookupNamespace(const char* name);
   bool linkNamespaces(const char* parentName, const char* childName);
   bool unlinkNamespaces(const char* parentName, const char* childName);
   // False unless both are given.
   bool classLinkNamespaces(Namespace* parent, Namespace* child);
}
