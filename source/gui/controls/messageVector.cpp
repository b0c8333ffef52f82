/*
 * Keeps tagged text lines as heap copies and passes changes on to subscribed spectators through
 * plain callbacks. Inserting and deleting alter the list first and notify afterwards, so a
 * spectator that reads the vector from its callback sees the new state. A spectator that joins or
 * leaves gets the whole list replayed as insertions or deletions, which lets it build and tear
 * down its own view with one piece of code. The script methods at the end turn strings into
 * numbers and check positions, because the C++ methods they call do no range checks.
 */
#include "gui/controls/messageVector.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/escapeString.h"
#include "core/fileObject.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

ImplementConsoleClass(MessageVector);

// The vector holds plain structs, so erasing or destroying it would not free the text. The copies
// made by insertLine are released here, without telling any spectator.
MessageVector::~MessageVector()
{
   for (U32 i = 0; i < mMessageLines.size(); i++)
   {
      memFree(mMessageLines[i].message);
   }
}

void MessageVector::onRemove()
{
   // The lines stay; only the spectators let go of them.
   for (U32 i = mMessageLines.size(); i-- > 0;)
   {
      // Going from last to first keeps each index valid for a spectator that removes its own copy
      // at once: three lines are reported as 2, 1, 0. The lines can still be read during these
      // calls.
      tellSpectators(LineDeleted, i);
   }
   tellSpectators(VectorDeletion, 0);
   // With the list empty, nothing the parent does from here on can call a spectator that was just
   // told the vector is gone.
   mSpectators.clear();
   Parent::onRemove();
}

void MessageVector::tellSpectators(MessageCode message, U32 index) const
{
   // Spectators are called in the order they subscribed.
   for (U32 i = 0; i < mSpectators.size(); i++)
   {
      mSpectators[i].callback(mSpectators[i].key, message, index);
   }
}

void MessageVector::insertLine(U32 position, const char* text, S32 tag)
{
   // Null text is stored as an empty string, so readers of the line need no null check. The copy
   // belongs to the vector until deleteLine or the destructor frees it.
   mMessageLines.insert(position, MessageLine{strDuplicate(text ? text : ""), tag});
   tellSpectators(LineInserted, position);
}

void MessageVector::deleteLine(U32 position)
{
   memFree(mMessageLines[position].message);
   mMessageLines.erase(position);
   tellSpectators(LineDeleted, position);
}

// Deletes from the back, so no remaining line has to move and each index reported is the last one.
// Going through deleteLine frees the text and informs the spectators.
void MessageVector::clear()
{
   while (!mMessageLines.empty())
   {
      deleteLine(mMessageLines.size() - 1);
   }
}

// A linear search; when several lines share the tag, the lowest index wins.
S32 MessageVector::findLineByTag(S32 tag) const
{
   for (U32 i = 0; i < mMessageLines.size(); i++)
   {
      if (mMessageLines[i].messageTag == tag)
      {
         return S32(i);
      }
   }
   return -1;
}

void MessageVector::registerSpectator(SpectatorCallback callback, void* key)
{
   for (U32 i = 0; i < mSpectators.size(); i++)
   {
      // The key alone identifies a spectator, so a second registration with the same key but
      // another callback is ignored.
      if (mSpectators[i].key == key)
      {
         return;
      }
   }
   mSpectators.push_back(SpectatorRef{callback, key});
   // Only the new spectator gets this replay; the others already know these lines.
   for (U32 i = 0; i < mMessageLines.size(); i++)
   {
      callback(key, LineInserted, i);
   }
}

void MessageVector::unregisterSpectator(void* key)
{
   for (U32 s = 0; s < mSpectators.size(); s++)
   {
      if (mSpectators[s].key == key)
      {
         // Copied out because a reference into the vector would dangle if a callback made the
         // vector reallocate.
         const SpectatorRef spectator = mSpectators[s];
         for (U32 i = mMessageLines.size(); i-- > 0;)
         {
            spectator.callback(key, LineDeleted, i);
         }
         mSpectators.erase(s);
         return;
      }
   }
   // Also reached by a spectator that unsubscribes after onRemove, which has already emptied the
   // list.
   Con::error("MessageVector::unregisterSpectator: tried to unregister a spectator that isn't subscribed!");
}

