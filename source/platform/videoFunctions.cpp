/*
 * Gives scripts their control over the display. Script arguments arrive as strings starting at
 * argv[1], so the minimum and maximum counts in a ConsoleFunction are one higher than the number
 * of values a script passes. The bodies convert the strings, take some omitted values from the
 * current mode, and hand the request to the Video layer, while desktop and window requests go to
 * Platform. No state is kept here: the mode, the full-screen flag and the devices belong to the
 * Video layer. registerVideoFunctions lists the functions for the console.
 */
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"
#include "platform/video.h"
#include "platform/platformWindow.h"

namespace
{
   // Shared by getRes and getDesktopResolution so that both give scripts the same "w h bpp" form,
   // for example "1024 768 32". The 40 bytes cover the worst case: three signed 32-bit numbers of
   // up to 11 characters, two spaces and the terminator make 36. The buffer comes from the console
   // and is not freed here.
   const char* formatResolution(S32 width, S32 height, S32 bpp)
   {
      char* text = Con::allocReturnBuffer(40);
      strFormat(text, 40, "%d %d %d", width, height, bpp);
      return text;
   }
}

ConsoleFunction(
   setDisplayDevice, bool, 2, 6,
   "( deviceName [, width [ , height [, bpp [, fullScreen ]]]] ) Use the setDisplayDevice function to "
   "select a display device and to set the initial width, height and bits-per-pixel (bpp) setting, "
   "as well as whether the application is windowed or in fullScreen.\nIf no resolution information "
   "is specified, the first legal resolution on this device's resolution list will be used. "
   "Furthermore, for each optional argument if the subsequent arguments are not specified, the "
   "first matching case will be used. Lastly, if the application is not told to display in full "
   "screen, but the device only supports windowed, the application will be forced into windowed "
   "mode.\n@param deviceName A supported display device name.\n@param width Resolution width in "
   "pixels.\n@param height Resolution height in pixels.\n@param bpp Pixel resolution in "
   "bits-per-pixel (16 or 32).\n@param fullScreen A boolean value. If set to true, the application "
   "displays in full- screen mode, otherwise it will attempt to display in windowed mode.\n@return "
   "Returns true on success, false otherwise.\n@sa getDesktopResolution, getDisplayDeviceList, "
   "getResolutionList, nextResolution, prevResolution, setRes, setScreenMode, switchBitDepth")
{
   // The current mode stands in for each argument left out, so a script can change just the
   // leading values. With 1024 768 32 windowed as the current mode, a call with a device name and
   // 800 asks for 800 768 32 windowed. Arguments are positional: to pass a depth, the width and
   // height must be given too.
   const Resolution current = Video::getResolution();
   const U32 width = argc > 2 ? U32(strToInt(argv[2])) : current.w;
   const U32 height = argc > 3 ? U32(strToInt(argv[3])) : current.h;
   const U32 bpp = argc > 4 ? U32(strToInt(argv[4])) : current.bpp;
   // Without a fifth value the window state carries over, so changing device or size does not by
   // itself leave or enter full screen.
   const bool fullScreen = argc > 5 ? strToBool(argv[5]) : Video::isFullScreen();
   return Video::setDevice(argv[1], width, height, bpp, fullScreen);
}

ConsoleFunction(
   setScreenMode, bool, 5, 5,
   "( width , height , bpp , fullScreen ) Use the setScreenMode function to set the screen to the "
   "specified width, height, and bits-per-pixel (bpp). Additionally, if fullScreen is set to true "
   "the engine will attempt to display the application in full-screen mode, otherwise it will "
   "attempt to used windowed mode.\n@param width Resolution width in pixels.\n@param height "
   "Resolution height in pixels.\n@param bpp Pixel resolution in bits-per-pixel (16 or 32).\n@param "
   "fullScreen A boolean value. If set to true, the application displays in full- screen mode, "
   "otherwise it will attempt to display in windowed mode.\n@return Returns true if successful, "
   "otherwise false.\n@sa getDesktopResolution, getDisplayDeviceList, getResolutionList, "
   "nextResolution, prevResolution, setDisplayDevice, setRes, switchBitDepth")
{
   // All four values are mandatory here (both counts are 5), so unlike setDisplayDevice and setRes
   // there is no fallback to the current mode.
   return Video::setScreenMode(U32(strToInt(argv[1])), U32(strToInt(argv[2])), U32(strToInt(argv[3])),
                               strToBool(argv[4]));
}

ConsoleFunction(toggleFullScreen, bool, 1, 1,
                "() Use the toggleFullScreen function to switch from full-screen mode to windowed, "
                "or vice versa.\n@return Returns true on success, false otherwise")
{
   return Video::toggleFullScreen();
}

ConsoleFunction(isFullScreen, bool, 1, 1,
                "() Use the isFullScreen function to determine if the current application is "
                "displayed in full-screen mode.\n@return Returns true if the engine is currently "
                "displaying full-screen, otherwise returns false")
{
   return Video::isFullScreen();
}

