/*
 * Keeps a GL texture filled from a rectangle of the back buffer. setUpdateRect chooses the
 * rectangle and makes or replaces the texture, and update then copies the pixels into it. The
 * texture manager's events drop the texture and make it again in between, so both methods test
 * mTexture before they use it.
 */
#include "dgl/dynamicTexture.h"

#include "dgl/gBitmap.h"
#include "platform/platformWindow.h"
#include "windows/glFunctions.h"

DynamicTexture::DynamicTexture()
   : mEventCallbackKey(TextureManager::registerEventCallback(&DynamicTexture::onTextureEvent, this)),
     mUpdateRect(0, 0, 0, 0)
{
}

DynamicTexture::~DynamicTexture()
{
   // The callback holds a bare pointer to this object, so it is unregistered before the object
   // goes.
   TextureManager::unregisterEventCallback(mEventCallbackKey);
   mTexture.unlock();
}

void DynamicTexture::createTexture(S32 width, S32 height)
{
   GBitmap* bitmap = new GBitmap(U32(width), U32(height), GBitmap::RGBA);
   mTexture = TextureRef(TextureManager::registerTexture(nullptr, bitmap, BitmapKeepTexture, true));
   mTextureWidth = width;
   mTextureHeight = height;
}

void DynamicTexture::setUpdateRect(const RectI& rect)
{
   mRectSet = true;
   if (!mTexture)
   {
      createTexture(rect.extent.x, rect.extent.y);
   }
   // GL counts y from the bottom: in a window 600 high, a rectangle at y 100 and 50 high starts at
   // 600 - 50 - 100 = 450.
   const S32 glY = Platform::getWindowSize().y - rect.extent.y - rect.point.y;
   if (rect.extent != mUpdateRect.extent)
   {
      mUpdateRect = RectI(rect.point.x, glY, rect.extent.x, rect.extent.y);
      TextureRecord* record = mTexture.getRecord();
      // A size that fits in both directions reuses the texture and changes only the record's
      // bitmap size; mTextureWidth and mTextureHeight keep the size it was created with.
      if (S32(record->downloadedWidth) >= rect.extent.x && S32(record->downloadedHeight) >= rect.extent.y)
      {
         record->bitmapWidth = U32(rect.extent.x);
         record->bitmapHeight = U32(rect.extent.y);
      }
      else
      {
         mTexture.unlock();
         createTexture(rect.extent.x, rect.extent.y);
      }
   }
   else
   {
      mUpdateRect.point.set(rect.point.x, glY);
   }
}

void DynamicTexture::update()
{
   // Between a kill of the GL textures and the end of their resurrection there is nothing to fill.
   if (!mRectSet || !mTexture)
   {
      return;
   }
   glReadBuffer(GL_BACK);
   glBindTexture(GL_TEXTURE_2D, mTexture.getGLName());
   glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, mUpdateRect.point.x, mUpdateRect.point.y, mUpdateRect.extent.x,
                       mUpdateRect.extent.y);
}

// The stored width and height outlive the killed texture and size its replacement; while they are
// zero none was ever made, and nothing is created.
void DynamicTexture::onTextureEvent(U32 event, void* userData)
{
   DynamicTexture* texture = static_cast<DynamicTexture*>(userData);
   if (event == TextureManager::TexturesKilled)
   {
      texture->mTexture.unlock();
   }
   else if (event == TextureManager::ResurrectionDone && texture->mTextureWidth > 0 && texture->mTextureHeight > 0)
   {
      texture->createTexture(texture->mTextureWidth, texture->mTextureHeight);
   }
}
