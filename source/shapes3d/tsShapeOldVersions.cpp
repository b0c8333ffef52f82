/*
 * Turns a shape stored in the layout used below version 19 into the sectioned layout of newer
 * files, so that one assembly routine serves both. Values are read in file order and put into a
 * section writer by width (32, 16 or 8 bits), with guards where the assembly checks them. Counts
 * land in header words reserved at the start. Sequences and materials go straight into the shape
 * from the same stream, so the order of reads must follow the file exactly. For files below
 * version 17 the second half regroups the animation keys, once the assembly has filled the key
 * lists.
 */
#include "core/stream.h"
#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsSectionWriter.h"
#include "shapes3d/tsShape.h"

#include <algorithm>
#include <bit>

namespace
{
   // The header words of the section layout, in the order the assembly reads them for a file
   // below version 19.
   enum HeaderWord
   {
      NumNodes,
      NumObjects,
      NumDecals,
      NumSubShapes,
      NumIflMaterials,
      NumNodeStates,
      NumObjectStates,
      NumDecalStates,
      NumTriggers,
      NumDetails,
      NumMeshes,
      NumSkins,
      NumNames,
      SmallestVisibleSize,
      SmallestVisibleDL,
      // Must stay last: its value, 15, is the number of words that readOldShape reserves for the
      // header.
      HeaderWords
   };

   // Reads the old stream; a short read fails the whole read, and every count is checked
   // against the bytes left before anything is made for it.
   class OldStream
   {
   public:
      explicit OldStream(Stream& stream) : mStream(stream) {}

      // Once false it stays false, since no method sets it back. Later reads then return 0 and
      // leave the stream alone, so a caller can do a run of reads and test once at its end.
      bool ok() const { return mOk; }
      void fail() { mOk = false; }

      U32 u32()
      {
         U32 value = 0;
         mOk = mOk && mStream.readU32(&value);
         return value;
      }
      S32 s32() { return S32(u32()); }
      S16 s16()
      {
         U16 value = 0;
         mOk = mOk && mStream.readU16(&value);
         return S16(value);
      }
      U8 u8()
      {
         U8 value = 0;
         mOk = mOk && mStream.readU8(&value);
         return value;
      }

      // A count of items of at least bytesEach bytes that the rest of the stream can hold.
      S32 count(U32 bytesEach)
      {
         const S32 value = s32();
         const U32 size = mStream.getStreamSize();
         const U32 left = size > mStream.getPosition() ? size - mStream.getPosition() : 0;
         // The product is taken in 64 bits so that a huge count cannot wrap and pass. With 100
         // bytes left and 12 bytes each, 8 passes (96) and 9 fails (108).
         if (value < 0 || (bytesEach != 0 && U64(value) * bytesEach > left))
         {
            mOk = false;
         }
         // A refused count comes back as 0, so loops and copies sized by it do nothing.
         return mOk ? value : 0;
      }

      // count words from the stream into the 32-bit section.
      void copyWords(TSSectionWriter& out, U64 count)
      {
         for (U64 i = 0; i < count && mOk; i++)
         {
            out.put32(u32());
         }
      }

      // A counted run of words, copied with its count.
      S32 copyCounted(TSSectionWriter& out, U32 wordsEach)
      {
         const S32 n = count(wordsEach * 4);
         out.putS32(n);
         copyWords(out, U64(n) * wordsEach);
         return n;
      }

      Stream& stream() { return mStream; }

   private:
      Stream& mStream;
      bool mOk = true;
   };

