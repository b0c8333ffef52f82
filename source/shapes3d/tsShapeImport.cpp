/*
 * Appends the animation sequences held in a stream to a shape already in memory. The import first
 * matches the file's nodes to the shape's by name, then appends keyframes, sequences and triggers,
 * shifting file indices by what the shape's arrays held beforehand. The layout depends on the file
 * version, with turning points at 9, 17 and 22, and the reads follow the order of the data in the
 * stream, so they cannot be swapped. Counts are refused when the stream could not hold that many
 * items, and a failure after appending has begun cuts the arrays back to their recorded sizes.
 */
#include "console/console.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "shapes3d/tsShape.h"

#include <string>

namespace
{
   // Gives 0 instead of a wrapped unsigned difference when the position is at or past the end.
   U32 bytesLeft(Stream& stream)
   {
      const U32 size = stream.getStreamSize();
      const U32 position = stream.getPosition();
      return size > position ? size - position : 0;
   }

   // A count of items of bytesEach bytes that the rest of the stream holds; -1 when it does not.
   S32 readCount(Stream& stream, U32 bytesEach)
   {
      S32 count = 0;
      // The sign test comes before the conversion to unsigned, and the product is taken in 64 bits
      // so that a large count cannot wrap and pass. With 12 bytes each, a count of 3 needs 36
      // bytes after the count itself.
      if (!stream.readS32(&count) || count < 0 || U64(count) * bytesEach > bytesLeft(stream))
      {
         return -1;
      }
      return count;
   }

   // The length is checked against the rest of the stream before the string is sized, so a bad
   // length cannot cause a huge allocation. Length 0 succeeds with an empty name and reads nothing
   // further.
   bool readName(Stream& stream, std::string& name)
   {
      const S32 length = readCount(stream, 1);
      if (length < 0)
      {
         return false;
      }
      name.assign(size_t(length), '\0');
      return length == 0 || stream.read(U32(length), name.data());
   }

   bool readQuat(Stream& stream, PackedQuat& q)
   {
      U16 x = 0;
      U16 y = 0;
      U16 z = 0;
      U16 w = 0;
      const bool ok = stream.readU16(&x) && stream.readU16(&y) && stream.readU16(&z) && stream.readU16(&w);
      // The components are read unsigned and reinterpreted as signed, so 0xFFFF becomes -1. The
      // assignment also happens after a failed read, so only the return value tells whether q is
      // usable.
      q = PackedQuat{S16(x), S16(y), S16(z), S16(w)};
      return ok;
   }

   bool readPoint(Stream& stream, Point3F& p)
   {
      return stream.readF32(&p.x) && stream.readF32(&p.y) && stream.readF32(&p.z);
   }

   // Stops at the first failed read and leaves the earlier items in out, for the caller to take
   // back. A negative count appends nothing and still returns true, so callers test the count
   // first.
   template<class T, class ReadOne>
   bool appendCounted(Stream& stream, S32 count, Vector<T>& out, ReadOne readOne)
   {
      for (S32 i = 0; i < count; i++)
      {
         T value;
         if (!readOne(stream, value))
         {
            return false;
         }
         out.push_back(value);
      }
      return true;
   }

   bool readF32(Stream& stream, F32& value)
   {
      return stream.readF32(&value);
   }

   // The members of a node set, each moved to the shape node it maps to.
   BitSet192 remap(const BitSet192& members, const Vector<S32>& nodeMap)
   {
      BitSet192 mapped;
      // With nodeMap {4, 0, 7}, the members {0, 2} become {4, 7}. A member past the end of the map
      // ends the loop, which is why the caller checks the ends of the sets first.
      for (U32 j = members.first(); j < nodeMap.size(); members.next(j))
      {
         mapped.insert(U32(nodeMap[j]));
      }
      return mapped;
   }
}

// Returns the index of an existing name or appends it. The added flag lets a caller that fails
// right afterwards remove the new entry, which is then the last one.
S32 TSShape::addName(const char* name, bool* added)
{
   const S32 found = findName(name);
   *added = found < 0;
   if (found >= 0)
   {
      return found;
   }
   names.push_back(StringTable::insert(name));
   return S32(names.size() - 1);
}

