#pragma once
// Shows the lines of a message vector as a chat log: each message is broken at
// its newlines and wrapped to the control's width with later lines indented,
// colour codes are honoured, and words that start with one of the allowed
// prefixes and "://" are drawn as links and reported to the script when
// clicked. The control grows to fit its lines and, inside a scroll control,
// keeps the bottom in view while it is there.

#include "gui/controls/messageVector.h"
#include "gui/core/guiTickCtrl.h"

#include <vector>

class GuiMessageVectorCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiMessageVectorCtrl);
   static void initPersistFields();

   static constexpr U32 MaxAllowedMatches = 16;

   // Byte offsets into a message, both inclusive; an empty visual line ends
   // before it starts.
   struct TextRange
   {
      S32 start;
      S32 end;
   };
   // A link: which prefix matched and where it lies.
   struct SpecialMarker
   {
      S32 specialType;
      S32 start;
      S32 end;
   };
   // A drawable piece of a visual line; special is the index of its link, -1 for
   // plain text.
   struct TextElement
   {
      S32 start;
      S32 end;
      S32 special;
   };
   // A message and a link in it, -1 for none.
   struct Hit
   {
      S32 message = -1;
      S32 special = -1;
   };

   GuiMessageVectorCtrl();
   ~GuiMessageVectorCtrl() override;

   // Fails when the profile has no font.
   bool onWake() override;
   void onSleep() override;
   void parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseUp(const GuiEventInfo& event) override;

   virtual void lineInserted(U32 index);
   virtual void lineDeleted(U32 index);
   virtual void vectorDeleted();

   // False without a vector or while asleep; every line of the vector is laid
   // out.
   bool attach(MessageVector* vector);
   void detach();
   bool isAttached() const { return mAttachedVector != nullptr; }

   // point in control coordinates.
   Hit hitTest(const Point2I& point) const;
   U32 getMessageCount() const { return U32(mMessages.size()); }
   const std::vector<TextRange>& getVisualLines(U32 message) const { return mMessages[message].lines; }
   const std::vector<SpecialMarker>& getSpecials(U32 message) const { return mMessages[message].specials; }
   // The pieces of one visual line of a message.
   const std::vector<TextElement>& getElements(U32 message, U32 line) const
   {
      return mMessages[message].elements[line];
   }

private:
   // The layout of one message.
   struct Layout
   {
      // Number of the message's first visual line in the whole control.
      U32 startLine = 0;
      std::vector<TextRange> lines;
      std::vector<SpecialMarker> specials;
      // One list of pieces per visual line.
      std::vector<std::vector<TextElement>> elements;
   };

   static void spectatorNotify(void* key, MessageVector::MessageCode message, U32 index);

   std::vector<SpecialMarker> findSpecialMarkers(const char* text) const;
   std::vector<TextRange> createLineWrapping(const char* text) const;
   static std::vector<std::vector<TextElement>>
   createLineElements(const std::vector<TextRange>& lines, const std::vector<SpecialMarker>& specials);
   const char* messageText(U32 message) const;
   // The font height plus the line spacing.
   S32 lineHeight() const;
   // Numbers the messages' visual lines again and fits the height to them.
   void renumberAndFit();
   void drawMessage(U32 message, const Point2I& offset, const RectI& updateRect, U32& visualLine);

   MessageVector* mAttachedVector = nullptr;
   S32 mLineSpacing = 0;
   S32 mLineContinuedIndex = 10;
   StringTableEntry mAllowedMatches[MaxAllowedMatches];
   ColorI mMatchColor = ColorI(0, 0, 255, 255);
   S32 mMaxColorIndex = 9;
   bool mMouseDown = false;
   S32 mMouseDownLine = -1;
   S32 mMouseDownSpecial = -1;
   std::vector<Layout> mMessages;
};
