/*
 * Owns the installed display devices and forwards mode, gamma and buffer calls to the current one.
 * The central path is setDevice, which shuts down the previous device, settles by preference
 * between OpenGL and D3D, activates the result and restores textures and gamma. The shared state
 * is in sVideo; its resolution and full-screen flag are records written through the state setters,
 * not read from the screen. Most calls that can change the mode are bracketed by CallInProgress,
 * so that deactivate and reactivate return at once if they arrive inside one.
 */
#include "platform/video.h"

#include "console/console.h"
#include "platform/gameInterface.h"
#include "platform/platformString.h"
#include "platform/serviceTrace.h"
#include "windows/glFunctions.h"
#include "platform/platform.h"

namespace
{
   struct VideoState
   {
      Vector<DisplayDevice*> devices;
      DisplayDevice* current = nullptr;
      Resolution resolution;
      bool fullScreen = false;
      bool callInProgress = false;
      // Set when setDevice shuts a device down and cleared by the next successful activation, so a
      // failed attempt in between does not lose the reload.
      bool texturesReleased = false;
      bool deactivated = false;
      bool reactivating = false;
      // -1 until the current device reported it.
      F32 baseGamma = -1.0f;
      // An offset that is added to baseGamma, not a gamma value of its own.
      F32 gammaCorrection = 0.0f;
   };

   VideoState sVideo;

   // Sets the flag for the length of a call into a device.
   class CallInProgress
   {
   public:
      CallInProgress() { sVideo.callInProgress = true; }
      ~CallInProgress() { sVideo.callInProgress = false; }
   };

   // The device must not be current. In setDevice this holds, because a current device other than
   // the requested one has been shut down and cleared by then, and a request for the unwanted
   // device is redirected instead.
   void removeDevice(DisplayDevice* device)
   {
      for (U32 i = 0; i < sVideo.devices.size(); i++)
      {
         if (sVideo.devices[i] == device)
         {
            sVideo.devices.erase(i);
            break;
         }
      }
      delete device;
   }

   // The mode that a redirection asks for: the preference when it holds numbers, the request
   // where it does not.
   Resolution preferredMode(bool fullScreen, U32 width, U32 height, U32 bpp)
   {
      S32 w = S32(width);
      S32 h = S32(height);
      S32 b = S32(bpp);
      // The variables start with the requested mode, so numbers that the preference lacks keep it:
      // a request for 800 600 32 with the preference "1024 768" gives 1024 768 32.
      strScan(Con::getVariable(fullScreen ? "$pref::Video::resolution" : "$pref::Video::windowedRes"),
              "%d %d %d", &w, &h, &b);
      return Resolution(U32(w), U32(h), U32(b));
   }

   // Goes through setDevice a second time with the other name. That pass cannot redirect again:
   // the new name is either the allowed one or D3D, which the preference step leaves alone.
   bool redirect(const char* name, bool fullScreen, U32 width, U32 height, U32 bpp)
   {
      const Resolution mode = preferredMode(fullScreen, width, height, bpp);
      return Video::setDevice(name, mode.w, mode.h, mode.bpp, fullScreen);
   }

   // The base gamma as the current device first reported it.
   bool readBaseGamma()
   {
      // Read once and then kept, because a later reading could already contain the correction that
      // was applied.
      if (sVideo.baseGamma != -1.0f)
      {
         return true;
      }
      F32 gamma = 0.0f;
      if (sVideo.current == nullptr || !sVideo.current->getGammaCorrection(gamma))
      {
         return false;
      }
      sVideo.baseGamma = gamma;
      return true;
   }

   void reportMaxTextureSize()
   {
      // Stays 0 when GL writes no answer, which leads to the warning below.
      GLint size = 0;
      glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
      if (size > 0)
      {
         Con::print("Max Texture Size reported as: %d", size);
      }
      else
      {
         Con::warn("Max Texture Size reported as: %d !", size);
      }
   }
}

bool DisplayDevice::setResolution(U32 width, U32 height, U32 bpp)
{
   return setScreenMode(width, height, bpp, Video::isFullScreen(), false, true);
}

bool DisplayDevice::toggleFullScreen()
{
   const Resolution mode = Video::getResolution();
   return setScreenMode(mode.w, mode.h, mode.bpp, !Video::isFullScreen(), false, true);
}