void MessageVector::dump(const char* fileName, const char* header) const
{
   const char* name = getName();
   Con::print("Dumping message vector %s to %s...", name ? name : "", fileName);
   FileObject file;
   // When the file can't be opened, nothing is written and the caller gets no result to check.
   if (!file.openForWrite(fileName, false))
   {
      return;
   }
   if (header)
   {
      file.writeLine(header);
   }
   char count[16];
   // The count covers the message lines only, not the header.
   strFormat(count, sizeof(count), "%d", S32(mMessageLines.size()));
   file.writeLine(count);
   for (U32 i = 0; i < mMessageLines.size(); i++)
   {
      const MessageLine& line = mMessageLines[i];
      char tag[16];
      // The length returned here is where the escaped text begins. Tag 7 with the text "Hi" gives
      // "7 ", length 2, and a buffer of 2 + 2 * 4 + 1 = 11 bytes. The longest S32 with its space
      // and terminator takes 13 bytes, so 16 are enough.
      const U32 tagLength = U32(strFormat(tag, sizeof(tag), "%d ", line.messageTag));
      // Every byte may grow to four in its escaped form.
      const U32 size = tagLength + U32(strLength(line.message)) * 4 + 1;
      char* text = static_cast<char*>(memAlloc(size));
      // Copied without its terminator; the escaped text follows directly and ends the string.
      memCopy(text, tag, tagLength);
      Con::expandEscapeString(text + tagLength, line.message);
      file.writeLine(text);
      memFree(text);
   }
   file.close();
}

// ---- Script methods -------------------------------------------------------------------------------

ConsoleMethod(MessageVector, clear, void, 2, 2, "() Clear the message vector.\n@return No return value.")
{
   object->clear();
}

ConsoleMethod(MessageVector, pushBackLine, void, 4, 4,
              "( msg , tag ) Push a line onto the back of the list.\n@param msg The text that makes up the "
              "line.\n@param tag A numeric tag for the line.\n@return No return value.")
{
   // In a script method the arguments start at argv[2], after the method name and the object.
   // Passing the line count as the position appends.
   object->insertLine(object->getNumLines(), argv[2], strToInt(argv[3]));
}

ConsoleMethod(MessageVector, popBackLine, bool, 2, 2,
              "() Pop a line from the back of the list; destroys the line.\n@return False if there are "
              "no lines to pop (underflow), true otherwise.")
{
   // deleteLine does not check its position, and on an empty list the count minus one would wrap
   // to a huge index.
   if (object->getNumLines() == 0)
   {
      Con::error("MessageVector::popBackLine(): underflow");
      return false;
   }
   object->deleteLine(object->getNumLines() - 1);
   return true;
}

ConsoleMethod(MessageVector, pushFrontLine, void, 3, 4,
              "( msg [ , tag ] ) Push a line onto the front of the list.\n@param msg The text that makes "
              "up the line.\n@param tag A numeric tag for the line (0 when not given).\n@return No return "
              "value.")
{
   // Argc counts the method name and the object too, so more than 3 means a tag was given.
   object->insertLine(0, argv[2], argc > 3 ? strToInt(argv[3]) : 0);
}

ConsoleMethod(MessageVector, popFrontLine, bool, 2, 2,
              "() Pop a line from the front of the list; destroys the line.\n@return False if there are "
              "no lines to pop (underflow), true otherwise.")
{
   if (object->getNumLines() == 0)
   {
      Con::error("MessageVector::popFrontLine(): underflow");
      return false;
   }
   object->deleteLine(0);
   return true;
}

ConsoleMethod(MessageVector, insertLine, bool, 4, 5,
              "( pos , msg [ , tag ] ) Insert a new line into the vector at the specified position.\n"
              "@param pos The line index to insert at; equal to the line count appends.\n@param msg The "
              "text of the line.\n@param tag A numeric tag for the line (0 when not given).\n@return "
              "False if the position is past the end, true otherwise.")
{
   // A negative position wraps to a large unsigned value, -1 becoming 4294967295, and so fails the
   // same test as one past the end. With three lines, 0 to 3 are accepted.
   const U32 position = U32(strToInt(argv[2]));
   if (position > object->getNumLines())
   {
      return false;
   }
   object->insertLine(position, argv[3], argc > 4 ? strToInt(argv[4]) : 0);
   return true;
}

