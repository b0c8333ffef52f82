/*
 * Keeps a curve as two parallel arrays of key times and values, edits them, and reads and writes
 * them as a versioned block. setBounds comes first in a graph's life: it fixes the time range that
 * addDataKey checks against and creates key 0, which evaluation reads without testing for an empty
 * array. Edits then keep the times sorted and both arrays equally long. Loading parses into a
 * separate record and replaces the graph only once the whole block has been accepted.
 */
#include "O2D/o2dGraphField.h"

#include "console/console.h"
#include "math/mRandom.h"

#include <cmath>
#include <vector>

namespace
{
   const char* const ClassName = "o2dGraphField";
   // One stored key: a 4-byte time followed by a 4-byte value.
   constexpr U32 KeyBytes = 8;
}

// Each correction builds on the one before. For (0, 5, 2, 9) the time becomes 1, the range is
// swapped to 2..5, and the default 9, now outside it, becomes 2, leaving the single key (0, 2).
// Repeat and value scale are not touched.
void o2dGraphField::setBounds(F32 maxTime, F32 minValue, F32 maxValue, F32 defaultValue)
{
   if (maxTime <= 0.0f)
   {
      Con::warn("o2dGraphField::setBounds() - Max Time is not valid! (maxTime:%f", maxTime);
      maxTime = 1.0f;
   }
   if (maxValue < minValue)
   {
      Con::warn("o2dGraphField::setBounds() - Value Range is not normalised! (minValue:%f / maxValue:%f)", minValue,
                maxValue);
      const F32 swapped = minValue;
      minValue = maxValue;
      maxValue = swapped;
   }
   else if (maxValue == minValue)
   {
      Con::warn("o2dGraphField::setBounds() - Value Range has no scale! (minValue:%f / maxValue:%f)", minValue,
                maxValue);
      maxValue = minValue + 0.001f;
   }
   // Tested after the range is put in order; against a reversed range every default would fail.
   if (defaultValue < minValue || defaultValue > maxValue)
   {
      Con::warn("o2dGraphField::setBounds() - Default Value is out of range! (minValue:%f / maxValue:%f / "
                "defaultValue:%f)",
                minValue, maxValue, defaultValue);
      defaultValue = minValue;
   }
   mMaxTime = maxTime;
   mMinValue = minValue;
   mMaxValue = maxValue;
   mDefaultValue = defaultValue;
   // Must follow the assignments, because key 0 takes its value from mDefaultValue.
   clearDataKeys();
}

void o2dGraphField::clearDataKeys()
{
   mKeyTimes.clear();
   mKeyValues.clear();
   mKeyTimes.push_back(0.0f);
   mKeyValues.push_back(mDefaultValue);
}

// Finds the place by a linear walk. With times 0, 1, 3, adding 2 stops at the 3 and inserts at
// index 2; adding a time past 3 runs off the end and appends. The NaN test is needed because NaN
// compares false with everything and would be appended, breaking the sort. The value is not held
// to the min..max range; only the variation functions clamp, and they clamp their result.
S32 o2dGraphField::addDataKey(F32 time, F32 value)
{
   // A negative time is refused as well: it would go before key 0, which must stay at time 0
   // (evaluation and removeDataKey rely on it).
   if (time > mMaxTime || time < 0.0f || std::isnan(time))
   {
      Con::warn("o2dGraphField::addDataKey() - Time is out of bounds! (time:%f)", time);
      return -1;
   }
   U32 index = 0;
   for (; index < mKeyTimes.size(); index++)
   {
      // An exact match replaces the value, so times stay unique and interpolation never divides by
      // a zero gap. Adding at time 0 is thus a way to change key 0.
      if (mKeyTimes[index] == time)
      {
         mKeyValues[index] = value;
         return S32(index);
      }
      if (mKeyTimes[index] > time)
      {
         break;
      }
   }
   // Both arrays change at the same index, since a key is identified by its position in each.
   mKeyTimes.insert(index, time);
   mKeyValues.insert(index, value);
   return S32(index);
}

