/*
 * Script calls enter through the static functions of the template at the end, which find the owner
 * behind the console object, convert the text arguments and pass them to its list. The list
 * applies them to the one graph that was last selected, so a script has to select a graph before
 * it reads or edits keys. That selection is state of the list, shared by every caller that uses
 * the same owner. The list only points at its graphs, and a call on a wrong object ends in a
 * console message and a neutral result.
 */
#pragma once
// The named graphs of a particle effect or emitter, the graph its scripts selected, and the
// sixteen script methods that edit the selected graph key by key. Names are matched as string
// table entries, so without regard to case.

#include "O2D/o2dGraphField.h"
#include "console/consoleRegistration.h"
#include "core/stringTable.h"
#include "core/tVector.h"
#include "platform/platformString.h"

class o2dGraphList
{
public:
   // The graph pointer is plain and the list has no destructor that frees it, so a graph has to
   // live as long as the list may use it.
   struct Entry
   {
      StringTableEntry name;
      o2dGraphField* graph;
   };

   // className names the owner in messages; setValueWord is the word its setDataKeyValue
   // messages use.
   o2dGraphList(const char* className, const char* setValueWord)
      : mClassName(className), mSetValueWord(setValueWord)
   {
   }

   void add(const char* name, o2dGraphField& graph, F32 maxTime, F32 minValue, F32 maxValue, F32 defaultValue);
   o2dGraphField* find(const char* name) const;
   const Vector<Entry>& getEntries() const { return mEntries; }
   // No graph stays selected when name is unknown.
   void select(const char* name);
   // Null until a graph has been selected, so a caller has to test it before use.
   o2dGraphField* getSelected() const { return mSelected; }
   StringTableEntry getSelectedName() const { return mSelectedName; }

   // The script methods' work on the selected graph, each reporting when none is selected.
   S32 addDataKey(F32 time, F32 value) const;
   // The editing calls can be const because the change lands in the graph behind mSelected, while
   // the list's own members stay as they are.
   bool removeDataKey(U32 index) const;
   bool clearDataKeys() const;
   bool setDataKeyValue(U32 index, F32 value) const;
   const char* getDataKey(U32 index) const;
   S32 getDataKeyCount() const;
   F32 getMinValue() const;
   F32 getMaxValue() const;
   F32 getMinTime() const;
   F32 getMaxTime() const;
   F32 getGraphValue(F32 time) const;
   bool setTimeRepeat(F32 repeat) const;
   F32 getTimeRepeat() const;
   bool setValueScale(F32 scale) const;
   F32 getValueScale() const;

private:
   // The selected graph, or null after the "No Graph Selected!" message naming method.
   o2dGraphField* selected(const char* method) const;

   // Both words are kept as bare pointers, not copied, so the text given to the constructor must
   // outlive the list; string literals do.
   const char* mClassName;
   const char* mSetValueWord;
   Vector<Entry> mEntries;
   o2dGraphField* mSelected = nullptr;
   StringTableEntry mSelectedName = nullptr;
};

// Registers the graph-key script methods on Owner, whose getGraphList() answers its list.
template <class Owner>
struct o2dGraphListMethods
{
   // Every script function below goes through here first. A null object fails the cast just like
   // one of another class, so both give the wrong-object message and null. The result points into
   // the owner and is good only while the owner lives.
   static o2dGraphList* list(SimObject* object, const char* method)
   {
      Owner* owner = dynamic_cast<Owner*>(object);
      if (!owner)
      {
         consoleWrongObject(Owner::getStaticClassRep()->getClassName(), method);
         return nullptr;
      }
      return &owner->getGraphList();
   }

