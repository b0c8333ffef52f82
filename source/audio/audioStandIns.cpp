#include "audio/audioStandIns.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "sim/simManager.h"

ImplementConsoleClass(AudioProfile);

S32 TypeAudioProfilePtr = -1;

AudioHandle alxCreateSourceFromProfile(const AudioProfile*, const MatrixF*)
{
   return 0;
}

void alxPlayHandle(AudioHandle) {}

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
         if (argc != 1)
         {
            Con::print("Cannot set multiple args to a single pointer.");
            return;
         }
         AudioProfile*& stored = *static_cast<AudioProfile**>(dataPtr);
         stored = nullptr;
         if (argv[0][0] == '\0')
         {
            return;
         }
         SimObject* object = Sim::findObject(argv[0]);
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
