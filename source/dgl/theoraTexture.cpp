/*
 * Plays an Ogg Theora video with its sound: loading parses the headers, makes a sound source and
 * two frames, then starts a thread that decodes until both streams run out or a stop is requested.
 * File bytes go through the Ogg sync state and come out as pages, the stream states turn pages
 * into packets, and the packets feed the Vorbis and Theora decoders. Samples end in the audio
 * source's buffers and pictures in the back frame, which is swapped to the front for the owner to
 * upload. The codec state and the file have no lock, so the play thread must be joined before they
 * are released or replaced. One mutex covers the frame swap and upload, another the audio source
 * pointer.
 */
#include "dgl/theoraTexture.h"

#include "audio/openALTable.h"
#include "console/console.h"
#include "core/resManager.h"
#include "core/stream.h"
#include "dgl/gBitmap.h"
#include "dgl/theoraColor.h"
#include "host/hostTheora.h"
#include "platform/platform.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"
#include "platform/profiler.h"
#include "platform/threads/semaphore.h"
#include "platform/threads/thread.h"
#include "platform/threads/threadManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The codec libraries' state, with a flag for each part that has been set up, so that every
// path out releases exactly what exists.
struct TheoraCodecState
{
   ogg_sync_state syncState;
   // Holds one page at a time: the next syncPageOut replaces it, so a page must be queued before
   // another is taken.
   ogg_page page;
   ogg_stream_state theoraStream;
   ogg_stream_state vorbisStream;
   theora_info theoraInfo;
   theora_comment theoraComment;
   theora_state theoraDecoder;
   // Set once the video's file is found; every other field needs it.
   const HostTheora::Decoder* decoder;
   vorbis_info vorbisInfo;
   vorbis_comment vorbisComment;
   vorbis_dsp_state vorbisDsp;
   // Set up against vorbisDsp, and so cleared before it.
   vorbis_block vorbisBlock;

   bool syncReady;
   // Covers four structures at once: the info and comment of both codecs.
   bool headersReady;
   bool theoraStreamReady;
   bool vorbisStreamReady;
   bool theoraDecoderReady;
   bool vorbisSynthesisReady;
};

namespace
{
   // Bytes asked of the file per read; the header search may ask for fewer when its allowance runs
   // low.
   constexpr U32 ChunkSize = 4096;

   // Returns on a release or on the timeout without saying which; the play loop tests its stop
   // conditions again on the next pass.
   void waitForFrame(Semaphore& wake, S32 milliseconds)
   {
      wake.acquire(milliseconds);
   }

   // Atomic because the play thread loads it before each wait while another thread may be
   // replacing it.
   std::atomic<TheoraTexture::FrameWait> sFrameWait{&waitForFrame};

   // The description every video's sound source is made from.
   AudioDescriptionData sAudioDescription;

   void debugLine(const char* format, U32 threadId)
   {
      char line[64];
      strFormat(line, sizeof(line), format, S32(threadId));
      Platform::outputDebugString(line);
   }

   // Safe to call at any stage and more than once, since each part is released under its own flag.
   // A stream without synthesis is a normal case: it occurs when synthesisInit fails after the
   // headers were read.
   void clearVorbisSynthesis(TheoraCodecState& codec)
   {
      if (codec.vorbisSynthesisReady)
      {
         codec.decoder->vorbis.blockClear(&codec.vorbisBlock);
         codec.decoder->vorbis.dspClear(&codec.vorbisDsp);
         std::memset(&codec.vorbisBlock, 0, sizeof(codec.vorbisBlock));
         std::memset(&codec.vorbisDsp, 0, sizeof(codec.vorbisDsp));
         codec.vorbisSynthesisReady = false;
      }
      if (codec.vorbisStreamReady)
      {
         codec.decoder->ogg.streamClear(&codec.vorbisStream);
         codec.vorbisStreamReady = false;
      }
   }
}

// The braces zero the whole state, so the flags start false and releaseAll can run before any file
// has been loaded.
TheoraTexture::TheoraTexture() : mCodec(new TheoraCodecState{}) {}

TheoraTexture::~TheoraTexture()
{
   stop();
   releaseAll();
   // Comes last because releaseAll reads the flags and the decoder table through mCodec.
   delete mCodec;
}

void TheoraTexture::setFrameWait(FrameWait wait)
{
   sFrameWait.store(wait ? wait : &waitForFrame);
}

