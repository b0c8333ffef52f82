// File downloads: a client whose ghost-always objects miss files asks the server for them, and
// the server sends each in chunks, about 32 in flight, one more for each delivered.

#include "net/netConnection.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/bitStream.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "net/fileDownloadEvents.h"
#include "platform/platformFileSystem.h"
#include "platform/platformMemory.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

ImplementNetEventClass(FileDownloadRequestEvent, 1, AbstractClassRep::NetEventDirClientToServer);
ImplementNetEventClass(FileChunkEvent, 1, AbstractClassRep::NetEventDirServerToClient);

namespace
{
   // Chunks sent at once when a file starts.
   constexpr U32 InitialChunks = 32;

   // Transferred names are relative to the game folder (the current directory): the part of a
   // full path below it, or the name itself.
   const char* gameFolderName(const char* name)
   {
      const char* folder = Platform::getCurrentDirectory();
      const dsize_t length = strLength(folder);
      if (strCompareN(name, folder, length) == 0 && name[length] == '/')
      {
         return name + length + 1;
      }
      return name;
   }

   // The full path of a transferred name in the game folder, or null when it does not fit.
   const char* gameFolderPath(const char* name, char* buffer, U32 size)
   {
      return Platform::makeFullPath(name, buffer, size);
   }
}

bool NetConnection::isTransferableFileName(const char* name)
{
   if (name == nullptr || name[0] == '\0' || name[0] == '/' || strFindSubstring(name, "..") != nullptr ||
       strFindChar(name, '\\') != nullptr || strFindChar(name, ':') != nullptr)
   {
      return false;
   }
   return gResourceManager != nullptr && gResourceManager->getCreateFunction(name) != nullptr;
}

void NetConnection::freeFileTransfer()
{
   for (char* name : mMissingFileList)
   {
      memFree(name);
   }
   mMissingFileList.clear();
   memFree(mFileBuffer);
   mFileBuffer = nullptr;
   mDownloading = false;
   if (mSendingFile != nullptr)
   {
      gResourceManager->closeStream(mSendingFile);
      mSendingFile = nullptr;
   }
}

// ---- Client side -----------------------------------------------------------------------------------

void NetConnection::sendNextFileDownloadRequest()
{
   const bool neverDownload = Con::getBoolVariable("$NetConnection::neverDownloadFiles");
   while (!mMissingFileList.empty())
   {
      const char* name = gameFolderName(mMissingFileList[0]);
      char path[Platform::MaxPathLength];
      if (!neverDownload && isTransferableFileName(name) &&
          gameFolderPath(name, path, sizeof(path)) != nullptr && gResourceManager->find(path) == nullptr)
      {
         char* relative = strDuplicate(name);
         memFree(mMissingFileList[0]);
         mMissingFileList[0] = relative;
         break;
      }
      memFree(mMissingFileList[0]);
      mMissingFileList.erase(U32(0));
   }
   if (mMissingFileList.empty())
   {
      loadNextGhostAlwaysObject(mFilesDownloaded != 0);
      return;
   }
   postNetEvent(new FileDownloadRequestEvent(mMissingFileList));
}

void NetConnection::startFileDownload(U32 size)
{
   if (mMissingFileList.empty() || size > MaxDownloadSize)
   {
      setLastError("Invalid packet.");
      return;
   }
   memFree(mFileBuffer);
   mFileBuffer = static_cast<U8*>(memAlloc(size > 0 ? size : 1));
   mFileSize = size;
   mFilePosition = 0;
   mDownloading = true;
   if (size == 0)
   {
      // No chunk follows an empty file.
      finishDownload();
   }
}

void NetConnection::chunkReceived(const U8* data, U32 length)
{
   if (length == 0)
   {
      // The server has no such file.
      if (!mMissingFileList.empty())
      {
         memFree(mFileBuffer);
         mFileBuffer = nullptr;
         mDownloading = false;
         memFree(mMissingFileList[0]);
         mMissingFileList.erase(U32(0));
      }
      return;
   }
   if (!mDownloading || mMissingFileList.empty())
   {
      setLastError("Invalid packet.");
      return;
   }
   if (mFilePosition + length > mFileSize)
   {
      setLastError("Invalid file chunk from server.");
      return;
   }
   memCopy(mFileBuffer + mFilePosition, data, length);
   mFilePosition += length;
   if (mFilePosition < mFileSize)
   {
      char position[16];
      char size[16];
      strFormat(position, sizeof(position), "%u", mFilePosition);
      strFormat(size, sizeof(size), "%u", mFileSize);
      Con::callFunction(4, "onFileChunkReceived", mMissingFileList[0], position, size);
      return;
   }
   finishDownload();
}

