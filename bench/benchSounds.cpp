/*
 * Makes the benchmark's Ogg files, loads and plays them with bare vorbisfile and OpenAL, and times
 * whole processes of the engine and of these plain programs. prepareSoundBench has to run first,
 * as writeSoundGame copies the sounds it leaves in the root folder. timeSoundGames expects the
 * startup, load and play games to be written by its caller; only idle is written here. It starts
 * the plain programs by running this executable again, and runPlainSoundProgram leads that process
 * to plainLoad or plainPlay.
 */
#include "benchSounds.h"

#include "wholeProcessRuns.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <fstream>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace
{
   // At 44,100 frames a second one buffer lasts about 0.19 s, and a queue of four about 0.74 s.
   constexpr int StreamFrames = 8192;

   std::vector<char> decodeWhole(const char* path, ALenum& format, ALsizei& rate)
   {
      OggVorbis_File file;
      if (ov_fopen(path, &file) != 0)
      {
         benchFail(std::string("cannot open ") + path);
      }
      const vorbis_info* info = ov_info(&file, -1);
      format = info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
      rate = ALsizei(info->rate);
      // Two bytes a sample: 60 s of stereo at 44,100 Hz is 2,646,000 frames, so 10,584,000 bytes.
      std::vector<char> samples(size_t(ov_pcm_total(&file, -1)) * size_t(info->channels) * 2);
      size_t filled = 0;
      int section = 0;
      while (filled < samples.size())
      {
         // ov_read may give less than asked, hence the loop, and the min keeps the last read
         // inside the vector. The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples,
         // as the AL formats above need on a little-endian machine.
         const long got = ov_read(&file, samples.data() + filled, int(std::min<size_t>(4096, samples.size() - filled)), 0,
                                  2, 1, &section);
         // Zero is the end of the file and a negative value an error. Either ends the decoding,
         // and the resize below drops the part not filled.
         if (got <= 0)
         {
            break;
         }
         filled += size_t(got);
      }
      samples.resize(filled);
      ov_clear(&file);
      return samples;
   }

   void openContext()
   {
      ALCdevice* device = alcOpenDevice(nullptr);
      ALCcontext* context = device != nullptr ? alcCreateContext(device, nullptr) : nullptr;
      if (context == nullptr || !alcMakeContextCurrent(context))
      {
         benchFail("no OpenAL device");
      }
   }

   // One looping stream with its own decoder, so the eight streams keep separate places in the
   // same file. The file has to be opened before fill is called.
   struct PlainStream
   {
      OggVorbis_File file;
      ALuint source = 0;
      ALuint buffers[4] = {};

      bool fill(ALuint buffer)
      {
         // Shared by all streams: they are filled in turn on one thread, and alBufferData copies
         // the samples before it returns. Four bytes a frame (two channels of 16 bits) make it
         // 32,768 bytes.
         static char samples[StreamFrames * 4];
         size_t filled = 0;
         int section = 0;
         while (filled < sizeof(samples))
         {
            const long got = ov_read(&file, samples + filled, int(sizeof(samples) - filled), 0, 2, 1, &section);
            // At the end of the music the decoder goes back to the start and the same buffer is
            // filled further, so the loop has no gap and no short buffer.
            if (got <= 0)
            {
               ov_pcm_seek(&file, 0);
               continue;
            }
            filled += size_t(got);
         }
         alBufferData(buffer, AL_FORMAT_STEREO16, samples, ALsizei(filled), Rate);
         return true;
      }
   };
}

