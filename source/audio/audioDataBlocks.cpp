/*
 * Turns sound settings that scripts set by field name into datablocks that can be packed into a
 * bit stream and rebuilt on the other side. Nothing in the stream marks the fields, so each
 * packData and its unpackData must agree on order, widths and ranges; changing one alone shifts
 * whatever is read after it. Profiles refer to descriptions and sample environments by pointer in
 * memory but by datablock id on the wire. AudioProfile also deals with sound data, holding a
 * buffer handle that onAdd may fill and onRemove lets go. The pointer field types must be
 * registered before AudioProfile sets up its fields.
 */
#include "audio/audioDataBlocks.h"

#include "audio/audioBuffer.h"
#include "audio/openALTable.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "core/bitStream.h"
#include "core/utility.h"
#include "math/mathTypes.h"
#include "net/netConnection.h"
#include "sim/simManager.h"

#include <algorithm>
#include <cmath>

ImplementNetConsoleClass(AudioDescription, 1, AbstractClassRep::NetClassTypeDataBlock);
ImplementNetConsoleClass(AudioProfile, 1, AbstractClassRep::NetClassTypeDataBlock);
ImplementNetConsoleClass(AudioSampleEnvironment, 1, AbstractClassRep::NetClassTypeDataBlock);
ImplementNetConsoleClass(AudioEnvironment, 1, AbstractClassRep::NetClassTypeDataBlock);

// These ids stay -1 until registerAudioDatablockTypes hands their addresses to the type objects.
// AudioProfile::initPersistFields passes on the values held at that moment, so registering later
// would leave its fields with -1 as their type.
S32 TypeAudioEnvironmentPtr = -1;
S32 TypeAudioSampleEnvironmentPtr = -1;
S32 TypeAudioDescriptionPtr = -1;
S32 TypeAudioProfilePtr = -1;

namespace
{
   // ---- Network packing forms ---------------------------------------------------------------------

   S32 rangedIntBits(S32 bound)
   {
      // Finds the width for values from -10000 to bound, which is bound + 10001 different numbers.
      // The count is rounded up to a power of two whose log is the width: bound 0 gives 10001,
      // then 16384, so 14 bits; bound 10000 gives 20001, then 32768, so 15 bits.
      U32 power = 1;
      while (power < U32(bound + 10001))
      {
         power <<= 1;
      }
      return floorLog2(power);
   }

   // Adds 10000 so that the lowest value travels as 0 and no sign is needed: -10000 is written as
   // 0 and -500 as 9500. The bound sets the width only; the value is not clamped to it.
   void writeRangedInt(BitStream* stream, S32 value, S32 bound)
   {
      stream->writeInt(U32(value + 10000), rangedIntBits(bound));
   }

   // Undoes writeRangedInt. The bound must be the one used for writing, since it decides how many
   // bits are taken from the stream.
   S32 readRangedInt(BitStream* stream, S32 bound)
   {
      return S32(stream->readInt(rangedIntBits(bound))) - 10000;
   }

   // Maps min to 0 and max to the largest number the bits can hold, with equal steps between.
   // Values outside the range are sent as the nearest end, and max must be greater than min
   // because their difference is a divisor.
   void writeRangedFloat(BitStream* stream, F32 value, F32 min, F32 max, S32 bits)
   {
      const F32 clamped = std::clamp(value, min, max);
      const U32 steps = (1U << bits) - 1;
      // The conversion drops the fraction, so a value comes back at or just below what was sent,
      // apart from float rounding. With 8 bits over 0 to 1, 0.25 becomes 63.75, is written as 63
      // and is read back as about 0.247.
      stream->writeInt(U32((clamped - min) / (max - min) * F32(steps)), bits);
   }

   F32 readRangedFloat(BitStream* stream, F32 min, F32 max, S32 bits)
   {
      const U32 steps = (1U << bits) - 1;
      // Dividing by the same step count as the writer makes both ends come back as min and max;
      // dividing by 1 << bits would leave max out of reach.
      return min + F32(stream->readInt(bits)) / F32(steps) * (max - min);
   }

   // ---- Pointer field types -----------------------------------------------------------------------

