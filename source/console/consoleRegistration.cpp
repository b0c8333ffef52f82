/*
 * Builds the list of native functions that scripts can call, turns it into namespace members and
 * runs those members on a call. A declare overload fills the caller's record through the init
 * function for its callback type, and initCommon links it in at smFirst. After the declarations,
 * setupAll walks from the newest record to the oldest and adds each callback to its namespace.
 * Calls then reach Namespace::Member::executeNative, which checks the argument count and returns
 * the result as text. Records are linked in place and hold plain pointers to their texts, so both
 * must outlive the list.
 */
#include "console/consoleRegistration.h"

#include "console/console.h"
#include "console/scriptEvalState.h"
#include "console/scriptNumbers.h"
#include "core/stringTable.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <algorithm>

ConsoleRegistration* ConsoleRegistration::smFirst = nullptr;
// The oldest record ends the list, so its mNext is null just as in an undeclared record. Without
// this pointer the check in initCommon could not tell the two apart.
ConsoleRegistration* ConsoleRegistration::smOldest = nullptr;
const char* ConsoleRegistration::smLastGroupUsage = nullptr;

// Has to run before a caller stores its callback and kind, because it resets the whole record
// first. The new record goes to the head: declaring A, B, C leaves smFirst at C, then B, then A,
// then null.
void ConsoleRegistration::initCommon(ConsoleRegistration* record, const char* usage, RegistrationName name,
                                     const char* className, S32 minArgs, S32 maxArgs)
{
   // Declaring a record twice would close the list into a loop.
   AssertFatal(record->mNext == nullptr && record != smFirst && record != smOldest,
               "ConsoleRegistration - a record was declared twice.");
   *record = ConsoleRegistration();
   record->mMinArgs = minArgs;
   record->mMaxArgs = maxArgs;
   record->mUsage = usage;
   record->mName = name.text;
   // The cast loses nothing: RegistrationName refuses a name longer than 16 bits can count while
   // compiling.
   record->mNameLength = U16(name.length);
   record->mNameHash = name.hash;
   record->mClassName = className;
   record->mNext = smFirst;
   smFirst = record;
   if (!smOldest)
   {
      smOldest = record;
   }
}

void ConsoleRegistration::initStringCallback(ConsoleRegistration* record, const char* usage,
                                             RegistrationName name, const char* className,
                                             StringCallback callback, S32 minArgs, S32 maxArgs)
{
   initCommon(record, usage, name, className, minArgs, maxArgs);
   record->mStringCallback = callback;
   // The kind records which union member was written, and setupAll reads only that one. A null
   // callback leaves the record in the list as NoCallback, which adds no member.
   record->mKind = callback ? StringKind : NoCallback;
}

void ConsoleRegistration::initIntCallback(ConsoleRegistration* record, const char* usage,
                                          RegistrationName name, const char* className, IntCallback callback,
                                          S32 minArgs, S32 maxArgs)
{
   initCommon(record, usage, name, className, minArgs, maxArgs);
   record->mIntCallback = callback;
   record->mKind = callback ? IntKind : NoCallback;
}

void ConsoleRegistration::initFloatCallback(ConsoleRegistration* record, const char* usage,
                                            RegistrationName name, const char* className,
                                            FloatCallback callback, S32 minArgs, S32 maxArgs)
{
   initCommon(record, usage, name, className, minArgs, maxArgs);
   record->mFloatCallback = callback;
   record->mKind = callback ? FloatKind : NoCallback;
}

void ConsoleRegistration::initVoidCallback(ConsoleRegistration* record, const char* usage,
                                           RegistrationName name, const char* className,
                                           VoidCallback callback, S32 minArgs, S32 maxArgs)
{
   initCommon(record, usage, name, className, minArgs, maxArgs);
   record->mVoidCallback = callback;
   record->mKind = callback ? VoidKind : NoCallback;
}

