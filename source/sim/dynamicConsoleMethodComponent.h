#pragma once
// A component that forwards script methods: a method called on it runs first on each enabled
// child component that is itself a forwarding component (the last child first), then on the
// object. Con::execute forwards every callback it sends to such an object; the interpreter
// routes method calls through forwardMethodToComponents.

#include "core/tVector.h"
#include "sim/simComponent.h"

class DynamicConsoleMethodComponent : public SimComponent
{
   typedef SimComponent Parent;

public:
   ConsoleClass(DynamicConsoleMethodComponent);

   bool addComponent(SimComponent* component) override;
   // Routing -1 when the object's own namespaces have the method, -2 when a child's have it.
   bool handlesConsoleMethod(const char* name, S32* routing) override;
   // argv is the usual method-call layout (name, id slot, arguments). With callOnThis the
   // object's own result, else "".
   virtual const char* callMethodArgList(S32 argc, const char** argv, bool callOnThis = true);
   virtual const char* forwardMethodCall(S32 argc, const char** argv, bool callOnThis = true);
};

// The texts of a call's argument vector in memory of their own: the script calls that forwarding
// makes reuse the console's argument buffers and argument vector.
class CallArguments
{
public:
   CallArguments(S32 argc, const char* const* argv);
   ~CallArguments();
   CallArguments(const CallArguments&) = delete;
   CallArguments& operator=(const CallArguments&) = delete;

   S32 argc() const { return S32(mArgv.size()); }
   const char** argv() { return mArgv.address(); }

private:
   Vector<const char*> mArgv;
   char* mTexts;
};

// The interpreter's method call: when the object routes the method to its components (-2), the
// components get it first. Finding out reads none of the call's arguments, so the interpreter
// writes their texts only for a call that is forwarded. Null when the call is not routed, as for
// every object that is no forwarding component or never had components or behaviours, which is
// known without asking it.
DynamicConsoleMethodComponent* componentsOfForwarderTakingMethod(SimObject* object, StringTableEntry name);
inline DynamicConsoleMethodComponent* componentsTakingMethod(SimObject* object, StringTableEntry name)
{
   return object->getFlags() & SimObject::RoutesMethods ? componentsOfForwarderTakingMethod(object, name) : nullptr;
}
// Forwards the call to the components of component (the object, as componentsTakingMethod found
// it); argv is left as it was. object becomes null when those calls deleted it.
void forwardMethodToComponents(SimObject*& object, DynamicConsoleMethodComponent* component, S32 argc,
                               const char** argv);