   template<class T>
   class AudioDataBlockPointerType : public ConsoleBaseType
   {
   public:
      // The id pointer goes to the base class together with the size of a pointer. The class name
      // is kept as a bare pointer, so it must outlive the type object; the registration below
      // passes string literals.
      AudioDataBlockPointerType(const char* typeName, const char* className, S32* id)
          : ConsoleBaseType(sizeof(T*), typeName, id), mClassName(className)
      {
      }

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         // A wrong argument count returns before the field is touched, so the old pointer stays.
         // This differs from a failed lookup, which leaves null.
         if (argc != 1)
         {
            Con::print("Cannot set multiple args to a single pointer.");
            return;
         }
         T*& stored = *static_cast<T**>(dataPtr);
         // Cleared first, so an empty string ends with null and no message. That also lets the
         // empty text getData gives for null be set again as null.
         stored = nullptr;
         if (argv[0][0] == '\0')
         {
            return;
         }
         // The cast accepts T and its subclasses. An unknown name and an object of another class
         // both end as null and print the same message.
         stored = dynamic_cast<T*>(Sim::findObject(argv[0]));
         if (!stored)
         {
            Con::print("Object '%s' is not a member of the '%s' data block class", argv[0], mClassName);
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         const T* object = *static_cast<T**>(dataPtr);
         // Gives the object's id rather than its name, so objects without a name can be written
         // out and found again.
         return object ? object->getIdString() : "";
      }

      const char* typeDisplayName() const override { return mClassName; }
      bool refersToDatablock() const override { return true; }

   private:
      const char* mClassName;
   };

   // The numbers are what AudioEnvironment stores in mRoom and sends in 5 bits, so both sides need
   // the same table and a new entry must stay at 31 or below.
   const EnumTable::Entry sRoomEntries[] = {
      {0, "GENERIC"},        {1, "PADDEDCELL"},  {2, "ROOM"},       {3, "BATHROOM"},       {4, "LIVINGROOM"},
      {5, "STONEROOM"},      {6, "AUDITORIUM"},  {7, "CONCERTHALL"}, {8, "CAVE"},          {9, "ARENA"},
      {10, "HANGAR"},        {11, "CARPETEDHALLWAY"}, {12, "HALLWAY"}, {13, "STONECORRIDOR"}, {14, "ALLEY"},
      {15, "FOREST"},        {16, "CITY"},       {17, "MOUNTAINS"},  {18, "QUARRY"},        {19, "PLAIN"},
      {20, "PARKINGLOT"},    {21, "SEWERPIPE"},  {22, "UNDERWATER"}, {23, "DRUGGED"},       {24, "DIZZY"},
      {25, "PSYCHOTIC"},
   };
   const EnumTable sRoomTable = {S32(sizeof(sRoomEntries) / sizeof(sRoomEntries[0])), sRoomEntries};
}

// ---- AudioDescription -------------------------------------------------------------------------------

void AudioDescription::initPersistFields()
{
   Parent::initPersistFields();
   // The offsets reach into the nested mDescription, so getDescription hands out the very values
   // scripts set. The range checks are in onAdd, so a field changed after that is not checked
   // again by this class.
   addField("volume", TypeF32, Offset(mDescription.volume, AudioDescription));
   addField("isLooping", TypeBool, Offset(mDescription.isLooping, AudioDescription));
   addField("isStreaming", TypeBool, Offset(mDescription.isStreaming, AudioDescription));
   addField("is3D", TypeBool, Offset(mDescription.is3D, AudioDescription));
   addField("referenceDistance", TypeF32, Offset(mDescription.referenceDistance, AudioDescription));
   addField("maxDistance", TypeF32, Offset(mDescription.maxDistance, AudioDescription));
   addField("coneInsideAngle", TypeS32, Offset(mDescription.coneInsideAngle, AudioDescription));
   addField("coneOutsideAngle", TypeS32, Offset(mDescription.coneOutsideAngle, AudioDescription));
   addField("coneOutsideVolume", TypeF32, Offset(mDescription.coneOutsideVolume, AudioDescription));
   addField("coneVector", TypePoint3F, Offset(mDescription.coneVector, AudioDescription));
   addField("environmentLevel", TypeF32, Offset(mDescription.environmentLevel, AudioDescription));
   addField("loopCount", TypeS32, Offset(mDescription.loopCount, AudioDescription));
   addField("minLoopGap", TypeS32, Offset(mDescription.minLoopGap, AudioDescription));
   addField("maxLoopGap", TypeS32, Offset(mDescription.maxLoopGap, AudioDescription));
   addField("type", TypeS32, Offset(mDescription.type, AudioDescription));
}

