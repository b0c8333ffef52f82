/*
 * Ties an instance to its template and to the component holding it through two pointers that are
 * registered as references with the objects they name. The constructor or the template field sets
 * the template, and this has to happen before registration, because onAdd takes the script
 * namespace from the template's name. onRemove gives that namespace up again. For saving,
 * writeBehaviorFields compares the instance's dynamic fields with the template's defaults.
 */
#include "sim/behaviorInstance.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "console/namespace.h"
#include "platform/platformString.h"
#include "sim/behaviorComponent.h"
#include "sim/behaviorTemplate.h"
#include "sim/simManager.h"

ImplementConsoleClass(BehaviorInstance);

namespace
{
   // Copies the characters without the closing zero, so that parts can be appended one after
   // another.
   void appendText(Vector<char>& text, const char* part)
   {
      for (const char* at = part; *at; at++)
      {
         text.push_back(*at);
      }
   }
}

BehaviorInstance::BehaviorInstance(BehaviorTemplate* behaviorTemplate)
    : mTemplate(nullptr), mOwner(nullptr), mUsesTemplateNamespace(false)
{
   if (behaviorTemplate)
   {
      mTemplate = behaviorTemplate;
      mTemplate->registerReference(&mTemplate);
   }
}

BehaviorInstance::~BehaviorInstance()
{
   if (mTemplate)
   {
      // The template holds the address of this member, so the address has to be withdrawn before
      // the memory goes.
      mTemplate->unregisterReference(&mTemplate);
   }
   setBehaviorOwner(nullptr);
}

void BehaviorInstance::initPersistFields()
{
   addGroup("Behavior");
   addProtectedField("template", TypeSimObjectName, Offset(mTemplate, BehaviorInstance), &setTemplateField,
                     &defaultProtectedGetter, nullptr, "Template this instance was created from");
   addProtectedField("Owner", TypeSimObjectPtr, Offset(mOwner, BehaviorInstance), &setOwnerField);
   endGroup("Behavior");
   Parent::initPersistFields();
}

// Swaps the reference by name: the old template forgets &mTemplate before the pointer changes, and
// an object of another class leaves it null. The result is false because the pointer is already
// stored and the console must not write the text over it.
bool BehaviorInstance::setTemplateField(ConsoleObject* object, const char* data)
{
   BehaviorInstance* instance = static_cast<BehaviorInstance*>(object);
   if (instance->mTemplate)
   {
      instance->mTemplate->unregisterReference(&instance->mTemplate);
   }
   instance->mTemplate = dynamic_cast<BehaviorTemplate*>(Sim::findObject(data));
   if (instance->mTemplate)
   {
      instance->mTemplate->registerReference(&instance->mTemplate);
   }
   return false;
}

bool BehaviorInstance::setOwnerField(ConsoleObject*, const char*)
{
   // The owner is the component that attached the instance.
   return false;
}

BehaviorTemplate* BehaviorInstance::getTemplate() const
{
   return static_cast<BehaviorTemplate*>(mTemplate);
}

const char* BehaviorInstance::getTemplateName() const
{
   return mTemplate && mTemplate->getName() ? mTemplate->getName() : "";
}

BehaviorComponent* BehaviorInstance::getBehaviorOwner() const
{
   return static_cast<BehaviorComponent*>(mOwner);
}

void BehaviorInstance::setBehaviorOwner(BehaviorComponent* owner)
{
   // The old owner is released first, since the same address is then registered with the new one.
   // A null owner only releases.
   if (mOwner)
   {
      mOwner->unregisterReference(&mOwner);
   }
   mOwner = owner;
   if (mOwner)
   {
      mOwner->registerReference(&mOwner);
   }
}

bool BehaviorInstance::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   // The instance's methods are its template's: the namespace named after it replaces the chain.
   if (mTemplate && mTemplate->getName())
   {
      // Without a named template this step is skipped and the instance keeps the namespaces
      // Parent::onAdd left it with.
      unlinkNamespaces();
      setNamespace(Namespace::find(mTemplate->getName()));
      mUsesTemplateNamespace = true;
   }
   return true;
}

void BehaviorInstance::onRemove()
{
   // The template's namespace is not this object's to unlink.
   if (mUsesTemplateNamespace)
   {
      setNamespace(nullptr);
      mUsesTemplateNamespace = false;
   }
   Parent::onRemove();
}

// With a template "Mover" whose fields are speed (default 5) and range (default 10), an instance
// with speed 8 and range 10 yields Mover, tab, speed, tab, 8. Without a template nothing is
// appended.
void BehaviorInstance::writeBehaviorFields(Vector<char>& text)
{
   BehaviorTemplate* behaviorTemplate = getTemplate();
   appendText(text, getTemplateName());
   if (!behaviorTemplate)
   {
      return;
   }
   for (U32 i = 0; i < behaviorTemplate->getBehaviorFieldCount(); i++)
   {
      const BehaviorTemplate::BehaviorField* field = behaviorTemplate->getBehaviorField(S32(i));
      const char* value = getDataField(field->name, nullptr);
      if (strCompare(value, field->defaultValue) == 0)
      {
         continue;
      }
      text.push_back('\t');
      appendText(text, field->name);
      text.push_back('\t');
      appendText(text, value[0] ? value : "0");
   }
}

ConsoleMethod(BehaviorInstance, getTemplateName, const char*, 2, 2, "() Get the template name of this behavior")
{
   return object->getTemplateName();
}

void registerBehaviorInstanceMethods()
{
   ConsoleDeclareMethod(BehaviorInstance, getTemplateName);
}