// Later keys move down by one, so indices a caller holds beyond this one go stale.
bool o2dGraphField::removeDataKey(U32 index)
{
   if (index == 0)
   {
      Con::warn("removeDataKey() - Cannot remove first Data-Key!");
      return false;
   }
   if (index >= mKeyTimes.size())
   {
      Con::warn("removeDataKey() - Index out of range! (%d of %d)", S32(index), S32(mKeyTimes.size()) - 1);
      return false;
   }
   mKeyTimes.erase(index);
   mKeyValues.erase(index);
   return true;
}

// Only the value changes, so the order of keys is unaffected and key 0 may be edited too.
bool o2dGraphField::setDataKeyValue(U32 index, F32 value)
{
   if (index >= mKeyValues.size())
   {
      Con::warn("setDataKeyValue() - Index out of range! (%d of %d)", S32(index), S32(mKeyValues.size()) - 1);
      return false;
   }
   mKeyValues[index] = value;
   return true;
}

F32 o2dGraphField::getDataKeyValue(U32 index) const
{
   if (index >= mKeyValues.size())
   {
      Con::warn("getDataKeyValue() - Index out of range! (%d of %d)", S32(index), S32(mKeyValues.size()) - 1);
      return 0.0f;
   }
   return mKeyValues[index];
}

F32 o2dGraphField::getDataKeyTime(U32 index) const
{
   if (index >= mKeyTimes.size())
   {
      Con::warn("getDataKeyTime() - Index out of range! (%d of %d)", S32(index), S32(mKeyTimes.size()) - 1);
      return 0.0f;
   }
   return mKeyTimes[index];
}

bool o2dGraphField::setTimeRepeat(F32 repeat)
{
   if (repeat < 0.0f)
   {
      Con::warn("o2dGraphField::setTimeRepeat() - Invalid Time Repeat! (%f)", repeat);
      return false;
   }
   // Stored as the factor that evaluation multiplies time by. With repeat 1 and a max time of 10,
   // time 6 becomes 12 and wraps at 10.0001 to about 1.9999 on the second run.
   mTimeRepeat = repeat + 1.0f;
   return true;
}

bool o2dGraphField::setValueScale(F32 scale)
{
   if (scale < 0.0f)
   {
      Con::warn("o2dGraphField::setValueScale() - Invalid Value Scale! (%f)", scale);
      return false;
   }
   // Applied when the curve is evaluated; the keys and the min..max range keep their unscaled
   // numbers.
   mValueScale = scale;
   return true;
}

void o2dGraphField::copyTo(o2dGraphField& target) const
{
   // The settings go first because addDataKey checks times against the target's max time. They are
   // assigned directly, as setBounds would clear the target's keys. Keys at equal times are
   // overwritten, the target's others remain.
   target.mTimeRepeat = mTimeRepeat;
   target.mValueScale = mValueScale;
   target.mMaxTime = mMaxTime;
   target.mMinValue = mMinValue;
   target.mMaxValue = mMaxValue;
   target.mDefaultValue = mDefaultValue;
   for (U32 index = 0; index < mKeyTimes.size(); index++)
   {
      target.addDataKey(mKeyTimes[index], mKeyValues[index]);
   }
}

// ---- Stream ---------------------------------------------------------------------------------------

struct o2dGraphField::StreamFormat
{
   // Staging area for a read, so a failure halfway leaves the graph unchanged.
   struct Record
   {
      F32 timeRepeat = 1.0f;
      // Version 1 blocks carry no value scale and keep this neutral 1.
      F32 valueScale = 1.0f;
      F32 maxTime = 0.0f;
      F32 minValue = 0.0f;
      F32 maxValue = 0.0f;
      F32 defaultValue = 0.0f;
      std::vector<DataKey> keys;
   };
   typedef o2dStreamVersion<Record, const o2dGraphField> Version;

