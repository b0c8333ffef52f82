/*
 * Gives device tests a known start and leaves nothing of them behind. The constructor registers
 * the fake libraries, resets the video state, clears the preferences and only then reads the
 * desktop and fills in the driver strings. Lookups through exports() end in the recorders, so
 * tests can read afterwards which GL calls a device made.
 */
#pragma once
// A display device test: a scripted screen (1920x1080x32 desktop), a GL library pair
// "opengl32"/"glu32" served by recorders (its pixel format described as the host's), no video
// device, no window and the video preferences cleared.

#include "glTestFixture.h"

#include "support/recordingGL.h"
#include "support/scriptedScreen.h"

#include "host/hostLibrary.h"
#include "platform/video.h"
#include "windows/openGLDevice.h"
#include "windows/winPlatformState.h"
#include "platform/platformWindow.h"

#include <algorithm>

class DisplayDeviceTest : public GLTableTest
{
protected:
   DisplayDeviceTest()
   {
      HostLibrary::setFakeLibrary("opengl32", &exports);
      HostLibrary::setFakeLibrary("glu32", &exports);
      resetVideo();
      for (const char* name : kPreferences)
      {
         Con::setVariable(name, "");
      }
      // Set in the saved table as well as the live one, so copying saved cells back does not bring
      // the recorder's version in again.
      gGL.wglDescribePixelFormat = gGLSaved.wglDescribePixelFormat = &ScriptedScreen::describeFormat;
      Platform::getDesktopResolution();
      recording.strings[GL_VENDOR] = "Scripted";
      recording.strings[GL_RENDERER] = "Recorder";
      recording.strings[GL_VERSION] = "1.4";
      recording.strings[GL_EXTENSIONS] = "GL_ARB_multitexture";
      recording.numbers[GL_MAX_TEXTURE_SIZE] = 2048;
      recording.numbers[GL_MAX_TEXTURE_UNITS_ARB] = 2;
   }

   ~DisplayDeviceTest() override
   {
      // The video state goes first, while the fake libraries are still registered.
      resetVideo();
      HostLibrary::setFakeLibrary("opengl32", nullptr);
      HostLibrary::setFakeLibrary("glu32", nullptr);
   }

   // Runs at both ends of a test, because the window state and the OpenGLDevice probe results are
   // static and would carry over.
   static void resetVideo()
   {
      Video::resetForTests();
      winState.appWindow = nullptr;
      winState.appDC = nullptr;
      winState.hGLRC = nullptr;
      OpenGLDevice::smFullScreenProbeDone = false;
      OpenGLDevice::smHas16BitModes = false;
      OpenGLDevice::smHas32BitModes = false;
      OpenGLDevice::smCanSwitchBitDepth = false;
      OpenGLDevice::smAccelerated16Bit = false;
   }

   static void* exports(const char* name)
   {
      // The one name not served by a recorder: pixel formats are described by the scripted screen.
      if (std::string(name) == "wglDescribePixelFormat")
      {
         return reinterpret_cast<void*>(&ScriptedScreen::describeFormat);
      }
      return RecordingGLCells::find(name);
   }

   static constexpr const char* kPreferences[] = {
      "$pref::Video::allowOpenGL", "$pref::Video::allowD3D", "$pref::Video::preferOpenGL",
      "$pref::Video::appliedPref", "$pref::Video::resolution", "$pref::Video::windowedRes",
      "$pref::Video::fullScreen", "$pref::Video::clipHigh", "$pref::Video::only16",
      "$pref::Video::displayDevice", "$pref::Video::profiledVendor", "$pref::Video::profiledRenderer",
      "$pref::Video::defaultsVendor", "$pref::Video::defaultsRenderer", "$DisableSystemProfiling",
      "$pref::Video::deleteContext", "$pref::Video::disableVerticalSync"};

   ScriptedScreen screen;
   RecordingGL recording;
};