// Whatever was playing is torn down first, so a failed load leaves no video rather than the old
// one. Each failure after that goes through releaseAll, which undoes just the steps whose flags
// are set.
bool TheoraTexture::setFile(const char* path)
{
   stop();
   releaseAll();

   mPath = strDuplicate(path);
   mStream = gResourceManager ? gResourceManager->openStream(mPath) : nullptr;
   if (!mStream)
   {
      // The message must precede releaseAll, which frees mPath.
      Con::error("TheoraTexture::setFile - Theora file '%s' not found.", mPath);
      releaseAll();
      return false;
   }

   TheoraCodecState& codec = *mCodec;
   codec.decoder = HostTheora::load();
   if (!codec.decoder)
   {
      Con::error("TheoraTexture::setFile - The Theora decoder library could not be loaded.");
      releaseAll();
      return false;
   }

   Con::print("TheoraTexture - Loading file '%s'", mPath);
   codec.decoder->ogg.syncInit(&codec.syncState);
   codec.syncReady = true;
   // The header readers called from parseHeaders fill these structures, so they have to be
   // initialised before it runs.
   codec.decoder->theora.commentInit(&codec.theoraComment);
   codec.decoder->theora.infoInit(&codec.theoraInfo);
   codec.decoder->vorbis.commentInit(&codec.vorbisComment);
   codec.decoder->vorbis.infoInit(&codec.vorbisInfo);
   codec.headersReady = true;

   if (!parseHeaders())
   {
      Con::error("TheoraTexture::setFile - Failed to parse Ogg headers");
      releaseAll();
      return false;
   }

   // Needs the info completed by all three Theora headers, and comes after checkPicture has
   // limited the size the decoder is made for.
   if (codec.decoder->theora.decodeInit(&codec.theoraDecoder, &codec.theoraInfo) != 0)
   {
      Con::error("TheoraTexture::setFile - Failed to parse Ogg headers");
      releaseAll();
      return false;
   }
   codec.theoraDecoderReady = true;
   // Divided as doubles to keep fractional rates: 30000/1001 gives about 29.97, where integer
   // division would give 29.
   mFrameRate = F32(double(codec.theoraInfo.fps_numerator) / double(codec.theoraInfo.fps_denominator));
   Con::print("   Ogg logical stream %x is Theora %dx%d %.02f fps video", U32(codec.theoraStream.serialno),
              S32(codec.theoraInfo.width), S32(codec.theoraInfo.height), double(mFrameRate));
   Con::print("      - Frame content is %dx%d with offset (%d,%d).", S32(codec.theoraInfo.frame_width),
              S32(codec.theoraInfo.frame_height), S32(codec.theoraInfo.offset_x), S32(codec.theoraInfo.offset_y));

   setUpAudio();
   createFrames();
   // Must be set before startPlayback, which returns at once without it.
   mHasVideo = true;
   startPlayback();
   return true;
}

// ---- Headers ----------------------------------------------------------------------------------------

bool TheoraTexture::parseHeaders()
{
   mHasAudio = false;
   // Puts readChunk under the byte limit for the search. It is switched off again on success and
   // failure alike, so playback can read the whole file.
   mSearchingHeaders = true;
   mHeaderBytesLeft = HeaderSearchLimit;
   U32 theoraCount = 0;
   U32 vorbisCount = 0;
   const bool parsed = findStreams(theoraCount, vorbisCount) && readRemainingHeaders(theoraCount, vorbisCount) &&
                       checkPicture();
   mSearchingHeaders = false;
   return parsed;
}