   // The file is outside input: a value that is not finite, or a repeat below the stored 1 of
   // "no repeat" that would evaluate before key 0, fails the read.
   static bool finite(const Record& record)
   {
      const F32 values[] = {record.timeRepeat, record.valueScale, record.maxTime,
                            record.minValue,   record.maxValue,   record.defaultValue};
      for (F32 value : values)
      {
         if (!std::isfinite(value))
         {
            return false;
         }
      }
      return record.timeRepeat >= 0.0f;
   }

   static bool readKeys(Record& record, Stream& stream)
   {
      U32 count = 0;
      if (!stream.readU32(&count))
      {
         return false;
      }
      // Dividing the bytes left avoids the overflow of multiplying the count: 0x20000001 keys of 8
      // bytes would wrap to 8 in 32 bits. It also bounds the count before memory is reserved; with
      // 20 bytes left, at most 2 keys pass.
      const U32 left = stream.getStreamSize() - stream.getPosition();
      if (count > left / KeyBytes)
      {
         return false;
      }
      record.keys.resize(count);
      for (DataKey& key : record.keys)
      {
         if (!stream.readF32(&key.time) || !stream.readF32(&key.value) || !std::isfinite(key.time) ||
             !std::isfinite(key.value))
         {
            return false;
         }
      }
      return finite(record);
   }

   static bool readVersion1(Record& record, Stream& stream)
   {
      o2dFieldReader reader(stream);
      reader.read(record.timeRepeat).read(record.maxTime).read(record.minValue).read(record.maxValue);
      reader.read(record.defaultValue);
      return reader.ok() && readKeys(record, stream);
   }

   static bool readVersion2(Record& record, Stream& stream)
   {
      o2dFieldReader reader(stream);
      reader.read(record.timeRepeat).read(record.valueScale).read(record.maxTime).read(record.minValue);
      reader.read(record.maxValue).read(record.defaultValue);
      return reader.ok() && readKeys(record, stream);
   }

   // The order must mirror readVersion2: six settings, the key count, then time and value pairs.
   static bool writeVersion2(const o2dGraphField& graph, Stream& stream, U32)
   {
      o2dFieldWriter writer(stream);
      writer.write(graph.mTimeRepeat).write(graph.mValueScale).write(graph.mMaxTime).write(graph.mMinValue);
      writer.write(graph.mMaxValue).write(graph.mDefaultValue).write(graph.mKeyTimes.size());
      for (U32 index = 0; index < graph.mKeyTimes.size(); index++)
      {
         writer.write(graph.mKeyTimes[index]).write(graph.mKeyValues[index]);
      }
      return writer.ok();
   }

   // Version 1 has a reader but no writer, so old blocks still load while saving uses version 2.
   static constexpr Version Versions[] = {{1, false, &readVersion1, nullptr},
                                          {2, false, &readVersion2, &writeVersion2}};
};

bool o2dGraphField::loadStream(Stream& stream)
{
   StreamFormat::Record record;
   U32 version = 0;
   if (!o2dReadPart(ClassName, StreamHeaderId, StreamFormat::Versions, stream, record, version))
   {
      return false;
   }
   // Has to precede the keys: it clears the old ones and sets the max time the new ones are
   // checked against.
   setBounds(record.maxTime, record.minValue, record.maxValue, record.defaultValue);
   // Assigned directly because the stored repeat already includes the added 1; setTimeRepeat would
   // turn 1 into 2.
   mTimeRepeat = record.timeRepeat;
   mValueScale = record.valueScale;
   for (const DataKey& key : record.keys)
   {
      // Sorts keys as they come, and a key at time 0 replaces the default that setBounds put
      // there. One beyond the max time is dropped with a warning and the load still succeeds.
      addDataKey(key.time, key.value);
   }
   return true;
}

bool o2dGraphField::saveStream(Stream& stream, U32 saveKey)
{
   if (saveKey == mLastSaveKey)
   {
      return true;
   }
   mLastSaveKey = saveKey;
   return writeBlock(stream);
}

// Leaves mLastSaveKey alone, so calling it does not make a later saveStream skip its write.
bool o2dGraphField::writeBlock(Stream& stream) const
{
   return o2dWritePart(ClassName, StreamHeaderId, StreamFormat::Versions, *this, stream, 0);
}
