/*
 * Keeps a 2D datablock's validity flag and its place in the shared set in step with its
 * registration. The first datablock to be added registers the set, and the last one removed
 * unregisters it. Subclasses do their own checks first and call onAdd here last, since it marks
 * the datablock valid. The console type converts between a field's text and a datablock pointer,
 * and the script functions expose the flag, the class name, the default configuration and the set.
 */
#include "O2D/o2dBaseDatablock.h"

#include "console/console.h"
#include "console/consoleObject.h"
#include "console/consoleRegistration.h"
#include "core/stringTable.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

ImplementConsoleClass(o2dBaseDatablock);

S32 Typeo2dBaseDatablockPtr = -1;

// Starts as an empty string rather than null, so the script getter has text to return before a
// configuration is set.
o2dBaseDatablock::o2dBaseDatablock() : mDefaultConfig(StringTable::insert("")) {}

void o2dBaseDatablock::initPersistFields()
{
   Parent::initPersistFields();
   addField("defaultConfig", TypeString, Offset(mDefaultConfig, o2dBaseDatablock));
}

SimSet& o2dBaseDatablock::getDatablockSet()
{
   // Built on the first call and shared by all callers. It exists from then on, whether or not it
   // is registered.
   static SimSet datablockSet;
   return datablockSet;
}

bool o2dBaseDatablock::onAdd()
{
   // Runs first, so a datablock the parent refuses never enters the set.
   if (!Parent::onAdd())
   {
      return false;
   }
   SimSet& set = getDatablockSet();
   // True for the first datablock, and again for the next one after the set was emptied and
   // unregistered.
   if (!set.isProperlyAdded())
   {
      set.registerObject();
   }
   set.addObject(this);
   // Overwrites a false that a subclass set earlier, so a subclass whose set-up failed must return
   // without calling this method.
   mValid = true;
   return true;
}

void o2dBaseDatablock::onRemove()
{
   SimObject::onRemove();
   SimSet& set = getDatablockSet();
   set.removeObject(this);
   // Tested after the removal, so the last datablock to leave takes the set's registration with it
   // and getO2DDatablockSet returns 0 again.
   if (set.empty() && set.isProperlyAdded())
   {
      set.unregisterObject();
   }
   mValid = false;
}

namespace
{
   // Converts a field that holds a datablock pointer: text is looked up as an object when set, and
   // the object's id is written when read.
   class ConsoleTypeTypeo2dBaseDatablockPtr : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeo2dBaseDatablockPtr()
          : ConsoleBaseType(sizeof(o2dBaseDatablock*), "Typeo2dBaseDatablockPtr", &Typeo2dBaseDatablockPtr)
      {
      }

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         if (argc != 1)
         {
            Con::print("Cannot set multiple args to a single pointer.");
            return;
         }
         o2dBaseDatablock*& stored = *static_cast<o2dBaseDatablock**>(dataPtr);
         // Cleared before the lookup, so empty text or a failed lookup leaves null instead of the
         // former datablock.
         stored = nullptr;
         // Empty text is the way to clear the field, so it gives no message.
         if (argv[0][0] == '\0')
         {
            return;
         }
         stored = dynamic_cast<o2dBaseDatablock*>(Sim::findObject(argv[0]));
         if (!stored)
         {
            Con::print("Object '%s' is not a member of the '%s' data block class", argv[0],
                       "o2dBaseDatablock");
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         const o2dBaseDatablock* datablock = *static_cast<o2dBaseDatablock**>(dataPtr);
         char* text = Con::allocReturnBuffer(16);
         strFormat(text, 16, "%s", datablock ? datablock->getIdString() : "");
         return text;
      }

      const char* typeDisplayName() const override { return "o2dBaseDatablock"; }
      bool refersToDatablock() const override { return true; }
   };
}

ConsoleMethod(o2dBaseDatablock, setDefaultConfigDatablock, void, 3, 3,
              "(configName) The configuration for users.")
{
   // The member keeps only the pointer, so the argument goes into the string table, whose entry
   // outlasts this call.
   object->setDefaultConfig(StringTable::insert(argv[2]));
}

ConsoleMethod(o2dBaseDatablock, getDefaultConfigDatablock, const char*, 2, 2,
              "() The configuration for users.")
{
   return object->getDefaultConfig();
}

ConsoleMethod(o2dBaseDatablock, getDatablockClassName, const char*, 2, 2, "() The datablock's class.")
{
   return object->getClassName();
}

ConsoleMethod(o2dBaseDatablock, getIsValid, bool, 2, 2, "() Whether the datablock may be used.")
{
   return object->getIsValid();
}

ConsoleFunction(getO2DDatablockSet, S32, 1, 1, "() The set of all 2D datablocks, 0 while there is none.")
{
   // The set object is there even with no datablocks, so its registration decides whether it has
   // an id to give.
   const SimSet& set = o2dBaseDatablock::getDatablockSet();
   return set.isProperlyAdded() ? S32(set.getId()) : 0;
}

void registerO2DBaseDatablockType()
{
   ConsoleDeclareType(ConsoleTypeTypeo2dBaseDatablockPtr);
}

void registerO2DBaseDatablock()
{
   ConsoleDeclareClass(o2dBaseDatablock);
   ConsoleDeclareMethod(o2dBaseDatablock, setDefaultConfigDatablock);
   ConsoleDeclareMethod(o2dBaseDatablock, getDefaultConfigDatablock);
   ConsoleDeclareMethod(o2dBaseDatablock, getDatablockClassName);
   ConsoleDeclareMethod(o2dBaseDatablock, getIsValid);
   ConsoleDeclare(getO2DDatablockSet);
}
