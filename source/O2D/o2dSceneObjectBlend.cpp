// An object's scale and its blending: the blend colour with its alpha, the blend factors, and
// the script methods that set them at once or over time. The tick (o2dSceneObjectTick.cpp)
// advances a running scale or fade.
#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dEnumTables.h"
#include "O2D/o2dSceneObject.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "core/utility.h"
#include "platform/platformString.h"
#include "windows/glFunctions.h"

namespace
{
   // Both defaults are S32 like the factor fields, so they can share a variable with the -1 that a
   // table lookup gives for an unknown name. The cast to GLenum waits until setBlendOptions.
   constexpr S32 DefaultSrcBlendFactor = 0x302; // SRC_ALPHA
   constexpr S32 DefaultDstBlendFactor = 0x303; // ONE_MINUS_SRC_ALPHA
}

// The drawn scale and the collision polygon's scale have to change together, or the object would
// collide at a size other than the one it shows. The four script setters below that change the
// scale at once all come through here.
void o2dSceneObject::setScale(const Point2F& scale)
{
   mCurrentScale = scale;
   mPhysics.setCollisionPolyScale(o2dVector(scale.x, scale.y));
}

// Start and target both take the alpha of this moment, so no distance is left to fade. A fade from
// 1 to 0 stopped at 0.4 leaves all three alphas at 0.4 and both times at 0. Clearing the callback
// flag drops the pending notice as well.
void o2dSceneObject::stopFade()
{
   mFadeCallback = false;
   mFadeTargetAlpha = mFadeStartAlpha = mBlendColor.alpha;
   mFadeTime = mFadeElapsed = 0.0f;
   ownStepsChanged();
}

// This only stores the three values. GL sees them when setBlendOptions runs.
void o2dSceneObject::setBlending(bool enabled, S32 srcFactor, S32 dstFactor)
{
   mBlendingEnabled = enabled;
   mSrcBlendFactor = srcFactor;
   mDstBlendFactor = dstFactor;
}

// GL keeps this state after the call, so whatever is drawn next inherits it until it is set again
// or reset. With blending off the blend colour is not sent at all: neither the tint nor a faded
// alpha reaches GL from here.
void o2dSceneObject::setBlendOptions() const
{
   if (mBlendingEnabled)
   {
      glEnable(GL_BLEND);
      glBlendFunc(GLenum(mSrcBlendFactor), GLenum(mDstBlendFactor));
      glColor4f(mBlendColor.red, mBlendColor.green, mBlendColor.blue, mBlendColor.alpha);
   }
   else
   {
      resetBlendOptions();
   }
}

