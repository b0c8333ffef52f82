// A journal file is outside input: playback must end on anything that is not a whole, fitting
// record, and never read past the record buffer.

#include "core/fileStream.h"
#include "platform/gameInterface.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
   // Touches every byte a handler is given, so that the sanitizers see any read past a record.
   class ReadingGame : public GameInterface
   {
   public:
      void processPacketReceiveEvent(const PacketReceiveEvent& event) override
      {
         sum(event.data, event.size - PacketReceiveEvent::HeaderSize);
      }
      void processConsoleEvent(const ConsoleEvent& event) override
      {
         for (const char* c = event.data; *c != 0; ++c)
         {
            mSum += U8(*c);
         }
      }
      void processSocketReceiveEvent(const SocketReceiveEvent& event) override
      {
         sum(event.data, event.size - SocketReceiveEvent::HeaderSize);
      }
      void processQuitEvent(const QuitEvent&) override { setRunning(false); }

   private:
      void sum(const U8* bytes, U32 count)
      {
         for (U32 i = 0; i < count; ++i)
         {
            mSum += bytes[i];
         }
      }

      U32 mSum = 0;
   };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   const std::string path = "/tmp/orbrix-fuzz-journal-" + std::to_string(getpid());
   FILE* file = std::fopen(path.c_str(), "wb");
   if (file == nullptr)
   {
      return 0;
   }
   if (size != 0)
   {
      std::fwrite(data, 1, size, file);
   }
   std::fclose(file);

   ReadingGame game;
   game.playJournal(path.c_str(), false);
   // Every step consumes at least a header or ends playback.
   for (size_t step = 0; step <= size / EventHeaderSize && game.isJournalReading() && game.isRunning();
        ++step)
   {
      game.stepJournal();
      U32 value;
      GameInterface::journalReadU32(&value);
   }
   GameInterface::getJournalStream().close();
   std::remove(path.c_str());
   return 0;
}
