/*
 * Carries script commands to the peer, with tagged strings sent as slot numbers instead of text.
 * send has the connection validate each argument, then posts a RemoteCommandEvent whose
 * constructor swaps local string ids for the connection's send slots. At the other end process
 * looks the slots up in its connection's string table, fills in %1 to %9 and calls the script
 * function named by the command. NetStringEvent brings a text and its slot to that table, so it
 * has to be processed before a command that uses the slot.
 */
#include "net/remoteCommands.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/bitStream.h"
#include "net/connectionStringTable.h"
#include "net/gameConnection.h"
#include "net/netConnection.h"
#include "net/netStringTable.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

ImplementNetEventClass(NetStringEvent, 1, AbstractClassRep::NetEventDirAny);
ImplementNetEventClass(RemoteCommandEvent, 1, AbstractClassRep::NetEventDirAny);
ImplementNetEventClass(SimpleMessageEvent, 1, AbstractClassRep::NetEventDirAny);

namespace
{
   // The part of an expanded tagged text after its "<id> " prefix; other texts whole.
   const char* taggedText(const char* text)
   {
      if (text[0] != NetStringTable::TagByte)
      {
         return text;
      }
      // The byte 1 and "7 Hello" give "Hello". Without a space there is no text part, so the
      // result is empty.
      const char* space = strFindChar(text, ' ');
      return space != nullptr ? space + 1 : "";
   }

   // Accepts letters, digits and underscores only, because the name comes from the peer and
   // becomes part of a function name. An empty name fails, and so does "<NULL>".
   bool isCommandName(const char* name)
   {
      if (name[0] == '\0')
      {
         return false;
      }
      for (const char* walk = name; *walk != '\0'; walk++)
      {
         if (!charIsAlnum(*walk) && *walk != '_')
         {
            return false;
         }
      }
      return true;
   }

   NetConnection* findConnection(const char* text)
   {
      return dynamic_cast<NetConnection*>(Sim::findObject(text));
   }
}

// ---- NetStringEvent ---------------------------------------------------------------------------------

NetStringEvent::NetStringEvent(U32 index, U32 stringId) : mIndex(index), mStringId(stringId)
{
   if (gNetStringTable != nullptr)
   {
      // Keeps the string alive until the destructor, even if its other holders let go while the
      // event waits.
      gNetStringTable->incRef(stringId);
   }
}

NetStringEvent::~NetStringEvent()
{
   if (gNetStringTable != nullptr)
   {
      // After process has handed its reference over the id is 0, which removeString ignores.
      gNetStringTable->removeString(mStringId);
   }
}

void NetStringEvent::pack(NetConnection*, BitStream* stream)
{
   const char* text = gNetStringTable != nullptr ? gNetStringTable->lookupString(mStringId) : nullptr;
   stream->writeInt(mIndex, ConnectionStringTable::IndexBits);
   stream->writeString(text != nullptr ? text : "");
}

void NetStringEvent::unpack(NetConnection*, BitStream* stream)
{
   char text[NetConnection::PackedStringSize];
   mIndex = stream->readInt(ConnectionStringTable::IndexBits);
   stream->readString(text);
   // The text gets an id in the local table, which may differ from the sender's; only the slot
   // index is common to both ends. The reference taken here belongs to the event.
   mStringId = NetStringTable::addStringSafe(text);
}

void NetStringEvent::process(NetConnection* connection)
{
   const char* text = gNetStringTable != nullptr ? gNetStringTable->lookupString(mStringId) : nullptr;
   Con::print("Mapping string: %s to index: %d", text != nullptr ? text : "", S32(mIndex));
   if (connection->getStringTable() != nullptr)
   {
      // The table takes over the event's reference.
      connection->getStringTable()->mapString(mIndex, mStringId);
      // Otherwise the destructor would drop a reference that now belongs to the connection's
      // table.
      mStringId = 0;
   }
}

void NetStringEvent::notifyDelivered(NetConnection* connection, bool madeIt)
{
   // Only a delivered string is acknowledged, and a connection that has been removed meanwhile is
   // left alone.
   if (madeIt && !connection->isRemoved() && connection->getStringTable() != nullptr)
   {
      connection->getStringTable()->acknowledge(mIndex, mStringId);
   }
}

// ---- RemoteCommandEvent -----------------------------------------------------------------------------

