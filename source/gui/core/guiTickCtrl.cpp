/*
 * Moves a control's alpha and its x and y scale towards targets as time passes, and gives scripts
 * access to both. The start calls only record where a value stands, where it goes and how long it
 * takes; advanceTime then does the work, and a duration above 0 is what marks a fade or a scaling
 * as running. Both scale axes share one clock, so at most one fade and one scaling run at a time.
 * The console methods turn script strings into these calls.
 */
#include "gui/core/guiTickCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/utility.h"
#include "platform/platformString.h"
#include "sim/simObjectPtr.h"

#include <algorithm>
#include <cstdio>

ImplementConsoleClass(GuiTickCtrl);

void GuiTickCtrl::setAlphaValue(F32 alpha)
{
   mAlpha = std::clamp(alpha, 0.0f, 1.0f);
}

// Starts from the current alpha and replaces a fade still running, whose callback then never
// comes. The target is not clamped here but at each step: going from 0 to a target of 2 over 1
// second, the alpha is already 1 at half time.
void GuiTickCtrl::startFade(bool callback, F32 target, F32 duration)
{
   mFadeCallback = callback;
   mFadeTarget = target;
   mFadeStart = mAlpha;
   mFadeDuration = duration;
   mFadeElapsed = 0.0f;
}

void GuiTickCtrl::startScale(bool callback, F32 targetX, F32 targetY, F32 duration)
{
   mScaleCallback = callback;
   mScaleStartX = mScaleX;
   mScaleStartY = mScaleY;
   mScaleTargetX = targetX;
   mScaleTargetY = targetY;
   mScaleElapsed = 0.0f;
   mScaleDuration = duration;
}

// A scaling in progress overwrites these values at the next advanceTime, as it works from its own
// stored start and target.
void GuiTickCtrl::setScale(F32 x, F32 y)
{
   mScaleX = x;
   mScaleY = y;
}

void GuiTickCtrl::advanceTime(F32 timeDelta)
{
   if (mFadeDuration > 0.0f)
   {
      mFadeElapsed += timeDelta;
      const F32 t = mFadeElapsed / mFadeDuration;
      if (t < 1.0f)
      {
         // Fading from 1 to 0 over 2 seconds, 0.5 seconds in, t is 0.25 and the alpha 0.75.
         setAlphaValue((1.0f - t) * mFadeStart + t * mFadeTarget);
      }
      else
      {
         // The fade is closed before the callback runs, so a script can start another one from
         // there without having it wiped. Time beyond the duration is dropped and the alpha lands
         // on the target.
         mFadeElapsed = 0.0f;
         mFadeDuration = 0.0f;
         setAlphaValue(mFadeTarget);
         mFadeStart = 0.0f;
         mFadeTarget = 0.0f;
         if (mFadeCallback)
         {
            mFadeCallback = false;
            SimObjectPtr<GuiTickCtrl> self = this;
            Con::callMethod(this, 1, "onFadeOverTime");
            // A deleted control must not go on to the scaling below. If it survives, a scaling
            // started by the callback already receives this timeDelta.
            if (!self)
            {
               return;
            }
         }
      }
   }
   if (mScaleDuration > 0.0f)
   {
      mScaleElapsed += timeDelta;
      const F32 t = mScaleElapsed / mScaleDuration;
      if (t < 1.0f)
      {
         mScaleX = t * mScaleTargetX + (1.0f - t) * mScaleStartX;
         mScaleY = t * mScaleTargetY + (1.0f - t) * mScaleStartY;
      }
      else
      {
         mScaleDuration = 0.0f;
         mScaleElapsed = 0.0f;
         mScaleX = mScaleTargetX;
         mScaleY = mScaleTargetY;
         if (mScaleCallback)
         {
            SimObjectPtr<GuiTickCtrl> self = this;
            Con::callMethod(this, 1, "onScaleOverTime");
            if (self)
            {
               mScaleCallback = false;
            }
         }
      }
   }
}

ConsoleMethod(GuiTickCtrl, setProcessTicks, void, 2, 3, "([tick]) Whether the control processes ticks.")
{
   object->setProcessTicks(argc < 3 || strToBool(argv[2]));
}

ConsoleMethod(GuiTickCtrl, fadeOverTime, void, 5, 5, "(fadeTo, fadeTime, callBack) Fades to an alpha of 0 to 1 over seconds.")
{
   object->startFade(strToBool(argv[4]), strToFloat(argv[2]), strToFloat(argv[3]));
}

ConsoleMethod(GuiTickCtrl, setAlpha, void, 3, 3, "(alpha) Sets the alpha, 0 to 255.")
{
   // 51 becomes 0.2; values outside 0 to 255 end at the nearer limit through setAlphaValue.
   object->setAlphaValue(F32(strToInt(argv[2]) / 255.0));
}

ConsoleMethod(GuiTickCtrl, getAlpha, S32, 3, 3, "() The alpha, 0 to 255.")
{
   return std::clamp(S32(object->getAlphaValue() * 255.0f), 0, 255);
}

