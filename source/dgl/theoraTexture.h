#pragma once
// An Ogg Theora video, with its Vorbis sound, decoded on a play thread of its own into two frame
// textures: the thread prepares the next picture in the back frame and exchanges the frames when
// it is due; the owner uploads and draws the front frame on the main thread.
//
// The play thread is the only other thread that touches the texture. It owns the decoders and
// the file while it runs, writes only the back frame's bitmap, and shares the frame exchange
// and the audio source only under locks. stop() wakes and joins it before anything it uses
// changes: on a new file, on destruction, and before a device change kills the textures (the
// kept frame bitmaps come back with the resurrection, and play goes on from where it was).

#include "audio/audioStreamSource.h"
#include "dgl/textureManager.h"
#include "platform/threads/mutex.h"
#include "platform/types.h"

#include <atomic>

class GBitmap;
class Semaphore;
class Stream;
class Thread;
struct TheoraCodecState;

class TheoraTexture
{
public:
   // Waits until milliseconds have passed or wake is released.
   typedef void (*FrameWait)(Semaphore& wake, S32 milliseconds);

   // The largest sound buffer handed to the audio source, in bytes.
   static constexpr U32 AudioBufferBytes = 16384;
   // How much of a file the header search reads at most.
   static constexpr U32 HeaderSearchLimit = 1024 * 1024;

   TheoraTexture();
   ~TheoraTexture();
   TheoraTexture(const TheoraTexture&) = delete;
   TheoraTexture& operator=(const TheoraTexture&) = delete;

   // Loads the file and starts playing it; false, with a console error and no video, when it
   // is missing or cannot be played.
   bool setFile(const char* path);
   // Ends playback; queued sound plays out.
   void stop();
   // Seconds of playback: the audio source's position while it plays, else the tick count.
   F32 getCurrentTime();
   // Uploads the newest finished picture; main thread, before drawing.
   void refresh();
   // The texture of the picture on show; null without video.
   TextureRecord* getFrontTexture();

   bool hasVideo() const { return mHasVideo; }
   bool isPlaying() const { return mPlaying.load(); }

   // Interleaves float samples of each channel into 16-bit samples, rounded and clamped.
   static void interleaveSamples(const float* const* pcm, U32 channels, U32 samples, S16* out);
   // For tests: replaces the wait before a frame is shown (nullptr: the real wait).
   static void setFrameWait(FrameWait wait);

private:
   struct Frame
   {
      // A picture was written and not uploaded yet.
      bool newFrame = false;
      TextureRef texture;
      // The bitmap the texture keeps; the play thread writes it while the frame is the back one.
      GBitmap* picture = nullptr;
   };

   bool parseHeaders();
   bool findStreams(U32& theoraCount, U32& vorbisCount);
   bool readRemainingHeaders(U32& theoraCount, U32& vorbisCount);
   bool checkPicture();
   void setUpAudio();
   bool createAudioSource();
   void createFrames();
   void startPlayback();
   // Starts the play thread with its clock at resumeMilliseconds of playback.
   void startPlayThread(U32 resumeMilliseconds);
   void releaseAll();

   U32 readChunk();
   void queuePage();
   bool nextPage();

   static void playThreadMain(void* texture);
   void runPlayThread();
   bool readyVideo(double& nextFrameTime);
   bool readyAudio();
   bool fillAudioBuffers();
   void convertFrame();
   OggMixedStreamSource* audioSource();

   static void onTextureEvent(U32 event, void* texture);

   TheoraCodecState* mCodec;
   Thread* mPlayThread = nullptr;
   Semaphore* mWakeSemaphore = nullptr;
   Mutex mFrameMutex;
   Mutex mSourceMutex;
   Stream* mStream = nullptr;
   bool mHasVideo = false;
   std::atomic<bool> mPlaying{false};
   bool mHasAudio = false;
   OggMixedStreamSource* mAudioSource = nullptr;
   AudioHandle mAudioHandle = 0;
   F32 mFrameRate = 0.0f;
   std::atomic<U32> mStartTick{0};
   // Milliseconds of playback when a device change stopped the play thread.
   U32 mResumeMilliseconds = 0;
   char* mPath = nullptr;
   Frame* mFrontFrame = nullptr;
   Frame* mBackFrame = nullptr;
   U32 mTextureCallbackKey = 0;
   bool mTextureCallbackRegistered = false;
   // Stopped by a device change, to go on once the textures are back.
   bool mResumeAfterDeviceChange = false;
   // While the header search runs, how much it may still read.
   U32 mHeaderBytesLeft = 0;
   bool mSearchingHeaders = false;
   // Play-thread state: a picture has been decoded since the file was loaded.
   bool mDecodedPicture = false;
   // Play-thread scratch for one sound buffer.
   S16 mSampleBuffer[AudioBufferBytes / sizeof(S16)];
};
