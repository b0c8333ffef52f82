/*
 * Answers the audio calls of other subsystems without making any sound: profile sources come back
 * as handle 0, and play and stop do nothing. Once setStreamSource has supplied a source, the file
 * name "oggMixedStream" gets one fixed handle, which alxFindAudioStreamSource turns back into that
 * source. Buffer data goes to a sink if one is set. The rest registers AudioProfile and a console
 * field type that finds a profile by the text given and stores its pointer.
 */
#include "audio/audioStandIns.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

ImplementConsoleClass(AudioProfile);

S32 TypeAudioProfilePtr = -1;

AudioHandle alxCreateSourceFromProfile(const AudioProfile*, const MatrixF*)
{
   return 0;
}

void alxPlayHandle(AudioHandle) {}

// ---- Streaming sources for the video texture's sound -----------------------------------------------

namespace
{
   // A streaming handle has bit 30 set.
   constexpr AudioHandle TestStreamHandle = 0x40000001;
   OggMixedStreamSource* sTestStreamSource = nullptr;
   AudioStandIns::BufferDataSink sBufferDataSink = nullptr;
}

AudioHandle alxCreateSourceFromDescription(const AudioDescriptionData*, const char* fileName, const MatrixF*,
                                           void*)
{
   if (sTestStreamSource && strCompareNoCase(fileName, "oggMixedStream") == 0)
   {
      return TestStreamHandle;
   }
   return 0;
}

OggMixedStreamSource* alxFindAudioStreamSource(AudioHandle handle)
{
   // The handle can outlive the source: after setStreamSource(nullptr) it still matches but gives
   // null.
   return handle == TestStreamHandle ? sTestStreamSource : nullptr;
}

void alxStopHandle(AudioHandle) {}

void alBufferData(U32 buffer, S32 format, const void* data, S32 size, S32 frequency)
{
   if (sBufferDataSink)
   {
      sBufferDataSink(buffer, format, data, size, frequency);
   }
}

void AudioStandIns::setStreamSource(OggMixedStreamSource* source)
{
   // The pointer is only borrowed, so it must be cleared here before the source is destroyed.
   sTestStreamSource = source;
}

void AudioStandIns::setBufferDataSink(BufferDataSink sink)
{
   sBufferDataSink = sink;
}

namespace
{
   class ConsoleTypeTypeAudioProfilePtr : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeAudioProfilePtr()
          : ConsoleBaseType(sizeof(AudioProfile*), "TypeAudioProfilePtr", &TypeAudioProfilePtr)
      {
      }

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         // Refused before the field is touched, so the old pointer stays.
         if (argc != 1)
         {
            Con::print("Cannot set multiple args to a single pointer.");
            return;
         }
         AudioProfile*& stored = *static_cast<AudioProfile**>(dataPtr);
         // Cleared first, so an empty name or a failed lookup leaves null rather than the previous
         // profile.
         stored = nullptr;
         if (argv[0][0] == '\0')
         {
            return;
         }
         SimObject* object = Sim::findObject(argv[0]);
         // The cast gives null both for a missing object and for one of another class, so both get
         // the message below.
         stored = dynamic_cast<AudioProfile*>(object);
         if (!stored)
         {
            Con::print("Object '%s' is not a member of the '%s' data block class", argv[0], "AudioProfile");
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         AudioProfile* profile = *static_cast<AudioProfile**>(dataPtr);
         if (!profile)
         {
            return "";
         }
         return profile->getName() ? profile->getName() : profile->getIdString();
      }

      const char* typeDisplayName() const override { return "AudioProfilePtr"; }
      bool refersToDatablock() const override { return true; }
   };
}

void registerAudioDatablockTypes()
{
   ConsoleDeclareType(ConsoleTypeTypeAudioProfilePtr);
}

void registerAudioDatablockClasses()
{
   ConsoleDeclareClass(AudioProfile);
}