// Reads the beginning-of-stream pages and keeps the first Theora and the first Vorbis stream.
bool TheoraTexture::findStreams(U32& theoraCount, U32& vorbisCount)
{
   TheoraCodecState& codec = *mCodec;
   mStream->setPosition(0);
   if (readChunk() == 0)
   {
      Con::error("TheoraTexture::parseHeaders - No theora stream headers found.");
      return false;
   }

   bool streamsDone = false;
   while (!streamsDone)
   {
      // A positive result is a complete page. Zero means more bytes are needed, and a negative one
      // that bytes were skipped to find a page boundary.
      while (codec.decoder->ogg.syncPageOut(&codec.syncState, &codec.page) > 0)
      {
         // Ogg puts all beginning-of-stream pages ahead of the others, so the first page without
         // that mark ends the search. It already carries data, usually further headers, and is
         // queued so that readRemainingHeaders can use it.
         if (!codec.decoder->ogg.pageBos(&codec.page))
         {
            queuePage();
            streamsDone = true;
            break;
         }
         // A trial stream state for this page alone; its first packet shows which codec, if
         // either, accepts it.
         ogg_stream_state test;
         codec.decoder->ogg.streamInit(&test, codec.decoder->ogg.pageSerialNo(&codec.page));
         codec.decoder->ogg.streamPageIn(&test, &codec.page);
         ogg_packet packet;
         const bool hasPacket = codec.decoder->ogg.streamPacketOut(&test, &packet) > 0;
         if (hasPacket && theoraCount == 0 &&
             codec.decoder->theora.decodeHeader(&codec.theoraInfo, &codec.theoraComment, &packet) >= 0)
         {
            // The structure copy hands over the buffers that test points to, so test must not be
            // cleared on this path; releaseAll clears them through theoraStream.
            codec.theoraStream = test;
            codec.theoraStreamReady = true;
            theoraCount = 1;
         }
         else if (hasPacket && vorbisCount == 0 &&
                  codec.decoder->vorbis.synthesisHeaderIn(&codec.vorbisInfo, &codec.vorbisComment, &packet) >=
                     0)
         {
            codec.vorbisStream = test;
            codec.vorbisStreamReady = true;
            mHasAudio = true;
            vorbisCount = 1;
         }
         else
         {
            // Streams of other kinds, and second streams of a kind already found, are dropped
            // here, with their buffers still owned by test.
            codec.decoder->ogg.streamClear(&test);
         }
      }
      // Reading goes on until both kinds are found, the data ends or the search limit is used up.
      // A file with video alone therefore usually leaves through the non-beginning page above.
      if (streamsDone || (theoraCount != 0 && vorbisCount != 0) || readChunk() == 0)
      {
         streamsDone = true;
      }
   }

   if (theoraCount == 0)
   {
      Con::error("TheoraTexture::parseHeaders - No theora stream headers found.");
      return false;
   }
   return true;
}

// Each codec has three header packets. findStreams consumed the first, so a count starts at 1, or
// stays 0 for Vorbis when there is no sound. The loop drains the packets at hand, then takes a
// buffered page, and reads the file when no page is ready.
bool TheoraTexture::readRemainingHeaders(U32& theoraCount, U32& vorbisCount)
{
   TheoraCodecState& codec = *mCodec;
   ogg_packet packet;
   while (theoraCount < 3 || (vorbisCount != 0 && vorbisCount < 3))
   {
      while (theoraCount < 3)
      {
         const int result = codec.decoder->ogg.streamPacketOut(&codec.theoraStream, &packet);
         // Zero means the packet is not complete yet and another page is needed; a negative result
         // is a gap in the data, which headers cannot survive.
         if (result == 0)
         {
            break;
         }
         if (result < 0)
         {
            Con::error("TheoraPlayer::parseHeaders - Error parsing Theora stream headers; corrupt stream? "
                       "(nothing read?)");
            return false;
         }
         if (codec.decoder->theora.decodeHeader(&codec.theoraInfo, &codec.theoraComment, &packet) != 0)
         {
            Con::error("TheoraPlayer::parseHeaders - Error parsing Theora stream headers; corrupt stream?  "
                       "(failed to decode)");
            return false;
         }
         theoraCount++;
      }
      while (vorbisCount != 0 && vorbisCount < 3)
      {
         const int result = codec.decoder->ogg.streamPacketOut(&codec.vorbisStream, &packet);
         if (result == 0)
         {
            break;
         }
         if (result < 0)
         {
            Con::error("Error parsing vorbis stream headers; corrupt stream? (nothing read?)");
            return false;
         }
         if (codec.decoder->vorbis.synthesisHeaderIn(&codec.vorbisInfo, &codec.vorbisComment, &packet) != 0)
         {
            Con::error("Error parsing Vorbis stream headers; corrupt stream? (bad synthesis_headerin)");
            return false;
         }
         vorbisCount++;
      }
      // Leaves before fetching another page: a file that ends right after its headers would
      // otherwise be reported as cut short.
      if (theoraCount == 3 && (vorbisCount == 0 || vorbisCount == 3))
      {
         break;
      }
      if (codec.decoder->ogg.syncPageOut(&codec.syncState, &codec.page) > 0)
      {
         queuePage();
      }
      else if (readChunk() == 0)
      {
         Con::error("TheoraTexture::parseHeaders - End of file while searching for codec headers.");
         return false;
      }
   }
   return true;
}

