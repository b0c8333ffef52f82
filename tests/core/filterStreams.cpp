/*
 * Checks the base class of filter streams through a filter that only holds a pointer, then a
 * filter that shows a byte range of another stream as a stream of its own. The tests attach a
 * filter to an in-memory stream and compare what the filter reports with what that stream holds.
 * Where a range is chosen the attaching comes first, since a range is refused while nothing is
 * attached. Window positions count from the start of the range, and reading through the window
 * leaves the position of the inner stream as it was.
 */
#include "support/memoryStream.h"

#include "core/resizeFilterStream.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   // The smallest filter: everything comes from the base class.
   class PassFilter : public FilterStream
   {
   public:
      bool attachStream(Stream* inner) override
      {
         mInner = inner;
         return true;
      }
      void detachStream() override { mInner = nullptr; }
      Stream* getStream() const override { return mInner; }

   private:
      Stream* mInner = nullptr;
   };

   // The character at offset n is the last decimal digit of n, so the text read tells where it
   // came from: offset 50 gives '0', offset 149 gives '9'.
   std::string digits(U32 count)
   {
      std::string text;
      for (U32 i = 0; i < count; ++i)
      {
         text.push_back(static_cast<char>('0' + i % 10));
      }
      return text;
   }
}

TEST(FilterStream, PassesReadsAndPositionsToTheInnerStreamButRefusesWrites)
{
   MemoryStream inner("abcdef", Stream::StreamRead | Stream::StreamPosition);
   PassFilter filter;
   EXPECT_FALSE(filter.hasCapability(Stream::StreamRead));
   ASSERT_TRUE(filter.attachStream(&inner));

   EXPECT_TRUE(filter.hasCapability(Stream::StreamRead));
   EXPECT_FALSE(filter.hasCapability(Stream::StreamWrite));
   EXPECT_EQ(filter.getStreamSize(), 6u);
   ASSERT_TRUE(filter.setPosition(4));
   EXPECT_EQ(filter.getPosition(), 4u);

   char bytes[4] = {};
   // Position 4 of 6 leaves two bytes. The read of four fails but still delivers those two, so a
   // false result does not mean an untouched buffer.
   EXPECT_FALSE(filter.read(4, bytes));
   EXPECT_EQ(std::string(bytes, 2), "ef");
   EXPECT_EQ(filter.getStatus(), Stream::EOS);

   EXPECT_FALSE(filter.write(1, "x"));
   EXPECT_EQ(inner.bytes(), "abcdef");
}

TEST(ResizeFilterStream, IsClosedUntilAttachedAndAfterDetaching)
{
   ResizeFilterStream window;
   EXPECT_EQ(window.getStatus(), Stream::Closed);
   EXPECT_EQ(window.getPosition(), 0u);
   char byte;
   EXPECT_FALSE(window.read(1, &byte));
   // Reading nothing succeeds even without an inner stream.
   EXPECT_TRUE(window.read(0, &byte));

   MemoryStream inner(digits(20));
   ASSERT_TRUE(window.attachStream(&inner));
   EXPECT_EQ(window.getStatus(), Stream::EOS);
   EXPECT_EQ(window.getStreamSize(), 20u);
   EXPECT_EQ(window.getStream(), &inner);

   window.detachStream();
   EXPECT_EQ(window.getStatus(), Stream::Closed);
   EXPECT_EQ(window.getStream(), nullptr);
   EXPECT_EQ(window.getStreamSize(), 0u);
   EXPECT_FALSE(window.read(1, &byte));
}