ConsoleMethod(MessageVector, deleteLine, bool, 3, 3,
              "( line ) Delete the line at the specified position.\n@param line The index of the line to "
              "delete.\n@return False if there is no such line, true otherwise.")
{
   const U32 index = U32(strToInt(argv[2]));
   // Unlike insertion, the line must exist, so an index equal to the count is refused.
   if (index >= object->getNumLines())
   {
      return false;
   }
   object->deleteLine(index);
   return true;
}

ConsoleMethod(MessageVector, dump, void, 3, 4,
              "( filename [ , header ] ) Dump the message vector to a file, optionally with a header "
              "line.\n@param filename The file to write, where the game may write.\n@param header A "
              "first line for the file.\n@return No return value.")
{
   object->dump(argv[2], argc > 3 ? argv[3] : nullptr);
}

ConsoleMethod(MessageVector, getNumLines, S32, 2, 2,
              "() Get the number of lines in the vector.\n@return The line count.")
{
   return S32(object->getNumLines());
}

ConsoleMethod(MessageVector, getLineTextByTag, const char*, 3, 3,
              "( tag ) Scan through the lines in the vector, returning the first line that has a matching "
              "tag.\n@param tag The tag to look for.\n@return The line's text, or an empty string.")
{
   const S32 index = object->findLineByTag(strToInt(argv[2]));
   // The pointer leads to the vector's own copy and holds only until that line is deleted.
   return index < 0 ? "" : object->getLine(U32(index)).message;
}

ConsoleMethod(MessageVector, getLineIndexByTag, S32, 3, 3,
              "( tag ) Scan through the lines in the vector, returning the index of the first line that "
              "has a matching tag.\n@param tag The tag to look for.\n@return The line's index, or -1.")
{
   return object->findLineByTag(strToInt(argv[2]));
}

ConsoleMethod(MessageVector, getLineText, const char*, 3, 3,
              "( index ) Get the text at a specified line.\n@param index The line to read.\n@return The "
              "line's text, or an empty string.")
{
   const U32 index = U32(strToInt(argv[2]));
   // Negative indexes have wrapped to large values by now and are caught here too.
   if (index >= object->getNumLines())
   {
      Con::error("MessageVector::getLineText(con): out of bounds line");
      return "";
   }
   return object->getLine(index).message;
}

ConsoleMethod(MessageVector, getLineTag, S32, 3, 3,
              "( line ) Get the tag of a specified line.\n@param line The line to read.\n@return The "
              "line's tag, or 0.")
{
   const U32 index = U32(strToInt(argv[2]));
   if (index >= object->getNumLines())
   {
      Con::error("MessageVector::getLineTag(con): out of bounds line");
      // A line may itself carry tag 0, so this result alone does not tell a script that the index
      // was bad.
      return 0;
   }
   return object->getLine(index).messageTag;
}

// Each script method defined above has its entry here; a new one belongs in the list as well.
void registerMessageVectorMethods()
{
   ConsoleDeclareMethod(MessageVector, clear);
   ConsoleDeclareMethod(MessageVector, pushBackLine);
   ConsoleDeclareMethod(MessageVector, popBackLine);
   ConsoleDeclareMethod(MessageVector, pushFrontLine);
   ConsoleDeclareMethod(MessageVector, popFrontLine);
   ConsoleDeclareMethod(MessageVector, insertLine);
   ConsoleDeclareMethod(MessageVector, deleteLine);
   ConsoleDeclareMethod(MessageVector, dump);
   ConsoleDeclareMethod(MessageVector, getNumLines);
   ConsoleDeclareMethod(MessageVector, getLineTextByTag);
   ConsoleDeclareMethod(MessageVector, getLineIndexByTag);
   ConsoleDeclareMethod(MessageVector, getLineText);
   ConsoleDeclareMethod(MessageVector, getLineTag);
}
