// The game's script functions: screenshots, platform services, journals, clocks, the preferences
// folder and the executable's version.

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "game/gameVersion.h"
#include "gui/core/guiCanvas.h"
#include "net/net.h"
#include "platform/gameInterface.h"
#include "platform/platformInput.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"
#include "sim/simManager.h"

#include <cstring>
#include <memory>

// Gives scripts short entry points to the canvas, mouse lock, network port, journals, clocks,
// preferences folder and build facts. Arguments arrive as strings, are converted where needed and
// handed to the engine object that does the work. A screenshot takes two stages: the file is
// opened at once, and a callback given to the canvas later fills it from the captured pixels. The
// two register functions at the end share out all the definitions between them, so a new script
// function needs a line in one of them.
ConsoleFunction(screenShot, void, 3, 3,
                "(string file, string format) Saves the frame on screen as a JPEG when format is \"JPEG\", "
                "else as a PNG.")
{
   // The callback below holds its own reference to this stream, so the file stays open for as long
   // as the canvas keeps the callback, even after this function has returned.
   auto stream = std::make_shared<FileStream>();
   // The null test comes first, so a missing resource manager ends in the same message as a file
   // that does not open.
   if (!gResourceManager || !gResourceManager->openFileForWrite(argv[1], *stream))
   {
      Con::print("Failed to open file '%s'.", argv[1]);
      return;
   }
   if (!Canvas)
   {
      return;
   }
   // The comparison is exact and case-sensitive: "jpeg" or "JPG" gives a PNG.
   const bool jpeg = std::strcmp(argv[2], "JPEG") == 0;
   Canvas->captureFrame(
      [stream, jpeg](U32 width, U32 height, const U8* pixels)
      {
         GBitmap bitmap;
         bitmap.allocate(GBitmap::RGB, width, height, false);
         // Three bytes a pixel, matching the RGB bitmap, with no padding between rows: a width of
         // 640 gives 1920 bytes.
         const U32 rowBytes = width * 3;
         // The screen is read bottom row first; the image file starts with the top row.
         for (U32 row = 0; row < height; ++row)
         {
            // For a 640 by 480 frame, row 0 is copied from source row 479, at byte 919680, and row
            // 479 from byte 0. Widening to size_t before the multiplication keeps the offset of a
            // large frame from wrapping at 32 bits.
            std::memcpy(bitmap.getAddress(0, row), pixels + size_t(height - 1 - row) * rowBytes, rowBytes);
         }
         if (jpeg)
         {
            bitmap.writeJPEG(*stream);
         }
         else
         {
            bitmap.writePNG(*stream);
         }
      });
}

ConsoleFunction(lockMouse, void, 2, 2, "(bool isLocked) Keeps the cursor inside the game window while set.")
{
   Platform::setMouseLocked(strToBool(argv[1]));
}

ConsoleFunction(setNetPort, bool, 2, 2, "(int port) Opens the game's network port; false when it cannot.")
{
   return Net::openPort(strToInt(argv[1]));
}

ConsoleFunction(saveJournal, void, 2, 2,
                "(string fileName) Records every event from now on into the journal file.")
{
   Game->saveJournal(argv[1]);
}

ConsoleFunction(playJournal, void, 2, 3,
                "(string fileName, bool break=false) Plays a journal back in place of live input; with break "
                "the game stops at its end.")
{
   // The function's own name counts as an argument, so argc is 3 only when the script passes the
   // break flag.
   const bool doBreak = argc > 2 ? strToBool(argv[2]) : false;
   Game->playJournal(argv[1], doBreak);
}

ConsoleFunction(getSimTime, S32, 1, 1, "() The simulation time in milliseconds.")
{
   return S32(Sim::getCurrentTime());
}

ConsoleFunction(getRealTime, S32, 1, 1, "() The system's millisecond tick count.")
{
   return S32(Platform::getRealMilliseconds());
}

ConsoleFunction(setCompanyAndProduct, void, 3, 3,
                "(string company, string product) Names the folder of the game's preferences and mounts it.")
{
   StringTableEntry company = StringTable::insert(argv[1]);
   StringTableEntry product = StringTable::insert(argv[2]);
   // Both variables are set before the path is built, so they hold the new names even when the
   // folder turns out too long to mount.
   Con::setVariable("Game::CompanyName", company);
   Con::setVariable("Game::ProductName", product);

   char path[1024];
   const S32 length =
      strFormat(path, sizeof(path), "%s/%s/%s", Platform::getUserDataDirectory(), company, product);
   // A result of 1024 or more means the text was cut to fit the buffer. Returning here keeps a
   // shortened path, which would name some other folder, from being mounted.
   if (length >= S32(sizeof(path)))
   {
      Con::error("setCompanyAndProduct - the preferences folder name is too long.");
      return;
   }
   gResourceManager->addPath(path);
}

ConsoleFunction(getVersionNumber, S32, 1, 1, "() The engine's version as a number.")
{
   return S32(GameVersionNumber);
}

ConsoleFunction(getVersionString, const char*, 1, 1, "() The engine's name and version.")
{
   return "Orbrix Game Builder 1.1.5 (OGE 1.4.2)";
}

ConsoleFunction(getCompileTimeString, const char*, 1, 1, "() When the executable was built.")
{
   return "Dec 21 2010 at 16:29:52";
}

ConsoleFunction(getBuildString, const char*, 1, 1, "() The kind of build: Release or Debug.")
{
   return "Release";
}

ConsoleFunction(isDebugBuild, bool, 1, 1, "() Whether this is a debug build.")
{
   return false;
}

ConsoleFunction(isToolBuild, bool, 1, 1, "() Whether this build holds the editing tools.")
{
   return false;
}

ConsoleFunction(OpenALRegisterExtensions, void, 1, 1, "() Kept for older scripts; does nothing.") {}

// Declared inside the Platform group, which other files share.
void registerGamePlatformFunctions()
{
   ConsoleDeclare(screenShot);
   ConsoleDeclare(lockMouse);
   ConsoleDeclare(setNetPort);
   ConsoleDeclare(saveJournal);
   ConsoleDeclare(playJournal);
   ConsoleDeclare(getSimTime);
   ConsoleDeclare(getRealTime);
   ConsoleDeclare(setCompanyAndProduct);
}

void registerCompileInformationFunctions()
{
   ConsoleGroupBegin(CompileInformation,
                     "Functions to get version information about the current executable.");
   ConsoleDeclare(getVersionNumber);
   ConsoleDeclare(getVersionString);
   ConsoleDeclare(getCompileTimeString);
   ConsoleDeclare(getBuildString);
   ConsoleDeclare(isDebugBuild);
   ConsoleDeclare(isToolBuild);
   ConsoleGroupEnd(CompileInformation);
   // Declared after the group has ended, so it is not listed among the version functions.
   ConsoleDeclare(OpenALRegisterExtensions);
}
