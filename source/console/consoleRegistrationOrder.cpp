// The engine's one list of script declarations. Its order is the order in which the registration
// records are built: of two records naming the same function in the same namespace the earlier
// one wins, and the documentation dump lists members in this order. A subsystem adds its
// registration function here, where its functions belong; a group spread over several files is
// opened and closed here around their registration functions.

#include "console/consoleRegistration.h"

void registerOutputFunctions();
void registerLogFunctions();
void registerMemoryFunctions();
void registerVariableFunctions();
void registerNamespaceFunctions();
void registerGamePlatformFunctions();
void registerCompileInformationFunctions();
void registerApplicationFunctions();
void registerResourceFunctions();

void ConsoleRegistration::declareAll()
{
   static bool declared = false;
   if (declared)
   {
      return;
   }
   declared = true;

   registerOutputFunctions();
   registerLogFunctions();
   registerMemoryFunctions();
   registerVariableFunctions();
   registerNamespaceFunctions();

   ConsoleGroupBegin(Platform, "General platform functions.");
   registerGamePlatformFunctions();
   ConsoleGroupEnd(Platform);
   registerCompileInformationFunctions();
   registerApplicationFunctions();
   registerResourceFunctions();
}