bool AudioDescription::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   AudioDescriptionData& d = mDescription;
   d.volume = std::clamp(d.volume, 0.0f, 1.0f);
   // Any negative count is folded into -1, the default, so later code has a single negative value
   // to test for.
   if (d.loopCount < 0)
   {
      d.loopCount = -1;
   }
   d.maxLoopGap = std::max(d.minLoopGap, d.maxLoopGap);
   d.minLoopGap = std::max(d.minLoopGap, 0);
   // The distance, cone and environment values are checked only for 3D sounds; for others they
   // keep whatever was set, and packData leaves them out as well.
   if (d.is3D)
   {
      d.referenceDistance = std::max(d.referenceDistance, 0.0f);
      // Keeps maxDistance strictly above referenceDistance, so the span between them is not zero.
      // With both at 5, maxDistance becomes 5.01.
      if (d.maxDistance <= d.referenceDistance)
      {
         d.maxDistance = d.referenceDistance + 0.01f;
      }
      d.coneInsideAngle = std::clamp(d.coneInsideAngle, 0, 360);
      // Uses the inside angle as its lower limit, so that angle has to be clamped first. Inside 90
      // with outside 45 gives 90 and 90; inside 400 with outside 90 gives 360 and 360.
      d.coneOutsideAngle = std::clamp(d.coneOutsideAngle, d.coneInsideAngle, 360);
      d.coneOutsideVolume = std::clamp(d.coneOutsideVolume, 0.0f, 1.0f);
      Point3F& v = d.coneVector;
      const F32 length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
      // A zero vector has no direction and is left as it is, since dividing by its length would
      // fill it with NaN. Other vectors are scaled to length 1, the form packData's
      // writeNormalVector is meant for.
      if (length != 0.0f)
      {
         v.set(v.x / length, v.y / length, v.z / length);
      }
      d.environmentLevel = std::clamp(d.environmentLevel, 0.0f, 1.0f);
   }
   // An out-of-range channel falls back to 0 and not to the nearest end: 40 becomes 0, not 31.
   if (d.type < 0 || d.type > 31)
   {
      d.type = 0;
   }
   return true;
}

void AudioDescription::packData(BitStream* stream)
{
   Parent::packData(stream);
   const AudioDescriptionData& d = mDescription;
   stream->writeFloat(d.volume);
   // writeFlag returns the flag it wrote, so one call both tells the reader whether the loop
   // values follow and decides whether they are written.
   if (stream->writeFlag(d.isLooping))
   {
      stream->writeS32(d.loopCount);
      stream->writeS32(d.minLoopGap);
      stream->writeS32(d.maxLoopGap);
   }
   stream->writeFlag(d.isStreaming);
   if (stream->writeFlag(d.is3D))
   {
      stream->writeF32(d.referenceDistance);
      stream->writeF32(d.maxDistance);
      // Nine bits hold 0 to 511, enough for the 0 to 360 that onAdd allows for 3D sounds.
      stream->writeInt(U32(d.coneInsideAngle), 9);
      stream->writeInt(U32(d.coneOutsideAngle), 9);
      stream->writeFloat(d.coneOutsideVolume);
      stream->writeNormalVector(d.coneVector);
      stream->writeF32(d.environmentLevel);
   }
   stream->writeInt(U32(d.type), 3);
}

