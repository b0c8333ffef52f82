#pragma once
// How native code makes functions and methods visible to scripts.
//
// Declaring. A script function or method is declared in one block right where its body is
// written, in the file of the subsystem or class it exposes:
//
//    ConsoleFunction(echo, void, 2, 0, "(text, ...) Prints the texts joined together.")
//    {
//       ... argc, argv: argv[0] is "echo", the script's arguments follow
//    }
//
//    ConsoleMethod(SimSet, getCount, S32, 2, 2, "() The number of members.")
//    {
//       ... object: the SimSet the method was called on; argv[1] is its id
//    }
//
// The result type is one of void, const char* (a constant or a buffer from
// Con::allocReturnBuffer), S32, F32 and bool. The bounds count argv[0] (and, for a method,
// argv[1]); 0 leaves a bound open.
//
// Collecting. A declaration only defines the callback and a function that builds its
// registration record. Each subsystem lists its declarations, in order and inside their group
// markers, in one registration function of its own:
//
//    void registerOutputFunctions()
//    {
//       ConsoleGroupBegin(Output, "Functions to output to the console.");
//       ConsoleDeclare(echo);
//       ConsoleGroupEnd(Output);
//       ConsoleDeclareMethod(SimSet, getCount);
//    }
//
// and that function gets one line in ConsoleRegistration::declareAll
// (console/consoleRegistrationOrder.cpp), the one start-up list of the engine. A group whose
// members come from several files is opened and closed in that list around their registration
// functions. A declaration left out of its registration function leaves a function unused, which
// the compiler reports. Records are built when Con::init runs the list, never by static
// constructors, so their order is the order written there: when two records name the same
// function in the same namespace, the earlier one wins, and the documentation dump follows it.
//
// Script variables bound to native ones are declared with Con::addVariable by the subsystem
// that owns the native variable, from its own start-up; script classes with their class
// records, listed by the same registration functions with ConsoleDeclareClass
// (console/consoleObject.h).

#include "console/namespace.h"
#include "core/stringTableHash.h"

#include <type_traits>

// A function's, method's, group's or class's name as its declaration writes it: a literal, whose length
// and string table hash are worked out while compiling, so that start-up only looks it up.
struct RegistrationName
{
   consteval RegistrationName(const char* literal)
       : text(literal), length(lengthOf(literal)), hash(StringTableHash::indexHash(literal, length))
   {
   }

   const char* text;
   U32 length;
   U32 hash;

private:
   static consteval U32 lengthOf(const char* literal)
   {
      U32 length = 0;
      while (literal[length] != '\0')
      {
         length++;
      }
      // A record keeps the length in 16 bits.
      if (length > U16_MAX)
      {
         throw "a registered name is too long";
      }
      return length;
   }
};

class ConsoleRegistration
{
public:
   static void initStringCallback(ConsoleRegistration* record, const char* usage, RegistrationName name,
                                  const char* className, StringCallback callback, S32 minArgs, S32 maxArgs);
   static void initIntCallback(ConsoleRegistration* record, const char* usage, RegistrationName name,
                               const char* className, IntCallback callback, S32 minArgs, S32 maxArgs);
   static void initFloatCallback(ConsoleRegistration* record, const char* usage, RegistrationName name,
                                 const char* className, FloatCallback callback, S32 minArgs, S32 maxArgs);
   static void initVoidCallback(ConsoleRegistration* record, const char* usage, RegistrationName name,
                                const char* className, VoidCallback callback, S32 minArgs, S32 maxArgs);
   static void initBoolCallback(ConsoleRegistration* record, const char* usage, RegistrationName name,
                                const char* className, BoolCallback callback, S32 minArgs, S32 maxArgs);
   // An opening marker carries the group's text; a closing one passes null and takes the text
   // of the latest opening marker.
   static void initGroupMarker(ConsoleRegistration* record, RegistrationName groupName, const char* usage);

   // The declaration macros' way to the typed constructors above.
   static void declare(ConsoleRegistration* record, const char* usage, RegistrationName name,
                       const char* className, StringCallback callback, S32 minArgs, S32 maxArgs);
   static void declare(ConsoleRegistration* record, const char* usage, RegistrationName name,
                       const char* className, IntCallback callback, S32 minArgs, S32 maxArgs);
   static void declare(ConsoleRegistration* record, const char* usage, RegistrationName name,
                       const char* className, FloatCallback callback, S32 minArgs, S32 maxArgs);
   static void declare(ConsoleRegistration* record, const char* usage, RegistrationName name,
                       const char* className, VoidCallback callback, S32 minArgs, S32 maxArgs);
   static void declare(ConsoleRegistration* record, const char* usage, RegistrationName name,
                       const char* className, BoolCallback callback, S32 minArgs, S32 maxArgs);

