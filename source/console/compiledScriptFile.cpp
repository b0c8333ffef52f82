/*
 * Saves a compiled script to a stream and loads it back, refusing contents that do not fit
 * together. Writing and reading go through the same order: global and function text, global and
 * function floats, the code and line record counts, the code words, the line records, then the
 * identifiers with their positions. Loading has two stages: readContents() fills the tables while
 * holding sizes against the stream, then validate() checks the code against those tables. The
 * first problem found stops the load, and its message stays in mError.
 */
#include "console/compiledScriptFile.h"

#include "console/compiler.h"
#include "console/opcodes.h"
#include "core/stream.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <cstdarg>

namespace
{
   // Words below this are stored as one byte; this byte announces a full 32-bit word.
   constexpr U8 WideWordMarker = 255;

   // Where OpDefineFunction keeps its parameter count and end position.
   constexpr U32 DefineEndOperand = 4;
   // Both are operand indexes, counted from the word after the opcode: for a definition at 10 the
   // end position is word 15 and the parameter count word 16.
   constexpr U32 DefineCountOperand = 5;

   // Flags that validate() keeps for each code word. A listed position gains FilledIdent on top of
   // its kind, so a required identifier that is present reads 2 | 4 = 6.
   enum IdentSlot : U8
   {
      NoIdent = 0,
      OptionalIdent = 1,
      RequiredIdent = 2,
      FilledIdent = 4
   };

   // Gives 0 when the position is at or past the end, where a plain subtraction would wrap to a
   // huge count and let every size check pass.
   U32 bytesLeft(Stream& stream)
   {
      const U32 size = stream.getStreamSize();
      const U32 position = stream.getPosition();
      return position < size ? size - position : 0;
   }

   bool writeWords(Stream& stream, const Vector<U32>& words)
   {
      for (U32 word : words)
      {
         if (!stream.writeU32(word))
         {
            return false;
         }
      }
      return true;
   }

   bool writeFloats(Stream& stream, const Vector<F64>& floats)
   {
      if (!stream.writeU32(floats.size()))
      {
         return false;
      }
      for (F64 value : floats)
      {
         if (!stream.writeF64(value))
         {
            return false;
         }
      }
      return true;
   }

   // An empty table is only its zero size; no zero-length write is issued. readText in
   // readContents() mirrors this.
   bool writeText(Stream& stream, const Vector<char>& text)
   {
      return stream.writeU32(text.size()) && (text.empty() || stream.write(text.size(), text.address()));
   }
}

// The order of the writes is the file format, so a change here needs the same change in
// readContents(). A failure returns at once and leaves what was already written in the stream.
bool CompiledScriptFile::write(Stream& stream) const
{
   if (!writeText(stream, mGlobalStrings) || !writeText(stream, mFunctionStrings) ||
       !writeFloats(stream, mGlobalFloats) || !writeFloats(stream, mFunctionFloats) ||
       !stream.writeU32(mCode.size()) || !stream.writeU32(mLineRecords.size() / 2))
   {
      return false;
   }
   for (U32 word : mCode)
   {
      // The word 200 takes one byte, while 300 takes five: the marker and then the full word. 255
      // itself must go the long way too, since its single byte would read as the marker.
      const bool written = word < WideWordMarker ? stream.writeU8(static_cast<U8>(word))
                                                 : stream.writeU8(WideWordMarker) && stream.writeU32(word);
      if (!written)
      {
         return false;
      }
   }
   if (!writeWords(stream, mLineRecords) || !stream.writeU32(mIdentifiers.size()))
   {
      return false;
   }
   for (const Identifier& identifier : mIdentifiers)
   {
      if (!stream.writeU32(identifier.textOffset) || !stream.writeU32(identifier.positionCount))
      {
         return false;
      }
      for (U32 i = 0; i < identifier.positionCount; ++i)
      {
         // firstPosition is not stored: the reader gets it back by adding up the position counts
         // in list order.
         if (!stream.writeU32(mIdentifierPositions[identifier.firstPosition + i]))
         {
            return false;
         }
      }
   }
   return true;
}