// The picture is converted from 4:2:0 planes; other layouts, and sizes no bitmap may have, are
// refused before a decoder or a bitmap is made for them. (The header reader itself refuses a
// frame rate with a zero term and a picture outside the frame.)
bool TheoraTexture::checkPicture()
{
   const theora_info& info = mCodec->theoraInfo;
   if (info.pixelformat != OC_PF_420)
   {
      Con::error("TheoraTexture::parseHeaders - Only 4:2:0 pictures are supported.");
      return false;
   }
   // Both sizes matter: the decoder works on the coded frame, the bitmaps have the size of the
   // visible picture. Theora codes in blocks of 16, so a 1920x1080 picture sits in a 1920x1088
   // frame.
   if (!GBitmap::isFileSizeAllowed(info.width, info.height) ||
       !GBitmap::isFileSizeAllowed(info.frame_width, info.frame_height))
   {
      Con::error("TheoraTexture::parseHeaders - Frame size %ux%u is not supported.", U32(info.width),
                 U32(info.height));
      return false;
   }
   return true;
}

// ---- Sound ------------------------------------------------------------------------------------------

void TheoraTexture::setUpAudio()
{
   // No failure in here stops the video. Each one leaves mHasAudio false and frees the Vorbis
   // stream, after which queuePage passes it no more pages and the clock runs on ticks.
   TheoraCodecState& codec = *mCodec;
   if (!mHasAudio)
   {
      clearVorbisSynthesis(codec);
      return;
   }
   if (codec.decoder->vorbis.synthesisInit(&codec.vorbisDsp, &codec.vorbisInfo) != 0)
   {
      mHasAudio = false;
      clearVorbisSynthesis(codec);
      return;
   }
   codec.decoder->vorbis.blockInit(&codec.vorbisDsp, &codec.vorbisBlock);
   // Set only once both the dsp state and the block exist, as clearVorbisSynthesis clears the two
   // together.
   codec.vorbisSynthesisReady = true;
   Con::print("   Ogg logical stream %x is Vorbis %d channel %d Hz audio.", U32(codec.vorbisStream.serialno),
              codec.vorbisInfo.channels, S32(codec.vorbisInfo.rate));

   // The sound goes out as mono or stereo 16-bit samples: more channels would be heard garbled.
   if (codec.vorbisInfo.channels > 2)
   {
      Con::warn("TheoraTexture::setFile - %d channel audio is not supported; the video plays without sound.",
                codec.vorbisInfo.channels);
      mHasAudio = false;
   }
   else
   {
      mHasAudio = createAudioSource();
   }
   if (!mHasAudio)
   {
      clearVorbisSynthesis(codec);
   }
}

bool TheoraTexture::createAudioSource()
{
   // The description is shared by all videos, so it is reset to its defaults before each use.
   sAudioDescription = AudioDescriptionData();
   sAudioDescription.isStreaming = true;
   sAudioDescription.type = 1;

   const AudioHandle handle = alxCreateSourceFromDescription(&sAudioDescription, "oggMixedStream", nullptr, nullptr);
   if (handle == 0)
   {
      Con::error("Could not alxCreateSource for oggMixedStream.\n");
      return false;
   }
   // The lookup is by handle and yields a general stream source; the cast confirms the kind that
   // accepts buffers from outside. If it fails, the handle is stopped, since nothing else would
   // refer to it.
   OggMixedStreamSource* source = dynamic_cast<OggMixedStreamSource*>(alxFindAudioStreamSource(handle));
   if (!source)
   {
      alxStopHandle(handle);
      Con::error("Could not find oggMixedStreamSource ptr.");
      return false;
   }
   // Held until releaseAll: the audio layer may stop the sound (and let go of its source) at any
   // time, while the play thread is between two calls on it.
   source->holdForFeeder();
   // Handle and source are stored under one lock so that they change together.
   mSourceMutex.lock();
   mAudioHandle = handle;
   mAudioSource = source;
   mSourceMutex.unlock();
   return true;
}

