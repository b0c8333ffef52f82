#pragma once
// The 256 colours of a palettized bitmap.

#include "math/color.h"
#include "platform/types.h"

class Stream;

class GPalette
{
public:
   enum PaletteType : U32
   {
      RGB = 0, // the colours' alpha is ignored
      RGBA = 1 // any non-zero type
   };

   static constexpr U32 ColorCount = 256;

   GPalette() = default;
   virtual ~GPalette() = default;

   // A U32 version (ignored), the U32 palette type, then red, green, blue and alpha of each
   // colour. True when every byte was there.
   bool read(Stream& stream);

   U32 getPaletteType() const { return mPaletteType; }
   void setPaletteType(U32 type) { mPaletteType = type; }
   const ColorI* getColors() const { return mColors; }
   ColorI* getColors() { return mColors; }
   const ColorI& getColor(U32 index) const { return mColors[index]; }

private:
   U32 mPaletteType = RGB;
   ColorI mColors[ColorCount];
};
