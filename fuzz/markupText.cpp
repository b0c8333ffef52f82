// Markup text comes from chat lines and files. Input: the bytes of a markup text, laid out at a
// fixed width, drawn over a recording GL table, hit-tested and stripped. The layout must end and
// keep every run and line inside the text; stripping never lengthens a text and leaves text
// without "<" or control characters as it is.
#include "support/fakePlatformFont.h"
#include "support/fuzzEngine.h"
#include "support/recordingGL.h"
#include "support/skinBitmap.h"

#include "dgl/dgl.h"
#include "dgl/textureManager.h"
#include "gui/controls/guiMLTextCtrl.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
   void check(bool condition)
   {
      if (!condition)
      {
         std::abort();
      }
   }

   void checkLayout(const GuiMLTextCtrl& view)
   {
      const S32 length = S32(view.getTextContent().length());
      S32 lastY = -1;
      for (const GuiMLTextCtrl::Line* line = view.getLines(); line; line = line->next)
      {
         check(line->y > lastY && line->height > 0);
         lastY = line->y;
         for (const GuiMLTextCtrl::Atom* atom = line->atoms; atom; atom = atom->next)
         {
            check(atom->textStart >= 0 && atom->len >= 0 && atom->textStart + atom->len <= length);
         }
      }
   }

   void checkStripped(const std::string& text)
   {
      const std::string stripped = GuiMLTextCtrl::stripControlChars(text.c_str());
      check(stripped.size() <= text.size());
      bool plain = true;
      for (char c : text)
      {
         plain = plain && c != '<' && U8(c) >= 32;
      }
      check(!plain || stripped == text);
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static RecordingGL* gl = nullptr;
   static GuiMLTextCtrl* view = nullptr;
   if (!view)
   {
      startFuzzEngine();
      gl = new RecordingGL();
      TextureManager::create();
      GFont::setPlatformFontSource(&FakePlatformFont::make);
      keepRowsBitmap("picture", std::vector<std::string>(24, std::string(30, '.')), BitmapTexture);
      Con::evaluate("new GuiControlProfile(FuzzProfile) { fontType = \"Arial\"; fontSize = 14; };"
                    "new GuiMLTextCtrl(FuzzView) { profile = FuzzProfile; extent = \"300 200\"; };");
      view = dynamic_cast<GuiMLTextCtrl*>(Sim::findObject("FuzzView"));
      check(view != nullptr);
   }

   const std::string text(reinterpret_cast<const char*>(data), size);
   view->setTextContent(U32(size), text.c_str());
   check(view->reflow());
   checkLayout(*view);
   view->onRender(Point2I(0, 0), RectI(0, 0, 300, 200));
   for (S32 y = -5; y < view->getContentHeight() + 10; y += 37)
   {
      const S32 pos = view->getTextPosition(Point2I(150, y));
      check(pos >= -1 && pos <= S32(view->getTextContent().length()));
      view->findHitAtom(Point2I(20, y));
   }
   view->setCursorPosition(S32(size / 2));
   Point2I top;
   Point2I bottom;
   ColorI color;
   view->getCursorPositionAndColor(top, bottom, color);
   checkStripped(text.c_str());
   gl->calls.clear();
   return 0;
}
