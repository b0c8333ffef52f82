// The script's question to the user: a system message box whose buttons and icon are named by
// the engine's own tables, answering with the engine's result codes.

#include "console/consoleRegistration.h"
#include "host/hostAlert.h"
#include "platform/platformString.h"
#include "windows/winPlatformState.h"

namespace
{
   struct ButtonsName
   {
      const char* name;
      Host::AlertButtons buttons;
   };

   // Position in the table is the code scripts know the buttons by.
   const ButtonsName ButtonsNames[] = {
      {"Ok", Host::AlertButtons::OK},
      {"OkCancel", Host::AlertButtons::OKCancel},
      {"RetryCancel", Host::AlertButtons::RetryCancel},
      {"SaveDontSave", Host::AlertButtons::YesNo},
      {"SaveDontSaveCancel", Host::AlertButtons::YesNoCancel},
   };

   struct IconName
   {
      const char* name;
      Host::AlertIcon icon;
   };

   const IconName IconNames[] = {
      {"Warning", Host::AlertIcon::Warning},
      {"Information", Host::AlertIcon::Information},
      {"Question", Host::AlertIcon::Question},
      {"Stop", Host::AlertIcon::Stop},
   };

   // A missing name or one not in the table gives code 1.
   template<class Entry, U32 Count>
   const Entry& findByName(const Entry (&table)[Count], S32 argc, const char** argv, S32 index)
   {
      if (index < argc)
      {
         for (const Entry& entry : table)
         {
            if (strCompareNoCase(entry.name, argv[index]) == 0)
            {
               return entry;
            }
         }
      }
      return table[1];
   }

   S32 resultCode(Host::AlertAnswer answer)
   {
      switch (answer)
      {
         case Host::AlertAnswer::OK:
         case Host::AlertAnswer::Yes:
            return 1;
         case Host::AlertAnswer::Cancel:
            return 2;
         case Host::AlertAnswer::Retry:
            return 3;
         case Host::AlertAnswer::No:
            return 4;
      }
      return 0;
   }
}

ConsoleFunction(messageBox, S32, 3, 5,
                "(title, message, [buttons], [icon]) Asks the user with a message box and returns the button "
                "pressed: $MROk, $MRCancel, $MRRetry or $MRDontSave.")
{
   const Host::AlertButtons buttons = findByName(ButtonsNames, argc, argv, 3).buttons;
   const Host::AlertIcon icon = findByName(IconNames, argc, argv, 4).icon;
   winState.menuActive = true;
   const Host::AlertAnswer answer = Host::showAlert(argv[1], argv[2], buttons, icon);
   winState.menuActive = false;
   return resultCode(answer);
}

void registerMessageBoxFunctions()
{
   ConsoleDeclare(messageBox);
}