// The lock covers just the copying of the pointer. Using it afterwards relies on the hold taken in
// createAudioSource, which releaseAll gives up after joining the play thread.
OggMixedStreamSource* TheoraTexture::audioSource()
{
   mSourceMutex.lock();
   OggMixedStreamSource* source = mAudioSource;
   mSourceMutex.unlock();
   return source;
}

void TheoraTexture::interleaveSamples(const float* const* pcm, U32 channels, U32 samples, S16* out)
{
   for (U32 i = 0; i < samples; ++i)
   {
      for (U32 channel = 0; channel < channels; ++channel)
      {
         // Full scale is 32768, so 0.5 becomes 16384 and -1.0 becomes -32768, while 1.0 becomes
         // 32768 and needs the clamp to 32767.
         const long value = std::lround(double(pcm[channel][i]) * 32768.0);
         // Samples of one moment lie side by side: in stereo, sample 3 of channel 1 goes to
         // out[7].
         out[i * channels + channel] = S16(std::clamp<long>(value, -32768, 32767));
      }
   }
}

// Wraps fillAudioBuffers so that its several returns all pass the closing profiler mark. The
// result is true while there may be more sound to deliver.
bool TheoraTexture::readyAudio()
{
   PROFILE_START(TheoraTexture_readyAudio);
   const bool pending = fillAudioBuffers();
   PROFILE_END();
   return pending;
}

// Fills free buffers until the source has none left, which returns true, or the file ends, which
// returns false. startPlayback runs it on the owner's thread before the play thread exists; after
// that the play thread runs it.
bool TheoraTexture::fillAudioBuffers()
{
   TheoraCodecState& codec = *mCodec;
   OggMixedStreamSource* source = audioSource();
   const U32 channels = U32(codec.vorbisInfo.channels);
   for (;;)
   {
      const U32 buffer = source ? source->getAvailableBuffer() : 0;
      if (buffer == 0)
      {
         return true;
      }
      float** pcm = nullptr;
      int samples = 0;
      // While no decoded samples are waiting, feeds one more packet, or one more page when the
      // stream has no packet. Pages read here also go to the Theora stream, where their packets
      // wait for readyVideo.
      while ((samples = codec.decoder->vorbis.synthesisPcmOut(&codec.vorbisDsp, &pcm)) <= 0)
      {
         ogg_packet packet;
         if (codec.decoder->ogg.streamPacketOut(&codec.vorbisStream, &packet) > 0)
         {
            // A packet the decoder refuses is skipped, and the sound goes on with the next one.
            if (codec.decoder->vorbis.synthesis(&codec.vorbisBlock, &packet) == 0)
            {
               codec.decoder->vorbis.synthesisBlockIn(&codec.vorbisDsp, &codec.vorbisBlock);
            }
         }
         else if (!nextPage())
         {
            Platform::outputDebugString("[Theora] Audio stream at end");
            return false;
         }
      }
      // Limits a buffer to what mSampleBuffer holds: 16384 bytes are 4096 samples per channel in
      // stereo, or 8192 in mono.
      const U32 count = std::min(U32(samples), AudioBufferBytes / (2 * channels));
      interleaveSamples(pcm, channels, count, mSampleBuffer);
      // Consumes only what was copied, so samples beyond count stay in the decoder for the next
      // buffer.
      codec.decoder->vorbis.synthesisRead(&codec.vorbisDsp, int(count));
      source->bufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, mSampleBuffer,
                         S32(count * channels * 2), S32(codec.vorbisInfo.rate));
      source->queueBuffer(buffer);
   }
}

// ---- Frames and playback ----------------------------------------------------------------------------

void TheoraTexture::createFrames()
{
   const theora_info& info = mCodec->theoraInfo;
   for (Frame** frame : {&mFrontFrame, &mBackFrame})
   {
      GBitmap* bitmap = new GBitmap(info.frame_width, info.frame_height, GBitmap::RGB);
      // Black until the first picture is shown.
      std::memset(bitmap->getWritableBits(), 0, bitmap->getByteSize());
      *frame = new Frame;
      (*frame)->picture = bitmap;
      (*frame)->texture = TextureRef(TextureManager::registerKeptTexture(nullptr, bitmap, true));
   }
   // The key is kept for releaseAll, which must unregister before this object's frames go away.
   mTextureCallbackKey = TextureManager::registerEventCallback(&TheoraTexture::onTextureEvent, this);
   mTextureCallbackRegistered = true;
}

