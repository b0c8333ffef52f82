#pragma once
// The script class FileStreamObject: a StreamObject over a file of its own, opened by any path in
// one of the four access modes. Opening a path is its whole job, so it does not go through the
// resource manager's write check.

#include "core/fileStream.h"
#include "core/streamObject.h"

class FileStreamObject : public StreamObject
{
   typedef StreamObject Parent;

public:
   ConsoleClass(FileStreamObject);

   FileStreamObject() = default;
   ~FileStreamObject() override;

   // Starts without a stream.
   bool onAdd() override;

   // Opens the expanded name directly; the object's stream is the file while it is open.
   bool open(const char* fileName, File::AccessMode mode);
   void close();

private:
   FileStream mFileStream;
};