   // Runs the engine's start-up list of declarations; later calls do nothing.
   static void declareAll();
   // Turns every record into a member of its namespace, the newest record first, so that of two
   // records of one name the first declared stays.
   static void setupAll();

private:
   static void initCommon(ConsoleRegistration* record, const char* usage, RegistrationName name,
                          const char* className, S32 minArgs, S32 maxArgs);

   static ConsoleRegistration* smFirst;
   static ConsoleRegistration* smOldest;
   static const char* smLastGroupUsage;

   // What a record makes. Zero is none, so that a record not yet declared is all zeros and
   // sits in zero-filled storage.
   enum Kind : U8
   {
      NoCallback,
      StringKind,
      IntKind,
      FloatKind,
      VoidKind,
      BoolKind,
      GroupKind,
   };

   // A record holds one callback: start-up writes some 700 records, each in its declaration's
   // own static storage, so a small one touches fewer pages.
   union
   {
      StringCallback mStringCallback = nullptr;
      IntCallback mIntCallback;
      FloatCallback mFloatCallback;
      VoidCallback mVoidCallback;
      BoolCallback mBoolCallback;
   };
   S32 mMinArgs = 0;
   S32 mMaxArgs = 0;
   Kind mKind = NoCallback;
   // The name's length and hash sit where the kind leaves room.
   U16 mNameLength = 0;
   U32 mNameHash = 0;
   const char* mUsage = nullptr;
   const char* mName = nullptr;
   const char* mClassName = nullptr;
   ConsoleRegistration* mNext = nullptr;
};

// What a method returns when it is called on an object that is not of its class.
template<class T>
T consoleEmptyResult()
{
   if constexpr (std::is_pointer_v<T>)
   {
      return "";
   }
   else if constexpr (!std::is_void_v<T>)
   {
      return T();
   }
}

// Warns that a method was called on an object that is not of its class (or on none).
void consoleWrongObject(const char* className, const char* name);

#define ConsoleFunction(name, returnType, minArgs, maxArgs, usage)                                           \
   static returnType consoleFunction_##name(SimObject*, S32 argc, const char** argv);                        \
   static void declare_##name()                                                                              \
   {                                                                                                         \
      static ConsoleRegistration record;                                                                     \
      ConsoleRegistration::declare(&record, usage, #name, nullptr, consoleFunction_##name, minArgs,          \
                                   maxArgs);                                                                 \
   }                                                                                                         \
   static returnType consoleFunction_##name(SimObject*, [[maybe_unused]] S32 argc,                           \
                                            [[maybe_unused]] const char** argv)

#define ConsoleMethod(className, name, returnType, minArgs, maxArgs, usage)                                  \
   static returnType consoleMethod_##className##_##name(className* object, S32 argc, const char** argv);     \
   static returnType consoleMethodCall_##className##_##name(SimObject* object, S32 argc, const char** argv)  \
   {                                                                                                         \
      className* target = classCast<className>(object);                                                      \
      if (!target)                                                                                           \
      {                                                                                                      \
         consoleWrongObject(#className, #name);                                                              \
         return consoleEmptyResult<returnType>();                                                            \
      }                                                                                                      \
      return consoleMethod_##className##_##name(target, argc, argv);                                         \
   }                                                                                                         \
   static void declare_##className##_##name()                                                                \
   {                                                                                                         \
      static ConsoleRegistration record;                                                                     \
      ConsoleRegistration::declare(&record, usage, #name, #className,                                        \
                                   consoleMethodCall_##className##_##name, minArgs, maxArgs);                \
   }                                                                                                         \
   static returnType consoleMethod_##className##_##name(                                                     \
      [[maybe_unused]] className* object, [[maybe_unused]] S32 argc, [[maybe_unused]] const char** argv)

#define ConsoleDeclare(name) declare_##name()
#define ConsoleDeclareMethod(className, name) declare_##className##_##name()

#define ConsoleGroupBegin(groupName, usage)                                                                  \
   do                                                                                                        \
   {                                                                                                         \
      static ConsoleRegistration record;                                                                     \
      ConsoleRegistration::initGroupMarker(&record, #groupName, usage);                                      \
   } while (0)

#define ConsoleGroupEnd(groupName)                                                                           \
   do                                                                                                        \
   {                                                                                                         \
      static ConsoleRegistration record;                                                                     \
      ConsoleRegistration::initGroupMarker(&record, #groupName, nullptr);                                    \
   } while (0)