// A device change kills the GL textures and makes them again from the frames' kept bitmaps; the
// play thread waits outside, so nothing writes a bitmap while it is uploaded.
void TheoraTexture::onTextureEvent(U32 event, void* data)
{
   TheoraTexture* texture = static_cast<TheoraTexture*>(data);
   if (event == TextureManager::TexturesKilled && texture->mPlayThread && texture->isPlaying())
   {
      // Taken before the stop so that joining the thread does not count as playback.
      const U32 elapsed = U32(Platform::getRealMilliseconds() - texture->mStartTick.load());
      texture->stop();
      // Both fields are set after stop(), because stop() clears the resume flag. For the same
      // reason a stop() between the two events cancels the resumption.
      texture->mResumeMilliseconds = elapsed;
      texture->mResumeAfterDeviceChange = true;
   }
   else if (event == TextureManager::ResurrectionDone && texture->mResumeAfterDeviceChange)
   {
      texture->mResumeAfterDeviceChange = false;
      texture->startPlayThread(texture->mResumeMilliseconds);
   }
}

void TheoraTexture::startPlayback()
{
   if (!mHasVideo || mPlayThread)
   {
      return;
   }
   if (mHasAudio)
   {
      // Queues sound before the source is started, so that it has something to play from the first
      // moment.
      readyAudio();
      alxPlayHandle(mAudioHandle);
   }
   startPlayThread(0);
}

void TheoraTexture::startPlayThread(U32 resumeMilliseconds)
{
   // Set here and not by the thread, so that the owner never reads the clock of an earlier run.
   mStartTick.store(Platform::getRealMilliseconds() - resumeMilliseconds);
   // A new semaphore for each run starts at zero, so a release left from an earlier stop cannot
   // cut the first wait short.
   mWakeSemaphore = new Semaphore(0);
   // Also set here, so that a render or a stop that comes before the thread first runs sees the
   // video as playing.
   mPlaying.store(true);
   // Stored before start(), because the running thread reads mPlayThread to see whether it should
   // stop.
   mPlayThread = new Thread(&TheoraTexture::playThreadMain, this);
   mPlayThread->start();
}

// Must not be called from the play thread, which would then join itself. A thread that ended on
// its own still has to be collected here, as startPlayback refuses to run while mPlayThread is
// set.
void TheoraTexture::stop()
{
   mPlaying.store(false);
   mResumeAfterDeviceChange = false;
   if (!mPlayThread)
   {
      return;
   }
   mPlayThread->requestStop();
   // Ends a wait for a frame early; without it the join could last until that frame was due.
   mWakeSemaphore->release();
   mPlayThread->join();
   delete mPlayThread;
   mPlayThread = nullptr;
   // Deleted after the join, since until then the thread may be waiting on it.
   delete mWakeSemaphore;
   mWakeSemaphore = nullptr;
}

// Brings the object back to its state before a file was loaded and may be repeated. The codec
// flags are set only after the decoder table has been loaded, so codec.decoder is valid wherever
// one of them is true.
void TheoraTexture::releaseAll()
{
   stop();
   alxStopHandle(mAudioHandle);
   // The pointer is cleared under the lock before the hold is given up, so audioSource and
   // getCurrentTime cannot pick up a source that has been let go.
   mSourceMutex.lock();
   OggMixedStreamSource* source = mAudioSource;
   mAudioHandle = 0;
   mAudioSource = nullptr;
   mSourceMutex.unlock();
   if (source)
   {
      source->letGoFeeder();
   }

   TheoraCodecState& codec = *mCodec;
   clearVorbisSynthesis(codec);
   if (codec.headersReady)
   {
      codec.decoder->vorbis.commentClear(&codec.vorbisComment);
      codec.decoder->vorbis.infoClear(&codec.vorbisInfo);
      codec.decoder->theora.commentClear(&codec.theoraComment);
      codec.decoder->theora.infoClear(&codec.theoraInfo);
      codec.headersReady = false;
   }
   mHasAudio = false;
   if (codec.theoraStreamReady)
   {
      codec.decoder->ogg.streamClear(&codec.theoraStream);
      codec.theoraStreamReady = false;
   }
   if (codec.theoraDecoderReady)
   {
      codec.decoder->theora.clear(&codec.theoraDecoder);
      codec.theoraDecoderReady = false;
   }
   if (codec.syncReady)
   {
      codec.decoder->ogg.syncClear(&codec.syncState);
      codec.syncReady = false;
   }
   if (mStream)
   {
      gResourceManager->closeStream(mStream);
      mStream = nullptr;
   }
   mHasVideo = false;
   mDecodedPicture = false;

   if (mTextureCallbackRegistered)
   {
      TextureManager::unregisterEventCallback(mTextureCallbackKey);
      mTextureCallbackRegistered = false;
   }
   delete mFrontFrame;
   delete mBackFrame;
   mFrontFrame = nullptr;
   mBackFrame = nullptr;
   memFree(mPath);
   mPath = nullptr;
}

