#pragma once
// The list of banned client ids, each with the address it was banned at and the end of the ban
// (seconds since 1970 UTC, 0 for ever). Scripts fill and ask it through BanList::add and the
// like, and save it as a script of BanList::addAbsolute calls.

#include "console/consoleObject.h"
#include "core/tVector.h"
#include "sim/simObject.h"

class BanList : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(BanList);

   static constexpr U32 AddressSize = 128;

   // The one list the script functions use.
   static BanList& get();

   // Times are seconds since 1970 UTC; now is the current one.
   // A ban time other than 0 that has passed adds nothing; a banned id takes the new time.
   // An "IP:" address is banned on all its ports.
   void addAbsolute(U32 id, const char* address, S32 banTime, S32 now);
   void removeBan(U32 id);
   // Forgets the bans that ended while it looks.
   bool isBanned(U32 id, S32 now);
   // Writes the list as a script, through the resource manager's write check.
   void exportToFile(const char* fileName);
   void clear() { mEntries.clear(); }

private:
   struct Entry
   {
      U32 id;
      char address[AddressSize];
      S32 banTime;
   };

   Vector<Entry> mEntries;
};

void registerBanListFunctions();
