/*
 * Checks that address texts parse and format back, that addresses compare by the right fields, and
 * that the 16-byte record keeps its layout. Host names go to a resolver set by the fixture, so the
 * results do not depend on the machine's name service. The last test covers socket calls that must
 * be refused.
 */
#include "host/hostSockets.h"
#include "net/net.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   std::string formatted(const NetAddress& address)
   {
      char text[Net::AddressTextSize];
      Net::formatAddress(&address, text);
      return text;
   }

   // Parses text; "<fails>" when it does not parse, else the address's text form.
   std::string parsedForm(const std::string& text)
   {
      NetAddress address;
      return Net::parseAddress(text.c_str(), &address) ? formatted(address) : "<fails>";
   }

   // Accepts names that begin with "known" and gives them all 10.1.2.3. "unknown.test" only
   // contains the word, so it fails.
   bool resolveOnlyKnownHost(const char* name, U8 address[4])
   {
      if (std::string(name).rfind("known", 0) != 0)
      {
         return false;
      }
      const U8 known[4] = {10, 1, 2, 3};
      std::copy(known, known + 4, address);
      return true;
   }

   class NetAddresses : public ::testing::Test
   {
   protected:
      // The resolver is shared by the whole process, so it must be taken off again after each
      // test.
      void SetUp() override { Host::setHostNameResolver(resolveOnlyKnownHost); }
      void TearDown() override { Host::setHostNameResolver(nullptr); }
   };

   struct ParseCase
   {
      std::string text;
      const char* form;
   };

   TEST_F(NetAddresses, TextsParseToAddressesThatFormatBack)
   {
      // A missing port becomes 28000, and prefixes match in either case. "known" with 250 more
      // letters is 255 characters, the longest host name accepted; one more letter fails. An IPX
      // address needs both network and node.
      const ParseCase cases[] = {
         {"IP:127.0.0.1:28000", "IP:127.0.0.1:28000"},
         {"127.0.0.1", "IP:127.0.0.1:28000"},
         {"ip:10.0.0.7:80", "IP:10.0.0.7:80"},
         {"IP:Broadcast:28001", "IP:Broadcast:28001"},
         {"ip:broadcast", "IP:Broadcast:28000"},
         {"known.test:5", "IP:10.1.2.3:5"},
         {"ip:known" + std::string(250, 'k'), "IP:10.1.2.3:28000"},
         {"unknown.test:5", "<fails>"},
         {"ipx:broadcast:5", "IPX:FFFFFFFF:FFFFFFFFFFFF:5"},
         {"IPX:broadcast", "IPX:FFFFFFFF:FFFFFFFFFFFF:28000"},
         {"ipx:0A0B0C0D:010203040506", "IPX:0A0B0C0D:010203040506:28000"},
         {"ipx:0A0B0C0D:010203040506:9", "IPX:0A0B0C0D:010203040506:9"},
         {"ipx:0A0B", "<fails>"},
         {"ip:known" + std::string(251, 'k'), "<fails>"},
      };
      for (const ParseCase& entry : cases)
      {
         SCOPED_TRACE(entry.text.substr(0, 40));
         EXPECT_EQ(parsedForm(entry.text), entry.form);
      }
   }

   TEST_F(NetAddresses, EqualAddressesMatchInKindBytesPortAndForIPXTheNode)
   {
      NetAddress a;
      NetAddress b;
      ASSERT_TRUE(Net::parseAddress("IP:127.0.0.1:28000", &a));
      ASSERT_TRUE(Net::parseAddress("127.0.0.1", &b));
      EXPECT_TRUE(Net::addressesEqual(&a, &b));
      b.port = 28001;
      EXPECT_FALSE(Net::addressesEqual(&a, &b));

      // The two nodes differ only in their last byte. Once both kinds are IP that byte no longer
      // counts, and the equal address bytes and ports decide.
      ASSERT_TRUE(Net::parseAddress("ipx:01020304:010203040506:1", &a));
      ASSERT_TRUE(Net::parseAddress("ipx:01020304:01020304050A:1", &b));
      EXPECT_FALSE(Net::addressesEqual(&a, &b));
      a.kind = b.kind = NetAddress::IPAddress;
      EXPECT_TRUE(Net::addressesEqual(&a, &b)) << "the node counts only for IPX";
   }

   TEST_F(NetAddresses, TheRecordInsideEventsIsSixteenLittleEndianBytes)
   {
      NetAddress address;
      ASSERT_TRUE(Net::parseAddress("ipx:0A0B0C0D:010203040506:258", &address));
      U8 bytes[16];
      Net::writeAddressRecord(address, bytes);
      // Four bytes of kind, four of network, six of node and two of port make 16. Port 258 is
      // 0x0102, so its low byte 2 comes before 1.
      EXPECT_EQ(std::vector<U8>(bytes, bytes + 16),
                (std::vector<U8>{1, 0, 0, 0, 0x0A, 0x0B, 0x0C, 0x0D, 1, 2, 3, 4, 5, 6, 2, 1}));
      NetAddress read;
      Net::readAddressRecord(bytes, read);
      EXPECT_TRUE(Net::addressesEqual(&address, &read));
   }

   TEST_F(NetAddresses, SocketsThatCannotBeAreRefusedWithoutOpeningOne)
   {
      EXPECT_EQ(Net::closeSocket(InvalidSocket), Net::NotASocket);
      // The broadcast texts parse but name no single peer to connect to; the 300-letter name is
      // over the length limit.
      const std::vector<std::string> texts = {"broadcast", "IP:Broadcast:80", "ipx:broadcast:5",
                                              "ip:" + std::string(300, 'a')};
      for (const std::string& text : texts)
      {
         SCOPED_TRACE(text.substr(0, 40));
         EXPECT_EQ(Net::connectSocket(text.c_str()), InvalidSocket);
      }
      NetAddress ipx;
      ASSERT_TRUE(Net::parseAddress("ipx:broadcast:5", &ipx));
      const U8 byte = 0;
      EXPECT_EQ(Net::sendto(&ipx, &byte, 1), Net::UnknownError);
   }
}
