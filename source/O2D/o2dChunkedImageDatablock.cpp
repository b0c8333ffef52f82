/*
 * Loads the image named by the script field into a chunked texture at registration, and lets the
 * datablock register only when that load produced a record.
 */
#include "O2D/o2dChunkedImageDatablock.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"

ImplementConsoleClass(o2dChunkedImageDatablock);

o2dChunkedImageDatablock::o2dChunkedImageDatablock() : mImageName(StringTable::insert("")) {}

void o2dChunkedImageDatablock::initPersistFields()
{
   Parent::initPersistFields();
   addField("imageName", TypeFilename, Offset(mImageName, o2dChunkedImageDatablock));
}

bool o2dChunkedImageDatablock::onAdd()
{
   calculateChunkedImage();
   // The order matters: the parent's onAdd marks the datablock valid and puts it in the shared
   // set, so it must not run after a failed load.
   return getIsValid() && Parent::onAdd();
}

void o2dChunkedImageDatablock::calculateChunkedImage()
{
   setIsValid(false);
   // The reference is replaced before the result is tested, so a failed reload does not keep the
   // former texture.
   mChunkedTexture = ChunkedTextureRef(TextureManager::loadChunkedTexture(mImageName));
   if (!mChunkedTexture.getRecord())
   {
      Con::warn("o2dChunkedImageDatablock::calculateChunkedImage() - Failed to load Chunked-Image!");
      return;
   }
   setIsValid(true);
}

void registerO2DChunkedImageDatablock()
{
   ConsoleDeclareClass(o2dChunkedImageDatablock);
}
