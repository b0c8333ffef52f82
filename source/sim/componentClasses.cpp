// The script classes of components and behaviours, in the order they join the class list.

#include "sim/behaviorComponent.h"
#include "sim/behaviorInstance.h"
#include "sim/behaviorTemplate.h"
#include "sim/cachedInterfaceExampleComponent.h"
#include "sim/simpleComponent.h"

void registerComponentClasses()
{
   ConsoleDeclareClass(SimComponent);
   ConsoleDeclareClass(DynamicConsoleMethodComponent);
   ConsoleDeclareClass(BehaviorTemplate);
   ConsoleDeclareClass(BehaviorInstance);
   ConsoleDeclareClass(BehaviorComponent);
   ConsoleDeclareClass(SimpleComponent);
   ConsoleDeclareClass(MoreAdvancedComponent);
   ConsoleDeclareClass(CachedInterfaceExampleComponent);
}