ConsoleMethod(GuiTickCtrl, scaleUniformOverTime, void, 5, 5, "(scaleTo, fScaleTime, bCallback) Scales both axes over seconds.")
{
   const F32 scale = strToFloat(argv[2]);
   object->startScale(strToBool(argv[4]), scale, scale, strToFloat(argv[3]));
}

ConsoleMethod(GuiTickCtrl, scaleXOverTime, void, 5, 5, "(scaleToX, fScaleTime, bCallback) Scales x over seconds.")
{
   // The y target is the present y scale, so a y scaling in progress stops where it is.
   object->startScale(strToBool(argv[4]), strToFloat(argv[2]), object->getScaleY(), strToFloat(argv[3]));
}

ConsoleMethod(GuiTickCtrl, scaleYOverTime, void, 5, 5, "(scaleToY, fScaleTime, bCallback) Scales y over seconds.")
{
   object->startScale(strToBool(argv[4]), object->getScaleX(), strToFloat(argv[2]), strToFloat(argv[3]));
}

ConsoleMethod(GuiTickCtrl, scaleOverTime, void, 6, 6, "(scaleToX, fScaleToY, fScaleTime, bCallback) Scales over seconds.")
{
   object->startScale(strToBool(argv[5]), strToFloat(argv[2]), strToFloat(argv[3]), strToFloat(argv[4]));
}

ConsoleMethod(GuiTickCtrl, setScale, void, 3, 4, "(x, y) or (\"x y\") Sets the scale.")
{
   F32 x = 0.0f;
   F32 y = 0.0f;
   // Takes either one string of two elements or two arguments of one element each. A single number
   // is refused and leaves the scale as it was.
   const U32 firstCount = getStringElementCount(argv[2]);
   if (argc == 3 && firstCount == 2)
   {
      std::sscanf(argv[2], "%f %f", &x, &y);
   }
   else if (argc == 4 && firstCount == 1 && getStringElementCount(argv[3]) == 1)
   {
      x = strToFloat(argv[2]);
      y = strToFloat(argv[3]);
   }
   else
   {
      Con::error("o2dSceneObject::setScale() - Invalid number of parameters!");
      return;
   }
   object->setScale(x, y);
}

ConsoleMethod(GuiTickCtrl, setUniformScale, void, 3, 3, "(scale) Sets both axes.")
{
   const F32 scale = strToFloat(argv[2]);
   object->setScale(scale, scale);
}

ConsoleMethod(GuiTickCtrl, setScaleX, void, 3, 3, "(scale) Sets the x scale.")
{
   object->setScaleX(strToFloat(argv[2]));
}

ConsoleMethod(GuiTickCtrl, setScaleY, void, 3, 3, "(scale) Sets the y scale.")
{
   object->setScaleY(strToFloat(argv[2]));
}

ConsoleMethod(GuiTickCtrl, getScale, const char*, 2, 2, "() The x and y scale.")
{
   // The text has the form that setScale takes as a single argument.
   char* text = Con::allocReturnBuffer(64);
   strFormat(text, 64, "%f %f", object->getScaleX(), object->getScaleY());
   return text;
}

ConsoleMethod(GuiTickCtrl, getUniformScale, F32, 2, 2, "() The mean of the x and y scale.")
{
   return (object->getScaleX() + object->getScaleY()) * 0.5f;
}

ConsoleMethod(GuiTickCtrl, getXScale, F32, 2, 2, "() The x scale.")
{
   return object->getScaleX();
}

ConsoleMethod(GuiTickCtrl, getYScale, F32, 2, 2, "() The y scale.")
{
   return object->getScaleY();
}

void registerGuiTickCtrlMethods()
{
   ConsoleDeclareMethod(GuiTickCtrl, setProcessTicks);
   ConsoleDeclareMethod(GuiTickCtrl, fadeOverTime);
   ConsoleDeclareMethod(GuiTickCtrl, setAlpha);
   ConsoleDeclareMethod(GuiTickCtrl, getAlpha);
   ConsoleDeclareMethod(GuiTickCtrl, scaleUniformOverTime);
   ConsoleDeclareMethod(GuiTickCtrl, scaleXOverTime);
   ConsoleDeclareMethod(GuiTickCtrl, scaleYOverTime);
   ConsoleDeclareMethod(GuiTickCtrl, scaleOverTime);
   ConsoleDeclareMethod(GuiTickCtrl, setScale);
   ConsoleDeclareMethod(GuiTickCtrl, setUniformScale);
   ConsoleDeclareMethod(GuiTickCtrl, setScaleX);
   ConsoleDeclareMethod(GuiTickCtrl, setScaleY);
   ConsoleDeclareMethod(GuiTickCtrl, getScale);
   ConsoleDeclareMethod(GuiTickCtrl, getUniformScale);
   ConsoleDeclareMethod(GuiTickCtrl, getXScale);
   ConsoleDeclareMethod(GuiTickCtrl, getYScale);
}
