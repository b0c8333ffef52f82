#pragma once
// OpenAL Soft served to the audio layer with its playback device replaced by a loopback device,
// which mixes only when the test renders: sources play exactly as far as the test says, and the
// rendered samples are what a listener would hear. A source limit below 16 stands for a driver
// that grants fewer sources.

#include "host/hostLibrary.h"
#include "host/hostOpenAL.h"

#include <algorithm>
#include <string>
#include <vector>

class LoopbackOpenAL
{
public:
   static constexpr int Rate = 44100;

   explicit LoopbackOpenAL(int sourceLimit = 256)
   {
      sReal = HostLibrary::load("OpenAl32");
      sSourceLimit = sourceLimit;
      HostLibrary::bind(sReal, "alcLoopbackOpenDeviceSOFT", sLoopbackOpen);
      HostLibrary::bind(sReal, "alcRenderSamplesSOFT", sRender);
      HostLibrary::bind(sReal, "alcCreateContext", sCreateContext);
      HostLibrary::bind(sReal, "alGenSources", sGenSources);
      HostLibrary::bind(sReal, "alGetError", sGetError);
      HostLibrary::setFakeLibrary("OpenAl32", &exports);
   }
   ~LoopbackOpenAL() { HostLibrary::setFakeLibrary("OpenAl32", nullptr); }
   LoopbackOpenAL(const LoopbackOpenAL&) = delete;
   LoopbackOpenAL& operator=(const LoopbackOpenAL&) = delete;

   // Mixes milliseconds of sound; the interleaved stereo samples.
   static std::vector<short> render(int milliseconds)
   {
      std::vector<short> samples(size_t(Rate) * milliseconds / 1000 * 2);
      if (sDevice != nullptr)
      {
         sRender(sDevice, samples.data(), ALCsizei(samples.size() / 2));
      }
      return samples;
   }

   static int peak(const std::vector<short>& samples)
   {
      int most = 0;
      for (short sample : samples)
      {
         most = std::max(most, sample < 0 ? -int(sample) : int(sample));
      }
      return most;
   }

private:
   static void* exports(const char* name)
   {
      if (std::string(name) == "alcOpenDevice")
      {
         return reinterpret_cast<void*>(&openDevice);
      }
      if (std::string(name) == "alcCreateContext")
      {
         return reinterpret_cast<void*>(&createContext);
      }
      if (std::string(name) == "alGenSources")
      {
         return reinterpret_cast<void*>(&genSources);
      }
      if (std::string(name) == "alGetError")
      {
         return reinterpret_cast<void*>(&getError);
      }
      return HostLibrary::find(sReal, name);
   }

   // More sources than the limit at once are refused as a driver out of voices refuses them.
   static void genSources(ALsizei count, ALuint* names)
   {
      if (count > sSourceLimit)
      {
         sPendingError = AL_INVALID_VALUE;
         return;
      }
      sGenSources(count, names);
   }

   static ALenum getError()
   {
      const ALenum pending = sPendingError;
      sPendingError = AL_NO_ERROR;
      const ALenum error = sGetError();
      return pending != AL_NO_ERROR ? pending : error;
   }

   static ALCdevice* openDevice(const ALCchar*)
   {
      sDevice = sLoopbackOpen(nullptr);
      return sDevice;
   }

   static ALCcontext* createContext(ALCdevice* device, const ALCint*)
   {
      const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                   ALC_FREQUENCY, Rate, 0};
      return sCreateContext(device, attributes);
   }

   static inline void* sReal = nullptr;
   static inline ALCdevice* sDevice = nullptr;
   static inline int sSourceLimit = 256;
   static inline LPALCLOOPBACKOPENDEVICESOFT sLoopbackOpen = nullptr;
   static inline LPALCRENDERSAMPLESSOFT sRender = nullptr;
   static inline decltype(&::alcCreateContext) sCreateContext = nullptr;
   static inline decltype(&::alGenSources) sGenSources = nullptr;
   static inline decltype(&::alGetError) sGetError = nullptr;
   static inline ALenum sPendingError = AL_NO_ERROR;
};
