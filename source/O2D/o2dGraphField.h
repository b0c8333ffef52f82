#pragma once
// A piecewise-linear curve of value over time. Particle effects and emitters own dozens of them,
// one per property of their particles, and evaluate them at the effect's playing time or at a
// particle's normalised age. Keys are sorted by time and key 0 always sits at time 0.

#include "O2D/o2dObjectStream.h"
#include "core/tVector.h"
#include "math/mRandom.h"

#include <cmath>

class o2dGraphField
{
public:
   static constexpr U32 StreamHeaderId = o2dHeaderId("2DGF");

   struct DataKey
   {
      F32 time;
      F32 value;
   };

   o2dGraphField() = default;
   o2dGraphField(const o2dGraphField&) = delete;
   o2dGraphField& operator=(const o2dGraphField&) = delete;
   virtual ~o2dGraphField() = default;

   // Copies the settings, then adds every key to target's without clearing target's first.
   virtual void copyTo(o2dGraphField& target) const;
   // The "2DGF" block: false, leaving the graph as it was, for a damaged or truncated one.
   virtual bool loadStream(Stream& stream);
   // Writes nothing, successfully, when saveKey is the key of the pass that last wrote it.
   virtual bool saveStream(Stream& stream, U32 saveKey);
   // The block, whatever pass last wrote it: for owners that write each of their graphs once.
   bool writeBlock(Stream& stream) const;

   // Corrects an invalid range with a message, stores it and leaves the single key
   // (0, defaultValue).
   void setBounds(F32 maxTime, F32 minValue, F32 maxValue, F32 defaultValue);
   void clearDataKeys();
   // The index of the key added or replaced, -1 for a time outside 0..maxTime.
   S32 addDataKey(F32 time, F32 value);
   bool removeDataKey(U32 index);
   bool setDataKeyValue(U32 index, F32 value);
   // 0 for an index outside the keys.
   F32 getDataKeyValue(U32 index) const;
   F32 getDataKeyTime(U32 index) const;
   U32 getDataKeyCount() const { return mKeyTimes.size(); }
   // repeat is the script value: the curve is run repeat + 1 times over its time range.
   bool setTimeRepeat(F32 repeat);
   bool setValueScale(F32 scale);
   // As stored: the script value + 1.
   F32 getTimeRepeat() const { return mTimeRepeat; }
   F32 getValueScale() const { return mValueScale; }
   F32 getMaxTime() const { return mMaxTime; }
   F32 getMinValue() const { return mMinValue; }
   F32 getMaxValue() const { return mMaxValue; }
   F32 getDefaultValue() const { return mDefaultValue; }

   // Inline: the particle simulation evaluates some 25 graphs per particle per tick.
   F32 getGraphValue(F32 time) const;

   // base at time plus a uniform offset within half the variation either side, clamped to
   // base's range. Exactly one draw from the 2D layer's generator, also without variation.
   static F32 calcBaseVariation(const o2dGraphField& base, const o2dGraphField& variation, F32 time);
   // The same, the sum scaled by effect at time before the clamp.
   static F32 calcBaseVariationEffect(const o2dGraphField& base, const o2dGraphField& variation,
                                      const o2dGraphField& effect, F32 time);

private:
   struct StreamFormat;
   // The 2D layer's random offset between -half and +half.
   static F32 randomOffset(F32 half);
   F32 clampToRange(F32 value) const;
   // One time as the combinations evaluate it on several graphs. Graphs of one time range and
   // repeat share where the time falls on their curves (every graph of an emitter or effect
   // starts with the same range), so the first graph that needs the position computes it and
   // the others of its timing reuse it.
   struct CurveTime
   {
      F32 time;
      const o2dGraphField* timed = nullptr;
      F32 position = 0.0f;
   };
   F32 valueAt(CurveTime& at) const;
   // Where time falls on the repeated curve.
   F32 curvePosition(F32 time) const;
   // The curve's value at a position, with at least two keys.
   F32 valueOnCurve(F32 position) const;