// Erases from the list itself, so switching a preference off later does not bring the modes back.
void DisplayDevice::filterResolutions()
{
   if (Con::getBoolVariable("$pref::Video::clipHigh", false))
   {
      // Walks backwards so that an erase does not shift entries still to be visited. The signed
      // index lets the loop end at -1, where it also starts for an empty list.
      for (S32 i = S32(mResolutionList.size()) - 1; i >= 0; i--)
      {
         // Exceeding one limit is enough: 1152 by 864 stays, while 1280 by 720 goes because of its
         // width.
         if (mResolutionList[i].w > 1152 || mResolutionList[i].h > 864)
         {
            mResolutionList.erase(U32(i));
         }
      }
   }
   if (Con::getBoolVariable("$pref::Video::only16", false))
   {
      for (S32 i = S32(mResolutionList.size()) - 1; i >= 0; i--)
      {
         if (mResolutionList[i].bpp == 32)
         {
            mResolutionList.erase(U32(i));
         }
      }
   }
}

const char* DisplayDevice::getResolutionList()
{
   filterResolutions();
   if (mResolutionList.empty())
   {
      return nullptr;
   }
   // Each number takes at most 11 characters, sign included, and two spaces and a tab follow from
   // the format: 36 per entry. Two entries thus get 73 bytes with the terminator.
   const U32 entrySize = 3 * 11 + 3;
   char* text = Con::allocReturnBuffer(mResolutionList.size() * entrySize + 1);
   text[0] = '\0';
   char entry[entrySize + 1];
   for (U32 i = 0; i < mResolutionList.size(); i++)
   {
      strFormat(entry, sizeof(entry), "%d %d %d\t", S32(mResolutionList[i].w),
                S32(mResolutionList[i].h), S32(mResolutionList[i].bpp));
      strAppend(text, entry);
   }
   // Replaces the tab after the last entry. The list is not empty here, so there is one.
   text[strLength(text) - 1] = '\0';
   return text;
}

// Searches from the end for an entry of the current depth that is no wider and has another height.
// With 640x480, 800x600 and 1024x768 at one depth and 800x600 current, the last is too wide, the
// middle has the same height, and the search stops at 640x480.
bool DisplayDevice::prevRes()
{
   const U32 count = mResolutionList.size();
   if (count == 0)
   {
      return false;
   }
   const Resolution current = Video::getResolution();
   U32 i = count - 1;
   for (; i > 0; i--)
   {
      const Resolution& entry = mResolutionList[i];
      if (entry.bpp == current.bpp && entry.w <= current.w && entry.h != current.h)
      {
         break;
      }
   }
   const Resolution& chosen = mResolutionList[i];
   // The loop never tests entry 0, where it ends without a match, so the depth is checked again
   // here. A different depth gives false and changes nothing.
   return chosen.bpp == current.bpp && Video::setResolution(chosen.w, chosen.h, chosen.bpp);
}

// Mirrors prevRes from the front: with the same three modes and 800x600 current, it passes the
// first two and arrives at 1024x768, the untested last entry.
bool DisplayDevice::nextRes()
{
   const U32 count = mResolutionList.size();
   if (count == 0)
   {
      return false;
   }
   const Resolution current = Video::getResolution();
   U32 i = 0;
   // The early return for an empty list keeps count - 1 from wrapping around.
   for (; i < count - 1; i++)
   {
      const Resolution& entry = mResolutionList[i];
      if (entry.bpp == current.bpp && entry.w >= current.w && entry.h != current.h)
      {
         break;
      }
   }
   const Resolution& chosen = mResolutionList[i];
   return chosen.bpp == current.bpp && Video::setResolution(chosen.w, chosen.h, chosen.bpp);
}

// Starts from an empty list, so devices must be installed after this call: those installed earlier
// are deleted.
void Video::init()
{
   destroy();
}

void Video::destroy()
{
   ServiceTrace::note("Video::destroy");
   // The current device is shut down while it still exists, and the pointer is cleared before the
   // list is deleted.
   if (sVideo.current != nullptr)
   {
      CallInProgress call;
      sVideo.current->shutdown();
   }
   sVideo.current = nullptr;
   for (U32 i = 0; i < sVideo.devices.size(); i++)
   {
      delete sVideo.devices[i];
   }
   sVideo.devices.clear();
}

// Takes ownership. A device may be installed only once, because destroy deletes each entry of the
// list.
bool Video::installDevice(DisplayDevice* device)
{
   if (device == nullptr)
   {
      return false;
   }
   sVideo.devices.push_back(device);
   return true;
}

