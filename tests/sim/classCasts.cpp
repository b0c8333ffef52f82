// The class test of script classes through their class records answers as the compiler's cast.

#include "support/simTestFixture.h"

#include "sim/message.h"
#include "sim/scriptGroup.h"
#include "sim/scriptObject.h"
#include "sim/simComponent.h"
#include "sim/simDataBlock.h"
#include "sim/simDataBlockGroup.h"

#include <memory>

namespace
{
   using ClassCasts = SimTest;

   // A class without a record of its own, below one that has it.
   class PlainGroup : public SimGroup
   {
   };

   // The compiler's dynamic_cast serves as the reference. The pointers themselves are compared, so
   // a T that is not a base of the object must give null on both sides, and a T that is must give
   // the same address.
   template<class T>
   void expectSameAnswer(ConsoleObject* object, const char* what)
   {
      EXPECT_EQ(classCast<T>(object), dynamic_cast<T*>(object)) << what;
      // The const form is a separate instantiation of the template, so it is checked on its own.
      EXPECT_EQ(classCast<const T>(static_cast<const ConsoleObject*>(object)),
                dynamic_cast<const T*>(static_cast<const ConsoleObject*>(object)))
         << what;
   }

   TEST_F(ClassCasts, AnswerAsTheCompilersCastForEveryKindOfObject)
   {
      // The objects are held by their common base, so each test starts from a ConsoleObject
      // pointer and has to work out the real class at run time.
      const std::unique_ptr<ConsoleObject> objects[] = {
         std::make_unique<SimObject>(),     std::make_unique<ScriptObject>(), std::make_unique<SimSet>(),
         std::make_unique<SimGroup>(),      std::make_unique<ScriptGroup>(),  std::make_unique<PlainGroup>(),
         std::make_unique<SimDataBlock>(),  std::make_unique<SimDataBlockGroup>(),
         std::make_unique<Message>(),       std::make_unique<SimComponent>()};
      for (const std::unique_ptr<ConsoleObject>& object : objects)
      {
         // PlainGroup overrides nothing, so a failure for it carries the same label as one for
         // SimGroup.
         const char* what = object->getClassRep()->getClassName();
         expectSameAnswer<SimObject>(object.get(), what);
         expectSameAnswer<SimSet>(object.get(), what);
         expectSameAnswer<SimGroup>(object.get(), what);
         expectSameAnswer<ScriptObject>(object.get(), what);
         expectSameAnswer<SimDataBlock>(object.get(), what);
         expectSameAnswer<Message>(object.get(), what);
         expectSameAnswer<SimComponent>(object.get(), what);
      }
      // A null pointer has no class record to ask, so the cast has to answer null before it looks
      // at the object.
      EXPECT_EQ(classCast<SimGroup>(static_cast<SimObject*>(nullptr)), nullptr);
   }
}
