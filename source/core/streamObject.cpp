/*
 * Offers a Stream to scripts in two layers. The StreamObject methods deal with a missing stream
 * and forward the rest; the console methods below them convert the argument texts and call the
 * first layer. Script arguments start at argv[2], so a method without arguments has a count of 2.
 * The object does not own mStream and never frees it, so whoever set it must clear or outlive it.
 */
#include "core/streamObject.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/stream.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

namespace
{
   // Lines and short strings are read into buffers of this size.
   constexpr U32 ShortTextBufferSize = 256;
   // Used when a script leaves out maxLength; it is the most that a length byte can state.
   constexpr U32 DefaultStringLength = 255;

   // Indexed by Stream::Status, so the order has to follow that enum: EOS is 2 and picks the third
   // name.
   const char* const StatusNames[] = {"Ok", "IOError", "EOS", "IllegalCall", "Closed", "UnknownError"};
}

ImplementConsoleClass(StreamObject);

StreamObject::StreamObject() : mStream(nullptr) {}

StreamObject::StreamObject(Stream* stream) : mStream(stream) {}

bool StreamObject::onAdd()
{
   // An object from the default constructor has no stream until setStream gives it one, and is
   // turned away here before it is registered.
   if (!mStream)
   {
      Con::error("StreamObject::onAdd - StreamObject can not be instantiated from script.");
      return false;
   }
   return Parent::onAdd();
}

const char* StreamObject::getStatus() const
{
   if (!mStream)
   {
      return "";
   }
   // Held unsigned so that one comparison catches every value outside the table, a negative one
   // included.
   const U32 status = mStream->getStatus();
   return status < sizeof(StatusNames) / sizeof(StatusNames[0]) ? StatusNames[status] : "Invalid";
}

bool StreamObject::isEOS() const
{
   // Reporting the end without a stream lets a script loop that reads until isEOS stop.
   return !mStream || mStream->getStatus() == Stream::EOS;
}

U32 StreamObject::getPosition() const
{
   return mStream ? mStream->getPosition() : 0;
}

bool StreamObject::setPosition(U32 position)
{
   return mStream && mStream->setPosition(position);
}

U32 StreamObject::getStreamSize()
{
   return mStream ? mStream->getStreamSize() : 0;
}

const char* StreamObject::readLine()
{
   if (!mStream)
   {
      return "";
   }
   // The stream gets the same size as its limit, so it stores at most 255 characters and the
   // terminator. The rest of a longer line comes with the next call.
   char* buffer = Con::allocReturnBuffer(ShortTextBufferSize);
   mStream->readLine(buffer, ShortTextBufferSize);
   return buffer;
}

bool StreamObject::writeLine(const char* line)
{
   return mStream && mStream->writeLine(line);
}

const char* StreamObject::readSTString(bool caseSensitive)
{
   // The text comes from the string table, so no return buffer is needed.
   return mStream ? mStream->readSTString(caseSensitive) : "";
}

const char* StreamObject::readString()
{
   if (!mStream)
   {
      return "";
   }
   // Stream::readString is told no size and may fill 256 bytes, 255 characters and the terminator,
   // so this buffer must not be made smaller.
   char* buffer = Con::allocReturnBuffer(ShortTextBufferSize);
   mStream->readString(buffer);
   return buffer;
}

const char* StreamObject::readLongString(S32 maxLength)
{
   // A negative limit has to stop here, because the cast below would turn -1 into 4294967295 and
   // let any length through.
   if (!mStream || maxLength < 0)
   {
      return "";
   }
   U32 length = 0;
   // Takes the steps of Stream::readLongString one at a time, because the buffer can be sized only
   // once the length is known. A length above maxLength sets IOError on the stream.
   if (!mStream->readU32(&length) || !mStream->acceptLongStringLength(length, U32(maxLength)))
   {
      return "";
   }
   const U32 size = mStream->getStreamSize();
   const U32 position = mStream->getPosition();
   // Compares the length with the bytes still to come: at position 90 of 100, a length of 10
   // passes and 11 is refused. At or past the end 0 bytes are left, so only an empty text passes.
   // A refusal here sets no status itself, and the four length bytes have already been consumed.
   if (length > (position < size ? size - position : 0))
   {
      return "";
   }
   // Sized from a length checked against the stream, never from the script's limit alone.
   char* buffer = Con::allocReturnBuffer(length + 1);
   // Cleared first, so a read that falls short still gives a terminated text, cut where the data
   // ended.
   memSet(buffer, 0, length + 1);
   if (length != 0)
   {
      mStream->read(length, buffer);
   }
   return buffer;
}

bool StreamObject::writeLongString(U32 maxLength, const char* text)
{
   return mStream && mStream->writeLongString(maxLength, text);
}

void StreamObject::writeString(const char* text, U32 maxLength)
{
   if (mStream)
   {
      mStream->writeString(text, maxLength);
   }
}