void AudioDescription::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   AudioDescriptionData& d = mDescription;
   d.volume = stream->readFloat();
   d.isLooping = stream->readFlag();
   // Without the flag the loop values are not in the stream, and the object keeps those it had,
   // which are the defaults on a new one. The 3D values below work the same way.
   if (d.isLooping)
   {
      stream->readS32(&d.loopCount);
      stream->readS32(&d.minLoopGap);
      stream->readS32(&d.maxLoopGap);
   }
   d.isStreaming = stream->readFlag();
   d.is3D = stream->readFlag();
   if (d.is3D)
   {
      stream->readF32(&d.referenceDistance);
      stream->readF32(&d.maxDistance);
      d.coneInsideAngle = S32(stream->readInt(9));
      d.coneOutsideAngle = S32(stream->readInt(9));
      d.coneOutsideVolume = stream->readFloat();
      stream->readNormalVector(&d.coneVector);
      stream->readF32(&d.environmentLevel);
   }
   d.type = S32(stream->readInt(3));
}

// ---- AudioSampleEnvironment -------------------------------------------------------------------------

void AudioSampleEnvironment::initPersistFields()
{
   Parent::initPersistFields();
   addField("direct", TypeS32, Offset(mDirect, AudioSampleEnvironment));
   addField("directHF", TypeS32, Offset(mDirectHF, AudioSampleEnvironment));
   addField("room", TypeS32, Offset(mRoom, AudioSampleEnvironment));
   addField("obstruction", TypeF32, Offset(mObstruction, AudioSampleEnvironment));
   addField("obstructionLFRatio", TypeF32, Offset(mObstructionLFRatio, AudioSampleEnvironment));
   addField("occlusion", TypeF32, Offset(mOcclusion, AudioSampleEnvironment));
   addField("occlusionLFRatio", TypeF32, Offset(mOcclusionLFRatio, AudioSampleEnvironment));
   addField("occlusionRoomRatio", TypeF32, Offset(mOcclusionRoomRatio, AudioSampleEnvironment));
   addField("roomRolloff", TypeF32, Offset(mRoomRolloff, AudioSampleEnvironment));
   addField("airAbsorption", TypeF32, Offset(mAirAbsorption, AudioSampleEnvironment));
   addField("outsideVolumeHF", TypeS32, Offset(mOutsideVolumeHF, AudioSampleEnvironment));
   addField("flags", TypeS32, Offset(mFlags, AudioSampleEnvironment));
}

void AudioSampleEnvironment::packData(BitStream* stream)
{
   Parent::packData(stream);
   // The last argument is the upper bound and picks the width, so it must match the one in
   // unpackData. Bounds 1000 and 0 both come to 14 bits, but a larger bound could widen the field
   // and shift all that follows.
   writeRangedInt(stream, mDirect, 1000);
   writeRangedInt(stream, mDirectHF, 0);
   writeRangedInt(stream, mRoom, 1000);
   writeRangedInt(stream, mRoomHF, 0);
   // The widths differ by field: 9 bits split 0 to 1 into 511 steps, while 8 bits give 255. A
   // 9-bit field over 0 to 10 moves in steps of about 0.02.
   writeRangedFloat(stream, mObstruction, 0.0f, 1.0f, 9);
   writeRangedFloat(stream, mObstructionLFRatio, 0.0f, 1.0f, 8);
   writeRangedFloat(stream, mOcclusion, 0.0f, 1.0f, 9);
   writeRangedFloat(stream, mOcclusionLFRatio, 0.0f, 1.0f, 8);
   writeRangedFloat(stream, mOcclusionRoomRatio, 0.0f, 10.0f, 9);
   writeRangedFloat(stream, mRoomRolloff, 0.0f, 10.0f, 9);
   writeRangedFloat(stream, mAirAbsorption, 0.0f, 10.0f, 9);
   writeRangedInt(stream, mOutsideVolumeHF, 0);
   stream->writeInt(U32(mFlags), 3);
}

