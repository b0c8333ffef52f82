#pragma once
// Remote commands and the events that carry shared strings. A command is a tagged name and up to
// 20 arguments; the peer expands tagged arguments ("%1" to "%9" take the arguments after them)
// and calls "clientCmd<name>" on a client or "serverCmd<name>" on a server, the server's with the
// client connection's id first. Command names and arguments come from the peer: only a name of
// letters, digits and '_' is called, and always as a function call, never as script text.

#include "net/netEvent.h"

// Teaches the peer which string a connection slot names.
class NetStringEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   ConsoleClass(NetStringEvent);

   explicit NetStringEvent(U32 index = 0, U32 stringId = 0);
   ~NetStringEvent() override;

   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;
   void notifyDelivered(NetConnection* connection, bool madeIt) override;

private:
   U32 mIndex;
   // A reference held in the net string table.
   U32 mStringId;
};

class RemoteCommandEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   ConsoleClass(RemoteCommandEvent);

   static constexpr S32 MaxArguments = 21;
   // An expanded argument has at most this many bytes with its terminator.
   static constexpr U32 ExpandedSize = 1024;

   RemoteCommandEvent() = default;
   // argv[0] is the tagged command name; the text of each tagged argument becomes its slot.
   RemoteCommandEvent(NetConnection* connection, S32 argc, const char** argv);
   ~RemoteCommandEvent() override;

   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;

   // Sends the command (argv[0] its tagged name) on the connection; trailing empty arguments
   // are dropped.
   static void send(NetConnection* connection, S32 argc, const char** argv);
   // The tagged string id with the arguments after it put in for "%1" to "%9": "<id> <text>"
   // after the tag byte, cut at ExpandedSize - 1 characters.
   static void expand(char buffer[ExpandedSize], U32 stringId, S32 argc, const char* const* argv);

private:
   S32 mArgc = 0;
   char* mArgv[MaxArguments] = {};
   // The string each tagged argument names while the event lives.
   U32 mTags[MaxArguments] = {};
};

// A test message: the receiver prints it with the connection's id.
class SimpleMessageEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   ConsoleClass(SimpleMessageEvent);

   explicit SimpleMessageEvent(const char* message = nullptr);
   ~SimpleMessageEvent() override;

   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;

private:
   char* mMessage = nullptr;
};

void registerRemoteCommandClasses();
void registerNetFunctions();
