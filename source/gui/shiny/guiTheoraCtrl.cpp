/*
 * Plays a video file within a control and reports its end to script at most once per load.
 * loadFile clears mDone and hands the file to mTheora; onRender then refreshes and draws the
 * current picture each frame. Sleep, a script's stop, an inspector change, destruction and the
 * video's own end all lead to notifyDone, where mDone holds back repeated callbacks. That callback
 * may delete the control, which governs the order of several steps.
 */
#include "gui/shiny/guiTheoraCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "platform/platformString.h"
#include "sim/simObjectPtr.h"

ImplementConsoleClass(GuiTheoraCtrl);

GuiTheoraCtrl::GuiTheoraCtrl()
{
   mTheoraFile = StringTable::insert("");
}

GuiTheoraCtrl::~GuiTheoraCtrl()
{
   // After a sleep this makes no second callback, since mDone is already set unless a file was
   // loaded in between.
   stopAndNotify();
}

void GuiTheoraCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Playback");
   addField("theoraFile", TypeFilename, Offset(mTheoraFile, GuiTheoraCtrl));
   addField("done", TypeBool, Offset(mDone, GuiTheoraCtrl));
   addField("stopOnSleep", TypeBool, Offset(mStopOnSleep, GuiTheoraCtrl));
   addField("backgroundColor", TypeColorI, Offset(mBackgroundColor, GuiTheoraCtrl));
   endGroup("Playback");
}

void GuiTheoraCtrl::loadFile(const char* fileName)
{
   // Cleared even when no file follows, so the next stop can notify again.
   mDone = false;
   if (fileName && fileName[0])
   {
      mTheora.setFile(fileName);
   }
}

// The callback is a global function, so a script may delete this control from it: nothing of
// the control is touched after it.
void GuiTheoraCtrl::notifyDone()
{
   // Decided before mDone is set, and mDone is set before the call, so a script that stops the
   // video from inside onVideoDone does not trigger it again.
   const bool call = mCallbackOnDone && !mDone;
   mDone = true;
   if (call)
   {
      Con::callFunction(1, "onVideoDone");
   }
}

void GuiTheoraCtrl::stopAndNotify()
{
   mTheora.stop();
   notifyDone();
}

bool GuiTheoraCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   // A video already loaded, for instance by setFile before the control woke, is kept instead of
   // being replaced by the theoraFile field.
   if (!mTheora.hasVideo())
   {
      loadFile(mTheoraFile);
   }
   return true;
}

// Playback stops on sleep whatever stopOnSleep says.
void GuiTheoraCtrl::onSleep()
{
   // The parent goes first because the callback in stopAndNotify may delete this control.
   Parent::onSleep();
   stopAndNotify();
}

void GuiTheoraCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   // Stopping comes before loading: the other way round it would halt the new video and mark it
   // done.
   stopAndNotify();
   loadFile(mTheoraFile);
}

void GuiTheoraCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   const RectI rect(offset, mBounds.extent);
   TextureRecord* picture = nullptr;
   if (mTheora.hasVideo() && mTheora.isPlaying())
   {
      // Refreshed before the texture is fetched, so the frame shows the picture for the current
      // time.
      mTheora.refresh();
      picture = mTheora.getFrontTexture();
   }
   if (picture)
   {
      // Keeps a colour left by earlier drawing from tinting the video.
      dgl::clearBitmapModulation();
      dgl::drawBitmapStretch(picture, rect);
   }
   else
   {
      dgl::drawRectFill(rect, mBackgroundColor);
      if (mTheora.hasVideo())
      {
         // The video ended on its own since the last frame. The callback may delete this
         // control, so it comes after the fill, and the children are left for the next frame.
         SimObjectPtr<GuiTheoraCtrl> self(this);
         // Reached on each frame drawn while an ended video is still held; mDone limits the
         // callback to the first.
         notifyDone();
         if (!self)
         {
            return;
         }
      }
   }
   renderChildControls(offset, updateRect);
}

ConsoleMethod(GuiTheoraCtrl, setFile, void, 3, 3,
              "(string filename) Set an Ogg Theora file to play.\n@return No return value.")
{
   object->loadFile(argv[2]);
}

ConsoleMethod(GuiTheoraCtrl, setCallbackOnDone, void, 3, 3,
              "(bool bCB) Set bool to use callback on done or not, onVideoDone.\n@return No return value.")
{
   object->setCallbackOnDone(strToBool(argv[2]));
}

ConsoleMethod(GuiTheoraCtrl, stop, void, 2, 2, "() Stop playback.\n@return No return value.")
{
   object->stopAndNotify();
}

ConsoleMethod(GuiTheoraCtrl, getCurrentTime, F32, 2, 2,
              "()\n @return Return the time elapsed in playback, in seconds (floating point).")
{
   return object->getCurrentTime();
}

void registerGuiTheoraCtrlMethods()
{
   ConsoleDeclareMethod(GuiTheoraCtrl, setFile);
   ConsoleDeclareMethod(GuiTheoraCtrl, setCallbackOnDone);
   ConsoleDeclareMethod(GuiTheoraCtrl, stop);
   ConsoleDeclareMethod(GuiTheoraCtrl, getCurrentTime);
}