void encodeVorbis(const fs::path& path, int channels, double seconds)
{
   std::FILE* file = std::fopen(path.c_str(), "wb");
   vorbis_info info;
   vorbis_info_init(&info);
   vorbis_encode_init_vbr(&info, channels, Rate, 0.4f);
   vorbis_comment comment;
   vorbis_comment_init(&comment);
   vorbis_dsp_state dsp;
   vorbis_analysis_init(&dsp, &info);
   vorbis_block block;
   vorbis_block_init(&dsp, &block);
   ogg_stream_state stream;
   ogg_stream_init(&stream, 1);
   ogg_packet header, commentHeader, codeHeader;
   vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
   ogg_stream_packetin(&stream, &header);
   ogg_stream_packetin(&stream, &commentHeader);
   ogg_stream_packetin(&stream, &codeHeader);
   ogg_page page;
   // pageout gives a page only once enough data has gathered; flush forces out what is left,
   // however little.
   auto writePages = [&](bool flush)
   {
      while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page))
      {
         std::fwrite(page.header, 1, size_t(page.header_len), file);
         std::fwrite(page.body, 1, size_t(page.body_len), file);
      }
   };
   // The three headers are flushed by themselves because Vorbis in Ogg requires the audio to begin
   // on a fresh page.
   writePages(true);
   const long total = long(Rate * seconds);
   unsigned noise = 1;
   for (long done = 0;;)
   {
      // The last block takes the remainder: 2.25 s is 99,225 frames, so 96 blocks of 1,024 and one
      // of 921. The pass after it finds a count of 0 and ends the stream.
      const long count = std::min<long>(1024, total - done);
      if (count > 0)
      {
         float** buffer = vorbis_analysis_buffer(&dsp, int(count));
         for (long i = 0; i < count; ++i)
         {
            const double t = double(done + i) / Rate;
            for (int c = 0; c < channels; ++c)
            {
               // Unsigned arithmetic wraps, and the fixed seed gives the same noise each time. Its
               // top 16 bits are scaled to between -1 and 1. The amplitudes add up to at most
               // 0.47, so nothing clips, and the second tone is 330 Hz on the first channel and
               // 440 Hz on the second.
               noise = noise * 1103515245u + 12345u;
               buffer[c][i] = float(0.2 * std::sin(2 * M_PI * 220 * t) + 0.15 * std::sin(2 * M_PI * (330 + 110 * c) * t) +
                                    0.1 * std::sin(2 * M_PI * 1760 * t) + 0.02 * (double(noise >> 16) / 32768.0 - 1.0));
            }
         }
         vorbis_analysis_wrote(&dsp, int(count));
         done += count;
      }
      else
      {
         // Writing zero frames tells the encoder that the input has ended, so the loop below can
         // drain the remaining blocks.
         vorbis_analysis_wrote(&dsp, 0);
      }
      while (vorbis_analysis_blockout(&dsp, &block) == 1)
      {
         vorbis_analysis(&block, nullptr);
         vorbis_bitrate_addblock(&block);
         ogg_packet packet;
         while (vorbis_bitrate_flushpacket(&dsp, &packet))
         {
            ogg_stream_packetin(&stream, &packet);
            writePages(false);
         }
      }
      if (count <= 0)
      {
         break;
      }
   }
   writePages(true);
   // The block and the analysis state are cleared before the info they were set up from, which
   // libvorbis wants cleared last.
   ogg_stream_clear(&stream);
   vorbis_block_clear(&block);
   vorbis_dsp_clear(&dsp);
   vorbis_comment_clear(&comment);
   vorbis_info_clear(&info);
   std::fclose(file);
}

void writeBenchSounds(const fs::path& folder)
{
   fs::create_directories(folder);
   // music.ogg stands for the whole set. After a change to the encoding or the lengths it must be
   // deleted, or the old files stay in use.
   if (fs::exists(folder / "music.ogg"))
   {
      return;
   }
   for (int index = 0; index < Channels; ++index)
   {
      encodeVorbis(folder / ("sound" + std::to_string(index) + ".ogg"), 1, 2.0 + 0.25 * index);
   }
   // Last, so a run stopped half way makes every file again.
   encodeVorbis(folder / "music.ogg", 2, 60.0);
}

unsigned plainBuffer(const char* path)
{
   ALenum format = 0;
   ALsizei rate = 0;
   const std::vector<char> samples = decodeWhole(path, format, rate);
   ALuint buffer = 0;
   alGenBuffers(1, &buffer);
   alBufferData(buffer, format, samples.data(), ALsizei(samples.size()), rate);
   return alGetError() == AL_NO_ERROR ? buffer : 0;
}

int plainLoad(const char* path)
{
   openContext();
   return plainBuffer(path) != 0 ? 0 : 1;
}

