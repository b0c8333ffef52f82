/*
 * Keeps the list of behaviour fields a script declares and stamps out instances from it.
 * addBehaviorField fills the list, and instantiate copies the defaults found there at that moment,
 * so a field declared later does not reach instances that already exist. Descriptions are heap
 * text owned by the template, while the other texts are string table entries. While registered, a
 * template is also a member of the simulation's behaviour set. The script methods at the end wrap
 * the same calls and turn null results into "" or 0.
 */
#include "sim/behaviorTemplate.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "core/resManager.h"
#include "core/stream.h"
#include "platform/platformFileSystem.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "sim/behaviorInstance.h"
#include "sim/simManager.h"
#include "sim/simSet.h"

ImplementConsoleClass(BehaviorTemplate);

namespace
{
   constexpr U32 FieldRecordBufferSize = 1024;

   // Turns null into the entry for "", so type, userData and defaultValue can be read without a
   // null check.
   StringTableEntry entryOrEmpty(const char* text)
   {
      return StringTable::insert(text ? text : "");
   }
}

BehaviorTemplate::BehaviorTemplate()
    : mFriendlyName(StringTable::insert("")), mDescription(nullptr), mBehaviorType(StringTable::insert(""))
{
}

BehaviorTemplate::~BehaviorTemplate()
{
   memFree(mDescription);
   // BehaviorField has no destructor, so the vector would not release these texts itself.
   for (BehaviorField& field : mFields)
   {
      memFree(field.description);
   }
}

void BehaviorTemplate::initPersistFields()
{
   addGroup("Behavior");
   addField("friendlyName", TypeCaseString, Offset(mFriendlyName, BehaviorTemplate), 1, nullptr,
            "Human friendly name of this behavior");
   addProtectedField("description", TypeCaseString, Offset(mDescription, BehaviorTemplate), &setDescription,
                     &getDescriptionText, nullptr,
                     "The description of this behavior which can be set to a \"string\" or a fileName\n");
   addField("behaviorType", TypeString, Offset(mBehaviorType, BehaviorTemplate), 1, nullptr,
            "?? Organizational keyword ??");
   endGroup("Behavior");
   Parent::initPersistFields();
}

// The result is a heap copy in every case but null, and the caller must release it with memFree.
char* BehaviorTemplate::loadDescription(const char* text)
{
   if (!text)
   {
      return nullptr;
   }
   if (!Platform::isFile(text))
   {
      return strDuplicate(text);
   }
   Stream* stream = gResourceManager->openStream(text);
   if (!stream)
   {
      return nullptr;
   }
   const U32 size = stream->getStreamSize();
   char* loaded = nullptr;
   if (size > 0)
   {
      // One byte more than the file holds, for the terminator: a file of 10 bytes takes 11, with
      // the zero at index 10.
      loaded = static_cast<char*>(memAlloc(size + 1));
      if (stream->read(size, loaded))
      {
         loaded[size] = '\0';
      }
      else
      {
         // A failed read drops the buffer but still falls through to closeStream.
         memFree(loaded);
         loaded = nullptr;
      }
   }
   gResourceManager->closeStream(stream);
   return loaded;
}

// Returns false because the member now holds heap text this class must free; the console storing
// its own pointer there would break that.
bool BehaviorTemplate::setDescription(ConsoleObject* object, const char* data)
{
   BehaviorTemplate* behaviorTemplate = static_cast<BehaviorTemplate*>(object);
   memFree(behaviorTemplate->mDescription);
   behaviorTemplate->mDescription = loadDescription(data);
   return false;
}

const char* BehaviorTemplate::getDescriptionText(ConsoleObject* object, const char*)
{
   return static_cast<BehaviorTemplate*>(object)->getDescription();
}

bool BehaviorTemplate::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   Sim::getBehaviorSet()->addObject(this);
   return true;
}

void BehaviorTemplate::onRemove()
{
   // Undoes onAdd in reverse order, leaving the set before the parent's removal runs.
   Sim::getBehaviorSet()->removeObject(this);
   Parent::onRemove();
}