F32 TheoraTexture::getCurrentTime()
{
   if (mHasAudio)
   {
      // The lock spans both calls, so the position comes from the same source that was found
      // playing. Once the sound has ended, the tick clock takes over.
      mSourceMutex.lock();
      const bool audioClock = mAudioSource && mAudioSource->isPlaying();
      const F32 elapsed = audioClock ? mAudioSource->getElapsedTime() : 0.0f;
      mSourceMutex.unlock();
      if (audioClock)
      {
         return elapsed;
      }
   }
   // The unsigned difference survives a wrap of the counter: a start of 4294967000 and a present
   // tick of 704 give 1000 ms, or 1 second.
   return F32(U32(Platform::getRealMilliseconds() - mStartTick.load())) * 0.001f;
}

void TheoraTexture::refresh()
{
   // Held through the upload, so the play thread cannot swap this frame to the back and write into
   // its bitmap meanwhile. Clearing newFrame avoids uploading the same picture twice.
   mFrameMutex.lock();
   if (mFrontFrame && mFrontFrame->newFrame)
   {
      TextureManager::refresh(mFrontFrame->texture.getRecord());
      mFrontFrame->newFrame = false;
   }
   mFrameMutex.unlock();
}

// After the lock is dropped a swap may turn this into the back frame's texture, so fetch it again
// for each draw.
TextureRecord* TheoraTexture::getFrontTexture()
{
   mFrameMutex.lock();
   TextureRecord* record = mFrontFrame ? mFrontFrame->texture.getRecord() : nullptr;
   mFrameMutex.unlock();
   return record;
}

// ---- The play thread --------------------------------------------------------------------------------

U32 TheoraTexture::readChunk()
{
   U32 size = ChunkSize;
   if (mSearchingHeaders)
   {
      size = std::min(size, mHeaderBytesLeft);
      if (size == 0)
      {
         return 0;
      }
   }
   // Room for a full chunk is requested even when size is smaller; syncWrote then reports how much
   // was really filled.
   char* buffer = mCodec->decoder->ogg.syncBuffer(&mCodec->syncState, long(ChunkSize));
   const U32 before = mStream->getPosition();
   mStream->read(size, buffer);
   // Counted from the stream position, which also covers a short last read: a 10000-byte file
   // yields 4096, 4096, 1808 and then 0.
   const U32 arrived = mStream->getPosition() - before;
   mCodec->decoder->ogg.syncWrote(&mCodec->syncState, long(arrived));
   if (mSearchingHeaders)
   {
      mHeaderBytesLeft -= arrived;
   }
   return arrived;
}

// Offers the page to both streams without sorting it, as an Ogg stream state refuses pages whose
// serial number is not its own.
void TheoraTexture::queuePage()
{
   if (mCodec->theoraStreamReady)
   {
      mCodec->decoder->ogg.streamPageIn(&mCodec->theoraStream, &mCodec->page);
   }
   if (mHasAudio && mCodec->vorbisStreamReady)
   {
      mCodec->decoder->ogg.streamPageIn(&mCodec->vorbisStream, &mCodec->page);
   }
}

// Adds one page to the streams, reading as many chunks as that takes. During playback the header
// limit is off, so false means the end of the file.
bool TheoraTexture::nextPage()
{
   while (mCodec->decoder->ogg.syncPageOut(&mCodec->syncState, &mCodec->page) <= 0)
   {
      if (readChunk() == 0)
      {
         return false;
      }
   }
   queuePage();
   return true;
}

void TheoraTexture::playThreadMain(void* texture)
{
   static_cast<TheoraTexture*>(texture)->runPlayThread();
}

