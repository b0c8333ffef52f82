#pragma once
// Image maps compiled from small PNG files: a folder of its own for the images (entered for as
// long as the holder lives), RGBA images drawn as rows of characters, and image maps made in
// script over them. The texture limit is the fixed preference, so no GL context is needed.

#include "support/imageFiles.h"
#include "support/scratchHome.h"

#include "O2D/o2dImageMapDatablock.h"
#include "console/console.h"
#include "core/resManager.h"
#include "sim/simManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

// The colour of a character of an image row: '.' white, '#' black, 'r', 'g', 'b' and 'y' full
// red, green, blue and yellow, ' ' transparent black; any other is grey.
inline std::string imageMapTexel(char c)
{
   switch (c)
   {
      case '.':
         return std::string("\xFF\xFF\xFF\xFF", 4);
      case '#':
         return std::string("\x00\x00\x00\xFF", 4);
      case 'r':
         return std::string("\xFF\x00\x00\xFF", 4);
      case 'g':
         return std::string("\x00\xFF\x00\xFF", 4);
      case 'b':
         return std::string("\x00\x00\xFF\xFF", 4);
      case 'y':
         return std::string("\xFF\xFF\x00\xFF", 4);
      case ' ':
         return std::string(4, '\0');
      default:
         return std::string("\x80\x80\x80\xFF", 4);
   }
}

class ImageMapFolder : public ScratchHome
{
public:
   ImageMapFolder() { EXPECT_TRUE(enter("orbrix-imagemaps")); }
   ~ImageMapFolder() { leave(); }

   // Writes name.png from the rows and returns its path without the extension.
   std::string writeImage(const std::string& name, const std::vector<std::string>& rows) const
   {
      std::string texels;
      for (const std::string& row : rows)
      {
         for (char c : row)
         {
            texels += imageMapTexel(c);
         }
      }
      return writeTexels(name, uint32_t(rows[0].size()), uint32_t(rows.size()), 6, texels);
   }

   // Writes name.png of the texels in the PNG colour type and returns its path without the
   // extension.
   std::string writeTexels(const std::string& name, uint32_t width, uint32_t height, int colorType,
                           const std::string& texels) const
   {
      std::ofstream(path(name + ".png"), std::ios::binary) << imageFiles::png(width, height, colorType, texels);
      gResourceManager->addPath(mRoot.c_str(), true);
      return path(name);
   }

   // A width x height image of one character.
   std::string writeFilledImage(const std::string& name, U32 width, U32 height, char c = '.') const
   {
      return writeImage(name, std::vector<std::string>(height, std::string(width, c)));
   }
};

// Makes the image map datablock in script with a texture limit of 1024; null when it did not
// register.
inline o2dImageMapDatablock* makeImageMap(const std::string& name, const std::string& imageName,
                                          const std::string& fields)
{
   Con::setVariable("$pref::O2D::imageMapFixedMaxTextureSize", "1024");
   Con::evaluate(
      ("datablock o2dImageMapDatablock(" + name + ") { imageName = \"" + imageName + "\"; " + fields + " };")
         .c_str());
   return dynamic_cast<o2dImageMapDatablock*>(Sim::findObject(name.c_str()));
}