// Adds no nodes: a file node without a counterpart in the shape ends the import before any
// keyframe is appended.
bool TSShape::importSequences(Stream& stream)
{
   S32 version = 0;
   if (!stream.readS32(&version))
   {
      return false;
   }
   if (version > CurrentVersion)
   {
      Con::error("Sequence import failed:  shape exporter newer than running executable.");
      return false;
   }

   // Each sequence node maps to a node of the shape: the k-th of a name to the k-th so named.
   const S32 numSequenceNodes = readCount(stream, 4);
   if (numSequenceNodes < 0)
   {
      return false;
   }
   Vector<S32> nodeMap;
   // Name indices of the file nodes handled so far, kept to count repeats of a name.
   Vector<S32> nodeNames;
   std::string name;
   for (S32 i = 0; i < numSequenceNodes; i++)
   {
      if (!readName(stream, name))
      {
         return false;
      }
      bool added = false;
      const S32 nameIndex = addName(name.c_str(), &added);
      U32 earlier = 0;
      for (S32 other : nodeNames)
      {
         earlier += other == nameIndex ? 1 : 0;
      }
      nodeNames.push_back(nameIndex);
      S32 node = -1;
      // The counter seen advances only on nodes with the right name. If the shape has nodes A, B,
      // A and the file lists A twice, the second A has earlier = 1, passes over node 0 and takes
      // node 2.
      for (U32 n = 0, seen = 0; n < nodes.size() && node < 0; n++)
      {
         if (nodes[n].nameIndex == nameIndex && seen++ == earlier)
         {
            node = S32(n);
         }
      }
      if (node < 0)
      {
         if (earlier > 0)
         {
            Con::error("Sequence import failed: sequence node \"%s\" duplicated more in sequence than in shape.",
                       name.c_str());
         }
         else
         {
            Con::error("Sequence import failed:  sequence node \"%s\" not found in base shape.", name.c_str());
            // Only a name this very lookup appended is removed; one that was there before may be
            // in use elsewhere.
            if (added)
            {
               names.pop_back();
            }
         }
         return false;
      }
      nodeMap.push_back(node);
   }

   S32 ignored = 0;
   S32 numObjectsInFile = 0;
   if (!stream.readS32(&ignored) || !stream.readS32(&numObjectsInFile))
   {
      return false;
   }
   // Before version 22 the file's indices run numSequenceNodes ahead of the entries it supplies.
   // With 100 rotations in the shape and 10 file nodes the base is 90, so a ground frame index of
   // 10 lands on entry 100, the first one appended.
   const S32 rotationBase = S32(nodeRotations.size()) - (version < 22 ? numSequenceNodes : 0);
   const S32 translationBase = S32(nodeTranslations.size()) - (version < 22 ? numSequenceNodes : 0);
   const S32 objectStateOffset = offsetIndex(S32(objectStates.size()), -S64(numObjectsInFile));
   Vector<S32> oldList;
   if (version < 17)
   {
      const S32 count = readCount(stream, 12);
      // Each entry is three integers: the first is shifted by the rotation base, the second by the
      // object state offset, and the third by 0. A count of -1 skips the loop and is rejected
      // after it.
      for (S32 i = 0; i < count * 3; i++)
      {
         S32 base = 0;
         if (!stream.readS32(&base))
         {
            return false;
         }
         oldList.push_back(offsetIndex(base, i % 3 == 0 ? rotationBase : i % 3 == 1 ? objectStateOffset : 0));
      }
      if (count < 0)
      {
         return false;
      }
   }

   // Everything appended from here on is taken back when the import fails.
   const U32 sizes[] = {nodeRotations.size(),          nodeTranslations.size(),          nodeUniformScales.size(),
                        nodeAlignedScales.size(),      nodeArbitraryScaleRots.size(),    nodeArbitraryScaleFactors.size(),
                        groundTranslations.size(),     groundRotations.size(),           sequences.size(),
                        triggers.size()};
   // The indices follow the order of the sizes array, so a new array must be added at the same
   // position in both. It returns false so that a failing step can simply return its result.
   const auto undo = [this, &sizes]() {
      nodeRotations.setSize(sizes[0]);
      nodeTranslations.setSize(sizes[1]);
      nodeUniformScales.setSize(sizes[2]);
      nodeAlignedScales.setSize(sizes[3]);
      nodeArbitraryScaleRots.setSize(sizes[4]);
      nodeArbitraryScaleFactors.setSize(sizes[5]);
      groundTranslations.setSize(sizes[6]);
      groundRotations.setSize(sizes[7]);
      sequences.setSize(sizes[8]);
      triggers.setSize(sizes[9]);
      return false;
   };
   const S32 uniformBase = S32(sizes[2]);
   const S32 alignedBase = S32(sizes[3]);
   const S32 arbitraryBase = S32(sizes[4]);
   // Older files keep their ground frames among the node keyframes, so their index stays relative
   // to the file here and is converted once the sequences are in.
   const S32 groundBase = version >= 22 ? S32(sizes[6]) : 0;

   bool ok = true;
   if (version >= 22)
   {
      // Once one step fails, ok turns the later counts into -1 and nothing more is read or
      // appended.
      S32 count = readCount(stream, 8);
      ok = count >= 0 && appendCounted(stream, count, nodeRotations, readQuat);
      count = ok ? readCount(stream, 12) : -1;
      ok = count >= 0 && appendCounted(stream, count, nodeTranslations, readPoint);
      count = ok ? readCount(stream, 4) : -1;
      ok = count >= 0 && appendCounted(stream, count, nodeUniformScales, readF32);
      count = ok ? readCount(stream, 12) : -1;
      ok = count >= 0 && appendCounted(stream, count, nodeAlignedScales, readPoint);
      // One count covers two arrays stored one after the other, all rotations and then all
      // factors: 8 + 12 = 20 bytes per entry.
      count = ok ? readCount(stream, 20) : -1;
      ok = count >= 0 && appendCounted(stream, count, nodeArbitraryScaleRots, readQuat) &&
           appendCounted(stream, count, nodeArbitraryScaleFactors, readPoint);
      count = ok ? readCount(stream, 20) : -1;
      ok = count >= 0 && appendCounted(stream, count, groundTranslations, readPoint) &&
           appendCounted(stream, count, groundRotations, readQuat);
   }
   else
   {
      // In the older layout each rotation is followed directly by its translation under a single
      // count, so both arrays grow together.
      const S32 count = readCount(stream, 20);
      for (S32 i = 0; ok && i < count; i++)
      {
         PackedQuat rotation;
         Point3F translation;
         ok = readQuat(stream, rotation) && readPoint(stream, translation);
         nodeRotations.push_back(rotation);
         nodeTranslations.push_back(translation);
      }
      ok = ok && count >= 0;
   }

   S32 numSequences = -1;
   ok = ok && stream.readS32(&ignored);
   numSequences = ok ? readCount(stream, 52) : -1;
   if (numSequences < 0)
   {
      return undo();
   }
   // Runs parallel to the appended sequences and is used only when converting files before version
   // 17.
   Vector<S32> firstKeyframes;
   for (S32 i = 0; i < numSequences; i++)
   {
      Sequence sequence;
      S32 firstKeyframe = 0;
      if (!readName(stream, name) || !sequence.read(stream, version, &firstKeyframe))
      {
         return undo();
      }
      bool added = false;
      sequence.nameIndex = addName(name.c_str(), &added);
      if (version >= 17)
      {
         sequence.baseRotation = offsetIndex(sequence.baseRotation, rotationBase);
         sequence.baseTranslation = offsetIndex(sequence.baseTranslation, translationBase);
      }
      if (version >= 22)
      {
         // One index serves three scale arrays, and the flags tell which one it refers to. Uniform
         // is tested first, then aligned, then arbitrary.
         sequence.baseScale = offsetIndex(sequence.baseScale, (sequence.flags & Sequence::UniformScale) != 0 ? uniformBase
                                                             : (sequence.flags & Sequence::AlignedScale) != 0 ? alignedBase
                                                             : (sequence.flags & Sequence::ArbitraryScale) != 0 ? arbitraryBase
                                                                                                                : 0);
      }
      // Node sets name the file's nodes: past its node list they could name no shape node.
      if (sequence.rotationMatters.end() > U32(numSequenceNodes) ||
          sequence.translationMatters.end() > U32(numSequenceNodes) ||
          sequence.scaleMatters.end() > U32(numSequenceNodes))
      {
         return undo();
      }
      sequence.rotationMatters = remap(sequence.rotationMatters, nodeMap);
      sequence.translationMatters = remap(sequence.translationMatters, nodeMap);
      sequence.scaleMatters = remap(sequence.scaleMatters, nodeMap);
      // The file's triggers are appended behind the existing ones further down, so the index is
      // shifted by the trigger count recorded before the import.
      sequence.firstTrigger = offsetIndex(sequence.firstTrigger, sizes[9]);
      sequence.firstGroundFrame = offsetIndex(sequence.firstGroundFrame, groundBase);
      sequences.push_back(sequence);
      firstKeyframes.push_back(firstKeyframe);
   }
   if (version < 17 && !convertOldSequences(sizes[8], firstKeyframes, oldList, 0))
   {
      return undo();
   }
   if (version < 22)
   {
      for (U32 i = sizes[8]; i < sequences.size(); i++)
      {
         Sequence& sequence = sequences[i];
         // Sums are taken in 64 bits so that an extreme index from the file cannot overflow before
         // the range test.
         const S64 translationFrom = S64(sequence.firstGroundFrame) + translationBase;
         const S64 rotationFrom = S64(sequence.firstGroundFrame) + rotationBase;
         const S32 count = sequence.numGroundFrames;
         if (count < 0 || (count > 0 && (translationFrom < 0 || rotationFrom < 0 ||
                                         translationFrom + count > S64(nodeTranslations.size()) ||
                                         rotationFrom + count > S64(nodeRotations.size()))))
         {
            return undo();
         }
         // The frames are copied to the end of the ground arrays and the sequence is pointed at
         // the copy. With no frames the index is still set, but nothing is copied.
         sequence.firstGroundFrame = S32(groundTranslations.size());
         for (S32 j = 0; j < count; j++)
         {
            groundTranslations.push_back(nodeTranslations[U32(translationFrom + j)]);
            groundRotations.push_back(nodeRotations[U32(rotationFrom + j)]);
         }
      }
   }
   // Files before version 9 have no trigger list to read.
   if (version >= 9)
   {
      const S32 count = readCount(stream, 8);
      for (S32 i = 0; i < count; i++)
      {
         Trigger trigger;
         if (!stream.readU32(&trigger.state) || !stream.readF32(&trigger.position))
         {
            return undo();
         }
         triggers.push_back(trigger);
      }
      if (count < 0)
      {
         return undo();
      }
   }
   // The check waits until the keyframes, ground frames and triggers are all in place, because the
   // sequences hold indices into them.
   for (U32 i = sizes[8]; i < sequences.size(); i++)
   {
      if (!checkSequence(sequences[i]))
      {
         return undo();
      }
   }
   init();
   return true;
}
