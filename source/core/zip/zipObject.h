#pragma once
// The script class ZipObject: one zip archive opened by a script, its members handed out as
// StreamObjects. Member objects stay registered until the archive is closed or replaced, and one
// whose member was closed is handed out again for the next member opened.

#include "core/tVector.h"
#include "platform/platformFile.h"
#include "sim/simObject.h"

class Stream;
class StreamObject;

namespace Zip
{
   class ZipArchive;
}

class ZipObject : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(ZipObject);

   ZipObject();
   ~ZipObject() override;

   // Closes the current archive first; Read, Write or ReadWrite.
   bool openArchive(const char* fileName, File::AccessMode mode);
   // Closes every member, writes the archive in Write and ReadWrite modes and closes it. False
   // when the archive could not be written.
   bool closeArchive();

   // Read or Write; null without an archive or when the member cannot be opened.
   StreamObject* openFile(const char* fileName, File::AccessMode mode);
   void closeFile(StreamObject* stream);

   Zip::ZipArchive* getArchive() const { return mZipArchive; }

   // A member object deleted by a script closes its member and leaves the list.
   void onDeleteNotify(SimObject* object) override;

private:
   StreamObject* createStreamObject(Stream* stream);

   Zip::ZipArchive* mZipArchive;
   Vector<StreamObject*> mStreamPool;
};
