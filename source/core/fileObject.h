#pragma once
// The script class FileObject: a whole text file read into memory and handed out line by line,
// or text lines and saved objects written into a file under the user's preferences directory.
// An object reads, writes or does neither; opening for one closes the other.

#include "core/fileStream.h"
#include "sim/simObject.h"

class FileObject : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(FileObject);

   // The longest line peekLine hands out, with its terminator.
   static constexpr U32 PeekBufferSize = 512;

   FileObject();
   ~FileObject() override;

   // Reads the whole file: its preferences copy when the resource manager knows one, else the
   // expanded name itself. False when it cannot be opened.
   bool openForRead(const char* fileName);
   // Opens the expanded name under the preferences directory, emptied or for appending. False
   // when there is no preferences path for it or it may not be written.
   bool openForWrite(const char* fileName, bool append);
   bool isEOF() const;
   // The next line, ended by CR, LF or CR LF (or the end of the text); "" when nothing is open.
   // The text lives in the object's buffer until it is closed.
   const char* readLine();
   // The next line without moving on, cut to fit buffer.
   void peekLine(char* buffer, U32 size) const;
   void writeLine(const char* text);
   // The prefix (CR LF when there is none), then the object's script definition. The stream form
   // every object has stays reachable beside it.
   using SimObject::writeObject;
   void writeObject(SimObject* object, const char* prefix);
   void close();

private:
   char* mBuffer;
   U32 mBufferSize;
   U32 mPosition;
   FileStream mStream;
};
