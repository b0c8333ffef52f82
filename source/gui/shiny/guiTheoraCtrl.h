#pragma once
// Shows a Theora video inside a control, stretched over its rectangle while it plays, and fills
// the rectangle with a background colour before, after and without a video. Optionally calls
// the global script function "onVideoDone" once when the video ends or is stopped.

#include "dgl/theoraTexture.h"
#include "gui/core/guiControl.h"

class GuiTheoraCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   ConsoleClass(GuiTheoraCtrl);
   static void initPersistFields();

   GuiTheoraCtrl();
   ~GuiTheoraCtrl() override;

   bool onWake() override;
   void onSleep() override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   void inspectPostApply() override;

   // Loads and plays the file; an empty name only clears the done state.
   void loadFile(const char* fileName);
   // Stops playback and reports the video done, calling "onVideoDone" once when asked to.
   void stopAndNotify();
   void setCallbackOnDone(bool callback) { mCallbackOnDone = callback; }
   F32 getCurrentTime() { return mTheora.getCurrentTime(); }
   bool isDone() const { return mDone; }
   bool isPlaying() const { return mTheora.isPlaying(); }

private:
   void notifyDone();

   StringTableEntry mTheoraFile;
   TheoraTexture mTheora;
   bool mStopOnSleep = false;
   bool mDone = false;
   bool mCallbackOnDone = false;
   ColorI mBackgroundColor = ColorI(0, 0, 0, 255);
};