void ConsoleRegistration::initBoolCallback(ConsoleRegistration* record, const char* usage,
                                           RegistrationName name, const char* className,
                                           BoolCallback callback, S32 minArgs, S32 maxArgs)
{
   initCommon(record, usage, name, className, minArgs, maxArgs);
   record->mBoolCallback = callback;
   record->mKind = callback ? BoolKind : NoCallback;
}

void ConsoleRegistration::initGroupMarker(ConsoleRegistration* record, RegistrationName groupName,
                                          const char* usage)
{
   // The text is remembered for the closing marker: after an opening marker with "Video control
   // functions.", a marker with null usage gets that same pointer.
   if (usage)
   {
      smLastGroupUsage = usage;
   }
   // The bounds have no effect on a marker, since setupAll does not read them for GroupKind.
   initCommon(record, usage ? usage : smLastGroupUsage, groupName, nullptr, -1, -2);
   record->mKind = GroupKind;
}

// The callback's type alone selects the overload, and with it the record's kind. Pointers to
// functions with different result types do not convert into each other, so a declaration whose
// result type has no overload fails to compile.
void ConsoleRegistration::declare(ConsoleRegistration* record, const char* usage, RegistrationName name,
                                  const char* className, StringCallback callback, S32 minArgs, S32 maxArgs)
{
   initStringCallback(record, usage, name, className, callback, minArgs, maxArgs);
}

// ConsoleMethod(SimSet, getCount, S32, 2, 2, ...) arrives here, because its wrapper returns S32.
void ConsoleRegistration::declare(ConsoleRegistration* record, const char* usage, RegistrationName name,
                                  const char* className, IntCallback callback, S32 minArgs, S32 maxArgs)
{
   initIntCallback(record, usage, name, className, callback, minArgs, maxArgs);
}

void ConsoleRegistration::declare(ConsoleRegistration* record, const char* usage, RegistrationName name,
                                  const char* className, FloatCallback callback, S32 minArgs, S32 maxArgs)
{
   initFloatCallback(record, usage, name, className, callback, minArgs, maxArgs);
}

void ConsoleRegistration::declare(ConsoleRegistration* record, const char* usage, RegistrationName name,
                                  const char* className, VoidCallback callback, S32 minArgs, S32 maxArgs)
{
   initVoidCallback(record, usage, name, className, callback, minArgs, maxArgs);
}

void ConsoleRegistration::declare(ConsoleRegistration* record, const char* usage, RegistrationName name,
                                  const char* className, BoolCallback callback, S32 minArgs, S32 maxArgs)
{
   initBoolCallback(record, usage, name, className, callback, minArgs, maxArgs);
}