TEST(ResizeFilterStream, AWindowMustLieInsideTheInnerStream)
{
   struct Case
   {
      U32 start;
      U32 size;
      bool accepted;
   };
   // The end of a range must not be computed in plain 32 bits: 10 + 0xFFFFFFFF wraps to 9, which
   // would seem to fit into 120 bytes.
   const Case cases[] = {
      {50, 100, false},        // 150 is past the end of 120 bytes
      {50, 70, true},          // ends exactly at the end
      {0, 120, true},          // the whole stream
      {119, 1, true},          // the last byte
      {120, 0, false},         // the start must be below the inner size
      {10, 0xFFFFFFFF, false}, // no wrap-around
   };
   MemoryStream inner(digits(120));
   ResizeFilterStream window;
   EXPECT_FALSE(window.setStreamOffset(0, 1));
   ASSERT_TRUE(window.attachStream(&inner));
   for (const Case& c : cases)
   {
      EXPECT_EQ(window.setStreamOffset(c.start, c.size), c.accepted) << c.start << " " << c.size;
   }
   // An empty window is accepted while its start lies below the inner size, and it is at its end
   // at once.
   ASSERT_TRUE(window.setStreamOffset(10, 0));
   EXPECT_EQ(window.getStatus(), Stream::EOS);
   ASSERT_TRUE(window.setStreamOffset(10, 5));
   EXPECT_EQ(window.getStatus(), Stream::Ok);
}

TEST(ResizeFilterStream, ReadsInsideTheWindowAndKeepsTheInnerPosition)
{
   MemoryStream inner(digits(200));
   ASSERT_TRUE(inner.setPosition(7));
   ResizeFilterStream window;
   ASSERT_TRUE(window.attachStream(&inner));
   ASSERT_TRUE(window.setStreamOffset(50, 100));
   EXPECT_EQ(window.getStreamSize(), 100u);

   char bytes[30] = {};
   EXPECT_TRUE(window.read(5, bytes));
   EXPECT_EQ(std::string(bytes, 5), "01234");
   EXPECT_EQ(window.getPosition(), 5u);
   EXPECT_EQ(inner.getPosition(), 7u);

   // 30 bytes asked at window position 90 of 100: the window gives its last 10.
   ASSERT_TRUE(window.setPosition(90));
   EXPECT_FALSE(window.read(30, bytes));
   EXPECT_EQ(std::string(bytes, 10), "0123456789");
   EXPECT_EQ(window.getPosition(), 100u);
   EXPECT_EQ(window.getStatus(), Stream::EOS);
   EXPECT_EQ(inner.getPosition(), 7u);

   EXPECT_FALSE(window.read(1, bytes));
   EXPECT_EQ(window.getStatus(), Stream::EOS);

   // Positions 0 to 99 can be sought. Reading may leave the position at 100, but seeking there is
   // refused, and a refused seek moves nothing.
   EXPECT_FALSE(window.setPosition(100));
   EXPECT_EQ(window.getPosition(), 100u);
   EXPECT_FALSE(window.setPosition(500));
   EXPECT_EQ(window.getPosition(), 100u);
   EXPECT_TRUE(window.setPosition(99));
   // This takes the last byte, inner offset 149, in full, so the status stays Ok. EOS comes when
   // more is asked than is left.
   EXPECT_TRUE(window.read(1, bytes));
   EXPECT_EQ(bytes[0], '9');
   EXPECT_EQ(window.getStatus(), Stream::Ok);

   EXPECT_FALSE(window.write(1, "x"));
   EXPECT_TRUE(window.hasCapability(Stream::StreamPosition));
}

TEST(ResizeFilterStream, ALineEndsAtTheWindowEnd)
{
   MemoryStream inner("skip\nin the window\nbeyond\n");
   ResizeFilterStream window;
   ASSERT_TRUE(window.attachStream(&inner));
   // Offset 5 skips "skip\n". No newline falls within the nine bytes, so the window's end closes
   // the line.
   ASSERT_TRUE(window.setStreamOffset(5, 9));
   char line[64];
   window.readLine(line, sizeof(line));
   EXPECT_EQ(std::string(line), "in the wi");
   EXPECT_EQ(window.getStatus(), Stream::EOS);
}
