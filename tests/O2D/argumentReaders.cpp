// The readers of packed script arguments: elements split by runs of blanks, tabs and newlines,
// and the vectors and rectangles built from them.
#include "O2D/o2dArgumentReaders.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   // Indexes count from zero, and leading blanks make no empty element. An index past the last
   // element, or a text with no elements, reads as a single blank, not as an empty string or null.
   TEST(ArgumentReaders, ElementsAreSplitByRunsOfBlanksTabsAndNewlines)
   {
      struct Case
      {
         const char* text;
         U32 index;
         const char* element;
      };
      const Case cases[] = {
         {"  10\t20\n", 0, "10"},
         {"  10\t20\n", 1, "20"},
         {"  10\t20\n", 2, " "},
         {"", 0, " "},
         {"   ", 0, " "},
         {"a b ", 1, "b"},
         {"a\n\n\tb", 1, "b"},
      };
      for (const Case& c : cases)
      {
         EXPECT_STREQ(getStringElement(c.text, c.index), c.element) << '"' << c.text << "\" " << c.index;
      }
   }

   TEST(ArgumentReaders, TheElementBufferIsSharedAndALongElementIsCut)
   {
      const char* first = getStringElement("one two", 0);
      // This call overwrites what the first one returned, so a caller that needs two elements must
      // copy the first before asking for the second.
      const char* second = getStringElement("one two", 1);
      EXPECT_EQ(first, second);
      EXPECT_STREQ(first, "two");

      // The element is 100 characters longer than the buffer; one place is kept for the
      // terminator, so ElementBufferSize - 1 characters come back.
      const std::string longElement(ElementBufferSize + 100, 'x');
      const char* element = getStringElement(("a " + longElement).c_str(), 1);
      EXPECT_EQ(std::string(element), std::string(ElementBufferSize - 1, 'x'));
   }

   TEST(ArgumentReaders, VectorsNeedBothElements)
   {
      const o2dVector one = getStringElementVector("5", 0);
      EXPECT_EQ(one.x, 0.0f);
      EXPECT_EQ(one.y, 0.0f);
      // The index counts elements, not pairs: index 2 starts at "3". With "1 2 3" only one element
      // is left there, so both coordinates fall back to zero.
      const o2dVector later = getStringElementVector("1 2 3 4", 2);
      EXPECT_EQ(later.x, 3.0f);
      EXPECT_EQ(later.y, 4.0f);
      const o2dVector missing = getStringElementVector("1 2 3", 2);
      EXPECT_EQ(missing.x, 0.0f);
      EXPECT_EQ(missing.y, 0.0f);
      EXPECT_FALSE(getStringElementVector("1 2").localFrame);
   }

   TEST(ArgumentReaders, PointsAndRectanglesNeedThreeElements)
   {
      EXPECT_EQ(getStringElementVector3D("1 2 3"), Point3F(1.0f, 2.0f, 3.0f));
      EXPECT_EQ(getStringElementVector3D("1 2"), Point3F());
      // A missing fourth element reads as zero, while fewer than three give the default rectangle.
      EXPECT_EQ(getStringElementRectF("1 2 3"), RectF(1.0f, 2.0f, 3.0f, 0.0f));
      EXPECT_EQ(getStringElementRectF("1 2"), RectF());
      EXPECT_EQ(getStringElementRectI("1 2 3 4"), RectI(1, 2, 3, 4));
      // Whole-number rectangles cut the fraction, 7.9 to 7, and an element that is no number reads
      // as 0.
      EXPECT_EQ(getStringElementRectI("7.9 x 3 4"), RectI(7, 0, 3, 4));
   }
}