   static constexpr F32 TimeTolerance = 0.0001f;

   // Keys sorted by time, times and values apart so the search walks one contiguous array.
   Vector<F32> mKeyTimes;
   Vector<F32> mKeyValues;
   F32 mValueScale = 1.0f;
   F32 mTimeRepeat = 1.0f;
   F32 mMaxTime = 1.0f;
   F32 mMinValue = 0.0f;
   F32 mMaxValue = 1.0f;
   F32 mDefaultValue = 0.0f;
   U32 mLastSaveKey = 0;
};

inline F32 o2dGraphField::getGraphValue(F32 time) const
{
   CurveTime at{time};
   return valueAt(at);
}

inline F32 o2dGraphField::valueAt(CurveTime& at) const
{
   if (std::fabs(at.time) < o2dGraphField::TimeTolerance || mKeyTimes.size() < 2)
   {
      return mKeyValues.address()[0] * mValueScale;
   }
   if (at.timed == nullptr || at.timed->mMaxTime != mMaxTime || at.timed->mTimeRepeat != mTimeRepeat)
   {
      at.position = curvePosition(at.time);
      at.timed = this;
   }
   return valueOnCurve(at.position);
}

inline F32 o2dGraphField::curvePosition(F32 time) const
{
   const F32 clamped = time < 0.0f ? 0.0f : (time > mMaxTime ? mMaxTime : time);
   const F32 repeated = clamped * mTimeRepeat;
   const F32 period = mMaxTime + o2dGraphField::TimeTolerance;
   // fmod is exact and gives a time within the first period back unchanged: curves without
   // repeat, the default, never need the call.
   return repeated < period ? repeated : std::fmod(repeated, period);
}

inline F32 o2dGraphField::valueOnCurve(F32 position) const
{
   const F32* times = mKeyTimes.address();
   const F32* values = mKeyValues.address();
   const U32 last = mKeyTimes.size() - 1;
   if (position >= times[last])
   {
      return values[last] * mValueScale;
   }
   // Key 0 is at time 0 and the last key lies past position, so the search stops inside.
   const F32* after = times;
   while (*after < position)
   {
      after++;
   }
   const U32 index = U32(after - times);
   if (index == 0 || std::fabs(*after - position) < o2dGraphField::TimeTolerance)
   {
      return values[index] * mValueScale;
   }
   const F32 f = (position - after[-1]) / (*after - after[-1]);
   const F32 blended = (1.0f - f) * values[index - 1] + f * values[index];
   return blended * mValueScale;
}

inline F32 o2dGraphField::randomOffset(F32 half)
{
   const F32 r = gO2DRandom.nextFloat();
   const F32 width = half - (-half);
   const F32 scaled = r * width;
   return -half + scaled;
}

inline F32 o2dGraphField::clampToRange(F32 value) const
{
   if (value > mMaxValue)
   {
      value = mMaxValue;
   }
   if (value < mMinValue)
   {
      value = mMinValue;
   }
   return value;
}

// Inline with the generator's state so a simulation loop keeps both in registers.
inline F32 o2dGraphField::calcBaseVariation(const o2dGraphField& base, const o2dGraphField& variation, F32 time)
{
   CurveTime at{time};
   const F32 b = base.valueAt(at);
   const F32 half = variation.valueAt(at) * 0.5f;
   const F32 offset = randomOffset(half);
   return base.clampToRange(b + offset);
}

inline F32 o2dGraphField::calcBaseVariationEffect(const o2dGraphField& base, const o2dGraphField& variation,
                                                  const o2dGraphField& effect, F32 time)
{
   CurveTime at{time};
   const F32 b = base.valueAt(at);
   const F32 half = variation.valueAt(at) * 0.5f;
   const F32 scale = effect.valueAt(at);
   const F32 offset = randomOffset(half);
   const F32 sum = b + offset;
   return base.clampToRange(sum * scale);
}