RemoteCommandEvent::RemoteCommandEvent(NetConnection* connection, S32 argc, const char** argv)
{
   // Arguments beyond MaxArguments are dropped.
   mArgc = argc < MaxArguments ? argc : MaxArguments;
   for (S32 i = 0; i < mArgc; i++)
   {
      const U32 tag = NetStringTable::tagId(argv[i]);
      if (argv[i][0] != NetStringTable::TagByte)
      {
         mArgv[i] = strDuplicate(argv[i]);
         continue;
      }
      // The local id is kept beside the slot text so that the destructor can release the reference
      // taken below.
      mTags[i] = tag;
      if (gNetStringTable != nullptr)
      {
         gNetStringTable->incRef(tag);
      }
      const ConnectionStringTable* table = connection->getStringTable();
      char slot[16];
      // Local ids mean nothing to the peer, so the slot travels instead: if id 40 has send slot 3,
      // the argument becomes the byte 1 and "3".
      strFormat(slot, sizeof(slot), "%c%u", NetStringTable::TagByte, table != nullptr ? table->getNetSendId(tag) : 0);
      mArgv[i] = strDuplicate(slot);
   }
}

RemoteCommandEvent::~RemoteCommandEvent()
{
   // Runs over the whole arrays, not just mArgc, so unused tags must be 0, which removeString
   // ignores. Received events set no tags at all.
   for (S32 i = 0; i < MaxArguments; i++)
   {
      memFree(mArgv[i]);
      if (gNetStringTable != nullptr)
      {
         gNetStringTable->removeString(mTags[i]);
      }
   }
}

void RemoteCommandEvent::send(NetConnection* connection, S32 argc, const char** argv)
{
   if (argc < 1 || argv[0][0] != NetStringTable::TagByte)
   {
      Con::error("Remote Command Error - command must be a tag.");
      return;
   }
   // Trailing empty arguments are not sent: a command with "hi", "" and "" goes out as two
   // arguments. Empty ones in the middle stay, since they hold the position of those after them,
   // and the command itself is not trimmed.
   while (argc > 1 && argv[argc - 1][0] == '\0')
   {
      argc--;
   }
   // Comes before the event is built, because its constructor asks the string table for the slots.
   for (S32 i = 0; i < argc; i++)
   {
      connection->validateSendString(argv[i]);
   }
   connection->postNetEvent(new RemoteCommandEvent(connection, argc, argv));
}

void RemoteCommandEvent::pack(NetConnection*, BitStream* stream)
{
   // Five bits hold 0 to 31, so MaxArguments must not exceed 31, and unpack must read the same
   // width.
   stream->writeInt(U32(mArgc), 5);
   for (S32 i = 0; i < mArgc; i++)
   {
      NetConnection::packString(stream, mArgv[i]);
   }
}

void RemoteCommandEvent::unpack(NetConnection*, BitStream* stream)
{
   const S32 argc = S32(stream->readInt(5));
   // A count larger than the arrays marks the packet invalid before any argument is stored.
   if (argc > MaxArguments)
   {
      NetConnection::setLastError("Invalid packet.");
      return;
   }
   char text[NetConnection::PackedStringSize];
   for (S32 i = 0; i < argc; i++)
   {
      NetConnection::unpackString(stream, text);
      mArgv[i] = strDuplicate(text);
      // Raised one at a time, so that mArgc covers only arguments already stored.
      mArgc = i + 1;
   }
}

// Writes the byte 1, the id, a space and the text with its placeholders filled in: id 7 with text
// "Hi %1" and argument "Bob" gives the byte 1 and "7 Hi Bob". argv starts at the argument after
// the tagged one. A result that does not fit is cut to ExpandedSize - 1 characters.
void RemoteCommandEvent::expand(char buffer[ExpandedSize], U32 stringId, S32 argc, const char* const* argv)
{
   const char* text = gNetStringTable != nullptr ? gNetStringTable->lookupString(stringId) : nullptr;
   U32 length = U32(strFormat(buffer, ExpandedSize, "%c%u ", NetStringTable::TagByte, stringId));
   if (text == nullptr)
   {
      // An id of 0, from an unknown slot or a connection without a table, ends here too. As a
      // command name this text is refused by isCommandName.
      strFormat(buffer + length, ExpandedSize - length, "<NULL>");
      return;
   }
   const auto append = [&](const char* part) {
      while (*part != '\0' && length < ExpandedSize - 1)
      {
         buffer[length++] = *part++;
      }
   };
   for (const char* walk = text; *walk != '\0' && length < ExpandedSize - 1;)
   {
      if (walk[0] == '%' && walk[1] >= '1' && walk[1] <= '9')
      {
         const S32 argument = walk[1] - '1';
         // %1 is argv[0]. A placeholder without an argument is left out, and the text goes on
         // after it.
         if (argument < argc)
         {
            // An argument that is itself expanded adds only its text, without its tag byte and id.
            append(taggedText(argv[argument]));
         }
         walk += 2;
         continue;
      }
      buffer[length++] = *walk++;
   }
   buffer[length] = '\0';
}