ConsoleFunction(switchBitDepth, bool, 1, 1,
                "() Use the switchBitDepth function to toggle the bits-per-pixel (bpp) pixel "
                "resolution between 16 and 32.\n@return Returns true on success, false "
                "otherwise.\n@sa getDesktopResolution, getDisplayDeviceList, getResolutionList, "
                "nextResolution, prevResolution, setDisplayDevice, setRes")
{
   // A windowed application is turned away before the Video layer is asked, leaving the mode as it
   // is; the script sees false plus a warning in the console.
   if (!Video::isFullScreen())
   {
      Con::warn("Can only switch bit depth in full-screen mode!");
      return false;
   }
   const Resolution current = Video::getResolution();
   // Width and height stay the same and only the depth flips. The test is for 16 alone: 16 becomes
   // 32, and whatever else is current, 32 included, becomes 16.
   return Video::setResolution(current.w, current.h, current.bpp == 16 ? 32 : 16);
}

ConsoleFunction(prevResolution, bool, 1, 1,
                "() Use the prevResolution function to switch to the previous valid (lower) "
                "resolution for the current display device.\n@return Returns true if switch was "
                "successful, false otherwise.\n@sa getDesktopResolution, nextResolution, "
                "getResolutionList, setRes, setScreenMode, switchBitDepth")
{
   // The step stays within the current depth and follows the order of the device's resolution
   // list, so it does not switch between 16 and 32 bits; switchBitDepth does that.
   return Video::prevRes();
}

ConsoleFunction(nextResolution, bool, 1, 1,
                "() Use the nextResolution function to switch to the next valid (higher) "
                "resolution for the current display device.\n@return Returns true if switch was "
                "successful, false otherwise.\n@sa getDesktopResolution, prevResolution, "
                "getResolutionList, setRes, setScreenMode, switchBitDepth")
{
   return Video::nextRes();
}

ConsoleFunction(getRes, const char*, 1, 1,
                "Get the width, height, and bitdepth of the screen.@return A string formatted as "
                "\"<width> <height> <bitdepth>\"")
{
   const Resolution current = Video::getResolution();
   // The casts match the signed parameters of formatResolution, since a Resolution holds unsigned
   // values.
   return formatResolution(S32(current.w), S32(current.h), S32(current.bpp));
}

ConsoleFunction(setRes, bool, 3, 4,
                "( width , height , bpp ) Use the setRes function to set the screen to the "
                "specified width, height, and bits-per-pixel (bpp).\n@param width Resolution width "
                "in pixels.\n@param height Resolution height in pixels.\n@param bpp Pixel "
                "resolution in bits-per-pixel (16 or 32).\n@return Returns true if successful, "
                "otherwise false.\n@sa getDesktopResolution, getDisplayDeviceList, "
                "getResolutionList, nextResolution, prevResolution, setDisplayDevice, "
                "setScreenMode, switchBitDepth")
{
   // An omitted depth becomes 0, which fails the test below and so takes the same path as an
   // unsupported one. At a current depth of 32, both 800 600 and 800 600 24 end up as a request
   // for 800 600 32.
   U32 bpp = argc > 3 ? U32(strToInt(argv[3])) : 0;
   if (bpp != 16 && bpp != 32)
   {
      bpp = Video::getResolution().bpp;
   }
   // Only size and depth are passed on; the full-screen choice is not part of this request, which
   // is what separates it from setScreenMode.
   return Video::setResolution(U32(strToInt(argv[1])), U32(strToInt(argv[2])), bpp);
}

ConsoleFunction(
   getDesktopResolution, const char*, 1, 1,
   "() Use the getDesktopResolution function to determine the current resolution of the desktop "
   "(not the application).\nTo get the current resolution of a windowed display of the orbrix game "
   "engine, simply examine the global variable '$pref::Video::resolution'.\n@return Returns a string "
   "containing the current desktop resolution, including the width height and the current bits per "
   "pixel.\n@sa getDisplayDeviceList, getResolutionList, nextResolution, prevResolution, "
   "setDisplayDevice, setRes, setScreenMode, switchBitDepth")
{
   // Asks the platform instead of the Video layer, so the answer describes the desktop and needs
   // no current device.
   const DesktopResolution desktop = Platform::getDesktopResolution();
   return formatResolution(desktop.width, desktop.height, desktop.bitsPerPixel);
}

ConsoleFunction(getDisplayDeviceList, const char*, 1, 1,
                "() Use the getDisplayDeviceList function to get a list of valid display "
                "devices.\n@return Returns a tab separated list of valid display devices.\n@sa "
                "getDesktopResolution, getResolutionList, setRes, setScreenMode, switchBitDepth")
{
   const char* list = Video::getDeviceList();
   // The list is nullptr when no device is installed; the script then gets a string literal, so
   // the console is not handed a null pointer.
   return list != nullptr ? list : "";
}

