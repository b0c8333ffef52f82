#pragma once
// The markup's tags as text: one table of the tag prefixes in the order they are tried, and the
// reading of a tag's form and arguments, over UTF-16 (the layout) or UTF-8 (stripping) text.
// A prefix is compared ignoring case; an argument runs up to the next ":" or ">" and may not be
// empty, so an argument never holds ":".

#include "platform/types.h"

namespace MarkupTags
{
   enum Kind
   {
      Break,
      Font,
      Tag,
      Color,
      ShadowColor,
      LinkColor,
      LinkColorHL,
      Shadow,
      Bitmap,
      BitmapKeepClear,
      StylePush,
      StylePop,
      StyleBreak,
      JustLeft,
      JustRight,
      JustCenter,
      LinkOpen,
      LinkClose,
      LeftMarginPercent,
      LeftMargin,
      RightMarginPercent,
      RightMargin,
      Clip,
      ClipClose,
      Div,
      TabStops
   };

   // What follows a prefix up to the closing ">".
   enum Form
   {
      NoArgument,
      OneArgument,
      TwoArguments,
      // "bitmap" then ":" name or "k:" name.
      BitmapName
   };

   struct Entry
   {
      const char* prefix;
      Kind kind;
      Form form;
   };

   inline constexpr Entry Table[] = {
      {"br>", Break, NoArgument},
      {"font:", Font, TwoArguments},
      {"tag:", Tag, OneArgument},
      {"color:", Color, OneArgument},
      {"shadowcolor:", ShadowColor, OneArgument},
      {"linkcolor:", LinkColor, OneArgument},
      {"linkcolorhl:", LinkColorHL, OneArgument},
      {"shadow:", Shadow, TwoArguments},
      {"bitmap", Bitmap, BitmapName},
      {"spush>", StylePush, NoArgument},
      {"spop>", StylePop, NoArgument},
      {"sbreak>", StyleBreak, NoArgument},
      {"just:left>", JustLeft, NoArgument},
      {"just:right>", JustRight, NoArgument},
      {"just:center>", JustCenter, NoArgument},
      {"a:", LinkOpen, OneArgument},
      {"/a>", LinkClose, NoArgument},
      {"lmargin%:", LeftMarginPercent, OneArgument},
      {"lmargin:", LeftMargin, OneArgument},
      {"rmargin%:", RightMarginPercent, OneArgument},
      {"rmargin:", RightMargin, OneArgument},
      {"clip:", Clip, OneArgument},
      {"/clip>", ClipClose, NoArgument},
      {"div:", Div, OneArgument},
      {"tab:", TabStops, OneArgument},
   };

   // A tag read from the text: its kind, where its arguments lie ([start, end) each) and the
   // index after its ">".
   struct Match
   {
      Kind kind;
      S32 argStart[2];
      S32 argEnd[2];
      S32 end;

      S32 argLength(U32 i) const { return argEnd[i] - argStart[i]; }
   };

   // Numbers in tags are read saturated here, so that sums of a few of them stay in range.
   inline constexpr S32 NumberLimit = 1 << 24;

   template<class Unit>
   bool matchesPrefix(const Unit* text, S32 index, const char* prefix)
   {
      for (; *prefix != '\0'; ++prefix, ++index)
      {
         U32 unit = U32(text[index]);
         if (unit >= 'A' && unit <= 'Z')
         {
            unit += 'a' - 'A';
         }
         if (unit != U32(U8(*prefix)))
         {
            return false;
         }
      }
      return true;
   }

   // Moves index over the argument; true when it stopped on wanted after at least one unit.
   template<class Unit>
   bool scanForChar(const Unit* text, S32& index, char wanted)
   {
      const S32 start = index;
      while (text[index] != 0 && text[index] != '\n' && text[index] != ':' && text[index] != '>')
      {
         ++index;
      }
      return text[index] == Unit(wanted) && index > start;
   }

   // The tag whose "<" is at index, or false when the text there is no tag.
   template<class Unit>
   bool match(const Unit* text, S32 index, Match& result)
   {
      const S32 open = index + 1;
      for (const Entry& entry : Table)
      {
         if (!matchesPrefix(text, open, entry.prefix))
         {
            continue;
         }
         S32 at = open;
         while (entry.prefix[at - open] != '\0')
         {
            ++at;
         }
         result.kind = entry.kind;
         result.argStart[0] = result.argEnd[0] = result.argStart[1] = result.argEnd[1] = at;
         switch (entry.form)
         {
            case NoArgument:
               result.end = at;
               return true;
            case BitmapName:
               if (text[at] == 'k' || text[at] == 'K')
               {
                  result.kind = BitmapKeepClear;
                  ++at;
               }
               if (text[at] != ':')
               {
                  return false;
               }
               ++at;
               [[fallthrough]];
            case OneArgument:
               result.argStart[0] = at;
               if (!scanForChar(text, at, '>'))
               {
                  return false;
               }
               result.argEnd[0] = at;
               result.end = at + 1;
               return true;
            case TwoArguments:
               result.argStart[0] = at;
               if (!scanForChar(text, at, ':'))
               {
                  return false;
               }
               result.argEnd[0] = at;
               result.argStart[1] = ++at;
               if (!scanForChar(text, at, '>'))
               {
                  return false;
               }
               result.argEnd[1] = at;
               result.end = at + 1;
               return true;
         }
      }
      return false;
   }

   // The leading decimal integer at index (an optional sign, then digits; 0 when there is none),
   // held within +-NumberLimit.
   template<class Unit>
   S32 readNumber(const Unit* text, S32 index, S32 end)
   {
      bool negative = false;
      if (index < end && (text[index] == '-' || text[index] == '+'))
      {
         negative = text[index] == '-';
         ++index;
      }
      S64 value = 0;
      for (; index < end && text[index] >= '0' && text[index] <= '9'; ++index)
      {
         value = value * 10 + (text[index] - '0');
         if (value > NumberLimit)
         {
            value = NumberLimit;
         }
      }
      return S32(negative ? -value : value);
   }
}