void TheoraTexture::runPlayThread()
{
   const U32 threadId = ThreadManager::getCurrentThreadId();
   debugLine("Theora play thread #%i starts", threadId);
   double nextFrameTime = 0.0;
   bool videoPending = true;
   bool audioPending = mHasAudio;

   // mPlaying and the thread's stop request are both tested; stop() sets them before it wakes the
   // wait.
   while (mPlaying.load() && !mPlayThread->isStopRequested())
   {
      if (audioPending)
      {
         audioPending = readyAudio();
      }
      if (videoPending)
      {
         videoPending = readyVideo(nextFrameTime);
      }
      if (!audioPending && !videoPending)
      {
         break;
      }
      // Done before the wait, so the picture is ready when its time comes and only the swap
      // remains.
      convertFrame();

      // Far-off or absurd frame times wait at most as long as a wait can be.
      const double delay = (nextFrameTime - double(getCurrentTime())) * 1000.0;
      // With the next time at 2.04 s and the clock at 2.00 s, the wait is 40 ms. Less than a
      // millisecond is not worth waiting for, and a late frame has a negative delay.
      if (delay >= 1.0)
      {
         sFrameWait.load()(*mWakeSemaphore, S32(std::min(delay, double(S32_MAX))));
      }

      // Only the pointers change hands under the lock. Converting needs none, because the back
      // frame's bitmap is written by this thread alone.
      mFrameMutex.lock();
      std::swap(mFrontFrame, mBackFrame);
      mFrameMutex.unlock();
   }

   // Makes isPlaying() false when the video runs out by itself; the thread object remains for
   // stop() to join.
   mPlaying.store(false);
   debugLine("Theora play thread #%i exits", threadId);
}

// Decodes until a picture's display period ends in the future. Late pictures are still decoded,
// because later ones build on them, but they are passed over without being converted. Returns
// false at the end of the file, with nextFrameTime left at its last value.
bool TheoraTexture::readyVideo(double& nextFrameTime)
{
   PROFILE_START(TheoraTexture_readyVideo);
   TheoraCodecState& codec = *mCodec;
   bool pending = true;
   for (;;)
   {
      ogg_packet packet;
      if (codec.decoder->ogg.streamPacketOut(&codec.theoraStream, &packet) > 0)
      {
         if (codec.decoder->theora.decodePacketIn(&codec.theoraDecoder, &packet) == 0)
         {
            mDecodedPicture = true;
         }
         const double frameTime =
            codec.decoder->theora.granuleTime(&codec.theoraDecoder, codec.theoraDecoder.granulepos);
         // The end of this picture's period: at 25 frames per second a picture at 2.00 s lasts
         // until 2.04 s. If the clock already shows 2.05 s, the loop goes on to the next packet.
         nextFrameTime = frameTime + 1.0 / double(mFrameRate);
         if (double(getCurrentTime()) < nextFrameTime)
         {
            break;
         }
      }
      else if (!nextPage())
      {
         pending = false;
         break;
      }
   }
   PROFILE_END();
   return pending;
}

void TheoraTexture::convertFrame()
{
   // Before the first picture the decoder has nothing to give out.
   yuv_buffer yuv;
   if (!mDecodedPicture || mCodec->decoder->theora.decodeYUVOut(&mCodec->theoraDecoder, &yuv) != 0)
   {
      return;
   }
   // The sizes arrive as signed integers; raising negatives to 0 keeps them from turning into huge
   // unsigned sizes that would pass for large planes.
   const TheoraColor::Planes planes = {reinterpret_cast<const U8*>(yuv.y),
                                       reinterpret_cast<const U8*>(yuv.u),
                                       reinterpret_cast<const U8*>(yuv.v),
                                       yuv.y_stride,
                                       yuv.uv_stride,
                                       U32(std::max(yuv.y_width, 0)),
                                       U32(std::max(yuv.y_height, 0)),
                                       U32(std::max(yuv.uv_width, 0)),
                                       U32(std::max(yuv.uv_height, 0))};
   // The offsets select the visible picture within the coded frame. When convert refuses, the
   // bitmap is unchanged and newFrame is not set here, so no upload is requested for it.
   if (TheoraColor::convert(planes, mCodec->theoraInfo.offset_x, mCodec->theoraInfo.offset_y, *mBackFrame->picture))
   {
      mBackFrame->newFrame = true;
   }
}