ConsoleFunction(
   getResolutionList, const char*, 2, 2,
   "( devicename ) Use the getResolutionList function to get a semicolon separated list of legal "
   "resolutions for a specified device.\nResolutions are always in the form: width height bpp, where "
   "width and height are in pixels and bpp is bits-per-pixel.\n@param deviceName A string containing "
   "a supported display device.\n@return Returns a tab separated list of valid display resolutions "
   "for devicename.\n@sa getDesktopResolution, getDisplayDeviceList, setRes, setScreenMode, "
   "switchBitDepth")
{
   // The lookup covers every installed device, not just the current one, so a script can inspect a
   // device's modes before selecting it with setDisplayDevice.
   DisplayDevice* device = Video::findDevice(argv[1]);
   if (device == nullptr)
   {
      Con::warn("\"%s\" display device not found!", argv[1]);
      return "";
   }
   // This is more than a read: building the list applies the clipHigh and only16 preferences to
   // the device itself, and modes dropped by them stay dropped even if the preferences are changed
   // later.
   const char* list = device->getResolutionList();
   return list != nullptr ? list : "";
}

ConsoleFunction(getVideoDriverInfo, const char*, 1, 1,
                "() Use the getVideoDriverInfo function to dump information on the video driver to "
                "the console.\n@return No return value")
{
   const char* info = Video::getDriverInfo();
   // The driver text reaches the script as the return value, and this function prints nothing
   // itself. A null answer is replaced just as in getDisplayDeviceList.
   return info != nullptr ? info : "";
}

ConsoleFunction(isDeviceFullScreenOnly, bool, 2, 2,
                "( devicename ) Use the isDeviceFullScreenOnly function to determine if the device "
                "specified in devicename is for full screen display only, or whether it supports "
                "windowed mode too.\n@param deviceName A string containing a supported display "
                "device.\n@return Returns true if the device can only display full scree, false "
                "otherwise.\n@sa getResolutionList")
{
   DisplayDevice* device = Video::findDevice(argv[1]);
   // An unknown name also answers false, the same value as a device that can run in a window. The
   // warning is what tells the two cases apart.
   if (device == nullptr)
   {
      Con::warn("\"%s\" display device not found!", argv[1]);
      return false;
   }
   return device->isFullScreenOnly();
}

ConsoleFunction(videoSetGammaCorrection, void, 2, 2,
                "( gamma ) Use the videoSetGammaCorrection function to adjust the gamma for the "
                "video card.\nThe card will revert to it's default gamma setting as long as the "
                "application closes normally\n@param gamma A floating-point value between 0.0 and "
                "1.0.\n@return No return value.")
{
   F32 gamma = strToFloat(argv[1]);
   // Values outside 0 to 1 are pulled to the nearer end, which keeps the correction computed next
   // between -0.5 and 0.5.
   gamma = gamma < 0.0f ? 0.0f : gamma > 1.0f ? 1.0f : gamma;
   // The script's scale is centred on 0.5 and turned round: 0.5 gives a correction of 0, 0 gives
   // 0.5 and 1 gives -0.5. An input of 1.7 is clamped to 1 first and so also gives -0.5. The Video
   // layer keeps this value and applies it again after each activation, so scripts need not repeat
   // the call after a device change.
   Video::applyGammaCorrection(0.5f - gamma);
}

ConsoleFunction(
   setVerticalSync, bool, 2, 2,
   "( enable ) Use the setVerticalSync function to force the framerate to sync up with the vertical "
   "refresh rate.\nThis is used to reduce excessive swapping/rendering. There is generally no "
   "purpose in rendering any faster than the monitor will support. Those extra 'ergs' can be used "
   "for something else\n@param enable A boolean value. If set to true, the engine will only swap "
   "front and back buffers on or before a vertical refresh pass.\n@return Returns true on success, "
   "false otherwise.")
{
   return Video::setVerticalSync(strToBool(argv[1]));
}

ConsoleFunction(minimizeWindow, void, 1, 1, "minimizeWindow() - Minimize the game window")
{
   // Goes straight to the platform window; nothing in this function touches the Video layer's mode
   // or its deactivated state.
   Platform::minimizeWindow();
}

ConsoleFunction(restoreWindow, void, 1, 1, "restoreWindow() - Restore the game window")
{
   Platform::restoreWindow();
}

// Holds one line for each ConsoleFunction above, in the same order. Keep the two in step when
// adding, renaming or removing a function.
void registerVideoFunctions()
{
   ConsoleDeclare(setDisplayDevice);
   ConsoleDeclare(setScreenMode);
   ConsoleDeclare(toggleFullScreen);
   ConsoleDeclare(isFullScreen);
   ConsoleDeclare(switchBitDepth);
   ConsoleDeclare(prevResolution);
   ConsoleDeclare(nextResolution);
   ConsoleDeclare(getRes);
   ConsoleDeclare(setRes);
   ConsoleDeclare(getDesktopResolution);
   ConsoleDeclare(getDisplayDeviceList);
   ConsoleDeclare(getResolutionList);
   ConsoleDeclare(getVideoDriverInfo);
   ConsoleDeclare(isDeviceFullScreenOnly);
   ConsoleDeclare(videoSetGammaCorrection);
   ConsoleDeclare(setVerticalSync);
   ConsoleDeclare(minimizeWindow);
   ConsoleDeclare(restoreWindow);
}
