#pragma once
// The script class StreamObject: a stream's operations offered to scripts. Native code makes one
// around a stream it owns and keeps that stream alive while the object holds it; a script cannot
// create one. Without a stream every method gives 0, false or the empty text.

#include "sim/simObject.h"

class Stream;

class StreamObject : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(StreamObject);

   StreamObject();
   explicit StreamObject(Stream* stream);

   // Refused, with a console error, while the object has no stream.
   bool onAdd() override;

   Stream* getStream() const { return mStream; }
   void setStream(Stream* stream) { mStream = stream; }

   // The status as "Ok", "IOError", "EOS", "IllegalCall", "Closed" or "UnknownError" ("Invalid"
   // for any other); "" without a stream.
   const char* getStatus() const;
   bool isEOS() const;
   U32 getPosition() const;
   bool setPosition(U32 position);
   U32 getStreamSize();
   // Text results are written into a console return buffer.
   const char* readLine();
   bool writeLine(const char* line);
   const char* readSTString(bool caseSensitive);
   const char* readString();
   // A U32 length, then the characters. "" for a negative maxLength, and for a stored length
   // beyond maxLength or beyond what the stream still holds.
   const char* readLongString(S32 maxLength);
   bool writeLongString(U32 maxLength, const char* text);
   void writeString(const char* text, U32 maxLength);
   bool copyFrom(StreamObject* other);

protected:
   // Registers an object without a stream; only subclasses that open their own may.
   bool onAddWithoutStream() { return Parent::onAdd(); }

private:
   Stream* mStream;
};