void RemoteCommandEvent::process(NetConnection* connection)
{
   if (mArgc < 1)
   {
      return;
   }
   const ConnectionStringTable* table = connection->getStringTable();
   // Runs from last to first, because a tagged argument may quote later ones, which must be
   // expanded by then. With three arguments, the one at index 1 is given 3 - 1 - 1 = 1 value, the
   // argument at index 2.
   for (S32 i = mArgc - 1; i >= 0; i--)
   {
      if (mArgv[i][0] != NetStringTable::TagByte)
      {
         continue;
      }
      const U32 stringId = table != nullptr ? table->lookupReceived(NetStringTable::tagId(mArgv[i])) : 0;
      char expanded[ExpandedSize];
      expand(expanded, stringId, mArgc - i - 1, mArgv + i + 1);
      memFree(mArgv[i]);
      mArgv[i] = strDuplicate(expanded);
   }

   // An untagged command yields an empty name, which isCommandName refuses.
   const char* name = mArgv[0][0] == NetStringTable::TagByte ? taggedText(mArgv[0]) : "";
   if (!isCommandName(name))
   {
      Con::error("Remote command refused: its name is not a function name.");
      return;
   }
   // The extra 16 bytes leave room for the nine-character prefix.
   char function[ExpandedSize + 16];
   // The prefix names the side that runs the command: if the connection leads to the server, this
   // is the client. "Say" sent by a client becomes serverCmdSay here.
   const bool toServer = connection->isConnectionToServer();
   strFormat(function, sizeof(function), "%s%s", toServer ? "clientCmd" : "serverCmd", name);
   char connectionId[16];
   strFormat(connectionId, sizeof(connectionId), "%u", connection->getId());

   // Large enough for the function, the connection id and MaxArguments - 1 arguments; the command
   // at index 0 is not copied, since the function name replaces it.
   const char* argv[MaxArguments + 1];
   S32 argc = 0;
   argv[argc++] = function;
   if (!toServer)
   {
      // Server functions get the connection's id as their first argument, so they can tell which
      // client called.
      argv[argc++] = connectionId;
   }
   for (S32 i = 1; i < mArgc; i++)
   {
      argv[argc++] = mArgv[i];
   }
   Con::executeGlobal(argc, argv);
}

// ---- SimpleMessageEvent -----------------------------------------------------------------------------

SimpleMessageEvent::SimpleMessageEvent(const char* message)
    : mMessage(message != nullptr ? strDuplicate(message) : nullptr)
{
}

SimpleMessageEvent::~SimpleMessageEvent()
{
   memFree(mMessage);
}

void SimpleMessageEvent::pack(NetConnection*, BitStream* stream)
{
   stream->writeString(mMessage != nullptr ? mMessage : "");
}

void SimpleMessageEvent::unpack(NetConnection*, BitStream* stream)
{
   char text[NetConnection::PackedStringSize];
   stream->readString(text);
   // Frees a message the event may already hold before the received one replaces it.
   memFree(mMessage);
   mMessage = strDuplicate(text);
}

void SimpleMessageEvent::process(NetConnection*)
{
   Con::print("RMSG %d  %s", S32(getSourceId()), mMessage != nullptr ? mMessage : "");
}

// ---- Script functions -------------------------------------------------------------------------------

ConsoleFunction(commandToServer, void, 2, RemoteCommandEvent::MaxArguments,
                "(func, ...) Sends a remote command to the server.")
{
   NetConnection* server = GameConnection::getConnectionToServer();
   if (server != nullptr)
   {
      // Skips this function's own name, so that the command tag becomes argument 0.
      RemoteCommandEvent::send(server, argc - 1, argv + 1);
   }
}

