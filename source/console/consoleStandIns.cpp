#include "console/consoleStandIns.h"

#include "console/console.h"
#include "console/namespace.h"
#include "core/tVector.h"
#include "platform/platformAssert.h"
#include "platform/platformFileSystem.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

U32 addNetString(const char* text)
{
   // Ids as the network string table gives them: one per distinct text (case counts), from 1.
   static struct Texts
   {
      Vector<char*> list;
      ~Texts()
      {
         for (char* text : list)
         {
            memFree(text);
         }
      }
   } texts;
   for (U32 i = 0; i < texts.list.size(); i++)
   {
      if (strCompare(texts.list[i], text) == 0)
      {
         return i + 1;
      }
   }
   texts.list.push_back(strDuplicate(text));
   return texts.list.size();
}
