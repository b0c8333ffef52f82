// Script functions over the resource manager's known files: mounting and forgetting directories,
// the mod directories, and purging cached resources.

#include "console/consoleRegistration.h"
#include "core/resManager.h"
#include "platform/platformString.h"

namespace
{
   // The script's list of mod directories is read up to this many characters.
   constexpr dsize_t ModPathTextLength = 511;
}

ConsoleFunction(addResPath, void, 2, 3, "(path, [ignoreZips=false]) Add a path to the resource manager")
{
   gResourceManager->addPath(argv[1], argc > 2 && strToBool(argv[2]));
}

ConsoleFunction(removeResPath, void, 2, 2,
                "(pathExpression) Remove a path from the resource manager. Path is an expression as in "
                "findFirstFile()")
{
   gResourceManager->removePath(argv[1]);
}

ConsoleFunction(setModPaths, void, 2, 2,
                "( path ) Use the setModPaths function to set the current mod path to the value specified in "
                "path.")
{
   char text[ModPathTextLength + 1];
   strCopyN(text, argv[1], ModPathTextLength);
   text[ModPathTextLength] = '\0';

   Vector<const char*> paths;
   for (char* piece = strTokenize(text, ";"); piece; piece = strTokenize(nullptr, ";"))
   {
      paths.push_back(piece);
   }
   gResourceManager->setModPaths(paths.size(), paths.address());
}

ConsoleFunction(getModPaths, const char*, 1, 1,
                "() Use the getModPaths function to get the current mod path information.")
{
   const char* paths = gResourceManager->getModPaths();
   return paths ? paths : "";
}

ConsoleFunction(purgeResources, void, 1, 1, "() Use the purgeResources function to purge all game resources.")
{
   gResourceManager->purge();
}

ConsoleFunction(isUsingVFS, bool, 1, 1, "() Returns true if using Virtual File System")
{
   // Files come only from directories and archives.
   return false;
}

void registerResourceFunctions()
{
   ConsoleDeclare(addResPath);
   ConsoleDeclare(removeResPath);
   ConsoleDeclare(setModPaths);
   ConsoleDeclare(getModPaths);
   ConsoleDeclare(purgeResources);
   ConsoleDeclare(isUsingVFS);
}