void AudioSampleEnvironment::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   // Assigned in the order packData wrote them. Floats come back rounded to their step, so they
   // may differ slightly from the sender's values.
   mDirect = readRangedInt(stream, 1000);
   mDirectHF = readRangedInt(stream, 0);
   mRoom = readRangedInt(stream, 1000);
   mRoomHF = readRangedInt(stream, 0);
   mObstruction = readRangedFloat(stream, 0.0f, 1.0f, 9);
   mObstructionLFRatio = readRangedFloat(stream, 0.0f, 1.0f, 8);
   mOcclusion = readRangedFloat(stream, 0.0f, 1.0f, 9);
   mOcclusionLFRatio = readRangedFloat(stream, 0.0f, 1.0f, 8);
   mOcclusionRoomRatio = readRangedFloat(stream, 0.0f, 10.0f, 9);
   mRoomRolloff = readRangedFloat(stream, 0.0f, 10.0f, 9);
   mAirAbsorption = readRangedFloat(stream, 0.0f, 10.0f, 9);
   mOutsideVolumeHF = readRangedInt(stream, 0);
   mFlags = S32(stream->readInt(3));
}

// ---- AudioEnvironment -------------------------------------------------------------------------------

void AudioEnvironment::initPersistFields()
{
   Parent::initPersistFields();
   addField("useRoom", TypeBool, Offset(mUseRoom, AudioEnvironment));
   // Stored as a number, but the table lets scripts use the room's name, such as "CAVE" for 8.
   addField("room", TypeEnum, Offset(mRoom, AudioEnvironment), 1, &sRoomTable);
   addField("roomHF", TypeS32, Offset(mRoomHF, AudioEnvironment));
   addField("reflections", TypeS32, Offset(mReflections, AudioEnvironment));
   addField("reverb", TypeS32, Offset(mReverb, AudioEnvironment));
   addField("roomRolloffFactor", TypeF32, Offset(mRoomRolloffFactor, AudioEnvironment));
   addField("decayTime", TypeF32, Offset(mDecayTime, AudioEnvironment));
   addField("decayHFRatio", TypeF32, Offset(mDecayHFRatio, AudioEnvironment));
   addField("reflectionsDelay", TypeF32, Offset(mReflectionsDelay, AudioEnvironment));
   addField("reverbDelay", TypeF32, Offset(mReverbDelay, AudioEnvironment));
   addField("roomVolume", TypeS32, Offset(mRoomVolume, AudioEnvironment));
   addField("effectVolume", TypeF32, Offset(mEffectVolume, AudioEnvironment));
   addField("damping", TypeF32, Offset(mDamping, AudioEnvironment));
   addField("environmentSize", TypeF32, Offset(mEnvironmentSize, AudioEnvironment));
   addField("environmentDiffusion", TypeF32, Offset(mEnvironmentDiffusion, AudioEnvironment));
   addField("airAbsorption", TypeF32, Offset(mAirAbsorption, AudioEnvironment));
   addField("flags", TypeS32, Offset(mFlags, AudioEnvironment));
}

void AudioEnvironment::packData(BitStream* stream)
{
   Parent::packData(stream);
   // A named room travels as its number alone and the detailed settings are skipped, so those set
   // beside useRoom do not reach the other side. Five bits cover 0 to 31, and the table ends at
   // 25.
   if (stream->writeFlag(mUseRoom))
   {
      stream->writeInt(U32(mRoom), 5);
      return;
   }
   writeRangedInt(stream, mRoomHF, 0);
   // The one field here that needs 15 bits; the bounds 0 and 2000 used by the other ranged
   // integers both fit in 14.
   writeRangedInt(stream, mReflections, 10000);
   writeRangedInt(stream, mReverb, 2000);
   writeRangedFloat(stream, mRoomRolloffFactor, 0.1f, 10.0f, 8);
   writeRangedFloat(stream, mDecayTime, 0.1f, 20.0f, 8);
   writeRangedFloat(stream, mDecayHFRatio, 0.1f, 20.0f, 8);
   writeRangedFloat(stream, mReflectionsDelay, 0.0f, 0.3f, 9);
   writeRangedFloat(stream, mReverbDelay, 0.0f, 0.1f, 7);
   writeRangedInt(stream, mRoomVolume, 0);
   writeRangedFloat(stream, mEffectVolume, 0.0f, 1.0f, 8);
   writeRangedFloat(stream, mDamping, 0.0f, 2.0f, 9);
   writeRangedFloat(stream, mEnvironmentSize, 1.0f, 100.0f, 10);
   writeRangedFloat(stream, mEnvironmentDiffusion, 0.0f, 1.0f, 8);
   // The range lies below zero, so the default of 0 is the top end and is sent as 1023. One step
   // is about 0.1.
   writeRangedFloat(stream, mAirAbsorption, -100.0f, 0.0f, 10);
   stream->writeInt(U32(mFlags), 6);
}

