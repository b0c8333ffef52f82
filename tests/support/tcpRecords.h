#pragma once
// Bytes offered to a TCP script object the way a socket receive event offers them, for tests
// and fuzz targets that feed the line parsers without a socket.

#include "net/tcpObject.h"
#include "sim/simObjectPtr.h"

#include <string>
#include <vector>

// Offers the record again and again, after what each offer took, until all is taken or a
// callback deleted the object. False when an offer took nothing or more than it was offered.
inline bool offerRecord(TCPObject* object, const std::string& record)
{
   SimObjectPtr<TCPObject> held = object;
   U32 consumed = 0;
   while (consumed < record.size() && held)
   {
      const U32 taken = held->onReceive(reinterpret_cast<const U8*>(record.data()) + consumed,
                                        U32(record.size()) - consumed);
      if (taken == 0 || taken > record.size() - consumed)
      {
         return false;
      }
      consumed += taken;
   }
   return true;
}

inline bool offerRecords(TCPObject* object, const std::vector<std::string>& records)
{
   bool sound = true;
   for (const std::string& record : records)
   {
      sound = offerRecord(object, record) && sound;
   }
   return sound;
}

// The bytes cut into records of 1 to 1,500 bytes whose lengths follow from seed; seed 0 cuts
// whole 1,500-byte records, as a fast peer's bytes arrive.
inline std::vector<std::string> cutIntoRecords(const std::string& bytes, U32 seed)
{
   std::vector<std::string> records;
   U32 state = seed;
   for (size_t at = 0; at < bytes.size(); at += records.back().size())
   {
      state = state * 1103515245u + 12345u;
      records.push_back(bytes.substr(at, seed == 0 ? 1500 : 1 + (state >> 16) % 1500));
   }
   return records;
}