// Expects the declarations to have been made already; an empty list adds nothing. It only reads
// the records, so the list stays as it was.
void ConsoleRegistration::setupAll()
{
   U32 groupCount = 0;
   // A class's registrations follow one another and share its name's text, which nothing changes
   // while they are set up: its namespace is looked up once for each run of them.
   const char* lastClassName = nullptr;
   Namespace* ns = nullptr;
   Namespace::beginMemberBatch();
   for (ConsoleRegistration* walk = smFirst; walk; walk = walk->mNext)
   {
      // The null check matters for the first record: a plain function has a null class name, which
      // equals the initial lastClassName, and ns would stay null. Names are compared by address,
      // so equal texts at two addresses only cost another lookup.
      if (ns == nullptr || walk->mClassName != lastClassName)
      {
         ns = Con::lookupNamespace(walk->mClassName);
         lastClassName = walk->mClassName;
      }
      StringTableEntry name = StringTable::insertHashed(walk->mName, walk->mNameLength, walk->mNameHash);
      switch (walk->mKind)
      {
         case StringKind:
            // Each case passes the union member its init function wrote; the pointer's type tells
            // addCommand which kind of callback it gets.
            ns->addCommand(name, walk->mStringCallback, walk->mUsage, walk->mMinArgs, walk->mMaxArgs);
            break;
         case IntKind:
            ns->addCommand(name, walk->mIntCallback, walk->mUsage, walk->mMinArgs, walk->mMaxArgs);
            break;
         case FloatKind:
            ns->addCommand(name, walk->mFloatCallback, walk->mUsage, walk->mMinArgs, walk->mMaxArgs);
            break;
         case VoidKind:
            ns->addCommand(name, walk->mVoidCallback, walk->mUsage, walk->mMinArgs, walk->mMaxArgs);
            break;
         case BoolKind:
            ns->addCommand(name, walk->mBoolCallback, walk->mUsage, walk->mMinArgs, walk->mMaxArgs);
            break;
         case GroupKind:
         {
            // "<group>_<count>", written without the formatter: start-up names every marker. A
            // name too long is cut to the buffer.
            char count[ScriptNumbers::NumberTextSize];
            // One counter serves all namespaces and keeps marker names apart. As the walk starts
            // at the newest record, a group's closing marker is numbered before its opening one: a
            // lone group Output gives Output_0 for the end and Output_1 for the beginning.
            const U32 countLength = ScriptNumbers::formatS32(count, S32(groupCount++));
            char memberName[256];
            U32 length = 0;
            const auto append = [&memberName, &length](const char* text, U32 textLength)
            {
               const U32 part = std::min<U32>(textLength, sizeof(memberName) - 1 - length);
               memCopy(memberName + length, text, part);
               length += part;
            };
            // "Output", "_" and "0" make a length of 8. A name of 254 characters leaves room for
            // the "_" only, and the count then adds nothing. The length never passes 255, so the
            // subtraction in append cannot wrap.
            append(walk->mName, walk->mNameLength);
            append("_", 1);
            append(count, countLength);
            const char* usage = walk->mUsage;
            // initGroupMarker has already given closing markers their text, so null remains only
            // if no text had been supplied by then.
            if (usage)
            {
               ns->setLastGroupText(usage);
            }
            else
            {
               usage = ns->getLastGroupText();
            }
            // The length goes along because append writes no terminating zero.
            ns->markGroup(StringTable::insert(memberName, length, false), walk->mName, usage);
            break;
         }
         case NoCallback:
            break;
      }
   }
   Namespace::endMemberBatch();
}

// The ConsoleMethod wrapper calls this instead of the method's body and then returns an empty
// result, such as 0 for S32 or "" for a string.
void consoleWrongObject(const char* className, const char* name)
{
   Con::warn("%s::%s - called on an object that is not a %s.", className, name, className);
}

const char* Namespace::Member::executeNative(ScriptEvalState* state, S32 argc, const char** argv)
{
   // argc includes the function's name, and a bound of 0 is not checked. With bounds 2 and 0, argc
   // 1 is refused and argc 9 passes; with 2 and 2, argc 3 is refused.
   if ((mMinArgs && argc < mMinArgs) || (mMaxArgs && argc > mMaxArgs))
   {
      const char* nsName = mNamespace->getName();
      Con::warn("%s::%s - wrong number of arguments.", nsName ? nsName : "", mFunctionName);
      Con::warn("usage: %s", mUsage ? mUsage : "");
      return "";
   }

   // The formatted results share one buffer that the next native call reuses.
   static char result[32];
   // Without a state the callback gets a null object; plain functions ignore that parameter.
   SimObject* object = state ? state->thisObject : nullptr;
   switch (mType)
   {
      case StringCallbackType:
         // The callback's own pointer is handed on, so it must not point into the callback's local
         // variables.
         return cb.mStringCallbackFunc(object, argc, argv);
      case IntCallbackType:
         strFormat(result, sizeof(result), "%d", cb.mIntCallbackFunc(object, argc, argv));
         return result;
      case FloatCallbackType:
         // "%g" keeps six significant digits, so 16777216 becomes "1.67772e+07".
         strFormat(result, sizeof(result), "%g", F64(cb.mFloatCallbackFunc(object, argc, argv)));
         return result;
      case VoidCallbackType:
         cb.mVoidCallbackFunc(object, argc, argv);
         return "";
      case BoolCallbackType:
         strFormat(result, sizeof(result), "%d", cb.mBoolCallbackFunc(object, argc, argv) ? 1 : 0);
         return result;
      default:
         return "";
   }
}
