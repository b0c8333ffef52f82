#include "game/voriDadi.h"
#include "host/hostDisplay.h"
#include "host/hostProcess.h"
#include "host/hostWindow.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"

S32 Platform::winMain(S32 argc, const char** argv)
{
   // The system hands the arguments over split already; the first names the executable by its
   // full path.
   const char* path = Host::getExecutablePath();
   if (argc > 0 && path[0] != '\0')
   {
      argv[0] = path;
   }

   Host::DesktopMode desktop;
   if (Host::getDesktopMode(desktop) && (desktop.width < 1024 || desktop.height < 768))
   {
      alertOK("Resolution Not Supported!",
              "Resolution Width less than 1024 or Resoulution Height less than 768, is not supported.");
      Host::releaseVideo();
      return 0;
   }
   const S32 result = run(argc, argv);
   // A start that ended early never reached the platform's shutdown.
   Host::releaseVideo();
   return result;
}
