#pragma once
// What the sound benchmarks share: their Ogg Vorbis files, the plain programs that play the
// same sounds with vorbisfile and OpenAL directly, and the engine's game folders that play them.

#include <filesystem>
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