ConsoleFunction(commandToClient, void, 3, RemoteCommandEvent::MaxArguments + 1,
                "(client, func, ...) Sends a remote command to a client.")
{
   NetConnection* client = findConnection(argv[1]);
   if (client != nullptr)
   {
      // Skips the function name and the client, so that the command tag becomes argument 0.
      RemoteCommandEvent::send(client, argc - 2, argv + 2);
   }
}

ConsoleFunction(addTaggedString, const char*, 2, 2, "(string) Adds the string and returns its tagged text.")
{
   if (gNetStringTable == nullptr)
   {
      return "0";
   }
   const U32 id = gNetStringTable->addString(argv[1]);
   // The script reference has to be added before the engine reference from addString is dropped;
   // the other way round, a new string would reach zero references and be freed at once.
   gNetStringTable->incScriptRef(id);
   gNetStringTable->removeString(id);
   // Sixteen bytes hold the tag byte, at most ten digits and the terminator.
   char* result = Con::allocReturnBuffer(16);
   strFormat(result, 16, "%c%u", NetStringTable::TagByte, id);
   return result;
}

ConsoleFunction(removeTaggedString, void, 2, 2, "(tag) Drops the script's reference to a tagged string.")
{
   if (gNetStringTable != nullptr)
   {
      const char* tag = argv[1];
      // Gives up a script reference only; an engine reference, such as that of an event still
      // waiting, keeps the string alive.
      gNetStringTable->removeString(U32(strToInt(tag[0] != '\0' ? tag + 1 : tag)), true);
   }
}

ConsoleFunction(getTaggedString, const char*, 2, 2, "(tag) The text of a tagged string.")
{
   if (gNetStringTable == nullptr)
   {
      return "0";
   }
   // Takes the id with or without its tag byte.
   const char* tag = argv[1][0] == NetStringTable::TagByte ? argv[1] + 1 : argv[1];
   const char* text = gNetStringTable->lookupString(U32(strToInt(tag)));
   return text != nullptr ? text : "";
}

ConsoleFunction(buildTaggedString, const char*, 2, 11,
                "(format, ...) The tagged format's text with %1 to %9 replaced by the arguments.")
{
   constexpr U32 ResultSize = 512;
   const char* tag = argv[1][0] == NetStringTable::TagByte ? argv[1] + 1 : argv[1];
   const char* format = gNetStringTable != nullptr ? gNetStringTable->lookupString(U32(strToInt(tag))) : nullptr;
   char* result = Con::allocReturnBuffer(ResultSize);
   U32 length = 0;
   for (const char* walk = format != nullptr ? format : ""; *walk != '\0' && length < ResultSize - 1;)
   {
      if (walk[0] == '%' && walk[1] >= '1' && walk[1] <= '9')
      {
         // argv[0] is this function and argv[1] the format, so %1 means argv[2].
         const S32 argument = walk[1] - '0' + 1;
         if (argument >= argc)
         {
            // A missing argument ends the result here, whereas expand leaves the placeholder out
            // and goes on.
            break;
         }
         const U32 argumentLength = U32(strLength(argv[argument]));
         // An argument goes in whole or the result ends before it. At length 500 there is room for
         // 512 - 1 - 500 = 11 characters. The loop condition keeps length below 511 here, so the
         // subtraction cannot wrap.
         if (argumentLength > ResultSize - 1 - length)
         {
            break;
         }
         memCopy(result + length, argv[argument], argumentLength);
         length += argumentLength;
         walk += 2;
         continue;
      }
      result[length++] = *walk++;
   }
   result[length] = '\0';
   return result;
}

ConsoleFunction(msg, void, 3, 3, "(connection, message) Sends a test message over the connection.")
{
   NetConnection* connection = findConnection(argv[1]);
   if (connection != nullptr)
   {
      connection->postNetEvent(new SimpleMessageEvent(argv[2]));
   }
}

void registerRemoteCommandClasses()
{
   ConsoleDeclareClass(NetStringEvent);
   ConsoleDeclareClass(RemoteCommandEvent);
   ConsoleDeclareClass(SimpleMessageEvent);
}

void registerNetFunctions()
{
   ConsoleGroupBegin(Net, "Functions for use with the network; tagged strings and remote commands.");
   ConsoleDeclare(commandToServer);
   ConsoleDeclare(commandToClient);
   ConsoleDeclare(addTaggedString);
   ConsoleDeclare(removeTaggedString);
   ConsoleDeclare(getTaggedString);
   ConsoleDeclare(buildTaggedString);
   ConsoleDeclare(msg);
   ConsoleGroupEnd(Net);
}
