/*
 * Gives scripts TCP connections as objects. A hash table leads from a socket number to its object,
 * and the static event functions use it to pass received bytes, connection requests and state
 * changes to the object concerned. Received bytes are gathered into lines, and each finished line
 * goes to the script through onLine. A request reaches the listening object's script with a socket
 * number, which a second object takes as its argument to own that connection. An object holds one
 * socket at a time, so listen and connect close the old one first.
 */
#include "net/tcpObject.h"

#include "console/console.h"
#include "platform/event.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "sim/simGroup.h"
#include "sim/simManager.h"
#include "sim/simObjectPtr.h"

#include <cstring>
#include <utility>

ImplementConsoleClass(TCPObject);

namespace
{
   constexpr U32 TableSize = 256;
   LargeStatic TCPObject* sTable[TableSize] = {};

   // Returns a reference so that callers can change the head of the chain. The mask works because
   // TableSize is a power of two: sockets 5 and 261 share bucket 5.
   TCPObject*& bucketOf(NetSocket socket)
   {
      return sTable[U32(socket) & (TableSize - 1)];
   }
}

TCPObject::TCPObject() : mSocket(InvalidSocket), mNextInTable(nullptr), mState(Disconnected) {}

TCPObject::~TCPObject()
{
   disconnect();
}

bool TCPObject::processArguments(S32 argc, const char** argv)
{
   if (argc == 0)
   {
      return true;
   }
   if (argc > 1)
   {
      Con::error("TCPObject - takes at most one argument, the socket of a requested connection.");
      return false;
   }
   // Only a connection that a request announced may be taken over: any other number could name
   // a file of the game's own.
   const NetSocket socket = strToInt(argv[0]);
   if (!Net::claimAcceptedSocket(socket))
   {
      Con::error("TCPObject - %s is not the socket of a requested connection.", argv[0]);
      return false;
   }
   addToTable(socket);
   return true;
}

bool TCPObject::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   Sim::getTCPGroup()->addObject(this);
   return true;
}

TCPObject* TCPObject::find(NetSocket socket)
{
   for (TCPObject* walk = bucketOf(socket); walk != nullptr; walk = walk->mNextInTable)
   {
      if (walk->mSocket == socket)
      {
         return walk;
      }
   }
   return nullptr;
}

void TCPObject::addToTable(NetSocket socket)
{
   // Unlinking needs the old socket number to find the bucket, so it comes before mSocket changes.
   // InvalidSocket is stored but not linked, so find never returns an object without a socket.
   removeFromTable();
   mSocket = socket;
   if (socket != InvalidSocket)
   {
      TCPObject*& bucket = bucketOf(socket);
      mNextInTable = bucket;
      bucket = this;
   }
}

void TCPObject::removeFromTable()
{
   if (mSocket == InvalidSocket)
   {
      return;
   }
   for (TCPObject** walk = &bucketOf(mSocket); *walk != nullptr; walk = &(*walk)->mNextInTable)
   {
      if (*walk == this)
      {
         *walk = mNextInTable;
         break;
      }
   }
   mNextInTable = nullptr;
}

void TCPObject::listen(S32 port)
{
   // A socket the object had is closed rather than left open with nobody to read it.
   disconnect();
   mState = Listening;
   addToTable(Net::openListenSocket(port));
}

void TCPObject::connect(const char* address)
{
   disconnect();
   addToTable(Net::connectSocket(address));
}

// Runs no callback and does nothing without a socket, so the destructor, listen and connect need
// no test of their own. removeFromTable must run while mSocket still names the bucket.
void TCPObject::disconnect()
{
   if (mSocket == InvalidSocket)
   {
      return;
   }
   Net::closeConnectSocket(mSocket);
   removeFromTable();
   mSocket = InvalidSocket;
}

void TCPObject::send(const U8* data, U32 length)
{
   Net::sendOnSocket(mSocket, data, S32(length));
}

// Takes bytes for at most one line and returns the index of the first byte not taken. For the
// bytes a, b, NUL, c, newline, the newline is found at 4 and then the NUL at 2, so the line is
// "ab" and 3 comes back. A line that reaches MaxLineLength is delivered at once, which leaves room
// for the next call to take something.
U32 TCPObject::parseLine(const U8* buffer, U32 start, U32 size)
{
   const U32 room = MaxLineLength - mPartialLine.size();
   const U32 end = size - start > room ? start + room : size;
   // The line ends at a newline or a NUL, whichever comes first.
   const void* newline = std::memchr(buffer + start, '\n', end - start);
   U32 scan = newline ? U32(static_cast<const U8*>(newline) - buffer) : end;
   if (const void* nul = std::memchr(buffer + start, 0, scan - start))
   {
      scan = U32(static_cast<const U8*>(nul) - buffer);
   }
   const U32 kept = mPartialLine.size();
   // Room grows by doubling, so a line that arrives in many records is not copied each time.
   if (kept + (scan - start) + 1 > mPartialLine.capacity())
   {
      // The extra byte is for the NUL that deliverPartialLine adds. With 100 bytes kept and 60 new
      // ones, 161 are needed and 322 reserved.
      mPartialLine.reserve(2 * (kept + (scan - start) + 1));
   }
   mPartialLine.setSize(kept + (scan - start));
   memCopy(mPartialLine.address() + kept, buffer + start, scan - start);
   if (scan < end)
   {
      // The test looks at the gathered line because the carriage return may have come in an
      // earlier record than the newline.
      if (!mPartialLine.empty() && mPartialLine.last() == '\r')
      {
         mPartialLine.pop_back();
      }
      // onLine may delete the object, so after the delivery only locals are used.
      deliverPartialLine();
      return scan + 1;
   }
   if (mPartialLine.size() == MaxLineLength)
   {
      deliverPartialLine();
   }
   return scan;
}