// The message is cleared first because readContents() tests mError[0] to learn whether a helper
// has already reported a more exact reason.
bool CompiledScriptFile::read(Stream& stream)
{
   mError[0] = '\0';
   return readContents(stream) && validate();
}

// The result is false in every case, so a check can report and leave in one return statement.
bool CompiledScriptFile::fail(const char* format, ...)
{
   va_list arguments;
   va_start(arguments, format);
   strFormatV(mError, sizeof(mError), format, arguments);
   va_end(arguments);
   return false;
}

bool CompiledScriptFile::readContents(Stream& stream)
{
   // Every count is held against the bytes left before anything is allocated for it.
   auto readText = [&](Vector<char>& text)
   {
      U32 size = 0;
      if (!stream.readU32(&size))
      {
         return false;
      }
      if (size > bytesLeft(stream))
      {
         return fail("a text table is larger than the file");
      }
      text.setSize(size);
      return size == 0 || stream.read(size, text.address());
   };
   auto readFloats = [&](Vector<F64>& floats)
   {
      U32 count = 0;
      if (!stream.readU32(&count))
      {
         return false;
      }
      // The product is taken in 64 bits: a count of 0x20000000 times 8 is 2^32, which would wrap
      // to 0 in 32 bits and pass.
      if (U64(count) * sizeof(F64) > bytesLeft(stream))
      {
         return fail("a float table is larger than the file");
      }
      floats.setSize(count);
      for (F64& value : floats)
      {
         if (!stream.readF64(&value))
         {
            return false;
         }
      }
      return true;
   };
   // Appends to the list instead of replacing it, which lets all identifiers share
   // mIdentifierPositions. The line records use it as well, so both lists should be empty when a
   // read starts.
   auto readWords = [&](Vector<U32>& words, U32 count)
   {
      if (U64(count) * sizeof(U32) > bytesLeft(stream))
      {
         return fail("a list is larger than the file");
      }
      const U32 start = words.size();
      words.increment(count);
      for (U32 i = 0; i < count; ++i)
      {
         if (!stream.readU32(&words[start + i]))
         {
            return false;
         }
      }
      return true;
   };

   U32 codeSize = 0;
   U32 lineRecordCount = 0;
   if (!readText(mGlobalStrings) || !readText(mFunctionStrings) || !readFloats(mGlobalFloats) ||
       !readFloats(mFunctionFloats) || !stream.readU32(&codeSize) || !stream.readU32(&lineRecordCount))
   {
      // A set message comes from a size check in one of the lambdas; without one, a plain stream
      // read failed and gets the general text.
      return mError[0] ? false : fail("the file ends early");
   }
   // Each code word takes at least one byte.
   if (codeSize > bytesLeft(stream))
   {
      return fail("the code is larger than the file");
   }
   mCode.setSize(codeSize);
   for (U32& word : mCode)
   {
      U8 small = 0;
      // After the marker the full value goes straight into word; otherwise the byte itself is the
      // value and is stored below.
      if (!stream.readU8(&small) || (small == WideWordMarker && !stream.readU32(&word)))
      {
         return fail("the file ends early");
      }
      if (small != WideWordMarker)
      {
         word = small;
      }
   }

   // This must come before the doubling in the readWords call, which is done in 32 bits:
   // 0x80000000 * 2 would be 0 there. A count that passes here is far too small for that.
   if (U64(lineRecordCount) * 2 * sizeof(U32) > bytesLeft(stream))
   {
      return fail("the line records are larger than the file");
   }
   U32 identifierCount = 0;
   if (!readWords(mLineRecords, lineRecordCount * 2) || !stream.readU32(&identifierCount))
   {
      return mError[0] ? false : fail("the file ends early");
   }
   // An identifier takes at least two words, its text offset and its position count; the positions
   // themselves are checked by readWords as each entry is read.
   if (U64(identifierCount) * 2 * sizeof(U32) > bytesLeft(stream))
   {
      return fail("the identifier list is larger than the file");
   }
   mIdentifiers.setSize(identifierCount);
   for (Identifier& identifier : mIdentifiers)
   {
      // The entry's positions start where the shared list ends now: with position counts 3 and 2,
      // the first entry starts at 0 and the second at 3.
      identifier.firstPosition = mIdentifierPositions.size();
      if (!stream.readU32(&identifier.textOffset) || !stream.readU32(&identifier.positionCount) ||
          !readWords(mIdentifierPositions, identifier.positionCount))
      {
         return mError[0] ? false : fail("the file ends early");
      }
   }
   return true;
}

