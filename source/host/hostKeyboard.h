#pragma once
// The physical keys of the windowing library, as the desktop's key messages name them: a
// virtual key, a keyboard scan code and the extended-key flag, for a US keyboard.

#include "platform/types.h"

namespace Host
{
   struct KeyIdentity
   {
      U8 virtualKey;
      U8 scanCode;
      bool extended;
   };

   // False for a key the US keyboard does not have.
   bool identifyKey(S32 libraryScancode, KeyIdentity& key);
}
