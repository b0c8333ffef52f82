#include "game/gameStartup.h"

#include "audio/audio.h"
#include "console/codeBlock.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/scriptParser.h"
#include "core/chunkFile.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/resourceTypes.h"
#include "core/scratchAllocator.h"
#include "core/stringTable.h"
#include "dgl/textureManager.h"
#include "game/fmodManager.h"
#include "game/gameTime.h"
#include "gui/core/guiCanvas.h"
#include "math/mathInstall.h"
#include "net/gameConnection.h"
#include "net/net.h"
#include "net/netConnection.h"
#include "net/netStringTable.h"
#include "net/serverQuery.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformFileSystem.h"
#include "platform/platformMemory.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "platform/processor.h"
#include "platform/redbook.h"
#include "platform/timeManager.h"
#include "sim/actionMap.h"
#include "sim/dispatcher.h"
#include "sim/simManager.h"

namespace
{
   const char* const SingleInstanceName = "ZodIvozir";
   const char* const DefaultEntryScript = "main.cs";

   bool sUseMulti = false;

   // The whole file as terminated text in a memAlloc block, or nullptr when it does not open
   // or cannot be read.
   char* readScript(const char* name)
   {
      FileStream stream;
      if (!stream.open(name, File::Read))
      {
         return nullptr;
      }
      const U32 size = stream.getStreamSize();
      char* text = static_cast<char*>(memAlloc(dsize_t(size) + 1));
      if (!stream.read(size, text))
      {
         memFree(text);
         return nullptr;
      }
      text[size] = '\0';
      return text;
   }

   // Makes the directory of the entry script the main script directory and the current one.
   void enterScriptDirectory(const char* scriptName)
   {
      char path[Platform::MaxPathLength];
      if (Platform::makeFullPath(scriptName, path, sizeof(path)) == nullptr)
      {
         return;
      }
      char* lastSlash = strFindLastChar(path, '/');
      if (lastSlash == nullptr)
      {
         return;
      }
      // The root directory keeps its one slash.
      lastSlash[lastSlash == path ? 1 : 0] = '\0';
      Platform::setMainScriptDirectory(path);
      Platform::setCurrentDirectory(path);
   }
}

bool initLibraries()
{
   // The processor is timed over the start-up work up to its report.
   Processor::startTiming();
   if (!Platform::claimSingleInstance(SingleInstanceName))
   {
      return false;
   }
   if (!Net::init())
   {
      Platform::alertOK("Network Error", "Unable to initialize the network... aborting.");
      Game->setExitStatus(1);
      return false;
   }

   PlatformAssert::create();
   ScratchAllocator::create();
   StringTable::create();
   Dispatcher::init();
   // The console types come before anything binds a variable to one.
   ConsoleBaseType::declareAll();
   TextureManager::create();

   ResourceManager::create();
   registerResourceTypes();

   Con::init();
   Con::addVariable("Pref::backgroundSleepTime", TypeS32, &TimeManager::backgroundSleepTime);
   Con::addVariable("Pref::timeManagerProcessInterval", TypeS32, &TimeManager::processInterval);
   NetConnection::consoleInit();
   GameConnection::consoleInit();

   Processor::init();
   Math::install(0);
   Platform::init();
   return true;
}

void shutdownLibraries()
{
   if (gResourceManager != nullptr)
   {
      gResourceManager->purge();
   }
   RedBook::destroy();
   TextureManager::preDestroy();
   Platform::shutdown();
   ResourceManager::destroy();
   TextureManager::destroy();
   Dispatcher::shutdown();
   NetStringTable::destroy();
   StringTable::destroy();
   ScratchAllocator::destroy();
   Net::shutdown();
   PlatformAssert::destroy();
   Con::shutdown();
}

bool initGame(S32 argc, const char** argv)
{
   Con::setFloatVariable("Video::texResidentPercentage", -1.0f);
   Con::setIntVariable("Video::textureCacheMisses", -1);

   Con::addVariable("timeScale", TypeF32, &gTimeScale);
   Con::addVariable("timeAdvance", TypeS32, &gTimeAdvance);
   Con::addVariable("frameSkip", TypeS32, &gFrameSkip);

   Con::setIntVariable("MROk", 1);
   Con::setIntVariable("MRCancel", 2);
   Con::setIntVariable("MRRetry", 3);
   Con::setIntVariable("MRDontSave", 4);

   Con::addVariable("Video::numTexelsLoaded", TypeS32, &TextureManager::smTexelsLoaded);
   registerMasterServerAddressVariable();

   Sim::init();
   ActionMap::createGlobalActionMap();
   ChunkFile::initChunkMappings();

   return runEntryScript(argc, argv);
}

void shutdownGame()
{
   if (Canvas != nullptr)
   {
      Canvas->endLevelSceneWindows();
   }
   FModManager::getInstance()->shutdown();
   Con::callFunction(1, "onExit");
   // The object tree is freed from its last group back, which can free profiles before the awake
   // controls that hold them: the canvas and its tree go first.
   if (Canvas != nullptr)
   {
      Canvas->deleteObject();
   }
   ServerQuery::clearServerList();
   Sim::shutdown();
   // A key held as the game ends (the one that quit it, say) is never released to a map.
   ActionMap::clearBreakTable();
   // Scripts may leave the audio layer's driver running; its sounds and buffers go with it.
   stopAudioDriver();
}

bool runEntryScript(S32 argc, const char** argv)
{
   Con::addVariable("useMulti", TypeBool, &sUseMulti);

   if (argc > 2 && strCompareNoCase(argv[1], "-project") == 0)
   {
      sUseMulti = true;
      char directory[Platform::MaxPathLength];
      if (Platform::makeFullPath(argv[2], directory, sizeof(directory)) == nullptr ||
          !Platform::setCurrentDirectory(directory))
      {
         // Going on would run whatever game the current directory holds.
         char message[Platform::MaxPathLength + 64];
         strFormat(message, sizeof(message), "Cannot enter the game folder \"%s\".", argv[2]);
         Platform::alertOK("Error", message);
         return false;
      }
      argv += 2;
      argc -= 2;
   }

   const char* currentDirectory = Platform::getCurrentDirectory();
   gResourceManager->setWriteablePath(currentDirectory);
   gResourceManager->addPath(currentDirectory);

   const char* scriptName = nullptr;
   char* script = nullptr;
   if (argc > 1 && argv[1][0] != '\0')
   {
      scriptName = argv[1];
      script = readScript(scriptName);
   }
   if (script == nullptr)
   {
      scriptName = DefaultEntryScript;
      script = readScript(scriptName);
   }
   if (script == nullptr)
   {
      char message[64];
      strFormat(message, sizeof(message), "Failed to open \"%s\".", DefaultEntryScript);
      Platform::alertOK("Error", message);
      return false;
   }

   enterScriptDirectory(scriptName);
   // A game whose entry script does not parse would wait for a quit that nothing can ask for.
   if (!CodeBlock::checkSyntax(StringTable::insert(scriptName), script))
   {
      memFree(script);
      Platform::alertOK("Error", ScriptParser::getErrorLine());
      return false;
   }
   Con::evaluate(script, scriptName);
   memFree(script);
   return true;
}
