/*
 * Keeps a list of banned ids, each with an address and an end time, and gives scripts functions to
 * change, query and save it. The script functions share one list, reached through BanList::get.
 * Times are compared in absolute seconds, with 0 for a ban without end. An ended ban can stay in
 * the list until isBanned next runs. A saved file is a script of BanList::addAbsolute calls, so
 * running it adds the bans back.
 */
#include "net/banList.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/escapeString.h"
#include "console/pathExpansion.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"

ImplementConsoleClass(BanList);

// A function of the namespace className, called as className::name(...): argv[0] is its name and
// any object it is reached through is ignored.
#define ConsoleNamespaceFunction(className, name, returnType, minArgs, maxArgs, usage)                       \
   static returnType consoleNamespaceFunction_##className##_##name(S32 argc, const char** argv);             \
   static returnType consoleNamespaceCall_##className##_##name(SimObject*, S32 argc, const char** argv)      \
   {                                                                                                         \
      return consoleNamespaceFunction_##className##_##name(argc, argv);                                      \
   }                                                                                                         \
   static void declare_##className##_##name()                                                                \
   {                                                                                                         \
      static ConsoleRegistration record;                                                                     \
      ConsoleRegistration::declare(&record, usage, #name, #className,                                        \
                                   consoleNamespaceCall_##className##_##name, minArgs, maxArgs);             \
   }                                                                                                         \
   static returnType consoleNamespaceFunction_##className##_##name([[maybe_unused]] S32 argc,                \
                                                                   [[maybe_unused]] const char** argv)

namespace
{
   S32 timeNow()
   {
      return S32(Platform::getTime());
   }
}

BanList& BanList::get()
{
   // Never registered, and kept to the end of the process.
   static BanList* list = new BanList();
   return *list;
}

void BanList::addAbsolute(U32 id, const char* address, S32 banTime, S32 now)
{
   // A ban already over is ignored before the search, so it does not shorten one the id already
   // has. A banTime equal to now still counts, as in isBanned.
   if (banTime != 0 && banTime < now)
   {
      return;
   }
   for (Entry& entry : mEntries)
   {
      if (entry.id == id)
      {
         // A repeated id gets only the new end time, later or earlier; its first address stays.
         // This keeps one entry per id, which removeBan relies on when it stops at the first
         // match.
         entry.banTime = banTime;
         return;
      }
   }
   Entry entry;
   entry.id = id;
   entry.banTime = banTime;
   strFormat(entry.address, sizeof(entry.address), "%s", address);
   if (strCompareNoCaseN(entry.address, "ip:", 3) == 0)
   {
      // The search starts after the prefix to find the port's colon, not the one in "ip:".
      // ip:host:port becomes ip:host:*, while an address without a port stays as it is.
      char* port = strFindChar(entry.address + 3, ':');
      if (port != nullptr)
      {
         strCopy(port + 1, "*");
      }
   }
   mEntries.push_back(entry);
}

void BanList::removeBan(U32 id)
{
   for (U32 i = 0; i < mEntries.size(); i++)
   {
      if (mEntries[i].id == id)
      {
         mEntries.erase(i);
         return;
      }
   }
}

bool BanList::isBanned(U32 id, S32 now)
{
   bool banned = false;
   // i moves on only past entries that are kept, since an erase puts an unchecked entry in slot i.
   // The loop also goes on after a match, so ended bans further along are cleared as well.
   for (U32 i = 0; i < mEntries.size();)
   {
      if (mEntries[i].banTime != 0 && mEntries[i].banTime < now)
      {
         mEntries.erase(i);
         continue;
      }
      banned = banned || mEntries[i].id == id;
      i++;
   }
   return banned;
}

void BanList::exportToFile(const char* fileName)
{
   char path[1024];
   Con::expandFilename(sizeof(path), path, fileName);
   FileStream stream;
   if (gResourceManager == nullptr || !gResourceManager->openFileForWrite(path, stream))
   {
      return;
   }
   // Bans already over are written too; addAbsolute skips them when the file is run.
   for (const Entry& entry : mEntries)
   {
      // The address goes into a script string literal: escaped, a quote in it stays text.
      char escaped[AddressSize * 4 + 1];
      Con::expandEscapeString(escaped, entry.address);
      char line[sizeof(escaped) + 64];
      // Besides the address, the line takes at most 52 characters (21 of call, 10 of id, 11 of
      // time, 10 of punctuation and line end), within the 64 added to its size.
      const S32 length = strFormat(line, sizeof(line), "BanList::addAbsolute(%u, \"%s\", %d);\r\n", entry.id,
                                   escaped, entry.banTime);
      stream.write(U32(length), line);
   }
   stream.close();
}

// ---- Script functions ---------------------------------------------------------------------------

ConsoleNamespaceFunction(BanList, addAbsolute, void, 4, 4, "(ID, TA, banTime) Bans the id until that time (0 for ever).")
{
   BanList::get().addAbsolute(U32(strToInt(argv[1])), argv[2], strToInt(argv[3]), timeNow());
}

ConsoleNamespaceFunction(BanList, add, void, 4, 4, "(ID, TA, banLength) Bans the id for that many seconds (-1 for ever).")
{
   const S32 length = strToInt(argv[3]);
   const S32 now = timeNow();
   // With now at 1000, a length of 60 stores 1060: the id is still banned at 1060 and free at
   // 1061. A length of -1 becomes the 0 that means no end.
   BanList::get().addAbsolute(U32(strToInt(argv[1])), argv[2], length == -1 ? 0 : now + length, now);
}

ConsoleNamespaceFunction(BanList, removeBan, void, 3, 3, "(ID, TA) Lifts the id's ban.")
{
   // TA must be passed to meet the argument count, but the id alone decides.
   BanList::get().removeBan(U32(strToInt(argv[1])));
}

ConsoleNamespaceFunction(BanList, isBanned, bool, 3, 3, "(ID, TA) Whether the id is banned.")
{
   return BanList::get().isBanned(U32(strToInt(argv[1])), timeNow());
}

ConsoleNamespaceFunction(BanList, export, void, 2, 2, "(filename) Saves the bans as a script.")
{
   BanList::get().exportToFile(argv[1]);
}

void registerBanListFunctions()
{
   // The class name is also the namespace that the lines written by exportToFile call into.
   ConsoleDeclareClass(BanList);
   ConsoleDeclareMethod(BanList, addAbsolute);
   ConsoleDeclareMethod(BanList, add);
   ConsoleDeclareMethod(BanList, removeBan);
   ConsoleDeclareMethod(BanList, isBanned);
   ConsoleDeclareMethod(BanList, export);
}
