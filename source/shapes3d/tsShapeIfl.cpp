#include "core/resManager.h"
#include "core/stream.h"
#include "platform/platformString.h"
#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsShape.h"

namespace
{
   constexpr U32 MaxIflLine = 512;
   // 1/30 of a second as a single-precision value; every frame list counts in it.
   constexpr F32 FrameSeconds = 0.033333335f;

   bool isBlank(char c)
   {
      return c == ' ' || c == '\t';
   }

   // A frame line: the bitmap name up to its first '.', and how many frames it shows (1 when
   // the count is missing or 0). False for a line with no name.
   bool parseFrameLine(char* line, const char** name, U32* count)
   {
      char* cursor = line;
      while (isBlank(*cursor))
      {
         cursor++;
      }
      if (*cursor == '\0')
      {
         return false;
      }
      *name = cursor;
      while (*cursor != '\0' && !isBlank(*cursor))
      {
         cursor++;
      }
      char* countText = cursor;
      if (*countText != '\0')
      {
         *countText++ = '\0';
         while (isBlank(*countText))
         {
            countText++;
         }
      }
      char* dot = strFindChar(line, '.');
      if (dot != nullptr)
      {
         *dot = '\0';
      }
      const S32 frames = strToInt(countText);
      *count = frames == 0 ? 1 : U32(frames);
      return true;
   }
}

void TSShape::readIflMaterials(const char* path)
{
   if ((flags & IflInit) != 0 || materialList == nullptr)
   {
      return;
   }
   for (IflMaterial& ifl : iflMaterials)
   {
      ifl.firstFrame = S32(materialList->size());
      ifl.numFrames = 0;
      ifl.firstFrameOffTimeIndex = S32(iflFrameOffTimes.size());
      // A copy: the name table's texts are interned and never change.
      char name[256];
      strCopyN(name, names[U32(ifl.nameIndex)], sizeof(name) - 1);
      name[sizeof(name) - 1] = '\0';
      for (char* c = name; *c != '\0'; c++)
      {
         *c = *c == '\\' ? '/' : *c;
      }
      Stream* stream = gResourceManager->openStream(strFormatTemp("%s/%s", path, name));
      if (stream == nullptr || stream->getStatus() != Stream::Ok)
      {
         ifl.firstFrame = ifl.materialSlot;
         if (stream != nullptr)
         {
            gResourceManager->closeStream(stream);
         }
         continue;
      }
      U32 total = 0;
      char line[MaxIflLine];
      while (stream->getStatus() == Stream::Ok)
      {
         stream->readLine(line, sizeof(line));
         if (stream->getStatus() != Stream::Ok && stream->getStatus() != Stream::EOS)
         {
            break;
         }
         const char* frameName = nullptr;
         U32 count = 0;
         if (!parseFrameLine(line, &frameName, &count))
         {
            continue;
         }
         materialList->appendIflFrame(frameName);
         total += count;
         iflFrameOffTimes.push_back(F32(F64(total) * F64(FrameSeconds)));
         ifl.numFrames++;
      }
      gResourceManager->closeStream(stream);
   }
   findTranslucentObjects();
   flags |= IflInit;
}
