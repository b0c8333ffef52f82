#include "gui/editor/guiEditorRuler.h"

#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "gui/controls/guiScrollCtrl.h"
#include "sim/simManager.h"

ImplementConsoleClass(GuiEditorRuler);

void GuiEditorRuler::initPersistFields()
{
   Parent::initPersistFields();
   addField("refCtrl", TypeString, Offset(mRefCtrl, GuiEditorRuler));
}

void GuiEditorRuler::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::drawRectFill(updateRect, ColorI(255, 255, 255, 255));

   // Where the content's origin lies in the scroll control: the scroll position negated.
   Point2I childOffset(0, 0);
   if (const GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(Sim::findObject(mRefCtrl)))
   {
      childOffset.set(-scroll->getScrollPosition().x, -scroll->getScrollPosition().y);
   }

   const bool horizontal = getExtent().x > getExtent().y;
   const S32 length = horizontal ? getExtent().x : getExtent().y;
   const S32 shift = horizontal ? childOffset.x : childOffset.y;
   const ColorI black(0, 0, 0, 255);
   // g runs over the content coordinates the ruler shows, from its first pixel to its last.
   for (S32 local = 0; local < length; ++local)
   {
      const S32 g = local - shift;
      if (g % 10 != 0)
      {
         continue;
      }
      const S32 start = g % 100 == 0 ? 1 : g % 20 == 0 ? 4 : 6;
      if (horizontal)
      {
         dgl::drawLine(offset.x + local, offset.y + start, offset.x + local, offset.y + 10, black);
      }
      else
      {
         dgl::drawLine(offset.x + start, offset.y + local, offset.x + 10, offset.y + local, black);
      }
   }
}