   // The argument count is ignored because declare fixes it. Script arguments start at argv[2]:
   // selectGraph takes one argument and is registered with a count of 3, so two entries come
   // before it.
   static void selectGraph(SimObject* object, S32, const char** argv)
   {
      if (o2dGraphList* graphs = list(object, "selectGraph"))
      {
         graphs->select(argv[2]);
      }
   }
   static S32 addDataKey(SimObject* object, S32, const char** argv)
   {
      o2dGraphList* graphs = list(object, "addDataKey");
      // The failure value is -1 because 0 is the index of a real key.
      return graphs ? graphs->addDataKey(strToFloat(argv[2]), strToFloat(argv[3])) : -1;
   }
   static bool removeDataKey(SimObject* object, S32, const char** argv)
   {
      o2dGraphList* graphs = list(object, "removeDataKey");
      // The cast wraps a negative index to a very large one, -1 becoming 4294967295, so it can
      // never pass for a low key index. A wrong object gives false without reaching the list.
      return graphs && graphs->removeDataKey(U32(strToInt(argv[2])));
   }
   static bool clearDataKeys(SimObject* object, S32, const char**)
   {
      o2dGraphList* graphs = list(object, "clearDataKeys");
      return graphs && graphs->clearDataKeys();
   }
   static bool setDataKeyValue(SimObject* object, S32, const char** argv)
   {
      o2dGraphList* graphs = list(object, "setDataKeyValue");
      return graphs && graphs->setDataKeyValue(U32(strToInt(argv[2])), strToFloat(argv[3]));
   }
   static const char* getDataKey(SimObject* object, S32, const char** argv)
   {
      o2dGraphList* graphs = list(object, "getDataKey");
      // A wrong object gives empty text rather than null, so the script still receives a string.
      return graphs ? graphs->getDataKey(U32(strToInt(argv[2]))) : "";
   }
   static S32 getDataKeyCount(SimObject* object, S32, const char**)
   {
      o2dGraphList* graphs = list(object, "getDataKeyCount");
      return graphs ? graphs->getDataKeyCount() : 0;
   }
   static F32 getMinValue(SimObject* object, S32, const char**)
   {
      o2dGraphList* graphs = list(object, "getMinValue");
      // A wrong object also reads as 0, which may be a real minimum; the message from list is what
      // tells the two apart. The other number getters work the same way.
      return graphs ? graphs->getMinValue() : 0.0f;
   }
   static F32 getMaxValue(SimObject* object, S32, const char**)
   {
      o2dGraphList* graphs = list(object, "getMaxValue");
      return graphs ? graphs->getMaxValue() : 0.0f;
   }
   static F32 getMinTime(SimObject* object, S32, const char**)
   {
      o2dGraphList* graphs = list(object, "getMinTime");
      return graphs ? graphs->getMinTime() : 0.0f;
   }
   static F32 getMaxTime(SimObject* object, S32, const char**)
   {
      o2dGraphList* graphs = list(object, "getMaxTime");
      return graphs ? graphs->getMaxTime() : 0.0f;
   }
   static F32 getGraphValue(SimObject* object, S32, const char** argv)
   {
      o2dGraphList* graphs = list(object, "getGraphValue");
      return graphs ? graphs->getGraphValue(strToFloat(argv[2])) : 0.0f;
   }
   static bool setTimeRepeat(SimObject* object, S32, const char** argv)
   {
      o2dGraphList* graphs = list(object, "setTimeRepeat");
      return graphs && graphs->setTimeRepeat(strToFloat(argv[2]));
   }
   static F32 getTimeRepeat(SimObject* object, S32, const char**)
   {
      o2dGraphList* graphs = list(object, "getTimeRepeat");
      return graphs ? graphs->getTimeRepeat() : 0.0f;
   }
   static bool setValueScale(SimObject* object, S32, const char** argv)
   {
      o2dGraphList* graphs = list(object, "setValueScale");
      return graphs && graphs->setValueScale(strToFloat(argv[2]));
   }
   static F32 getValueScale(SimObject* object, S32, const char**)
   {
      o2dGraphList* graphs = list(object, "getValueScale");
      return graphs ? graphs->getValueScale() : 0.0f;
   }

   // The records are a static local of a template member, so each Owner has its own array and it
   // outlives this call. A second call for the same Owner would fill the same records again.
   static void declare(const char* className)
   {
      // The size has to match the declare calls below, sixteen at present, since record moves on
      // by one at each call without a bounds check. Another method needs a larger array first.
      static ConsoleRegistration records[16];
      ConsoleRegistration* record = records;
      // The last two numbers are the least and greatest argument counts, including the two leading
      // entries. A method without arguments therefore has 2, 2 and addDataKey, with time and
      // value, has 4, 4.
      ConsoleRegistration::declare(record++, "(graphName) Selects the graph the key methods edit.", "selectGraph",
                                   className, &selectGraph, 3, 3);
      ConsoleRegistration::declare(record++, "(time, value) Adds or replaces a key; its index, or -1.",
                                   "addDataKey", className, &addDataKey, 4, 4);
      ConsoleRegistration::declare(record++, "(keyIndex) Removes a key other than the first.", "removeDataKey",
                                   className, &removeDataKey, 3, 3);
      ConsoleRegistration::declare(record++, "() Leaves the single key at time 0.", "clearDataKeys", className,
                                   &clearDataKeys, 2, 2);
      ConsoleRegistration::declare(record++, "(keyIndex, value) Changes a key's value.", "setDataKeyValue",
                                   className, &setDataKeyValue, 4, 4);
      ConsoleRegistration::declare(record++, "(keyIndex) The key's time and value.", "getDataKey", className,
                                   &getDataKey, 3, 3);
      ConsoleRegistration::declare(record++, "() The number of keys.", "getDataKeyCount", className,
                                   &getDataKeyCount, 2, 2);
      ConsoleRegistration::declare(record++, "() The lowest value of the range.", "getMinValue", className,
                                   &getMinValue, 2, 2);
      ConsoleRegistration::declare(record++, "() The highest value of the range.", "getMaxValue", className,
                                   &getMaxValue, 2, 2);
      ConsoleRegistration::declare(record++, "() Always 0.", "getMinTime", className, &getMinTime, 2, 2);
      ConsoleRegistration::declare(record++, "() The latest time a key may have.", "getMaxTime", className,
                                   &getMaxTime, 2, 2);
      ConsoleRegistration::declare(record++, "(time) The graph's value at that time.", "getGraphValue", className,
                                   &getGraphValue, 3, 3);
      ConsoleRegistration::declare(record++, "(timeRepeat) Runs the curve that many more times.", "setTimeRepeat",
                                   className, &setTimeRepeat, 3, 3);
      ConsoleRegistration::declare(record++, "() The time repeat.", "getTimeRepeat", className, &getTimeRepeat, 2,
                                   2);
      ConsoleRegistration::declare(record++, "(valueScale) Scales every value.", "setValueScale", className,
                                   &setValueScale, 3, 3);
      ConsoleRegistration::declare(record++, "() The value scale.", "getValueScale", className, &getValueScale, 2,
                                   2);
   }
};
