/*
 * Converts addresses between text, NetAddress and a fixed 16-byte form. Text that starts with ipx:
 * goes to its own parser; other text is split into host and port, and the host is then taken as
 * broadcast, a numeric address or a name to resolve. The parsers fill a local NetAddress and copy
 * it out only on success, so a failed parse leaves the caller's address as it was.
 */
#include "core/littleEndian.h"
#include "host/hostSockets.h"
#include "net/net.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

// The text forms of addresses and their record inside events.

namespace
{
   const U8 BroadcastAddress[4] = {255, 255, 255, 255};

   bool parseIPXAddress(const char* rest, NetAddress* address)
   {
      NetAddress parsed;
      parsed.kind = NetAddress::IPXAddress;
      // Both parts start as all ones, so the two broadcast forms have only the port left to
      // settle.
      memSet(parsed.address, 0xFF, sizeof(parsed.address));
      memSet(parsed.node, 0xFF, sizeof(parsed.node));
      parsed.port = Net::DefaultPort;
      S32 port = 0;
      if (strCompareNoCase(rest, "broadcast") == 0)
      {
         *address = parsed;
         return true;
      }
      if (strScan(rest, "broadcast:%d", &port) == 1)
      {
         parsed.port = U16(port);
         *address = parsed;
         return true;
      }
      U32 bytes[10];
      const S32 fields = strScan(rest, "%2x%2x%2x%2x:%2x%2x%2x%2x%2x%2x:%d", &bytes[0], &bytes[1], &bytes[2],
                                 &bytes[3], &bytes[4], &bytes[5], &bytes[6], &bytes[7], &bytes[8], &bytes[9], &port);
      // The port is optional: ten fields are the four address and six node bytes, an eleventh is
      // the port, and fewer mean malformed text.
      if (fields != 10 && fields != 11)
      {
         return false;
      }
      for (U32 i = 0; i < 4; ++i)
      {
         parsed.address[i] = U8(bytes[i]);
      }
      for (U32 i = 0; i < 6; ++i)
      {
         parsed.node[i] = U8(bytes[4 + i]);
      }
      if (fields == 11)
      {
         parsed.port = U16(port);
      }
      *address = parsed;
      return true;
   }
}

bool Net::splitAddressText(const char* text, char* host, U16* port)
{
   if (strCompareNoCaseN(text, "ip:", 3) == 0)
   {
      text += 3;
   }
   // Measured after the prefix is skipped. A text of exactly AddressTextSize characters is
   // refused, since host must also take the terminator.
   if (strLength(text) >= AddressTextSize)
   {
      return false;
   }
   strCopy(host, text);
   *port = DefaultPort;
   // The first colon ends the host: myhost:5000 gives myhost and 5000.
   char* colon = strFindChar(host, ':');
   if (colon != nullptr)
   {
      *colon = '\0';
      *port = U16(strToInt(colon + 1));
   }
   return true;
}

bool Net::parseAddress(const char* text, NetAddress* address)
{
   if (strCompareNoCaseN(text, "ipx:", 4) == 0)
   {
      return parseIPXAddress(text + 4, address);
   }
   char host[AddressTextSize];
   NetAddress parsed;
   if (!splitAddressText(text, host, &parsed.port))
   {
      return false;
   }
   if (strCompareNoCase(host, "broadcast") == 0)
   {
      memCopy(parsed.address, BroadcastAddress, 4);
   }
   else if (!Host::parseIPv4Address(host, parsed.address) && !Host::resolveHostName(host, parsed.address))
   {
      return false;
   }
   *address = parsed;
   return true;
}

void Net::formatAddress(const NetAddress* address, char* text)
{
   const U8* a = address->address;
   if (address->kind == NetAddress::IPXAddress)
   {
      const U8* n = address->node;
      // Two digits per byte with a leading zero, because parseIPXAddress reads fixed pairs: 10 is
      // written as 0A.
      strFormat(text, AddressTextSize, "IPX:%.2X%.2X%.2X%.2X:%.2X%.2X%.2X%.2X%.2X%.2X:%d", a[0], a[1], a[2], a[3],
                n[0], n[1], n[2], n[3], n[4], n[5], address->port);
   }
   else if (memCompare(a, BroadcastAddress, 4) == 0)
   {
      strFormat(text, AddressTextSize, "IP:Broadcast:%d", address->port);
   }
   else
   {
      strFormat(text, AddressTextSize, "IP:%d.%d.%d.%d:%d", a[0], a[1], a[2], a[3], address->port);
   }
}

bool Net::addressesEqual(const NetAddress* a, const NetAddress* b)
{
   if (a->kind != b->kind || memCompare(a->address, b->address, 4) != 0 || a->port != b->port)
   {
      return false;
   }
   // The node counts only for IPX; IP addresses that differ in their node bytes alone are equal.
   return a->kind != NetAddress::IPXAddress || memCompare(a->node, b->node, 6) == 0;
}

void Net::writeAddressRecord(const NetAddress& address, U8* bytes)
{
   // Kind is at bytes 0 to 3, the address at 4, the node at 8 and the port at 14;
   // readAddressRecord relies on the same offsets.
   writeLittleEndianU32(bytes, address.kind);
   memCopy(bytes + 4, address.address, 4);
   memCopy(bytes + 8, address.node, 6);
   writeLittleEndianU16(bytes + 14, address.port);
}

void Net::readAddressRecord(const U8* bytes, NetAddress& address)
{
   address.kind = readLittleEndianU32(bytes);
   memCopy(address.address, bytes + 4, 4);
   memCopy(address.node, bytes + 8, 6);
   address.port = readLittleEndianU16(bytes + 14);
}
