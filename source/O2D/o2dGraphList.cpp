/*
 * Gives an owner's graphs names and lets script edit one of them at a time. The owner registers
 * its graphs with add, select picks one by name, and the remaining calls forward to that graph
 * through selected, which warns and yields null when nothing is picked. Each forwarding method
 * then returns a neutral result instead of failing. They are const because they alter the graph
 * pointed to, not the list.
 */
#include "O2D/o2dGraphList.h"

#include "O2D/o2dArgumentReaders.h"
#include "console/console.h"

// Resets the graph to the given range and a single default key, so keys added earlier are lost.
// Only the graph's address is kept: it must stay in place for as long as the list is used.
void o2dGraphList::add(const char* name, o2dGraphField& graph, F32 maxTime, F32 minValue, F32 maxValue,
                       F32 defaultValue)
{
   graph.setBounds(maxTime, minValue, maxValue, defaultValue);
   mEntries.push_back(Entry{StringTable::insert(name), &graph});
}

o2dGraphField* o2dGraphList::find(const char* name) const
{
   // Interning gives equal names one shared pointer, which lets the loop compare pointers instead
   // of text. If a name was added twice, the first entry wins.
   const StringTableEntry key = StringTable::insert(name);
   for (const Entry& entry : mEntries)
   {
      if (entry.name == key)
      {
         return entry.graph;
      }
   }
   return nullptr;
}

void o2dGraphList::select(const char* name)
{
   // A failed lookup also drops the previous selection, so later edits report an error rather than
   // changing the graph picked before.
   mSelected = find(name);
   if (!mSelected)
   {
      mSelectedName = nullptr;
      Con::warn("%s::selectGraph() - Invalid Graph Selected! (%s)", mClassName, name);
      return;
   }
   mSelectedName = StringTable::insert(name);
}

// The method name serves only the warning. Callers must test the result for null.
o2dGraphField* o2dGraphList::selected(const char* method) const
{
   if (!mSelected)
   {
      Con::warn("%s::%s() - No Graph Selected!", mClassName, method);
   }
   return mSelected;
}

S32 o2dGraphList::addDataKey(F32 time, F32 value) const
{
   o2dGraphField* graph = selected("addDataKey");
   return graph ? graph->addDataKey(time, value) : -1;
}

bool o2dGraphList::removeDataKey(U32 index) const
{
   o2dGraphField* graph = selected("removeDataKey");
   return graph && graph->removeDataKey(index);
}

bool o2dGraphList::clearDataKeys() const
{
   o2dGraphField* graph = selected("clearDataKeys");
   if (!graph)
   {
      return false;
   }
   graph->clearDataKeys();
   return true;
}

bool o2dGraphList::setDataKeyValue(U32 index, F32 value) const
{
   // The name shown in the warning is held by the list, unlike the fixed words the other methods
   // pass.
   o2dGraphField* graph = selected(mSetValueWord);
   return graph && graph->setDataKeyValue(index, value);
}

const char* o2dGraphList::getDataKey(U32 index) const
{
   // Slot 0 is the time and slot 1 the value, though the value is fetched first. Without a
   // selection both lookups warn and the zeros remain; a bad index gives zeros as well.
   F32 timeValue[2] = {0.0f, 0.0f};
   if (o2dGraphField* graph = selected("getDataKeyValue"))
   {
      timeValue[1] = graph->getDataKeyValue(index);
   }
   if (o2dGraphField* graph = selected("getDataKeyTime"))
   {
      timeValue[0] = graph->getDataKeyTime(index);
   }
   return formatScriptFloats(2, timeValue);
}

S32 o2dGraphList::getDataKeyCount() const
{
   o2dGraphField* graph = selected("getDataKeyCount");
   // A graph registered through add always has key 0, so a count of 0 means nothing is selected.
   return graph ? S32(graph->getDataKeyCount()) : 0;
}

F32 o2dGraphList::getMinValue() const
{
   o2dGraphField* graph = selected("getMinValue");
   return graph ? graph->getMinValue() : 0.0f;
}

F32 o2dGraphList::getMaxValue() const
{
   o2dGraphField* graph = selected("getMaxValue");
   return graph ? graph->getMaxValue() : 0.0f;
}

F32 o2dGraphList::getMinTime() const
{
   // Called just for its warning: curves start at time 0 whichever graph is selected.
   selected("getMinTime");
   return 0.0f;
}

F32 o2dGraphList::getMaxTime() const
{
   o2dGraphField* graph = selected("getMaxTime");
   return graph ? graph->getMaxTime() : 0.0f;
}

F32 o2dGraphList::getGraphValue(F32 time) const
{
   o2dGraphField* graph = selected("getGraphValue");
   return graph ? graph->getGraphValue(time) : 0.0f;
}

bool o2dGraphList::setTimeRepeat(F32 repeat) const
{
   o2dGraphField* graph = selected("setTimeRepeat");
   return graph && graph->setTimeRepeat(repeat);
}

F32 o2dGraphList::getTimeRepeat() const
{
   o2dGraphField* graph = selected("getTimeRepeat");
   // Undoes the 1 added on storing: a script repeat of 2 is held as 3 and reads back as 2.
   return graph ? graph->getTimeRepeat() - 1.0f : 0.0f;
}

bool o2dGraphList::setValueScale(F32 scale) const
{
   o2dGraphField* graph = selected("setValueScale");
   return graph && graph->setValueScale(scale);
}

F32 o2dGraphList::getValueScale() const
{
   o2dGraphField* graph = selected("getValueScale");
   // A scale of 0 is also valid, so the warning is what distinguishes a missing selection.
   return graph ? graph->getValueScale() : 0.0f;
}