   // Copies the body of one mesh; the type word, where the layout has one, is written by the
   // caller. A type outside 0 to 3 has no body, so neither the stream nor the sections move for
   // it.
   void copyMesh(OldStream& in, TSSectionWriter& out, S32 type, S32 version)
   {
      if (type < 0 || type > 3)
      {
         return;
      }
      out.guard();
      in.copyWords(out, 2);
      out.putS32(-1);
      // Bounds, center and radius: recomputed once the mesh is placed.
      out.reserve32(10);
      const S32 numVerts = in.copyCounted(out, 3);
      in.copyCounted(out, 2);
      // The stream gives this list a count of its own, but the sections do not. It has to equal
      // numVerts, because that is the only length written for both lists.
      if (in.count(12) != numVerts)
      {
         in.fail();
         return;
      }
      in.copyWords(out, U64(numVerts) * 3);
      // From version 18 a primitive is two 16-bit values and a word, 8 bytes. Before that it is
      // three words, 12 bytes, and the first two are cut down to their low 16 bits.
      const S32 numPrimitives = in.count(version >= 18 ? 8 : 12);
      out.putS32(numPrimitives);
      for (S32 i = 0; i < numPrimitives && in.ok(); i++)
      {
         out.put16(version >= 18 ? in.s16() : S16(in.s32()));
         out.put16(version >= 18 ? in.s16() : S16(in.s32()));
         out.put32(in.u32());
      }
      const S32 numIndices = in.count(version >= 18 ? 2 : 4);
      out.putS32(numIndices);
      for (S32 i = 0; i < numIndices && in.ok(); i++)
      {
         out.put16(version >= 18 ? in.s16() : S16(in.s32()));
      }
      // This zero has no counterpart in the old stream; the two words after it do.
      out.putS32(0);
      in.copyWords(out, 2);
      out.guard();
      switch (type)
      {
      case 1:
      {
         const S32 numInitialVerts = in.copyCounted(out, 3);
         if (in.count(12) != numInitialVerts)
         {
            in.fail();
            return;
         }
         in.copyWords(out, U64(numInitialVerts) * 3);
         in.copyCounted(out, 16);
         const S32 numInfluences = in.copyCounted(out, 1);
         if (in.count(4) != numInfluences)
         {
            in.fail();
            return;
         }
         in.copyWords(out, U64(numInfluences));
         // In the stream these values come after the next counted list, but in the sections they
         // stand before it. Their room is reserved here and filled by index once that list has
         // been copied.
         const U32 weights = out.reserve32(U32(numInfluences));
         in.copyCounted(out, 1);
         if (in.count(4) != numInfluences)
         {
            in.fail();
            return;
         }
         for (S32 i = 0; i < numInfluences && in.ok(); i++)
         {
            out.set32(weights + U32(i), in.u32());
         }
         out.guard();
         break;
      }
      case 2:
         in.copyCounted(out, 1);
         if (version >= 17)
         {
            // These two lists have no place in the sections but must be read to reach the word
            // behind them, so they go to a writer that is thrown away.
            TSSectionWriter dropped;
            in.copyCounted(dropped, 1);
            in.copyCounted(dropped, 1);
         }
         in.copyWords(out, 1);
         out.guard();
         break;
      case 3:
         in.copyCounted(out, 8);
         for (U32 i = 0; i < 4; i++)
         {
            in.copyCounted(out, 1);
         }
         // One byte in the stream becomes a whole word holding 0 or 1.
         out.putS32(in.u8() != 0 ? 1 : 0);
         out.guard();
         break;
      default:
         break;
      }
   }
}

