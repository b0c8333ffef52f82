#include "audioLayerFixture.h"

namespace
{
   using AudioBuffers = AudioLayerTest;

   U32 bufferOf(const char* fileName)
   {
      Resource<AudioBuffer> buffer = findAudioBuffer(fileName);
      return buffer.isNull() ? 0 : buffer->ensureALBuffer();
   }

   ALint bufferValue(U32 buffer, ALenum name)
   {
      ALint value = 0;
      gOpenAL.alGetBufferi(buffer, name, &value);
      return value;
   }
}

TEST_F(AudioBuffers, OneSecondOf16BitStereoLasts1000Milliseconds)
{
   WavTone tone;
   tone.channels = 2;
   tone.rate = 44100;
   tone.frames = 44100;
   writeFile("second.wav", toneWav(tone));
   start();
   EXPECT_EQ(result(("$result = alxGetWaveLen(\"" + mFolder.path("second.wav") + "\");").c_str()), "1000");
}