bool TCPObject::deliverPartialLine()
{
   // The line leaves the buffer before onLine runs, which may start the next one.
   Vector<char> line(std::move(mPartialLine));
   line.push_back('\0');
   SimObjectPtr<TCPObject> self = this;
   const bool taken = onLine(line.address());
   // Its room serves the next line, so that a stream of lines is not an allocation each.
   if (self && mPartialLine.capacity() == 0)
   {
      line.clear();
      mPartialLine = std::move(line);
   }
   return taken;
}

U32 TCPObject::onReceive(const U8* buffer, U32 size)
{
   return parseLine(buffer, 0, size);
}

bool TCPObject::onLine(const char* line)
{
   Con::callMethod(this, 2, "onLine", line);
   return true;
}

void TCPObject::onDNSResolved()
{
   // Here and in the handlers below, the state is set before the script runs, because the callback
   // may delete the object.
   mState = DNSResolved;
   Con::callMethod(this, 1, "onDNSResolved");
}

void TCPObject::onDNSFailed()
{
   mState = Disconnected;
   Con::callMethod(this, 1, "onDNSFailed");
}

void TCPObject::onConnected()
{
   mState = Connected;
   Con::callMethod(this, 1, "onConnected");
}

void TCPObject::onConnectFailed()
{
   mState = Disconnected;
   Con::callMethod(this, 1, "onConnectFailed");
}

void TCPObject::onConnectionRequest(const NetAddress* address, NetSocket socket)
{
   char addressText[Net::AddressTextSize];
   Net::formatAddress(address, addressText);
   char socketText[16];
   strFormat(socketText, sizeof(socketText), "%d", socket);
   Con::callMethod(this, 3, "onConnectRequest", addressText, socketText);
}

void TCPObject::onDisconnect()
{
   SimObjectPtr<TCPObject> self = this;
   // Text that arrived without a final newline is still delivered, ahead of onDisconnect.
   if (!mPartialLine.empty())
   {
      deliverPartialLine();
      if (!self)
      {
         return;
      }
   }
   mState = Disconnected;
   Con::callMethod(this, 1, "onDisconnect");
}

void TCPObject::processSocketReceiveEvent(const SocketReceiveEvent* event)
{
   SimObjectPtr<TCPObject> object = find(NetSocket(event->tag));
   if (!object)
   {
      Con::print("Got bad connected receive event.");
      return;
   }
   const U32 size = event->size - SocketReceiveEvent::HeaderSize;
   U32 consumed = 0;
   // A callback that deletes the object ends the delivery.
   while (consumed < size && object)
   {
      // For the seven bytes of "one", a newline and "two", the first call takes 4 and the second
      // the last 3, which wait in mPartialLine for their line end.
      consumed += object->onReceive(event->data + consumed, size - consumed);
   }
}

void TCPObject::processSocketAcceptEvent(const SocketAcceptEvent* event)
{
   TCPObject* listener = find(NetSocket(event->portTag));
   if (!listener)
   {
      return;
   }
   NetAddress address;
   Net::readAddressRecord(event->address, address);
   listener->onConnectionRequest(&address, NetSocket(event->connectionTag));
}

// A plain pointer is enough here, unlike in the receive event, because nothing touches the object
// after its handler returns.
void TCPObject::processSocketNotifyEvent(const SocketNotifyEvent* event)
{
   TCPObject* object = find(NetSocket(event->tag));
   if (!object)
   {
      return;
   }
   switch (event->state)
   {
      case SocketNotifyEvent::DNSResolved:
         object->onDNSResolved();
         break;
      case SocketNotifyEvent::DNSFailed:
         object->onDNSFailed();
         break;
      case SocketNotifyEvent::Connected:
         object->onConnected();
         break;
      case SocketNotifyEvent::ConnectFailed:
         object->onConnectFailed();
         break;
      case SocketNotifyEvent::Disconnected:
         object->onDisconnect();
         break;
      default:
         break;
   }
}

// ---- Script methods -------------------------------------------------------------------------------

ConsoleMethod(TCPObject, send, void, 3, 0,
              "(...) Sends each argument's characters in order, with nothing between or after them.")
{
   // The script's own arguments start at index 2. A line end is sent only if the script puts it in
   // the text.
   for (S32 i = 2; i < argc; ++i)
   {
      object->send(reinterpret_cast<const U8*>(argv[i]), U32(strLength(argv[i])));
   }
}

ConsoleMethod(TCPObject, listen, void, 3, 3,
              "(port) Listens for connections on the port; each arrives through onConnectRequest.")
{
   object->listen(strToInt(argv[2]));
}

ConsoleMethod(TCPObject, connect, void, 3, 3,
              "(address) Connects to \"[ip:]host[:port]\"; the outcome arrives through the callbacks.")
{
   object->connect(argv[2]);
}

ConsoleMethod(TCPObject, disconnect, void, 2, 2, "() Closes the connection without a callback.")
{
   object->disconnect();
}

void registerTCPObject()
{
   ConsoleDeclareClass(TCPObject);
   ConsoleDeclareMethod(TCPObject, send);
   ConsoleDeclareMethod(TCPObject, listen);
   ConsoleDeclareMethod(TCPObject, connect);
   ConsoleDeclareMethod(TCPObject, disconnect);
}