bool Video::setDevice(const char* name, U32 width, U32 height, U32 bpp, bool fullScreen)
{
   Con::print("Setting device: %s", name);
   DisplayDevice* device = findDevice(name);
   DisplayDevice* openGL = findDevice("OpenGL");
   DisplayDevice* d3d = findDevice("D3D");
   // Without a D3D device to go to, OpenGL is the way the game opens its window.
   const bool allowOpenGL = Con::getBoolVariable("$pref::Video::allowOpenGL", false) || d3d == nullptr;
   const bool allowD3D = Con::getBoolVariable("$pref::Video::allowD3D", false);
   // Checked before anything is shut down, so an unknown name leaves the current device running.
   if (device == nullptr)
   {
      Con::warn("\"%s\" display device not found!", name);
      return false;
   }

   // The current device itself is not shut down: its activation replaces its own context.
   if (sVideo.current != nullptr && sVideo.current != device)
   {
      Con::print("Deactivating the previous display device...");
      if (Game != nullptr)
      {
         // Textures are released before the shutdown, while the device they were used with is
         // still up.
         Game->releaseTextures();
      }
      sVideo.texturesReleased = true;
      DisplayDevice* previous = sVideo.current;
      // A device is shut down once, and a device about to be freed is never left current.
      sVideo.current = nullptr;
      previous->shutdown();
   }

   const bool requestsOpenGL = strCompare(name, "OpenGL") == 0;
   const bool requestsD3D = strCompare(name, "D3D") == 0;
   bool skipPreference = false;
   // A D3D device exists in this branch, since allowOpenGL is true without one. A request for
   // OpenGL is sent there; with another request, the unwanted OpenGL device is deleted.
   if (openGL != nullptr && !allowOpenGL)
   {
      if (requestsOpenGL)
      {
         return redirect("D3D", fullScreen, width, height, bpp);
      }
      removeDevice(openGL);
      // With one of the two devices deleted there is no choice left to record, so appliedPref is
      // left as it was.
      skipPreference = true;
   }
   else if (d3d != nullptr)
   {
      if (!allowD3D)
      {
         if (requestsD3D)
         {
            return redirect("OpenGL", fullScreen, width, height, bpp);
         }
         removeDevice(d3d);
         skipPreference = true;
      }
      else if (requestsOpenGL && !Con::getBoolVariable("$pref::Video::preferOpenGL", false) &&
               !Con::getBoolVariable("$pref::Video::appliedPref", false))
      {
         // Set before the redirection, so the preference for D3D overrides an OpenGL request once;
         // while the variable stays set, a later request for OpenGL is honoured.
         Con::setBoolVariable("$pref::Video::appliedPref", true);
         return redirect("D3D", fullScreen, width, height, bpp);
      }
   }
   if (!skipPreference)
   {
      Con::setBoolVariable("$pref::Video::appliedPref", true);
   }

   Con::print("Activating the %s display device...", name);
   sVideo.current = device;
   bool result;
   {
      CallInProgress call;
      result = device->activate(width, height, bpp, fullScreen);
   }
   sVideo.deactivated = false;

   if (result)
   {
      if (sVideo.texturesReleased)
      {
         if (Game != nullptr)
         {
            Game->reloadTextures();
         }
         sVideo.texturesReleased = false;
      }
      if (readBaseGamma())
      {
         // With a base of 1.0 and a correction of 0.25 the device is given 1.25.
         device->setGammaCorrection(sVideo.baseGamma + sVideo.gammaCorrection);
      }
      Con::evaluate("resetCanvas();");
   }
   reportMaxTextureSize();
   return result;
}

bool Video::setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen)
{
   if (sVideo.current == nullptr)
   {
      return false;
   }
   CallInProgress call;
   // Zero means a default for each value separately: 0, 0, 0 asks for 1024 by 768 at 16 bits.
   return sVideo.current->setScreenMode(width != 0 ? width : 1024, height != 0 ? height : 768,
                                        bpp != 0 ? bpp : 16, fullScreen, false, true);
}

bool Video::setResolution(U32 width, U32 height, U32 bpp)
{
   if (sVideo.current == nullptr)
   {
      return false;
   }
   CallInProgress call;
   // A depth of 0 keeps the recorded one; width and height are passed on unchanged.
   return sVideo.current->setResolution(width, height, bpp != 0 ? bpp : sVideo.resolution.bpp);
}

bool Video::toggleFullScreen()
{
   if (sVideo.current == nullptr)
   {
      return false;
   }
   CallInProgress call;
   return sVideo.current->toggleFullScreen();
}

bool Video::prevRes()
{
   if (sVideo.current == nullptr)
   {
      return false;
   }
   CallInProgress call;
   return sVideo.current->prevRes();
}

bool Video::nextRes()
{
   if (sVideo.current == nullptr)
   {
      return false;
   }
   CallInProgress call;
   return sVideo.current->nextRes();
}