int plainPlay(const fs::path& folder)
{
   openContext();
   // The first eight play the buffered sounds, the last eight the streams.
   ALuint sources[Channels * 2];
   alGenSources(Channels * 2, sources);
   for (int index = 0; index < Channels; ++index)
   {
      const ALuint buffer = plainBuffer((folder / ("sound" + std::to_string(index) + ".ogg")).c_str());
      // A relative source at the default position sits on the listener, so distance does not
      // weaken the mono sounds.
      alSourcei(sources[index], AL_SOURCE_RELATIVE, AL_TRUE);
      alSourcei(sources[index], AL_BUFFER, ALint(buffer));
      alSourcei(sources[index], AL_LOOPING, AL_TRUE);
      alSourcePlay(sources[index]);
   }
   // Sized once, before any file is opened, so the decoders stay in place.
   std::vector<PlainStream> streams(Channels);
   for (int index = 0; index < Channels; ++index)
   {
      PlainStream& stream = streams[size_t(index)];
      ov_fopen((folder / "music.ogg").c_str(), &stream.file);
      stream.source = sources[Channels + index];
      // AL_LOOPING is left off here: it would repeat the queued buffers, while fill already loops
      // the music.
      alSourcei(stream.source, AL_SOURCE_RELATIVE, AL_TRUE);
      alGenBuffers(4, stream.buffers);
      for (ALuint buffer : stream.buffers)
      {
         stream.fill(buffer);
         alSourceQueueBuffers(stream.source, 1, &buffer);
      }
      alSourcePlay(stream.source);
   }
   const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(PlaySeconds);
   while (std::chrono::steady_clock::now() < end)
   {
      for (PlainStream& stream : streams)
      {
         ALint processed = 0;
         alGetSourcei(stream.source, AL_BUFFERS_PROCESSED, &processed);
         // A buffer has to leave the queue before alBufferData may refill it. It then goes to the
         // back, which keeps the music in order.
         while (processed-- > 0)
         {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(stream.source, 1, &buffer);
            stream.fill(buffer);
            alSourceQueueBuffers(stream.source, 1, &buffer);
         }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
   }
   return 0;
}

void writeSoundGame(const fs::path& folder, const std::string& script)
{
   fs::create_directories(folder / "data");
   // The temporary stream closes at the end of the statement, so the script is complete on disk
   // before anything runs it.
   std::ofstream(folder / "main.cs") << "setLogMode(2);\n" << script;
   // The search does not go into subfolders, so copies in other games' data folders are not found.
   // A copy already there is kept even when the parent's file has changed.
   for (const fs::directory_entry& entry : fs::directory_iterator(folder.parent_path()))
   {
      const fs::path copy = folder / "data" / entry.path().filename();
      if (entry.path().extension() == ".ogg" && !fs::exists(copy))
      {
         fs::copy_file(entry.path(), copy);
      }
   }
}

// The two minima are taken separately and may come from different runs: 2.0 s wall with 0.5 s of
// processor time, then 1.9 s with 0.6 s, give 1.9 and 0.5.
Figures bestOf(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const fs::path& output, int runs)
{
   Figures figures;
   for (int run = 0; run < runs; ++run)
   {
      const ProcessRun measured = runProcess(arguments, environment, output);
      figures.best = std::min(figures.best, measured.seconds);
      figures.bestCpu = std::min(figures.bestCpu, measured.cpuSeconds);
   }
   return figures;
}

// A status of 0 is still a value, so the caller must test whether the optional holds one, not what
// it holds.
std::optional<int> runPlainSoundProgram(int argc, char** argv)
{
   if (argc == 3 && std::strcmp(argv[1], "plain-load") == 0)
   {
      return plainLoad(argv[2]);
   }
   if (argc == 3 && std::strcmp(argv[1], "plain-play") == 0)
   {
      return plainPlay(argv[2]);
   }
   return std::nullopt;
}

std::vector<std::string> prepareSoundBench(const fs::path& root)
{
   writeBenchSounds(root);
   writeSoundGame(root / "idle", "$Pref::timeManagerProcessInterval = 10;\nfunction onExit() {}\nschedule(" +
                                    std::to_string(PlaySeconds * 1000) + ", 0, quit);\n");
   // Set in this process too, so it must come before the first device is opened here.
   setenv("ALSOFT_DRIVERS", "null", 1);
   return gameEnvironment(root);
}

SoundFigures timeSoundGames(const fs::path& root, const std::string& self, const std::vector<std::string>& environment,
                            int runs)
{
   auto game = [&](const char* name) {
      return std::vector<std::string>{ORBRIX_EXECUTABLE, "-project", (root / name).string()};
   };
   SoundFigures figures;
   figures.startup = bestOf(game("startup"), environment, root / "startup.txt", runs);
   figures.load = bestOf(game("load"), environment, root / "load.txt", runs);
   figures.plainLoad =
      bestOf({self, "plain-load", (root / "music.ogg").string()}, environment, root / "plain-load.txt", runs);
   figures.idle = bestOf(game("idle"), environment, root / "idle.txt", runs);
   figures.play = bestOf(game("play"), environment, root / "play.txt", runs);
   figures.plainPlay = bestOf({self, "plain-play", root.string()}, environment, root / "plain-play.txt", runs);
   return figures;
}

void printSoundFigures(const SoundFigures& figures, int labelWidth, const char* startupLabel, const char* loadLabel,
                       const char* playLabel)
{
   std::printf("%-*s %10s %10s\n", labelWidth, "best of runs", "engine", "plain");
   std::printf("%-*s %9.3fs\n", labelWidth, startupLabel, figures.startup.best);
   // The engine's start-up is taken off its own time only: a load of 1.5 s, a start-up of 0.9 s
   // and a plain load of 0.5 s print 3.00 and 1.20.
   std::printf("%-*s %9.3fs %9.3fs  ratio %.2f (without start-up %.2f)\n", labelWidth, loadLabel, figures.load.best,
               figures.plainLoad.best, figures.load.best / figures.plainLoad.best,
               (figures.load.best - figures.startup.best) / figures.plainLoad.best);
   std::printf("%-*s %9.4fs %9.4fs  ratio %.2f\n", labelWidth, playLabel, figures.play.bestCpu / PlaySeconds,
               figures.plainPlay.bestCpu / PlaySeconds, figures.play.bestCpu / figures.plainPlay.bestCpu);
   // Takes the idle loop's processor time off the engine's: 2.4 s playing, 0.6 s idle and 1.5 s
   // plain give 1.20 here, against 1.60 on the line above.
   std::printf("%-*s %9.4fs             ratio %.2f without it\n", labelWidth, "  the engine's main loop alone, no sound",
               figures.idle.bestCpu / PlaySeconds,
               (figures.play.bestCpu - figures.idle.bestCpu) / figures.plainPlay.bestCpu);
}