// Needs exporterVersion to be set already, as the material step below depends on it. The section
// data and the three output values are set only on success; after a failure the sequences and the
// material list may already be partly filled, so the shape must be discarded.
bool TSShape::readOldShape(Stream& stream, S32 version, S32& sizeWords, S32& start16, S32& start8)
{
   OldStream in(stream);
   TSSectionWriter out;
   const U32 header = out.reserve32(HeaderWords);
   out.guard();
   in.copyWords(out, 11);
   out.guard();

   // Below version 17 a node carries one extra byte after its two words, which is read past in the
   // loop.
   const S32 numNodes = in.count(version >= 17 ? 8 : 9);
   out.set32(header + NumNodes, U32(numNodes));
   for (S32 i = 0; i < numNodes && in.ok(); i++)
   {
      in.copyWords(out, 2);
      if (version < 17)
      {
         in.u8();
      }
      // Old files do not store these three links, but the assembly reads five words for each node,
      // so they are written as -1.
      for (U32 k = 0; k < 3; k++)
      {
         out.putS32(-1);
      }
   }
   out.guard();
   const S32 numObjects = in.count(16);
   out.set32(header + NumObjects, U32(numObjects));
   for (S32 i = 0; i < numObjects && in.ok(); i++)
   {
      in.copyWords(out, 4);
      out.putS32(-1);
      out.putS32(-1);
   }
   out.guard();
   const S32 numDecals = in.count(16);
   out.set32(header + NumDecals, U32(numDecals));
   for (S32 i = 0; i < numDecals && in.ok(); i++)
   {
      in.copyWords(out, 4);
      out.putS32(-1);
   }
   out.guard();
   const S32 numIfls = in.count(8);
   out.set32(header + NumIflMaterials, U32(numIfls));
   for (S32 i = 0; i < numIfls && in.ok(); i++)
   {
      in.copyWords(out, 2);
      out.reserve32(3);
   }
   out.guard();

   const S32 numSubShapes = in.count(12);
   out.set32(header + NumSubShapes, U32(numSubShapes));
   Vector<S32> firsts[3];
   for (U32 k = 0; k < 3 && in.ok(); k++)
   {
      if (k > 0)
      {
         // One word stands in front of the second and third lists; the length is already known, so
         // it is read past.
         in.s32();
      }
      for (S32 i = 0; i < numSubShapes && in.ok(); i++)
      {
         firsts[k].push_back(in.s32());
         out.putS32(firsts[k].last());
      }
   }
   out.guard();
   const S32 totals[3] = {numNodes, numObjects, numDecals};
   for (U32 k = 0; k < 3 && in.ok(); k++)
   {
      for (S32 i = 0; i < numSubShapes; i++)
      {
         // Only the start of each run is stored, so its length is the distance to the next start,
         // or to the total for the last run. Starts 0 and 4 with 10 nodes give lengths 4 and 6.
         const S32 end = i + 1 < numSubShapes ? firsts[k][U32(i + 1)] : totals[k];
         out.putS32(offsetIndex(end, -S64(firsts[k][U32(i)])));
      }
   }
   out.guard();

   if (version < 16)
   {
      // These are the flags by which readMeshes leaves a slot empty; the assembly reads them at
      // this same point for the same versions.
      in.copyCounted(out, 1);
   }
   Vector<S32> oldKeyframeBases;
   if (version < 17)
   {
      const S32 count = in.count(12);
      // The product cannot overflow: count was accepted only if 12 bytes for each entry fit in a
      // stream whose size is a 32-bit number.
      for (S32 i = 0; i < count * 3 && in.ok(); i++)
      {
         oldKeyframeBases.push_back(in.s32());
      }
   }

   // A state is four 16-bit values and three words, 8 + 12 = 20 bytes. Writing by width parts the
   // rotations from the translations. The first numNodes states are the default transforms, and
   // this count includes them.
   const S32 numNodeStates = in.count(20);
   out.set32(header + NumNodeStates, U32(numNodeStates));
   for (S32 i = 0; i < numNodeStates && in.ok(); i++)
   {
      for (U32 k = 0; k < 4; k++)
      {
         out.put16(in.s16());
      }
      in.copyWords(out, 3);
   }
   out.guard();
   const S32 numObjectStates = in.count(12);
   out.set32(header + NumObjectStates, U32(numObjectStates));
   in.copyWords(out, U64(numObjectStates) * 3);
   out.guard();
   const S32 numDecalStates = in.count(4);
   // Files below version 14 keep no state per decal: each decal gets state -1 in front, and the
   // header counts those too so the sections stay in step.
   const S32 padding = version < 14 ? numDecals : 0;
   out.set32(header + NumDecalStates, U32(numDecalStates + padding));
   for (S32 i = 0; i < padding; i++)
   {
      out.putS32(-1);
   }
   in.copyWords(out, U64(numDecalStates));
   out.guard();
   const S32 numTriggers = in.count(8);
   out.set32(header + NumTriggers, U32(numTriggers));
   in.copyWords(out, U64(numTriggers) * 2);
   out.guard();

   const S32 numDetails = in.count(16);
   out.set32(header + NumDetails, U32(numDetails));
   S32 smallestSize = 0;
   S32 smallestDetail = 0;
   for (S32 i = 0; i < numDetails && in.ok(); i++)
   {
      in.copyWords(out, 3);
      const U32 sizeBits = in.u32();
      out.put32(sizeBits);
      out.putF32(-1.0f);
      out.putF32(-1.0f);
      out.putS32(0);
      const F32 size = std::bit_cast<F32>(sizeBits);
      // The range keeps the cast to S32 defined and also turns away NaN. The last detail that
      // passes wins: sizes 100, 40 and -1 leave 40 and index 1. If none passes, both values stay
      // 0.
      if (size > -1.0f && size < 2147483648.0f)
      {
         smallestSize = S32(size);
         smallestDetail = i;
      }
   }
   out.set32(header + SmallestVisibleSize, U32(smallestSize));
   out.set32(header + SmallestVisibleDL, U32(smallestDetail));
   out.guard();

   // The sequences sit at this point of the stream, so they are read here, through the stream
   // itself and not through the wrapper.
   if (!in.ok() || !readSequences(stream, version))
   {
      return false;
   }

   const S32 numMeshes = in.count(4);
   out.set32(header + NumMeshes, U32(numMeshes));
   for (S32 i = 0; i < numMeshes && in.ok(); i++)
   {
      const S32 type = in.s32();
      out.putS32(type);
      copyMesh(in, out, type, version);
   }
   out.guard();
   const S32 numNames = in.count(4);
   out.set32(header + NumNames, U32(numNames));
   for (S32 i = 0; i < numNames && in.ok(); i++)
   {
      const S32 length = in.count(1);
      for (S32 k = 0; k < length && in.ok(); k++)
      {
         out.put8(in.u8());
      }
      // The stream stores a length, while the assembly reads names as terminated strings, so the
      // terminator is added here.
      out.put8(0);
   }
   out.guard();

   if (in.s32() != 0 && in.ok())
   {
      materialList = new TSMaterialList;
      if (!materialList->read(stream, version))
      {
         return false;
      }
      if (exporterVersion < 116)
      {
         for (U32 i = 0; i < materialList->size(); i++)
         {
            const U32 materialFlags = materialList->getFlags(i);
            // True only for a material that is translucent and has neither wrap flag set.
            if ((materialFlags & (TSMaterialList::Translucent | TSMaterialList::SWrap | TSMaterialList::TWrap)) ==
                TSMaterialList::Translucent)
            {
               materialList->setFlags(i, materialFlags | TSMaterialList::MipMapZeroBorder);
            }
         }
      }
   }

   // The assembly reads these two lists before the skins, but the stream holds the starts after
   // them, so the room is reserved now and filled below.
   const U32 detailFirstSkin = out.reserve32(U32(numDetails));
   const U32 detailNumSkins = out.reserve32(U32(numDetails));
   out.guard();
   const S32 numSkins = in.count(4);
   out.set32(header + NumSkins, U32(numSkins));
   for (S32 i = 0; i < numSkins && in.ok(); i++)
   {
      // No type word is written, because the assembly asks for the skin type itself.
      copyMesh(in, out, 1, version);
   }
   out.guard();
   if (numSkins != 0)
   {
      in.s32();
      Vector<S32> first;
      for (S32 d = 0; d < numDetails && in.ok(); d++)
      {
         first.push_back(in.s32());
         out.set32(detailFirstSkin + U32(d), U32(first.last()));
      }
      // Walking backwards, each detail's run ends where the next one starts. With 5 skins and
      // starts 0 and 3, the last detail gets 2 and the first gets 3.
      S32 end = numSkins;
      for (S32 d = numDetails - 1; d >= 0 && in.ok(); d--)
      {
         out.set32(detailNumSkins + U32(d), U32(end) - U32(first[U32(d)]));
         end = first[U32(d)];
      }
   }
   out.guard();
   if (!in.ok())
   {
      return false;
   }
   oldKeyframeBaseList = std::move(oldKeyframeBases);
   out.join(shapeData, sizeWords, start16, start8);
   return true;
}