void BehaviorTemplate::addBehaviorField(const char* fieldName, const char* description, const char* type,
                                        const char* defaultValue, const char* userData)
{
   // Interned names are equal exactly when their pointers are, which lets the loop below compare
   // without reading the text.
   StringTableEntry name = StringTable::insert(fieldName);
   for (const BehaviorField& field : mFields)
   {
      if (field.name == name)
      {
         // Leaving before loadDescription is called means a repeated declaration allocates
         // nothing.
         return;
      }
   }
   BehaviorField field;
   field.name = name;
   // Ownership passes to the copy in mFields, and the destructor frees it.
   field.description = loadDescription(description);
   field.type = entryOrEmpty(type);
   field.userData = entryOrEmpty(userData);
   field.defaultValue = entryOrEmpty(defaultValue);
   mFields.push_back(field);
}

const BehaviorTemplate::BehaviorField* BehaviorTemplate::getBehaviorField(S32 index) const
{
   // With 3 fields, 0 to 2 give a field, while -1 and 3 give null. The pointer leads into the
   // vector, so it should not be kept across addBehaviorField, which may move the elements.
   return index >= 0 && U32(index) < mFields.size() ? &mFields[U32(index)] : nullptr;
}

BehaviorInstance* BehaviorTemplate::instantiate()
{
   BehaviorInstance* instance = new BehaviorInstance(this);
   for (const BehaviorField& field : mFields)
   {
      // The defaults are set before registration, so they are in place when the instance's onAdd
      // runs.
      instance->setDataField(field.name, nullptr, field.defaultValue);
   }
   if (!instance->registerObject())
   {
      delete instance;
      return nullptr;
   }
   return instance;
}

// ---- Script methods -------------------------------------------------------------------------------

ConsoleMethod(BehaviorTemplate, addBehaviorField, void, 5, 7,
              "(fieldName, desc, type, [defaultValue, userData]) Adds a named field to a behavior")
{
   // argv[2] is the first script argument, after the method name and the object. With argc 5 both
   // optional texts are null and end up as ""; with argc 6 only userData does.
   object->addBehaviorField(argv[2], argv[3], argv[4], argc > 5 ? argv[5] : nullptr, argc > 6 ? argv[6] : nullptr);
}

ConsoleMethod(BehaviorTemplate, getBehaviorFieldCount, S32, 2, 2, "() Get the number of behavior fields")
{
   return S32(object->getBehaviorFieldCount());
}

ConsoleMethod(BehaviorTemplate, getBehaviorField, const char*, 3, 3,
              "(index) Gets a tab separated description of the field at index")
{
   const BehaviorTemplate::BehaviorField* field = object->getBehaviorField(strToInt(argv[2]));
   if (!field)
   {
      return "";
   }
   char* result = Con::allocReturnBuffer(FieldRecordBufferSize);
   strFormat(result, FieldRecordBufferSize, "%s\t%s\t%s", field->name, field->type, field->defaultValue);
   return result;
}

ConsoleMethod(BehaviorTemplate, getBehaviorFieldUserData, const char*, 3, 3,
              "(index) Gets the UserData associated with a field")
{
   const BehaviorTemplate::BehaviorField* field = object->getBehaviorField(strToInt(argv[2]));
   return field ? field->userData : "";
}

ConsoleMethod(BehaviorTemplate, getBehaviorFieldDescription, const char*, 3, 3,
              "(index) Gets the description of a field")
{
   const BehaviorTemplate::BehaviorField* field = object->getBehaviorField(strToInt(argv[2]));
   // The description can be null even for an existing field, for instance when it named an empty
   // file.
   return field && field->description ? field->description : "";
}

ConsoleMethod(BehaviorTemplate, createInstance, S32, 2, 2, "() Create an instance of this behavior")
{
   BehaviorInstance* instance = object->instantiate();
   // Script receives an object id, with 0 standing for a failed registration.
   return instance ? S32(instance->getId()) : 0;
}

void registerBehaviorTemplateMethods()
{
   ConsoleDeclareMethod(BehaviorTemplate, addBehaviorField);
   ConsoleDeclareMethod(BehaviorTemplate, getBehaviorFieldCount);
   ConsoleDeclareMethod(BehaviorTemplate, getBehaviorField);
   ConsoleDeclareMethod(BehaviorTemplate, getBehaviorFieldUserData);
   ConsoleDeclareMethod(BehaviorTemplate, getBehaviorFieldDescription);
   ConsoleDeclareMethod(BehaviorTemplate, createInstance);
}