// The current colour goes back to opaque white because GL would otherwise carry the last object's
// tint and alpha into later drawing.
void o2dSceneObject::resetBlendOptions()
{
   glDisable(GL_BLEND);
   glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// ---- Scale ------------------------------------------------------------------------------------------

ConsoleMethod(o2dSceneObject, setScale, void, 3, 4, "(x y) or (x, y) The drawn and collision scale.")
{
   // The script's own arguments start at index 2. The limits 3 and 4 above count the two leading
   // entries, so they allow one packed argument or two separate ones.
   o2dVector scale;
   if (getVectorArguments(argc, argv, 2, scale))
   {
      object->setScale(Point2F(scale.x, scale.y));
   }
   else
   {
      Con::warn("o2dSceneObject::setScale() - Invalid number of parameters!");
   }
}

ConsoleMethod(o2dSceneObject, setUniformScale, void, 3, 3, "(scale) The same scale on both axes.")
{
   const F32 scale = strToFloat(argv[2]);
   object->setScale(Point2F(scale, scale));
}

ConsoleMethod(o2dSceneObject, setScaleX, void, 3, 3, "(x) The x scale.")
{
   // setScale takes a full pair, so the axis that is not named is read back first. With a scale of
   // (2, 3), setScaleX(5) gives (5, 3).
   object->setScale(Point2F(strToFloat(argv[2]), object->getScale().y));
}

ConsoleMethod(o2dSceneObject, setScaleY, void, 3, 3, "(y) The y scale.")
{
   object->setScale(Point2F(object->getScale().x, strToFloat(argv[2])));
}

ConsoleMethod(o2dSceneObject, getScale, const char*, 2, 2, "() The x and y scale.")
{
   // The count passed to formatScriptFloats must match the length of this array.
   const F32 values[] = {object->getScale().x, object->getScale().y};
   return formatScriptFloats(2, values);
}

ConsoleMethod(o2dSceneObject, getUniformScale, F32, 2, 2, "() The mean of the x and y scale.")
{
   // For an uneven scale the mean matches neither axis: (2, 4) gives 3, and handing that to
   // setUniformScale would turn the object into (3, 3).
   return (object->getScale().x + object->getScale().y) * 0.5f;
}

ConsoleMethod(o2dSceneObject, getXScale, F32, 2, 2, "() The x scale.")
{
   return object->getScale().x;
}

ConsoleMethod(o2dSceneObject, getYScale, F32, 2, 2, "() The y scale.")
{
   return object->getScale().y;
}

ConsoleMethod(o2dSceneObject, scaleOverTime, void, 6, 6,
              "(x, y, time, callback) Scales towards (x, y); \"onScaleOverTime\" at the end when asked.")
{
   object->startScale(Point2F(strToFloat(argv[2]), strToFloat(argv[3])), strToFloat(argv[4]), strToBool(argv[5]));
}

ConsoleMethod(o2dSceneObject, scaleUniformOverTime, void, 5, 5, "(scale, time, callback) Scales towards (scale, scale).")
{
   const F32 scale = strToFloat(argv[2]);
   object->startScale(Point2F(scale, scale), strToFloat(argv[3]), strToBool(argv[4]));
}

ConsoleMethod(o2dSceneObject, scaleXOverTime, void, 5, 5, "(x, time, callback) Scales x, keeping the y scale of now.")
{
   // The target is a pair fixed at the moment of the call. From (1, 2), a call with x 4 aims at
   // (4, 2).
   object->startScale(Point2F(strToFloat(argv[2]), object->getScale().y), strToFloat(argv[3]), strToBool(argv[4]));
}

ConsoleMethod(o2dSceneObject, scaleYOverTime, void, 5, 5, "(y, time, callback) Scales y, keeping the x scale of now.")
{
   object->startScale(Point2F(object->getScale().x, strToFloat(argv[2])), strToFloat(argv[3]), strToBool(argv[4]));
}

// ---- Fade and blending --------------------------------------------------------------------------------

ConsoleMethod(o2dSceneObject, fadeOverTime, void, 5, 5,
              "(alpha, time, callback) Fades the blend alpha; \"onFadeOverTime\" at the end when asked.")
{
   object->startFade(strToFloat(argv[2]), strToFloat(argv[3]), strToBool(argv[4]));
}

ConsoleMethod(o2dSceneObject, stopFadeOverTime, void, 2, 2, "() Stops a fade where it is, without its callback.")
{
   object->stopFade();
}

ConsoleMethod(o2dSceneObject, setBlendingStatus, void, 3, 3, "(enabled) Blending on or off; the factors stay.")
{
   // setBlending replaces all three values, so the present factors are passed back in to survive
   // the switch.
   object->setBlending(strToBool(argv[2]), object->getSrcBlendFactor(), object->getDstBlendFactor());
}

ConsoleMethod(o2dSceneObject, getBlendingStatus, bool, 2, 2, "() Whether blending is on.")
{
   return object->getBlendingEnabled();
}

ConsoleMethod(o2dSceneObject, setSrcBlendFactor, void, 3, 3, "(factor) The source factor; -1 for an unknown name.")
{
   // The name is turned into its GL value through the source table, while the enabled flag and the
   // destination factor are handed back unchanged.
   object->setBlending(object->getBlendingEnabled(), o2dEnumValue(o2dSrcBlendTable, argv[2], -1),
                       object->getDstBlendFactor());
}

ConsoleMethod(o2dSceneObject, setDstBlendFactor, void, 3, 3, "(factor) The destination factor; -1 for an unknown name.")
{
   object->setBlending(object->getBlendingEnabled(), object->getSrcBlendFactor(),
                       o2dEnumValue(o2dDstBlendTable, argv[2], -1));
}

ConsoleMethod(o2dSceneObject, getSrcBlendFactor, const char*, 2, 2, "() The source factor's name.")
{
   // Source and destination names have tables of their own, so each lookup must use the table of
   // its side.
   return o2dEnumName(o2dSrcBlendTable, object->getSrcBlendFactor());
}

ConsoleMethod(o2dSceneObject, getDstBlendFactor, const char*, 2, 2, "() The destination factor's name.")
{
   return o2dEnumName(o2dDstBlendTable, object->getDstBlendFactor());
}

ConsoleMethod(o2dSceneObject, setBlending, void, 3, 5,
              "(enabled, [srcFactor], [dstFactor]) Blending with SRC_ALPHA and ONE_MINUS_SRC_ALPHA unless named.")
{
   // The default stands when the argument is left out, without a warning. Only a name that was
   // given and not found, seen as -1, is warned about.
   S32 src = DefaultSrcBlendFactor;
   if (argc > 3)
   {
      src = o2dEnumValue(o2dSrcBlendTable, argv[3], -1);
      if (src == -1)
      {
         Con::warn("o2dSceneObject::setBlending() - Invalid srcBlendFactor '%s', defaulting to SRC_ALPHA!", argv[3]);
         // A bad name does not cancel the call: the default replaces it, and the enabled flag and
         // the other factor still take effect.
         src = DefaultSrcBlendFactor;
      }
   }
   S32 dst = DefaultDstBlendFactor;
   // The destination factor is the third argument, so it can only be given along with a source
   // factor.
   if (argc > 4)
   {
      dst = o2dEnumValue(o2dDstBlendTable, argv[4], -1);
      if (dst == -1)
      {
         Con::warn("o2dSceneObject::setBlending() - Invalid dstBlendFactor '%s', defaulting to ONE_MINUS_SRC_ALPHA!",
                   argv[4]);
         dst = DefaultDstBlendFactor;
      }
   }
   object->setBlending(strToBool(argv[2]), src, dst);
}

ConsoleMethod(o2dSceneObject, getBlending, const char*, 2, 2, "() Enabled, source factor and destination factor.")
{
   const char* src = o2dEnumName(o2dSrcBlendTable, object->getSrcBlendFactor());
   const char* dst = o2dEnumName(o2dDstBlendTable, object->getDstBlendFactor());
   // The flag digit, two spaces and the terminator need 4 of the 8 extra bytes. Names of 9 and 19
   // characters give a size of 36 for a text that takes 32.
   const U32 size = U32(strLength(src) + strLength(dst)) + 8;
   char* text = Con::allocReturnBuffer(size);
   strFormat(text, size, "%d %s %s", object->getBlendingEnabled() ? 1 : 0, src, dst);
   return text;
}

namespace
{
   // Three or four channels, given apart or packed in one argument; alpha 1 unless given.
   void setBlendColorFromArguments(o2dSceneObject* object, S32 argc, const char** argv)
   {
      // The loops below overwrite only the channels that were given, which is how a colour of
      // three numbers keeps alpha 1.
      F32 channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
      // With the script limits of 3 to 6, argc 3 means one packed argument, 5 means three channels
      // and 6 means four. An argc of 4 would be two separate numbers, which is no colour, so it is
      // refused. The highest index written is 5 - 2 = 3, the last channel.
      if (argc >= 4)
      {
         if (argc == 4)
         {
            Con::warn("o2dSceneObject::setBlendColour() - Invalid Number of parameters!");
            return;
         }
         for (S32 index = 2; index < argc; index++)
         {
            channels[index - 2] = strToFloat(argv[index]);
         }
      }
      else
      {
         const U32 count = getStringElementCount(argv[2]);
         if (count != 3 && count != 4)
         {
            Con::warn("o2dSceneObject::setBlendColour() - Invalid Number of parameters!");
            return;
         }
         for (U32 index = 0; index < count; index++)
         {
            channels[index] = strToFloat(getStringElement(argv[2], index));
         }
      }
      // Both refusals return before this point, so a malformed call leaves the old colour whole.
      object->setBlendColor(ColorF(channels[0], channels[1], channels[2], channels[3]));
   }

   const char* formatBlendColor(const o2dSceneObject* object)
   {
      const ColorF& color = object->getBlendColor();
      const F32 values[] = {color.red, color.green, color.blue, color.alpha};
      return formatScriptFloats(4, values);
   }
}

ConsoleMethod(o2dSceneObject, setBlendColor, void, 3, 6,
              "(red, green, blue, [alpha]) or (\"red green blue [alpha]\") The blend colour; alpha 1 unless given.")
{
   // Both spellings share one reader, so a change to the accepted forms belongs there and not in
   // either method.
   setBlendColorFromArguments(object, argc, argv);
}

ConsoleMethod(o2dSceneObject, setBlendColour, void, 3, 6,
              "(red, green, blue, [alpha]) or (\"red green blue [alpha]\") The blend colour; alpha 1 unless given.")
{
   setBlendColorFromArguments(object, argc, argv);
}

ConsoleMethod(o2dSceneObject, getBlendColor, const char*, 2, 2, "() Red, green, blue and alpha.")
{
   return formatBlendColor(object);
}

ConsoleMethod(o2dSceneObject, getBlendColour, const char*, 2, 2, "() Red, green, blue and alpha.")
{
   return formatBlendColor(object);
}

ConsoleMethod(o2dSceneObject, setBlendAlpha, void, 3, 3, "(alpha) The blend colour's alpha.")
{
   // This is a copy: only its alpha changes, and the whole colour is then set again with red,
   // green and blue as they were.
   ColorF color = object->getBlendColor();
   color.alpha = strToFloat(argv[2]);
   object->setBlendColor(color);
}

ConsoleMethod(o2dSceneObject, getBlendAlpha, F32, 2, 2, "() The blend colour's alpha.")
{
   return object->getBlendColor().alpha;
}

// Each script method defined above has its line here, in the same order. Keep the two in step when
// adding, renaming or removing one.
void registerO2DSceneObjectBlending()
{
   ConsoleDeclareMethod(o2dSceneObject, setScale);
   ConsoleDeclareMethod(o2dSceneObject, setUniformScale);
   ConsoleDeclareMethod(o2dSceneObject, setScaleX);
   ConsoleDeclareMethod(o2dSceneObject, setScaleY);
   ConsoleDeclareMethod(o2dSceneObject, getScale);
   ConsoleDeclareMethod(o2dSceneObject, getUniformScale);
   ConsoleDeclareMethod(o2dSceneObject, getXScale);
   ConsoleDeclareMethod(o2dSceneObject, getYScale);
   ConsoleDeclareMethod(o2dSceneObject, scaleOverTime);
   ConsoleDeclareMethod(o2dSceneObject, scaleUniformOverTime);
   ConsoleDeclareMethod(o2dSceneObject, scaleXOverTime);
   ConsoleDeclareMethod(o2dSceneObject, scaleYOverTime);
   ConsoleDeclareMethod(o2dSceneObject, fadeOverTime);
   ConsoleDeclareMethod(o2dSceneObject, stopFadeOverTime);
   ConsoleDeclareMethod(o2dSceneObject, setBlendingStatus);
   ConsoleDeclareMethod(o2dSceneObject, getBlendingStatus);
   ConsoleDeclareMethod(o2dSceneObject, setSrcBlendFactor);
   ConsoleDeclareMethod(o2dSceneObject, setDstBlendFactor);
   ConsoleDeclareMethod(o2dSceneObject, getSrcBlendFactor);
   ConsoleDeclareMethod(o2dSceneObject, getDstBlendFactor);
   ConsoleDeclareMethod(o2dSceneObject, setBlending);
   ConsoleDeclareMethod(o2dSceneObject, getBlending);
   ConsoleDeclareMethod(o2dSceneObject, setBlendColor);
   ConsoleDeclareMethod(o2dSceneObject, setBlendColour);
   ConsoleDeclareMethod(o2dSceneObject, getBlendColor);
   ConsoleDeclareMethod(o2dSceneObject, getBlendColour);
   ConsoleDeclareMethod(o2dSceneObject, setBlendAlpha);
   ConsoleDeclareMethod(o2dSceneObject, getBlendAlpha);
}
