#pragma once
// What the sound benchmarks share: their Ogg Vorbis files, the plain programs that play the
// same sounds with vorbisfile and OpenAL directly, and the engine's game folders that play them.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

constexpr int Rate = 44100;
constexpr int PlaySeconds = 10;
constexpr int Channels = 8;

// A chord with a little noise, so the encoder has something to code in every band.
void encodeVorbis(const std::filesystem::path& path, int channels, double seconds);
// music.ogg (60 s of stereo) and sound0.ogg to sound7.ogg (mono, 2 s and a quarter more each) in
// the folder, unless they are there already.
void writeBenchSounds(const std::filesystem::path& folder);

// An OpenAL buffer on the current context holding the file decoded whole with vorbisfile, or 0.
unsigned plainBuffer(const char* path);
// Decodes the file whole with vorbisfile into one alBufferData; 0 when OpenAL took it.
int plainLoad(const char* path);
// Plays the folder's eight sounds looping, each from one buffer, and music.ogg eight times
// streamed through four buffers of 8,192 frames refilled every 10 ms, for PlaySeconds.
int plainPlay(const std::filesystem::path& folder);

// A game folder holding main.cs ("setLogMode(2);" and the script) and copies of the parent
// folder's Ogg files in data/, where the scripts name them "data/music.ogg" and so on.
void writeSoundGame(const std::filesystem::path& folder, const std::string& script);

// The least wall and the least processor seconds of runs of a whole program.
struct Figures
{
   double best = 1e30;
   double bestCpu = 1e30;
};
Figures bestOf(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const std::filesystem::path& output, int runs);

// Runs the plain program the arguments name ("plain-load file" or "plain-play folder") and gives
// its status; nothing when they name neither.
std::optional<int> runPlainSoundProgram(int argc, char** argv);

// Writes the sounds and the idle game (the engine's main loop alone for PlaySeconds) into root,
// has OpenAL Soft use its null output, and gives the games' environment.
std::vector<std::string> prepareSoundBench(const std::filesystem::path& root);

struct SoundFigures
{
   Figures startup;
   Figures load;
   Figures plainLoad;
   Figures idle;
   Figures play;
   Figures plainPlay;
};
// Times root's games startup, load, idle and play, and the plain programs (this program, self)
// loading music.ogg and playing root's sounds.
SoundFigures timeSoundGames(const std::filesystem::path& root, const std::string& self,
                            const std::vector<std::string>& environment, int runs);
// The table of those figures, its first column labelWidth wide; the labels name the engine's
// start-up, its load of the 60 s file and its 16 channels.
void printSoundFigures(const SoundFigures& figures, int labelWidth, const char* startupLabel, const char* loadLabel,
                       const char* playLabel);