void Video::swapBuffers()
{
   if (sVideo.current != nullptr)
   {
      sVideo.current->swapBuffers();
   }
}

Resolution Video::getResolution()
{
   return sVideo.resolution;
}

bool Video::isFullScreen()
{
   return sVideo.fullScreen;
}

// Only records the mode that getResolution returns; no device is called.
void Video::setResolutionState(const Resolution& resolution)
{
   sVideo.resolution = resolution;
}

void Video::setFullScreenState(bool fullScreen)
{
   sVideo.fullScreen = fullScreen;
}

void Video::clearCurrentResolution()
{
   sVideo.resolution = Resolution();
   sVideo.fullScreen = false;
}

const char* Video::getDeviceList()
{
   if (sVideo.devices.empty())
   {
      return nullptr;
   }
   // One byte for the terminator, then each name with room for a tab. "OpenGL" and "D3D" give 1 +
   // 7 + 4 = 12, one more than needed, as no tab follows the last name.
   dsize_t size = 1;
   for (U32 i = 0; i < sVideo.devices.size(); i++)
   {
      size += strLength(sVideo.devices[i]->getName()) + 1;
   }
   char* text = Con::allocReturnBuffer(U32(size));
   text[0] = '\0';
   for (U32 i = 0; i < sVideo.devices.size(); i++)
   {
      if (i > 0)
      {
         strAppend(text, "\t");
      }
      strAppend(text, sVideo.devices[i]->getName());
   }
   return text;
}

// The comparison is exact, case included, and the first match in order of installation wins.
DisplayDevice* Video::findDevice(const char* name)
{
   for (U32 i = 0; i < sVideo.devices.size(); i++)
   {
      if (strCompare(sVideo.devices[i]->getName(), name) == 0)
      {
         return sVideo.devices[i];
      }
   }
   return nullptr;
}

DisplayDevice* Video::getCurrentDevice()
{
   return sVideo.current;
}

const char* Video::getResolutionList()
{
   return sVideo.current != nullptr ? sVideo.current->getResolutionList() : nullptr;
}

const char* Video::getDriverInfo()
{
   return sVideo.current != nullptr ? sVideo.current->getDriverInfo() : nullptr;
}

bool Video::getGammaCorrection(F32& gamma)
{
   return sVideo.current != nullptr && sVideo.current->getGammaCorrection(gamma);
}

bool Video::setGammaCorrection(F32 gamma)
{
   return sVideo.current != nullptr && sVideo.current->setGammaCorrection(gamma);
}

bool Video::setVerticalSync(bool on)
{
   return sVideo.current != nullptr && sVideo.current->setVerticalSync(on);
}

// Corrections do not add up: 0.2 followed by 0.3 gives the base plus 0.3. The value is stored even
// when no base can be read, and setDevice then uses it at the next successful activation.
void Video::applyGammaCorrection(F32 correction)
{
   if (correction != sVideo.gammaCorrection && readBaseGamma())
   {
      sVideo.current->setGammaCorrection(sVideo.baseGamma + correction);
   }
   sVideo.gammaCorrection = correction;
}

void Video::deactivate()
{
   // A device call under way must not have a second mode change started inside it.
   if (sVideo.callInProgress)
   {
      return;
   }
   if (sVideo.current != nullptr && sVideo.fullScreen)
   {
      CallInProgress call;
      sVideo.current->restoreDesktopMode();
   }
   Platform::suspendGameWindow();
   sVideo.deactivated = true;
}

void Video::reactivate()
{
   if (sVideo.callInProgress)
   {
      return;
   }
   sVideo.reactivating = true;
   if (sVideo.current != nullptr)
   {
      CallInProgress call;
      // Both values are copied first, because the switch to windowed mode may update the recorded
      // state, and the return to full screen below depends on the old flag.
      const Resolution mode = sVideo.resolution;
      const bool fullScreen = sVideo.fullScreen;
      sVideo.current->setScreenMode(mode.w, mode.h, mode.bpp, false, false, true);
      if (fullScreen)
      {
         sVideo.current->setScreenMode(mode.w, mode.h, mode.bpp, true, false, true);
      }
   }
   sVideo.reactivating = false;
   sVideo.deactivated = false;
   Platform::resumeGameWindow();
}

bool Video::isDeactivated()
{
   return sVideo.deactivated;
}

bool Video::isReactivating()
{
   return sVideo.reactivating;
}

void Video::resetForTests()
{
   // Deletes the devices first; assigning a fresh state alone would lose their pointers.
   destroy();
   sVideo = VideoState();
}

const char* Platform::getFontCharSetName()
{
   return "ansi";
}
