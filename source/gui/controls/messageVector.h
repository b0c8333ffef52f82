#pragma once
// An ordered list of tagged text lines for chat and message displays. Views subscribe as
// spectators and hear of every line inserted or deleted, and of the vector's removal.

#include "core/tVector.h"
#include "sim/simObject.h"

class MessageVector : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(MessageVector);

   enum MessageCode
   {
      LineInserted = 0,
      LineDeleted = 1,
      VectorDeletion = 2
   };

   struct MessageLine
   {
      char* message;
      S32 messageTag;
   };

   // Told of every change: the spectator's key, what happened and the line's index.
   typedef void (*SpectatorCallback)(void* key, MessageCode message, U32 index);

   ~MessageVector() override;

   void onRemove() override;

   // Copies text; the lines from position on move up. The position must not pass the count.
   virtual void insertLine(U32 position, const char* text, S32 tag);
   // The position must be below the count.
   virtual void deleteLine(U32 position);

   void clear();
   U32 getNumLines() const { return mMessageLines.size(); }
   const MessageLine& getLine(U32 index) const { return mMessageLines[index]; }
   // -1 when no line carries the tag.
   S32 findLineByTag(S32 tag) const;

   // A new spectator hears of every existing line as inserted, first to last; subscribing twice
   // changes nothing.
   void registerSpectator(SpectatorCallback callback, void* key);
   // The spectator hears of every line as deleted, last to first, before it goes.
   void unregisterSpectator(void* key);

   // The optional header, the line count, then each line as its tag and its escaped text, all
   // with CR LF ends, into a file where the resource manager allows writing.
   void dump(const char* fileName, const char* header) const;

private:
   struct SpectatorRef
   {
      SpectatorCallback callback;
      void* key;
   };

   void tellSpectators(MessageCode message, U32 index) const;

   Vector<MessageLine> mMessageLines;
   Vector<SpectatorRef> mSpectators;
};