void AudioEnvironment::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   mUseRoom = stream->readFlag();
   // Has to return at the same point as packData, because nothing more was written for a named
   // room. The detailed settings keep their earlier values.
   if (mUseRoom)
   {
      mRoom = S32(stream->readInt(5));
      return;
   }
   mRoomHF = readRangedInt(stream, 0);
   mReflections = readRangedInt(stream, 10000);
   mReverb = readRangedInt(stream, 2000);
   mRoomRolloffFactor = readRangedFloat(stream, 0.1f, 10.0f, 8);
   mDecayTime = readRangedFloat(stream, 0.1f, 20.0f, 8);
   mDecayHFRatio = readRangedFloat(stream, 0.1f, 20.0f, 8);
   mReflectionsDelay = readRangedFloat(stream, 0.0f, 0.3f, 9);
   mReverbDelay = readRangedFloat(stream, 0.0f, 0.1f, 7);
   mRoomVolume = readRangedInt(stream, 0);
   mEffectVolume = readRangedFloat(stream, 0.0f, 1.0f, 8);
   mDamping = readRangedFloat(stream, 0.0f, 2.0f, 9);
   mEnvironmentSize = readRangedFloat(stream, 1.0f, 100.0f, 10);
   mEnvironmentDiffusion = readRangedFloat(stream, 0.0f, 1.0f, 8);
   mAirAbsorption = readRangedFloat(stream, -100.0f, 0.0f, 10);
   mFlags = S32(stream->readInt(6));
}

// ---- AudioProfile -----------------------------------------------------------------------------------

void AudioProfile::initPersistFields()
{
   Parent::initPersistFields();
   addField("filename", TypeFilename, Offset(mFilename, AudioProfile));
   // This type and the next are variables filled in by registerAudioDatablockTypes, not constants,
   // so that function has to run first.
   addField("description", TypeAudioDescriptionPtr, Offset(mDescriptionObject, AudioProfile));
   addField("environment", TypeAudioSampleEnvironmentPtr, Offset(mSampleEnvironment, AudioProfile));
   addField("preload", TypeBool, Offset(mPreload, AudioProfile));
}

// Defined here because destroying mBuffer involves AudioBuffer, which the header only declares;
// this file includes its full definition.
AudioProfile::~AudioProfile() = default;

namespace
{
   bool isDataBlockId(SimObjectId id)
   {
      // Both ends count as datablock ids. Profiles with other ids, such as those made with plain
      // new, stay local and skip the check in onAdd.
      return id >= Sim::DataBlockObjectIdFirst && id <= Sim::DataBlockObjectIdLast;
   }
}

bool AudioProfile::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   // packData sends the description as an offset from the first datablock id, which means nothing
   // for an object outside that range. A networked profile with such a description is therefore
   // refused, while a local profile may use any description.
   if (isDataBlockId(getId()) && mDescriptionObject && !isDataBlockId(mDescriptionObject->getId()))
   {
      Con::error("AudioProfile: data dataBlock not networkable (use datablock to create).");
      return false;
   }
   // Loading ahead needs a current OpenAL context, since the sound goes into an OpenAL buffer.
   // Without one the profile is still added and mBuffer stays empty.
   if (mPreload && mFilename && mFilename[0] != '\0' && gOpenAL.alcGetCurrentContext() != nullptr)
   {
      mBuffer = findAudioBuffer(mFilename);
      // The handle is empty when the file is not known. Neither that nor a failed fill makes onAdd
      // fail, so a missing sound does not stop the profile from being added.
      if (AudioBuffer* buffer = mBuffer.getPointer())
      {
         buffer->ensureALBuffer();
      }
   }
   return true;
}

void AudioProfile::onRemove()
{
   // Gives up this profile's hold on the buffer while other holders keep theirs. An empty handle
   // is normal here, as when preload was off or there was no context.
   releaseAudioBuffer(mBuffer);
   Parent::onRemove();
}

