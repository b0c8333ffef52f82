#pragma once
// The files 2D objects are loaded from and saved to, named as scripts name them. Opening one
// expands the name, opens it through the resource manager and warns in the caller's words when it
// cannot; the file is closed when its holder goes, or earlier by close().

#include "core/fileStream.h"
#include "platform/types.h"

class Stream;

class o2dObjectFile
{
public:
   static constexpr U32 NameBufferSize = 1024;

   o2dObjectFile() = default;
   o2dObjectFile(const o2dObjectFile&) = delete;
   o2dObjectFile& operator=(const o2dObjectFile&) = delete;
   ~o2dObjectFile();

   // caller names the script method ("o2dSceneGraph::loadScene()") and purpose the use
   // ("Scene-Load"), for the warning "<caller> - Could not Open File '<name>' for <purpose>."
   // (reading) or "... Could not open File ..." (writing).
   // fileName expanded relative to the running script, the old way.
   bool openForRead(const char* fileName, const char* caller, const char* purpose);
   // fileName expanded to a full path, opened after the resource manager's write check.
   bool openForWrite(const char* fileName, const char* caller, const char* purpose);

   Stream& getStream();
   FileStream& getWriteStream() { return mWriteStream; }
   // The expanded name the file was opened by.
   const char* getName() const { return mName; }
   void close();

private:
   char mExpanded[NameBufferSize] = {};
   const char* mName = "";
   Stream* mReadStream = nullptr;
   FileStream mWriteStream;
};
