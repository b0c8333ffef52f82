#pragma once
// A stand-in for the script class FileObject: the reading half that saving objects needs (a whole
// text file in memory, handed out line by line). It goes when the file objects are built.

#include "platform/types.h"

class FileObject
{
public:
   FileObject() = default;
   ~FileObject();
   FileObject(const FileObject&) = delete;
   FileObject& operator=(const FileObject&) = delete;

   // Reads the whole file: its preferences copy when the resource manager knows one, else the
   // expanded name itself. False when it cannot be opened.
   bool openForRead(const char* fileName);
   // The next line, ended by CR, LF or CR LF (or the end of the text); "" when nothing is open.
   const char* readLine();
   bool isEOF() const;
   void close();

private:
   char* mBuffer = nullptr;
   U32 mBufferSize = 0;
   U32 mPosition = 0;
};
