#pragma once
// One use of a behaviour template: its script methods are those of the namespace named after the
// template, and its behaviour fields are dynamic fields. A behaviour component holds it.

#include "core/tVector.h"
#include "sim/simObject.h"

class BehaviorComponent;
class BehaviorTemplate;

class BehaviorInstance : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(BehaviorInstance);
   static void initPersistFields();

   explicit BehaviorInstance(BehaviorTemplate* behaviorTemplate = nullptr);
   ~BehaviorInstance() override;

   bool onAdd() override;
   void onRemove() override;

   BehaviorTemplate* getTemplate() const;
   // The template's name, "" without one.
   const char* getTemplateName() const;
   BehaviorComponent* getBehaviorOwner() const;
   void setBehaviorOwner(BehaviorComponent* owner);

   // Appends the payload of a saved "_behavior%d" line, unescaped and unterminated: the
   // template's name, then a tab, name, tab and value for each behaviour field whose value
   // differs from its default ("0" for an empty one).
   virtual void writeBehaviorFields(Vector<char>& text);

private:
   // The template is set by name; the owner only by attaching.
   static bool setTemplateField(ConsoleObject* object, const char* data);
   static bool setOwnerField(ConsoleObject* object, const char* data);

   // Both become null when the object they name is deleted.
   SimObject* mTemplate;
   SimObject* mOwner;
   bool mUsesTemplateNamespace;
};
