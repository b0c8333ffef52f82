#pragma once
// The resource manager: the engine's one view of the game's files, and the registry that tells
// which loader builds an object from a file of a given extension.

class ResourceInstance;
class Stream;

typedef ResourceInstance* (*RESOURCE_CREATE_FN)(Stream& stream);

class ResourceManager
{
public:
   // The one manager comes and goes with the library start-up and shutdown.
   static void create();
   static void destroy();

   // Drops every loaded object that nobody holds.
   void purge();
   // The loader for files whose name ends in the extension of nameWithExtension.
   void registerExtension(const char* nameWithExtension, RESOURCE_CREATE_FN createFunction);
   // Files may be written only below these directories (";"-separated).
   void setWriteablePath(const char* paths);
   // Makes every file below path reachable, and the ".zip" and ".nfe" archives there unless
   // ignoreArchives.
   void addPath(const char* path, bool ignoreArchives = false);
};

// The one manager, or nullptr outside the library's life.
extern ResourceManager* gResourceManager;
