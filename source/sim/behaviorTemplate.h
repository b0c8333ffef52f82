#pragma once
// A behaviour declared by script: its name (the template object's name) names the namespace
// whose methods every instance has; it lists the behaviour fields that instances carry as
// dynamic fields, each with a default value.

#include "core/tVector.h"
#include "sim/simObject.h"

class BehaviorInstance;

class BehaviorTemplate : public SimObject
{
   typedef SimObject Parent;

public:
   struct BehaviorField
   {
      StringTableEntry name;
      // Heap text or null.
      char* description;
      StringTableEntry type;
      StringTableEntry userData;
      StringTableEntry defaultValue;
   };

   ConsoleClass(BehaviorTemplate);
   static void initPersistFields();

   BehaviorTemplate();
   ~BehaviorTemplate() override;

   bool onAdd() override;
   void onRemove() override;

   // Keeps the first declaration of a name.
   void addBehaviorField(const char* fieldName, const char* description, const char* type,
                         const char* defaultValue = nullptr, const char* userData = nullptr);
   U32 getBehaviorFieldCount() const { return mFields.size(); }
   // Null outside 0 to count - 1.
   const BehaviorField* getBehaviorField(S32 index) const;
   // A new registered instance with the default field values; null when registration fails.
   BehaviorInstance* instantiate();
   const char* getDescription() const { return mDescription ? mDescription : ""; }

   // The text itself, or the whole file it names; null for null, an empty file or a failed read.
   static char* loadDescription(const char* text);

private:
   static bool setDescription(ConsoleObject* object, const char* data);
   static const char* getDescriptionText(ConsoleObject* object, const char* data);

   StringTableEntry mFriendlyName;
   char* mDescription;
   StringTableEntry mBehaviorType;
   Vector<BehaviorField> mFields;
};