bool StreamObject::copyFrom(StreamObject* other)
{
   // Both objects need a stream; a null other or one without a stream gives false before anything
   // is copied.
   return mStream && other && other->mStream && mStream->copyFrom(other->mStream);
}

// ---- Script methods -------------------------------------------------------------------------------

ConsoleMethod(
   StreamObject, getStatus, const char*, 2, 2,
   "() Gets the current status of the stream (Ok, IOError, EOS, IllegalCall, Closed, UnknownError, "
   "Invalid).")
{
   return object->getStatus();
}

ConsoleMethod(StreamObject, isEOS, bool, 2, 2, "() Test for end of stream. Returns true without a stream.")
{
   return object->isEOS();
}

ConsoleMethod(StreamObject, isEOF, bool, 2, 2, "() Test for end of file. Returns true without a stream.")
{
   // Gives scripts a second name for isEOS, with the same result.
   return object->isEOS();
}

ConsoleMethod(StreamObject, getPosition, S32, 2, 2, "() Gets the position in the stream, 0 without a stream.")
{
   return static_cast<S32>(object->getPosition());
}

ConsoleMethod(StreamObject, setPosition, bool, 3, 3,
              "(newPosition) Sets the position in the stream. Returns true on success.")
{
   return object->setPosition(static_cast<U32>(strToInt(argv[2])));
}

ConsoleMethod(StreamObject, getStreamSize, S32, 2, 2, "() Gets the size of the stream, 0 without a stream.")
{
   return static_cast<S32>(object->getStreamSize());
}

ConsoleMethod(StreamObject, readLine, const char*, 2, 2,
              "() Reads a line from the stream. A line of more than 255 characters comes back in pieces.")
{
   return object->readLine();
}

ConsoleMethod(StreamObject, writeLine, void, 3, 3, "(line) Writes a line, ended by CR LF, to the stream.")
{
   object->writeLine(argv[2]);
}

ConsoleMethod(StreamObject, readSTString, const char*, 2, 3,
              "([caseSensitive = false]) Reads a string from the stream and interns it in the string table.")
{
   // argc is tested first because argv[2] is there only when the script passed the argument.
   return object->readSTString(argc > 2 && strToBool(argv[2]));
}

ConsoleMethod(StreamObject, readString, const char*, 2, 2,
              "() Reads a string of at most 255 characters, stored after its length byte, from the stream.")
{
   return object->readString();
}

ConsoleMethod(StreamObject, readLongString, const char*, 3, 3,
              "(maxLength) Reads a string stored after its 32-bit length; the empty string when the stored "
              "length exceeds maxLength.")
{
   return object->readLongString(strToInt(argv[2]));
}

ConsoleMethod(
   StreamObject, writeLongString, void, 4, 4,
   "(maxLength, string) Writes at most maxLength characters of the string after their 32-bit length.")
{
   // A negative maxLength becomes a huge unsigned limit, so -1 writes the whole text.
   object->writeLongString(static_cast<U32>(strToInt(argv[2])), argv[3]);
}

ConsoleMethod(
   StreamObject, writeString, void, 3, 4,
   "(string, [maxLength = 255]) Writes at most maxLength characters of the string after their length "
   "byte.")
{
   // A maxLength above 255 gains nothing with the base Stream::writeString, which cuts at 255
   // itself.
   object->writeString(argv[2], argc > 3 ? static_cast<U32>(strToInt(argv[3])) : DefaultStringLength);
}

ConsoleMethod(
   StreamObject, copyFrom, bool, 3, 3,
   "(StreamObject other) Copies the rest of the other stream into this one. Returns true on success.")
{
   // An object of another class becomes null in the cast, and copyFrom answers null with false.
   return object->copyFrom(dynamic_cast<StreamObject*>(Sim::findObject(argv[2])));
}

// Holds one line for the class and one for each console method defined above, with isEOF listed
// separately from isEOS.
void registerStreamObject()
{
   ConsoleDeclareClass(StreamObject);
   ConsoleDeclareMethod(StreamObject, getStatus);
   ConsoleDeclareMethod(StreamObject, isEOS);
   ConsoleDeclareMethod(StreamObject, isEOF);
   ConsoleDeclareMethod(StreamObject, getPosition);
   ConsoleDeclareMethod(StreamObject, setPosition);
   ConsoleDeclareMethod(StreamObject, getStreamSize);
   ConsoleDeclareMethod(StreamObject, readLine);
   ConsoleDeclareMethod(StreamObject, writeLine);
   ConsoleDeclareMethod(StreamObject, readSTString);
   ConsoleDeclareMethod(StreamObject, readString);
   ConsoleDeclareMethod(StreamObject, readLongString);
   ConsoleDeclareMethod(StreamObject, writeLongString);
   ConsoleDeclareMethod(StreamObject, writeString);
   ConsoleDeclareMethod(StreamObject, copyFrom);
}
