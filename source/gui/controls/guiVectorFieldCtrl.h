#pragma once
// Adds a faint green over whatever lies under it. It keeps a swirled distortion grid, a capture
// rectangle that follows its bounds and the test texture "common/TestMap", none of which it draws.

#include "dgl/dynamicTexture.h"
#include "gui/core/guiTickCtrl.h"

#include <memory>

class VectorField;

class GuiVectorFieldCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiVectorFieldCtrl);

   GuiVectorFieldCtrl();
   ~GuiVectorFieldCtrl() override;

   bool onAdd() override;
   void onRemove() override;
   // Without the test texture the grid is left as it was.
   void resizeTo(const Point2I& position, const Point2I& extent) override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;

   // A fade or scale started on it never advances.
   void interpolateTick(F32) override {}
   void processTick() override {}
   void advanceTime(F32) override {}

   // Turns the texture coordinate about (0.5, 0.5) by pi/64 per grid step from the grid's centre.
   static void swirlTexCoord(S32 column, S32 row, VectorField* field, F32 width, F32 height,
                             Point2F* texCoord);

   const VectorField* getField() const { return mField.get(); }
   const TextureRef& getTestTexture() const { return mTestTexture; }
   const DynamicTexture& getCapture() const { return mCapture; }

private:
   // The capture follows the control's bounds; a control of no size has nothing to capture.
   void updateCaptureRect();

   std::unique_ptr<VectorField> mField;
   DynamicTexture mCapture;
   TextureRef mTestTexture;
};
