// The script classes of components and behaviours, in the order they join the class list.

#include "sim/dynamicConsoleMethodComponent.h"

void registerComponentClasses()
{
   ConsoleDeclareClass(SimComponent);
   ConsoleDeclareClass(DynamicConsoleMethodComponent);
}