bool AudioProfile::preload(bool server, char errorBuffer[256])
{
   if (!Parent::preload(server, errorBuffer))
   {
      return false;
   }
   // The file matters only to a client that is recording missing files. In the other cases, and
   // for a profile without a file name, the result is true with no lookup made.
   if (server || !NetConnection::isRecordingMissingFiles() || mFilename == nullptr || mFilename[0] == '\0')
   {
      return true;
   }
   // Looking the file up records it as missing, so the connection asks the server for it.
   Resource<AudioBuffer> buffer = findAudioBuffer(mFilename);
   // Taken before the release, which empties the handle. The lookup only asks whether the file is
   // known; no OpenAL buffer is filled here.
   const bool found = buffer.getPointer() != nullptr;
   releaseAudioBuffer(buffer);
   return found;
}

void AudioProfile::packData(BitStream* stream)
{
   Parent::packData(stream);
   // The flag stands for a null pointer, so a profile without a description costs one bit.
   if (stream->writeFlag(mDescriptionObject != nullptr))
   {
      // Ten bits carry offsets 0 to 1023: a description five ids after the first datablock id is
      // written as 5, and unpackData adds the first id back.
      stream->writeInt(mDescriptionObject->getId() - Sim::DataBlockObjectIdFirst, 10);
   }
   if (stream->writeFlag(mSampleEnvironment != nullptr))
   {
      stream->writeInt(mSampleEnvironment->getId() - Sim::DataBlockObjectIdFirst, 10);
   }
   // A null name is sent as an empty string, so after unpacking mFilename is an empty string and
   // not null. That is why onAdd and preload test for both.
   stream->writeString(mFilename ? mFilename : "");
}

void AudioProfile::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   // Cleared before the flags are read, so a link the sender left out ends as null even when this
   // object is unpacked a second time.
   mDescriptionObject = nullptr;
   mSampleEnvironment = nullptr;
   if (stream->readFlag())
   {
      // The pointer is looked up right here, so the description must already exist under the same
      // id on this side. An object of another class under that id gives null through the cast.
      mDescriptionObject =
         dynamic_cast<AudioDescription*>(Sim::findObjectById(stream->readInt(10) + Sim::DataBlockObjectIdFirst));
   }
   if (stream->readFlag())
   {
      mSampleEnvironment =
         dynamic_cast<AudioSampleEnvironment*>(Sim::findObjectById(stream->readInt(10) + Sim::DataBlockObjectIdFirst));
   }
   char filename[256];
   stream->readString(filename);
   // The name is read into a local array that ends with this call, so the string table's lasting
   // copy is what gets stored.
   mFilename = StringTable::insert(filename);
   // The sender's preload setting is not in the stream. Setting it here makes onAdd, when it runs
   // after unpacking, load the sound ahead of its first play.
   mPreload = true;
}

// ---- Registration -----------------------------------------------------------------------------------

void registerAudioDatablockTypes()
{
   // Static locals are built on the first call and last until the program ends, so the type
   // objects stay valid for the fields that use them, and a second call does not build them again.
   static AudioDataBlockPointerType<AudioEnvironment> environment("TypeAudioEnvironmentPtr", "AudioEnvironment",
                                                                  &TypeAudioEnvironmentPtr);
   static AudioDataBlockPointerType<AudioSampleEnvironment> sampleEnvironment(
      "TypeAudioSampleEnvironmentPtr", "AudioSampleEnvironment", &TypeAudioSampleEnvironmentPtr);
   static AudioDataBlockPointerType<AudioDescription> description("TypeAudioDescriptionPtr", "AudioDescription",
                                                                  &TypeAudioDescriptionPtr);
   static AudioDataBlockPointerType<AudioProfile> profile("TypeAudioProfilePtr", "AudioProfile",
                                                          &TypeAudioProfilePtr);
}

void registerAudioDatablockClasses()
{
   ConsoleDeclareClass(AudioDescription);
   ConsoleDeclareClass(AudioProfile);
   ConsoleDeclareClass(AudioSampleEnvironment);
   ConsoleDeclareClass(AudioEnvironment);
}
