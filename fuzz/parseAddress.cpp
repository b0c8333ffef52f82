// Address texts from scripts and configuration, parsed with host-name lookups answered here
// instead of by the network: only names below 256 characters without a ':' reach the lookup,
// and a name that begins with "host" is found. Whatever parses formats into a text that parses
// back to the same address.
#include "host/hostSockets.h"
#include "net/net.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
   void check(bool condition)
   {
      if (!condition)
      {
         std::abort();
      }
   }

   bool resolve(const char* name, U8 address[4])
   {
      check(std::strlen(name) < Net::AddressTextSize && std::strchr(name, ':') == nullptr);
      if (std::strncmp(name, "host", 4) != 0)
      {
         return false;
      }
      const U8 found[4] = {192, 0, 2, 1};
      std::memcpy(address, found, 4);
      return true;
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Host::setHostNameResolver(resolve);
   std::string text(reinterpret_cast<const char*>(data), size);
   text = text.substr(0, text.find('\0'));
   NetAddress address;
   if (!Net::parseAddress(text.c_str(), &address))
   {
      return 0;
   }
   char formatted[Net::AddressTextSize];
   Net::formatAddress(&address, formatted);
   check(std::strlen(formatted) < Net::AddressTextSize);
   NetAddress again;
   check(Net::parseAddress(formatted, &again));
   check(Net::addressesEqual(&address, &again));
   return 0;
}
