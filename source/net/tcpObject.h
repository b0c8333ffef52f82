#pragma once
// The script class TCPObject: line-based TCP. A script listens on a port, takes over the
// connections it announces, or connects to a host by name or address, sends raw text, and gets
// what arrives as lines through its callbacks. Objects are found by their socket when the socket
// layer's events arrive.

#include "core/tVector.h"
#include "net/net.h"
#include "sim/simObject.h"

struct SocketReceiveEvent;
struct SocketAcceptEvent;
struct SocketNotifyEvent;

class TCPObject : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(TCPObject);

   // A line that reaches this length without its end is handed on as it is, and the rest
   // follows as the next line.
   static constexpr U32 MaxLineLength = 65536;

   enum State
   {
      Disconnected = 0,
      DNSResolved = 1,
      Connected = 2,
      Listening = 3
   };

   TCPObject();
   ~TCPObject() override;

   // None, or one: a socket that an accept event announced, which the new object takes over.
   bool processArguments(S32 argc, const char** argv) override;
   // Joins TCPGroup.
   bool onAdd() override;

   static TCPObject* find(NetSocket socket);
   // Leaves the socket table, takes the socket and, unless it is none, enters the table.
   void addToTable(NetSocket socket);
   void removeFromTable();

   NetSocket getSocket() const { return mSocket; }
   U32 getState() const { return mState; }

   void listen(S32 port);
   void connect(const char* address);
   // Closes the socket without a callback.
   void disconnect();
   void send(const U8* data, U32 length);

   // Each of these may run script, which may delete the object.
   // Takes what it understands of the bytes and returns how many that was; at least one.
   virtual U32 onReceive(const U8* buffer, U32 size);
   virtual bool onLine(const char* line);
   virtual void onDNSResolved();
   virtual void onDNSFailed();
   virtual void onConnected();
   virtual void onConnectFailed();
   virtual void onConnectionRequest(const NetAddress* address, NetSocket socket);
   virtual void onDisconnect();

   // One line out of buffer from start on: bytes without a line end wait in the partial line.
   // Returns the position after what it took.
   U32 parseLine(const U8* buffer, U32 start, U32 size);

   static void processSocketReceiveEvent(const SocketReceiveEvent* event);
   static void processSocketAcceptEvent(const SocketAcceptEvent* event);
   static void processSocketNotifyEvent(const SocketNotifyEvent* event);

protected:
   // The partial line, for a subclass that keeps it aside while it reads something else.
   Vector<char>& partialLine() { return mPartialLine; }
   // Hands the partial line on through onLine and empties it.
   bool deliverPartialLine();

private:
   NetSocket mSocket;
   TCPObject* mNextInTable;
   U32 mState;
   Vector<char> mPartialLine;
};