namespace
{
   // Keys stored keyframe by keyframe become member by member.
   template<class T>
   bool reorderKeys(Vector<T>& keys, S64 base, U32 members, S32 keyframes)
   {
      const S64 count = S64(members) * keyframes;
      if (base < 0 || base + count > S64(keys.size()))
      {
         return false;
      }
      // A copy is needed because writing in place would overwrite keys that have not been moved
      // yet. Two members a and b over three keyframes go from a0 b0 a1 b1 a2 b2 to a0 a1 a2 b0 b1
      // b2.
      Vector<T> original;
      for (S64 i = 0; i < count; i++)
      {
         original.push_back(keys[U32(base + i)]);
      }
      for (U32 m = 0; m < members; m++)
      {
         for (S32 k = 0; k < keyframes; k++)
         {
            keys[U32(base + S64(m) * keyframes + k)] = original[U32(S64(k) * members + m)];
         }
      }
      return true;
   }
}

// Gives each sequence with keyframes its base indices and regroups its keys. The entry in
// firstKeyframes picks three consecutive values of list: the node, object and decal base.
// keyOffset is how far the node bases lie ahead of the node key lists.
bool TSShape::convertOldSequences(U32 first, const Vector<S32>& firstKeyframes, const Vector<S32>& list, S64 keyOffset)
{
   for (U32 i = first; i < sequences.size(); i++)
   {
      Sequence& sequence = sequences[i];
      if (sequence.numKeyframes == 0)
      {
         continue;
      }
      const S32 entry = firstKeyframes[i - first];
      if (entry < 0 || U64(entry) * 3 + 3 > list.size())
      {
         return false;
      }
      const S32* bases = &list[U32(entry) * 3];
      // An object has a state key if any of the three sets names it, so the keys are counted over
      // their union and not over the sum.
      BitSet192 objectMembers = sequence.visMatters;
      objectMembers.unite(sequence.frameMatters).unite(sequence.matFrameMatters);
      const U32 nodeCount = sequence.rotationMatters.count();
      const U32 objectCount = objectMembers.count();
      const U32 decalCount = sequence.decalMatters.count();
      sequence.baseRotation = nodeCount != 0 ? bases[0] : 0;
      sequence.baseTranslation = sequence.baseRotation;
      sequence.baseObjectState = objectCount != 0 ? bases[1] : 0;
      sequence.baseDecalState = decalCount != 0 ? bases[2] : 0;
      // The offset is taken off only for the lookup; the stored node bases still include it, and
      // convertGroundFrames removes it later. With 10 nodes, base 25 regroups keys from index 15.
      if ((nodeCount != 0 &&
           (!reorderKeys(nodeRotations, sequence.baseRotation - keyOffset, nodeCount, sequence.numKeyframes) ||
            !reorderKeys(nodeTranslations, sequence.baseTranslation - keyOffset, nodeCount, sequence.numKeyframes))) ||
          (objectCount != 0 &&
           !reorderKeys(objectStates, sequence.baseObjectState, objectCount, sequence.numKeyframes)) ||
          (decalCount != 0 && !reorderKeys(decalStates, sequence.baseDecalState, decalCount, sequence.numKeyframes)))
      {
         return false;
      }
   }
   return true;
}
