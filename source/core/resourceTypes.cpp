/*
 * Gives the resource manager one creation function per file extension. No resource is loaded here.
 */
#include "core/resourceTypes.h"

#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "dgl/gFont.h"
#include "platform/platformAssert.h"
#include "shapes3d/tsShape.h"

void registerResourceTypes()
{
   // The calls below go through this pointer, so a missing manager is reported here by name before
   // the first of them uses it.
   AssertFatal(gResourceManager != nullptr, "registerResourceTypes - the resource manager does not exist");
   gResourceManager->registerExtension(".jpg", createJpgBitmapResource);
   gResourceManager->registerExtension(".gif", createGifBitmapResource);
   gResourceManager->registerExtension(".bmp", createBmpBitmapResource);
   gResourceManager->registerExtension(".bm8", createBm8BitmapResource);
   gResourceManager->registerExtension(".dbm", createDbmBitmapResource);
   gResourceManager->registerExtension(".png", createPngBitmapResource);
   gResourceManager->registerExtension(".uft", createFontResource);
   gResourceManager->registerExtension(".dts", createShapeResource);
}