// The order of the steps matters: pass 1 proves that instructions and their operands lie inside
// the code, so pass 2 can read operand words without testing their positions again. The identifier
// and line record checks then use the maps the passes built.
bool CompiledScriptFile::validate()
{
   // With a terminator as the last byte, text starting at any offset inside the table ends inside
   // it. An empty table is accepted, and pass 2 then refuses any offset into it.
   if ((!mGlobalStrings.empty() && mGlobalStrings.last() != '\0') ||
       (!mFunctionStrings.empty() && mFunctionStrings.last() != '\0'))
   {
      return fail("a text table does not end with a terminator");
   }
   const U32 codeSize = mCode.size();
   if (codeSize == 0)
   {
      return fail("there is no code");
   }

   // Pass 1: the instruction starts and the function bodies. A body runs from its parameter
   // names to its end position, ends with a return and holds no other definition; every
   // instruction start is marked with its code's number plus one (0 is the top level).
   Vector<U32> startCode;
   startCode.setSize(codeSize);
   memSet(startCode.address(), 0, codeSize * sizeof(U32));
   U32 code = 0;
   U32 codeEnd = 0;
   U32 functionCount = 0;
   U32 lastStart = 0;
   for (U32 ip = 0; ip < codeSize;)
   {
      // Tested before decoding, because the instruction at the end position already belongs to the
      // top level. An end position is below codeSize, so the loop does get here for every body.
      if (code != 0 && ip == codeEnd)
      {
         if (mCode[lastStart] != OpReturn)
         {
            return fail("the function body ending at %u does not end with a return", ip);
         }
         code = 0;
      }
      const U32 op = mCode[ip];
      // Must precede the layout lookup, which uses the opcode as its index.
      if (op >= StoredOpcodeCount)
      {
         return fail("invalid opcode %u at %u", op, ip);
      }
      // A layout has one letter per operand word, so an instruction at 5 with a three-letter
      // layout ends at 9.
      U32 next = ip + 1 + static_cast<U32>(strLength(OpcodeLayouts[op]));
      if (next > codeSize)
      {
         return fail("the instruction at %u runs past the end of the code", ip);
      }
      // Marked before a definition changes code, so the definition itself counts as top level (1)
      // and the first function's body gets 2.
      startCode[ip] = code + 1;
      lastStart = ip;
      if (op == OpDefineFunction)
      {
         if (code != 0)
         {
            return fail("a function definition at %u lies inside a function", ip);
         }
         const U32 parameterCount = mCode[ip + 1 + DefineCountOperand];
         // Compared with the words that remain, since adding an arbitrary count to next could
         // wrap. next is at most codeSize here, so the subtraction cannot.
         if (parameterCount > codeSize - next)
         {
            return fail("the instruction at %u runs past the end of the code", ip);
         }
         next += parameterCount;
         const U32 end = mCode[ip + 1 + DefineEndOperand];
         // The body must hold at least one word, and top-level code must follow it.
         if (end <= next || end >= codeSize)
         {
            return fail("the function definition at %u has a bad end position %u", ip, end);
         }
         code = ++functionCount;
         codeEnd = end;
      }
      // Together with the equality test at the top of the loop, this makes a body's last
      // instruction stop exactly at codeEnd; one that straddled it would otherwise step over the
      // end unnoticed.
      if (code != 0 && next > codeEnd)
      {
         return fail("the instruction at %u runs past the end of its function", ip);
      }
      ip = next;
   }
   if (mCode[lastStart] != OpReturn)
   {
      return fail("the code does not end with a return");
   }

   // Pass 2: every operand against what it refers to.
   Vector<U8> identSlots;
   identSlots.setSize(codeSize);
   memSet(identSlots.address(), NoIdent, codeSize);
   for (U32 ip = 0; ip < codeSize; ++ip)
   {
      if (startCode[ip] == 0)
      {
         continue;
      }
      // Function bodies index their own text and float tables, so the same operand value is held
      // against different limits inside and outside a function.
      const bool inFunction = startCode[ip] != 1;
      const U32 textSize = inFunction ? mFunctionStrings.size() : mGlobalStrings.size();
      const U32 floatCount = inFunction ? mFunctionFloats.size() : mGlobalFloats.size();
      const char* layout = OpcodeLayouts[mCode[ip]];
      for (U32 i = 0; layout[i]; ++i)
      {
         const U32 position = ip + 1 + i;
         const U32 word = mCode[position];
         switch (layout[i])
         {
            case 'N':
               identSlots[position] = RequiredIdent;
               break;
            case 'I':
               identSlots[position] = OptionalIdent;
               break;
            case 'P':
               // The parameter names are the words directly after the count, outside the layout
               // string, and each must be an identifier.
               for (U32 parameter = 0; parameter < word; ++parameter)
               {
                  identSlots[position + 1 + parameter] = RequiredIdent;
               }
               break;
            case 'J':
               // Operand words are marked 0 and instructions never are, so comparing the marks
               // refuses both a target in the middle of an instruction and one in another function
               // or at the top level.
               if (word >= codeSize || startCode[word] != startCode[ip])
               {
                  return fail("the jump target %u at %u is not an instruction of the same code", word,
                              position);
               }
               break;
            case 'F':
               if (word >= floatCount)
               {
                  return fail("the float index %u at %u is out of range", word, position);
               }
               break;
            case 'T':
               if (word >= textSize)
               {
                  return fail("the text offset %u at %u is out of range", word, position);
               }
               break;
            case 'G':
               // A tag needs MinTagLength bytes from its offset: in a table of 10 bytes the last
               // valid offset is 3. The first test keeps the subtraction from wrapping for a
               // smaller table.
               if (textSize < ConstTextTable::MinTagLength || word > textSize - ConstTextTable::MinTagLength)
               {
                  return fail("the tag offset %u at %u is out of range", word, position);
               }
               break;
            case 'B':
               if (word > 255)
               {
                  return fail("the byte operand %u at %u is out of range", word, position);
               }
               break;
            case 'K':
               if (word > CallParent)
               {
                  return fail("the call kind %u at %u is invalid", word, position);
               }
               break;
            case 'M':
               if (word != CallMethod && word != CallParent)
               {
                  return fail("the call kind %u at %u is invalid", word, position);
               }
               break;
            default:
               break;
         }
      }
   }

   // Identifier words are 0 in the file; the list fills them, and only them.
   for (U32 position : mIdentifierPositions)
   {
      // The range test guards the index into identSlots. A position listed twice passes, as
      // setting the flag again changes nothing.
      if (position >= codeSize || identSlots[position] == NoIdent)
      {
         return fail("an identifier is listed for %u, which holds none", position);
      }
      identSlots[position] |= FilledIdent;
   }
   for (U32 position = 0; position < codeSize; ++position)
   {
      if (identSlots[position] == NoIdent)
      {
         continue;
      }
      if (mCode[position] != 0)
      {
         return fail("the identifier word at %u is not 0", position);
      }
      // An optional identifier may stay unlisted; its word is then 0 and stands for no identifier.
      if ((identSlots[position] & RequiredIdent) && !(identSlots[position] & FilledIdent))
      {
         return fail("the identifier at %u is missing", position);
      }
   }

   // Breakpoints are written over the instruction at a record's position, and lines are found
   // by searching the records in halves.
   U32 previousPosition = 0;
   // Each record is a line followed by its position. Several records may share a position, but
   // positions may not go backwards; the line numbers themselves are not checked.
   for (U32 record = 0; record < mLineRecords.size(); record += 2)
   {
      const U32 position = mLineRecords[record + 1];
      if (position >= codeSize || startCode[position] == 0 || position < previousPosition)
      {
         return fail("the line record for %u is not at an instruction in code order", position);
      }
      previousPosition = position;
   }
   return true;
}
