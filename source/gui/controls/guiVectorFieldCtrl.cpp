/*
 * Ties a distortion grid and a test texture to the life and size of a control. onAdd creates both,
 * each later resizeTo refills the grid from the texture's proportions by way of swirlTexCoord, and
 * onRemove lets them go before the parent's own removal. Rendering uses only the control's bounds,
 * so it doesn't depend on either being present.
 */
#include "gui/controls/guiVectorFieldCtrl.h"

#include "dgl/vectorField.h"
#include "math/mMathFn.h"
#include "windows/glFunctions.h"

#include <cmath>

ImplementConsoleClass(GuiVectorFieldCtrl);

GuiVectorFieldCtrl::GuiVectorFieldCtrl() = default;

GuiVectorFieldCtrl::~GuiVectorFieldCtrl() = default;

bool GuiVectorFieldCtrl::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   mField = std::make_unique<VectorField>(Point2I(16, 21), 1.0f, 1.0f);
   mTestTexture = TextureRef(TextureManager::loadTexture("common/TestMap", BitmapTexture, false, false));
   updateCaptureRect();
   return true;
}

void GuiVectorFieldCtrl::onRemove()
{
   mField.reset();
   mTestTexture.unlock();
   Parent::onRemove();
}

void GuiVectorFieldCtrl::resizeTo(const Point2I& position, const Point2I& extent)
{
   Parent::resizeTo(position, extent);
   updateCaptureRect();
   const TextureRecord* record = mTestTexture.getRecord();
   if (!mField || !record || record->texWidth == 0 || record->texHeight == 0)
   {
      return;
   }
   // Each ratio is the part of the texture that the bitmap fills: a bitmap 192 wide in a texture
   // 256 wide gives 0.75.
   mField->initField(F32(record->bitmapWidth) / F32(record->texWidth),
                     F32(record->bitmapHeight) / F32(record->texHeight), &swirlTexCoord);
}

void GuiVectorFieldCtrl::updateCaptureRect()
{
   // The bounds as held, not as asked for: the capture's texture is made at the rectangle's size.
   if (mBounds.extent.x > 0 && mBounds.extent.y > 0)
   {
      mCapture.setUpdateRect(mBounds);
   }
}

void GuiVectorFieldCtrl::swirlTexCoord(S32 column, S32 row, VectorField* field, F32, F32, Point2F* texCoord)
{
   const F32 x = texCoord->x - 0.5f;
   const F32 y = texCoord->y - 0.5f;
   const Point2I& resolution = field->getResolution();
   const F32 dx = F32(column) - F32(resolution.x) * 0.5f;
   const F32 dy = F32(row) - F32(resolution.y) * 0.5f;
   // The angle grows with distance from the centre. At column 0, row 0 of a 16 by 21 grid the
   // distance is about 13.2 steps, which gives about 0.65 radians.
   const F32 angle = std::sqrt(dx * dx + dy * dy) * M_PI_F * 0.015625f;
   const F32 c = std::cos(angle);
   const F32 s = std::sin(angle);
   texCoord->x = x * c - y * s + 0.5f;
   texCoord->y = x * s + y * c + 0.5f;
}

void GuiVectorFieldCtrl::onRender(const Point2I& offset, const RectI&)
{
   glDisable(GL_LIGHTING);
   glEnable(GL_BLEND);
   glBlendEquationEXT(GL_FUNC_ADD);
   glBlendColorEXT(0.1f, 0.1f, 0.1f, 0.0f);
   // The source is scaled by the constant colour and added to what is there, so green 128 adds
   // about 13 of 255.
   glBlendFunc(GL_CONSTANT_COLOR, GL_ONE);
   glColor4ub(0, 128, 0, 255);
   glRecti(offset.x, offset.y, offset.x + mBounds.extent.x, offset.y + mBounds.extent.y);
   glDisable(GL_TEXTURE_2D);
   glDisable(GL_BLEND);
}
