/*
 * Runs a script method on a component's children and on the component itself. For a call from the
 * interpreter, componentsOfForwarderTakingMethod asks handlesConsoleMethod who has the method, and
 * forwardMethodToComponents then calls the children only, leaving the object's own call to its
 * caller. The script method callMethod goes to callMethodArgList directly and covers both. The two
 * paths pass a CallArguments copy, since nested calls write over the console's argument memory.
 */
#include "sim/dynamicConsoleMethodComponent.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

ImplementConsoleClass(DynamicConsoleMethodComponent);

bool DynamicConsoleMethodComponent::addComponent(SimComponent* component)
{
   if (!Parent::addComponent(component))
   {
      return false;
   }
   // Marks the object for componentsTakingMethod, which passes over objects without the flag. Set
   // only once the parent class has accepted the component.
   setRoutesMethods();
   return true;
}

bool DynamicConsoleMethodComponent::handlesConsoleMethod(const char* name, S32* routing)
{
   // The object's own method wins: routing is -1 even if a child has the method too, and
   // componentsOfForwarderTakingMethod then returns null. When nobody has it, routing is left
   // untouched.
   if (isScriptMethod(name))
   {
      *routing = -1;
      return true;
   }
   bool handled = false;
   lockComponents();
   for (U32 i = 0; i < getComponentCount() && !handled; i++)
   {
      SimComponent* child = getComponent(S32(i));
      handled = child && child->isScriptMethod(name);
   }
   unlockComponents();
   if (handled)
   {
      *routing = -2;
   }
   return handled;
}

const char* DynamicConsoleMethodComponent::callMethodArgList(S32 argc, const char** argv, bool callOnThis)
{
   StringTableEntry name = StringTable::insert(argv[0]);
   // A child's callback may delete this object or change the list, which is walked by position;
   // the lock is held while a child is picked, not while it runs.
   SimObjectPtr<SimObject> self = this;
   // With three children this visits positions 2, 1, 0, and with none the body does not run.
   // Testing self on each round ends the walk once a child has deleted this object.
   for (U32 i = getComponentCount(); i-- > 0 && self;)
   {
      lockComponents();
      DynamicConsoleMethodComponent* child = dynamic_cast<DynamicConsoleMethodComponent*>(getComponent(S32(i)));
      unlockComponents();
      if (child && child->isEnabled())
      {
         // Written again before each call, because the previous one may have changed the vector.
         // What a child returns is dropped.
         argv[0] = name;
         Con::execute(child, argc, argv);
      }
   }
   if (!self || !callOnThis)
   {
      return "";
   }
   argv[0] = name;
   return Con::execute(this, argc, argv, true);
}

const char* DynamicConsoleMethodComponent::forwardMethodCall(S32 argc, const char** argv, bool callOnThis)
{
   return callMethodArgList(argc, argv, callOnThis);
}

// ---- Call arguments -------------------------------------------------------------------------------

CallArguments::CallArguments(S32 argc, const char* const* argv) : mTexts(nullptr)
{
   dsize_t total = 0;
   for (S32 i = 0; i < argc; i++)
   {
      // One extra byte per text for its terminator, with null counted as empty: "ab" and null need
      // 3 + 1 = 4 bytes.
      total += strLength(argv[i] ? argv[i] : "") + 1;
   }
   mTexts = static_cast<char*>(memAlloc(total ? total : 1));
   char* at = mTexts;
   for (S32 i = 0; i < argc; i++)
   {
      const char* text = argv[i] ? argv[i] : "";
      const dsize_t length = strLength(text) + 1;
      memCopy(at, text, length);
      // The block is allocated once at full size and does not move, so these pointers hold until
      // the destructor frees it.
      mArgv.push_back(at);
      at += length;
   }
}

CallArguments::~CallArguments()
{
   memFree(mTexts);
}

// ---- The console's call paths ---------------------------------------------------------------------

DynamicConsoleMethodComponent* componentsOfForwarderTakingMethod(SimObject* object, StringTableEntry name)
{
   S32 routing = 0;
   if (!object->handlesConsoleMethod(name, &routing) || routing != -2)
   {
      return nullptr;
   }
   return dynamic_cast<DynamicConsoleMethodComponent*>(object);
}

void forwardMethodToComponents(SimObject*& object, DynamicConsoleMethodComponent* component, S32 argc,
                               const char** argv)
{
   // The caller's vector is the console's shared one, which the forwarded calls fill again.
   Vector<const char*> original;
   for (S32 i = 0; i < argc; i++)
   {
      original.push_back(argv[i]);
   }
   SimObjectPtr<SimObject> held = object;
   {
      CallArguments copy(argc, argv);
      component->forwardMethodCall(copy.argc(), copy.argv(), false);
   }
   for (S32 i = 0; i < argc; i++)
   {
      argv[i] = original[U32(i)];
   }
   // Null if a child deleted the object, which tells the caller not to go on using it.
   object = held;
}

// ---- Script methods -------------------------------------------------------------------------------

ConsoleMethod(DynamicConsoleMethodComponent, callMethod, const char*, 3, 64,
              "(methodName, argi) Calls script defined method on the object and its enabled components.")
{
   // The layout of a method call: the name, the id slot, then the arguments.
   Vector<const char*> layout;
   // A script call of callMethod with foo and 5 arrives as callMethod, id, foo, 5 and is laid out
   // as foo, id, 5.
   layout.push_back(argv[2]);
   layout.push_back(argv[1]);
   for (S32 i = 3; i < argc; i++)
   {
      layout.push_back(argv[i]);
   }
   CallArguments call(S32(layout.size()), layout.address());
   return object->callMethodArgList(call.argc(), call.argv());
}

void registerDynamicConsoleMethodComponentMethods()
{
   ConsoleDeclareMethod(DynamicConsoleMethodComponent, callMethod);
}