void NetConnection::finishDownload()
{
   const char* name = mMissingFileList[0];
   Con::print("Saving file %s.", name);
   char path[Platform::MaxPathLength];
   FileStream stream;
   if (gameFolderPath(name, path, sizeof(path)) == nullptr || !gResourceManager->openFileForWrite(path, stream))
   {
      setLastError("Couldn't open file downloaded by server.");
      return;
   }
   stream.write(mFileSize, mFileBuffer);
   stream.close();
   memFree(mMissingFileList[0]);
   mMissingFileList.erase(U32(0));
   memFree(mFileBuffer);
   mFileBuffer = nullptr;
   mDownloading = false;
   mFilesDownloaded++;
   sendNextFileDownloadRequest();
}

// ---- Server side -----------------------------------------------------------------------------------

bool NetConnection::startSendingFile(const char* name)
{
   if (name == nullptr || name[0] == '\0')
   {
      postConnectionMessage(ConnectionMessageEvent::SendNextDownloadRequest, 0, 0);
      return false;
   }
   if (Con::getBoolVariable("$NetConnection::neverUploadFiles"))
   {
      // Refused as a file the server does not have, so the client stops asking for it.
      postNetEvent(new FileChunkEvent(nullptr, 0));
      return false;
   }
   if (mSendingFile != nullptr)
   {
      gResourceManager->closeStream(mSendingFile);
      mSendingFile = nullptr;
   }
   // Only game data leaves the server: never scripts, preferences or other files it can read.
   char path[Platform::MaxPathLength];
   Stream* stream = isTransferableFileName(name) && gameFolderPath(name, path, sizeof(path)) != nullptr
                       ? gResourceManager->openStream(path)
                       : nullptr;
   if (stream == nullptr)
   {
      Con::print("No such file '%s'.", name);
      postNetEvent(new FileChunkEvent(nullptr, 0));
      return false;
   }
   Con::print("Sending file '%s'.", name);
   mSendingFile = stream;
   mFileSize = stream->getStreamSize();
   mFilePosition = 0;
   postConnectionMessage(ConnectionMessageEvent::FileDownloadSizeMessage, mFileSize, 0);
   for (U32 i = 0; i < InitialChunks; i++)
   {
      sendFileChunk();
   }
   return true;
}

void NetConnection::sendFileChunk()
{
   if (mSendingFile == nullptr)
   {
      return;
   }
   if (mFilePosition >= mFileSize)
   {
      gResourceManager->closeStream(mSendingFile);
      mSendingFile = nullptr;
      return;
   }
   U8 data[FileChunkEvent::MaxChunkSize];
   const U32 rest = mFileSize - mFilePosition;
   const U32 length = rest < FileChunkEvent::MaxChunkSize ? rest : FileChunkEvent::MaxChunkSize;
   if (!mSendingFile->read(length, data))
   {
      // The file shrank under the server: end it here, the client sees a short file.
      gResourceManager->closeStream(mSendingFile);
      mSendingFile = nullptr;
      return;
   }
   mFilePosition += length;
   postNetEvent(new FileChunkEvent(data, length));
}

// ---- Events ----------------------------------------------------------------------------------------

FileDownloadRequestEvent::FileDownloadRequestEvent(const Vector<char*>& names)
{
   mCount = names.size() < MaxFiles ? names.size() : MaxFiles;
   for (U32 i = 0; i < mCount; i++)
   {
      strFormat(mNames[i], NameSize, "%s", names[i]);
      Con::print("Sending request for file %s", mNames[i]);
   }
}

void FileDownloadRequestEvent::pack(NetConnection*, BitStream* stream)
{
   stream->writeInt(mCount, 5);
   for (U32 i = 0; i < mCount; i++)
   {
      stream->writeString(mNames[i]);
   }
}

void FileDownloadRequestEvent::unpack(NetConnection*, BitStream* stream)
{
   mCount = stream->readInt(5);
   for (U32 i = 0; i < mCount; i++)
   {
      stream->readString(mNames[i]);
   }
}

void FileDownloadRequestEvent::process(NetConnection* connection)
{
   for (U32 i = 0; i < mCount; i++)
   {
      if (connection->startSendingFile(mNames[i]))
      {
         return;
      }
   }
   connection->startSendingFile(nullptr);
}

FileChunkEvent::FileChunkEvent(const U8* data, U32 length) : mLength(length)
{
   if (length > 0)
   {
      memCopy(mData, data, length);
   }
}

void FileChunkEvent::pack(NetConnection*, BitStream* stream)
{
   stream->writeInt(mLength, 6);
   stream->write(mLength, mData);
}

void FileChunkEvent::unpack(NetConnection*, BitStream* stream)
{
   mLength = stream->readInt(6);
   stream->read(mLength, mData);
}

void FileChunkEvent::process(NetConnection* connection)
{
   connection->chunkReceived(mData, mLength);
}

void FileChunkEvent::notifyDelivered(NetConnection* connection, bool madeIt)
{
   if (madeIt && !connection->isRemoved())
   {
      connection->sendFileChunk();
   }
}

void registerFileDownloadClasses()
{
   ConsoleDeclareClass(FileDownloadRequestEvent);
   ConsoleDeclareClass(FileChunkEvent);
}
