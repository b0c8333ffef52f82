// The scene window's script fields and methods: its scene, camera, moves, shake and mount, what
// it draws, its debug banner, its mouse switches and filters, and point conversions. Each method
// reads its arguments and hands the work to the window.
#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dSceneWindow.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "console/consoleTypes.h"
#include "core/utility.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

#include <cmath>

namespace
{
   // The corners ordered per axis: (min x, min y) and (max x, max y).
   void orderCorners(o2dVector& lower, o2dVector& upper)
   {
      // Both corners are copied first, because lower is written before upper is worked out from
      // the same values. (5, 1) and (2, 8) become (2, 1) and (5, 8).
      const o2dVector a = lower;
      const o2dVector b = upper;
      lower = o2dVector(mMinF(a.x, b.x), mMinF(a.y, b.y));
      upper = o2dVector(mMaxF(a.x, b.x), mMaxF(a.y, b.y));
   }

   // A camera position from the argument forms of setCurrentCameraPosition, tried in order; the
   // size stays as given when the arguments carry none. False for any other form.
   bool getCameraPositionArguments(S32 argc, const char** argv, o2dVector& centre, F32& width, F32& height)
   {
      // The first two entries of argv are not script arguments, so the script's own start at
      // argv[2]. That one is read without a check, which relies on the callers being registered
      // with a minimum of 3; argv[3] is read only when it exists.
      const S32 count = argc - 2;
      const U32 first = getStringElementCount(argv[2]);
      const U32 second = count > 1 ? getStringElementCount(argv[3]) : 0;
      // One string holding all four values: "100 75 200 150" is centre (100, 75) and size 200 by
      // 150.
      if (count == 1 && first == 4)
      {
         centre = getStringElementVector(argv[2], 0);
         const o2dVector size = getStringElementVector(argv[2], 2);
         width = size.x;
         height = size.y;
      }
      else if (count == 2 && first == 2 && second == 2)
      {
         centre = getStringElementVector(argv[2]);
         const o2dVector size = getStringElementVector(argv[3]);
         width = size.x;
         height = size.y;
      }
      else if (count == 1 && first == 2)
      {
         // Width and height are not touched here, so the values the caller put in them beforehand
         // stay in force.
         centre = getStringElementVector(argv[2]);
      }
      else if (count == 4)
      {
         centre = o2dVector(strToFloat(argv[2]), strToFloat(argv[3]));
         width = strToFloat(argv[4]);
         height = strToFloat(argv[5]);
      }
      else if (count == 2)
      {
         centre = o2dVector(strToFloat(argv[2]), strToFloat(argv[3]));
      }
      else
      {
         // Reached with three arguments, or with a single one that holds neither two nor four
         // elements. The outputs have not been written at this point.
         return false;
      }
      return true;
   }

   // The bits of a list of numbers 0 to 31: the elements of the one argument, or the arguments
   // themselves. Other numbers are skipped with a message naming what they should have been.
   bool getBitListArguments(S32 argc, const char** argv, const char* method, const char* what, U32& mask)
   {
      const U32 elements = getStringElementCount(argv[2]);
      // Only the first argument is checked. When it is empty the whole call is refused, even if
      // more arguments follow, and the caller keeps its old mask.
      if (elements == 0)
      {
         Con::warn("o2dSceneWindow::%s() - Invalid number of parameters!", method);
         return false;
      }
      // With a single argument the numbers are the elements of that string; otherwise each
      // argument is one number. "0 3 5" and 0, 3, 5 both give 1 + 8 + 32 = 41.
      const bool packed = argc == 3;
      const U32 count = packed ? elements : U32(argc - 2);
      mask = 0;
      for (U32 index = 0; index < count; index++)
      {
         const S32 number = strToInt(packed ? getStringElement(argv[2], index) : argv[2 + index]);
         // The range check also protects the shift below, since shifting a 32-bit value by 32 or
         // more is undefined.
         if (number < 0 || number > 31)
         {
            Con::warn("o2dSceneWindow::%s() - Invalid %s specified (%d); skipped!", method, what, number);
            continue;
         }
         // The shifted one is unsigned so that number 31 can set the top bit. Duplicates are
         // harmless because the bits are combined with OR.
         mask |= 1U << U32(number);
      }
      // Still true when each number was skipped; the mask is then 0 and the caller applies it as
      // such.
      return true;
   }

   // A colour of three or four elements of one argument; alpha 1 when it has three.
   ColorF getColourElements(const char* text)
   {
      // Starts opaque and with only red filled in. Callers check for at least three elements
      // first; elements after the fourth are ignored.
      ColorF colour(strToFloat(getStringElement(text, 0)), 0.0f, 0.0f, 1.0f);
      colour.green = strToFloat(getStringElement(text, 1));
      colour.blue = strToFloat(getStringElement(text, 2));
      if (getStringElementCount(text) > 3)
      {
         colour.alpha = strToFloat(getStringElement(text, 3));
      }
      return colour;
   }

   // Two 32-bit numbers need at most 11 characters each, plus a space and the terminator: 24 in
   // total, so 32 is enough. The text lives in the console's return buffer, so it can be handed
   // back after this function ends.
   const char* formatScriptInts(S32 a, S32 b)
   {
      char* text = Con::allocReturnBuffer(32);
      strFormat(text, 32, "%d %d", a, b);
      return text;
   }
}

void o2dSceneWindow::initPersistFields()
{
   // The parent's fields are registered first. The fields added here are bound by their offset in
   // the object, so renaming a member means changing its line, while the quoted name is what
   // scripts see.
   Parent::initPersistFields();
   addField("lockMouse", TypeBool, Offset(mLockMouse, o2dSceneWindow));
   addField("useWindowMouseEvents", TypeBool, Offset(mUseWindowMouseEvents, o2dSceneWindow));
   addField("useObjectMouseEvents", TypeBool, Offset(mUseObjectMouseEvents, o2dSceneWindow));
   defineEventModifierVariables();
}

// ---- Scene and camera -------------------------------------------------------------------------------

ConsoleMethod(o2dSceneWindow, getWindowExtents, const char*, 2, 2, "() Position and extent: x y width height.")
{
   const Point2I& position = object->getPosition();
   const Point2I& extent = object->getExtent();
   // Four 32-bit numbers with three spaces and a terminator take at most 48 characters, which fits
   // in 64.
   char* text = Con::allocReturnBuffer(64);
   strFormat(text, 64, "%d %d %d %d", position.x, position.y, extent.x, extent.y);
   return text;
}

ConsoleMethod(o2dSceneWindow, getSceneGraph, const char*, 2, 2, "() The scene graph shown, or \"\".")
{
   const o2dSceneGraph* graph = object->getSceneGraph();
   // A window without a scene gives an empty string, so scripts must test for that before using
   // the result as an object.
   return graph ? graph->getIdString() : "";
}

ConsoleMethod(o2dSceneWindow, setSceneGraph, void, 2, 3, "([sceneGraph]) Shows the scene graph; none shows nothing.")
{
   // Calling with no argument is the script's way to clear the scene; an argument that names
   // nothing is treated as a mistake instead.
   if (argc < 3)
   {
      object->resetSceneGraph();
      return;
   }
   // A dynamic_cast of null is null, so an unknown name and an object of another type both end in
   // the warning below, and the window keeps the scene it had.
   auto* graph = dynamic_cast<o2dSceneGraph*>(Sim::findObject(argv[2]));
   if (graph == nullptr)
   {
      Con::warn("o2dSceneWindow::setSceneGraph() - Couldn't find object '%s'.", argv[2]);
      return;
   }
   object->setSceneGraph(graph);
}

ConsoleMethod(o2dSceneWindow, resetSceneGraph, void, 2, 2, "() Shows no scene.")
{
   object->resetSceneGraph();
}

ConsoleMethod(o2dSceneWindow, setCurrentCameraArea, void, 3, 6,
              "(x1 y1 x2 y2) or (x1 y1, x2 y2) or (x1, y1, x2, y2) The camera spans the two corners.")
{
   o2dVector lower;
   o2dVector upper;
   if (!getCornerArguments(argc, argv, 2, lower, upper))
   {
      Con::warn("o2dSceneWindow::setCurrentCameraArea() - Invalid number of parameters!");
      return;
   }
   // Scripts may give any two opposite corners. Ordering them first keeps the width and height
   // from going negative when the corners are turned into a position and extent.
   orderCorners(lower, upper);
   object->setCurrentCameraArea(RectF(lower.x, lower.y, upper.x - lower.x, upper.y - lower.y));
}

ConsoleMethod(o2dSceneWindow, getCurrentCameraArea, const char*, 2, 2, "() The camera's corners: x1 y1 x2 y2.")
{
   const RectF& area = object->getCurrentCameraArea();
   // The area is held as position and extent, while scripts work with two corners. A position of
   // (-50, -37.5) with an extent of 100 by 75 is returned as -50 -37.5 50 37.5, the same form that
   // setCurrentCameraArea accepts.
   const F32 values[] = {area.point.x, area.point.y, area.point.x + area.extent.x, area.point.y + area.extent.y};
   return formatScriptFloats(4, values);
}

ConsoleMethod(o2dSceneWindow, getCurrentCameraSize, const char*, 2, 2, "() The camera's width and height.")
{
   const RectF& area = object->getCurrentCameraArea();
   return formatScriptVector(o2dVector(area.extent.x, area.extent.y));
}

ConsoleMethod(o2dSceneWindow, setCurrentCameraPosition, void, 3, 6,
              "(x y [width height]) or (x, y, [width, height]) Centres the camera, keeping its size when none is given.")
{
   const RectF& area = object->getCurrentCameraArea();
   o2dVector centre;
   // Loaded with the present size before the arguments are read, so the forms that carry only a
   // position pass that size on unchanged.
   F32 width = area.extent.x;
   F32 height = area.extent.y;
   if (!getCameraPositionArguments(argc, argv, centre, width, height))
   {
      Con::warn("o2dSceneWindow::setCurrentCameraPosition() - Invalid number of parameters!");
      return;
   }
   object->setCurrentCameraPosition(centre, width, height);
}

ConsoleMethod(o2dSceneWindow, getCurrentCameraPosition, const char*, 2, 2, "() The camera's centre.")
{
   return formatScriptVector(object->getCurrentCameraPosition());
}

ConsoleMethod(o2dSceneWindow, setCurrentCameraZoom, void, 3, 3, "(zoom) The camera's zoom.")
{
   // The text is converted and passed on with no range check at this level.
   object->setCurrentCameraZoom(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneWindow, getCurrentCameraZoom, F32, 2, 2, "() The camera's zoom.")
{
   return object->getCurrentCamera().zoom;
}

ConsoleMethod(o2dSceneWindow, setTargetCameraArea, void, 3, 6,
              "(x1 y1 x2 y2) or (x1 y1, x2 y2) or (x1, y1, x2, y2) The area a camera move goes to.")
{
   o2dVector lower;
   o2dVector upper;
   if (!getCornerArguments(argc, argv, 2, lower, upper))
   {
      Con::warn("o2dSceneWindow::setTargetCameraArea() - Invalid number of parameters!");
      return;
   }
   orderCorners(lower, upper);
   object->setTargetCameraArea(RectF(lower.x, lower.y, upper.x - lower.x + 1.0f, upper.y - lower.y + 1.0f));
}

ConsoleMethod(o2dSceneWindow, setTargetCameraPosition, void, 3, 6,
              "(x y [width height]) or (x, y, [width, height]) Where a camera move goes, keeping the current size when none is given.")
{
   const RectF& area = object->getCurrentCameraArea();
   o2dVector centre;
   // The default size comes from the current camera, not from a target set earlier. A script that
   // wants both a new size and a new position should give them together, or this call passes the
   // current size along with the position.
   F32 width = area.extent.x;
   F32 height = area.extent.y;
   if (!getCameraPositionArguments(argc, argv, centre, width, height))
   {
      Con::warn("o2dSceneWindow::setTargetCameraPosition() - Invalid number of parameters!");
      return;
   }
   object->setTargetCameraPosition(centre, width, height);
}

ConsoleMethod(o2dSceneWindow, setTargetCameraZoom, void, 3, 3, "(zoom) The zoom a camera move goes to.")
{
   // This sets only the goal; startCameraMove is what begins the change. A target that differs in
   // zoom alone is enough for a move to run, even while the camera is mounted.
   object->setTargetCameraZoom(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneWindow, setCameraInterpolationTime, void, 3, 3, "(seconds) The time of camera moves.")
{
   object->setInterpolationTime(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneWindow, setCameraInterpolationMode, void, 3, 3, "(LINEAR or SIGMOID) How camera moves ease.")
{
   // The comparison ignores case, and any text other than LINEAR selects the sigmoid without a
   // message, misspellings included.
   object->setInterpolationMode(strCompareNoCase(argv[2], "LINEAR") == 0 ? o2dSceneWindow::Linear
                                                                        : o2dSceneWindow::Sigmoid);
}

ConsoleMethod(o2dSceneWindow, startCameraMove, void, 2, 3, "([seconds]) Moves the camera to the target.")
{
   // Without an argument the window's stored time is used. A time of zero puts the camera at the
   // target within this call, with no ticks needed.
   object->startCameraMove(argc > 2 ? strToFloat(argv[2]) : object->getInterpolationTime());
}

ConsoleMethod(o2dSceneWindow, stopCameraMove, void, 2, 2, "() Stops the camera where it is.")
{
   // The target is reset to the stopping point as well, so the interrupted move can't be resumed
   // by calling startCameraMove alone.
   object->stopCameraMove();
}

ConsoleMethod(o2dSceneWindow, completeCameraMove, void, 2, 2, "() Puts the camera at the target at once.")
{
   // Has an effect only while a move is running; setting a target and calling this without
   // startCameraMove leaves the camera where it is.
   object->completeCameraMove();
}

ConsoleMethod(o2dSceneWindow, undoCameraMove, void, 2, 3, "([seconds]) Moves the camera back to where the last move began.")
{
   // Each call takes one entry off the history. With no entries left it does nothing, and while
   // the camera is mounted it is refused with a warning.
   object->undoCameraMove(argc > 2 ? strToFloat(argv[2]) : object->getInterpolationTime());
}

ConsoleMethod(o2dSceneWindow, getIsCameraMoving, bool, 2, 2, "() Whether a camera move runs.")
{
   return object->isCameraMoving();
}

ConsoleMethod(o2dSceneWindow, getIsCameraMounted, bool, 2, 2, "() Whether the camera follows an object.")
{
   return object->isCameraMounted();
}

ConsoleMethod(o2dSceneWindow, startCameraShake, void, 4, 4, "(magnitude, seconds) Shakes the camera, dying away.")
{
   // The sign of the magnitude is dropped by the window, so -5 and 5 shake alike. Passing zero for
   // both values stops a running shake.
   object->startCameraShake(strToFloat(argv[2]), strToFloat(argv[3]));
}

ConsoleMethod(o2dSceneWindow, stopCameraShake, void, 2, 2, "() Stops the shake.")
{
   object->stopCameraShake();
}

ConsoleMethod(o2dSceneWindow, mount, void, 3, 7,
              "(object, [offsetX offsetY], [force], [sendToMount]) The camera follows the object.")
{
   auto* target = dynamic_cast<o2dSceneObject*>(Sim::findObject(argv[2]));
   if (target == nullptr)
   {
      Con::warn("o2dSceneWindow::mount() - Couldn't find/Invalid object '%s'.", argv[2]);
      return;
   }
   o2dVector offset;
   // Index of the argument that holds the force. It moves on past the offset, which takes one
   // argument or two, and sendToMount follows directly after the force.
   S32 next = 3;
   if (argc > 3)
   {
      const U32 elements = getStringElementCount(argv[3]);
      // The offset as one string leaves room for force and sendToMount only, hence the limit of 6:
      // (object, "1 2", 5, false) has argc 6, with the force at argv[4].
      if (elements == 2 && argc <= 6)
      {
         offset = getStringElementVector(argv[3]);
         next = 4;
      }
      else if (elements == 1 && argc > 4)
      {
         offset = o2dVector(strToFloat(argv[3]), strToFloat(argv[4]));
         next = 5;
      }
      else
      {
         Con::warn("o2dSceneWindow::mount() - Invalid number of parameters!");
         return;
      }
   }
   // The defaults are force 0, which updateCameraMount treats as a rigid mount that takes the
   // target position with no easing, and a sendToMount of true, which centres the camera on the
   // object at once.
   const F32 force = argc > next ? strToFloat(argv[next]) : 0.0f;
   const bool sendToMount = argc > next + 1 ? strToBool(argv[next + 1]) : true;
   object->mountCamera(target, offset, force, sendToMount);
}

ConsoleMethod(o2dSceneWindow, dismount, void, 2, 2, "() The camera stops following its object.")
{
   // Does nothing when the camera is not mounted, so scripts may call it without asking
   // getIsCameraMounted first.
   object->dismount();
}

ConsoleMethod(o2dSceneWindow, setViewLimitOn, void, 3, 6,
              "(x1 y1 x2 y2) or (x1 y1, x2 y2) or (x1, y1, x2, y2) Keeps the view inside the two corners.")
{
   o2dVector lower;
   o2dVector upper;
   if (!getCornerArguments(argc, argv, 2, lower, upper))
   {
      Con::warn("o2dSceneWindow::setViewLimitOn() - Invalid number of parameters!");
      return;
   }
   // As with the camera areas, any two opposite corners will do; the window receives the smallest
   // corner first.
   orderCorners(lower, upper);
   object->setViewLimit(lower, upper);
}

ConsoleMethod(o2dSceneWindow, setViewLimitOff, void, 2, 2, "() The view goes anywhere.")
{
   object->setViewLimitOff();
}

// ---- Rendering and debug ----------------------------------------------------------------------------

ConsoleMethod(o2dSceneWindow, setRenderGroups, void, 3, 34, "(groups) or (group, group, ...) The graph groups drawn.")
{
   U32 mask = 0;
   // The mask is applied only when the list could be read. The registered maximum of 34 is the two
   // leading entries plus one argument for each of the 32 groups.
   if (getBitListArguments(argc, argv, "setRenderGroups", "group", mask))
   {
      object->setRenderGroupMask(mask);
   }
}

ConsoleMethod(o2dSceneWindow, setRenderLayers, void, 3, 34, "(layers) or (layer, layer, ...) The layers drawn.")
{
   U32 mask = 0;
   // The list replaces the whole mask: layers left out of it are switched off, not kept from an
   // earlier call.
   if (getBitListArguments(argc, argv, "setRenderLayers", "layer", mask))
   {
      object->setRenderLayerMask(mask);
   }
}

ConsoleMethod(o2dSceneWindow, setRenderMasks, void, 3, 4, "(layerMask, [groupMask]) The layers and graph groups drawn.")
{
   // These are finished bit masks, unlike the lists of numbers above: layer 3 alone is written 8
   // here. The text is read as a signed number, so -1 sets all 32 bits.
   object->setRenderLayerMask(U32(strToInt(argv[2])));
   // When the group mask is left out, the one in use stays as it was.
   if (argc > 3)
   {
      object->setRenderGroupMask(U32(strToInt(argv[3])));
   }
}

ConsoleMethod(o2dSceneWindow, getRenderLayerMask, S32, 2, 2, "() The layers drawn.")
{
   // Script integers are signed, so a mask with bit 31 set comes back negative and a full mask as
   // -1. Passing that number to setRenderMasks restores the same bits.
   return S32(object->getRenderLayerMask());
}

ConsoleMethod(o2dSceneWindow, getRenderGroupMask, S32, 2, 2, "() The graph groups drawn.")
{
   return S32(object->getRenderGroupMask());
}

ConsoleMethod(o2dSceneWindow, getDontRenderObject, S32, 2, 2, "() The object this window does not draw, or 0.")
{
   const o2dSceneObject* hidden = object->getDontRenderObject();
   // 0 stands for no object.
   return hidden ? S32(hidden->getId()) : 0;
}

ConsoleMethod(o2dSceneWindow, setDontRenderObject, bool, 3, 3,
              "(object) An object this window does not draw; anything else draws all.")
{
   // A name that can't be found, or an object of another type, arrives as null and ends the
   // exclusion. The result is true either way, so it does not tell the script whether an object
   // was matched.
   object->setDontRenderObject(dynamic_cast<o2dSceneObject*>(Sim::findObject(argv[2])));
   return true;
}

ConsoleMethod(o2dSceneWindow, setDebugBanner, void, 4, 12,
              "(font, size, [r g b [a]], [r g b [a]]) or (font, size, r, g, b, [a], [r, g, b, [a]]) The statistics banner's font and colours.")
{
   // These colours are used as they stand when only the font and size are given: opaque black text
   // on a faint grey banner.
   ColorF text(0.0f, 0.0f, 0.0f, 1.0f);
   ColorF banner(0.5f, 0.5f, 0.5f, 0.2f);
   if (argc > 4)
   {
      const U32 elements = getStringElementCount(argv[4]);
      // Colours as strings: argv[4] is the text and argv[5] the banner, each with three or four
      // elements. This form takes both colours together.
      if (elements >= 3 && argc <= 6)
      {
         if (argc < 6 || getStringElementCount(argv[5]) < 3)
         {
            Con::warn("o2dSceneWindow::setDebugBanner() - Invalid debug banner colour specified; Must be at least "
                      "three elements! (%s)",
                      argv[4]);
            return;
         }
         text = getColourElements(argv[4]);
         banner = getColourElements(argv[5]);
      }
      else if (elements == 1 && argc >= 7)
      {
         // The number of arguments decides where the alphas are. With argc 8 or 12 the text has
         // its own alpha; with argc 7, 10 or 11 it has none and is opaque.
         const bool textAlpha = argc == 8 || argc == 12;
         text = ColorF(strToFloat(argv[4]), strToFloat(argv[5]), strToFloat(argv[6]),
                       textAlpha ? strToFloat(argv[7]) : 1.0f);
         if (argc >= 10)
         {
            // The banner starts at argv[7], or at argv[8] when the text has an alpha. With argc 11
            // there are seven numbers, read as r g b for the text and r g b a for the banner, so a
            // single alpha belongs to the banner.
            const S32 first = textAlpha ? 8 : 7;
            const F32 alpha = argc == 11 ? strToFloat(argv[10]) : argc == 12 ? strToFloat(argv[11]) : 1.0f;
            banner = ColorF(strToFloat(argv[first]), strToFloat(argv[first + 1]), strToFloat(argv[first + 2]), alpha);
         }
      }
      else
      {
         Con::warn("o2dSceneWindow::setDebugBanner() - Invalid debug text colour specified; Must be at least three "
                   "elements! (%s)",
                   argv[4]);
         return;
      }
   }
   // Reached only when the colours were accepted; each refusal above returns first and leaves the
   // font and colours as they were.
   object->setDebugFont(argv[2], strToInt(argv[3]), text, banner);
}

// ---- Mouse and coordinates --------------------------------------------------------------------------

ConsoleMethod(o2dSceneWindow, setUseWindowMouseEvents, void, 3, 3, "(use) Whether the window's own mouse callbacks run.")
{
   // The same member is also exposed as the useWindowMouseEvents field, so it can be set where the
   // window is declared as well as at run time.
   object->setUseWindowMouseEvents(strToBool(argv[2]));
}

ConsoleMethod(o2dSceneWindow, getUseWindowMouseEvents, bool, 2, 2, "() Whether the window's own mouse callbacks run.")
{
   return object->getUseWindowMouseEvents();
}

ConsoleMethod(o2dSceneWindow, setUseObjectMouseEvents, void, 3, 3, "(use) Whether objects under the mouse get its events.")
{
   object->setUseObjectMouseEvents(strToBool(argv[2]));
}

ConsoleMethod(o2dSceneWindow, getUseObjectMouseEvents, bool, 2, 2, "() Whether objects under the mouse get its events.")
{
   return object->getUseObjectMouseEvents();
}

ConsoleMethod(o2dSceneWindow, setObjectMouseEventGroupFilter, void, 3, 34,
              "(groups) or (group, group, ...) The graph groups whose objects get mouse events.")
{
   U32 mask = 0;
   // Parsed like setRenderGroups, but this mask is separate from the drawing one: a group can be
   // drawn without its objects receiving mouse events.
   if (getBitListArguments(argc, argv, "setObjectMouseEventGroupFilter", "group", mask))
   {
      object->setMouseEventGroupMask(mask);
   }
}

ConsoleMethod(o2dSceneWindow, setObjectMouseEventLayerFilter, void, 3, 34,
              "(layers) or (layer, layer, ...) The layers whose objects get mouse events.")
{
   U32 mask = 0;
   // Group and layer filters are set independently, so changing the layers here passes nothing on
   // about the groups.
   if (getBitListArguments(argc, argv, "setObjectMouseEventLayerFilter", "layer", mask))
   {
      object->setMouseEventLayerMask(mask);
   }
}

ConsoleMethod(o2dSceneWindow, setObjectMouseEventInvisibleFilter, void, 3, 3,
              "(use) Whether invisible objects get mouse events.")
{
   object->setMouseEventUseInvisible(strToBool(argv[2]));
}

ConsoleMethod(o2dSceneWindow, setObjectMouseEventFilter, void, 4, 5,
              "(groupMask, layerMask, [useInvisible]) The objects that get mouse events.")
{
   // The group mask comes first here, while setRenderMasks takes the layer mask first. Groups 0
   // and 2 are written 5. Leaving out the third argument passes false and does not keep the
   // earlier setting.
   object->setMouseEventFilter(U32(strToInt(argv[2])), U32(strToInt(argv[3])), argc > 4 && strToBool(argv[4]));
}

ConsoleMethod(o2dSceneWindow, setLockMouse, void, 3, 3, "(lock) Whether a press holds the mouse until its release.")
{
   object->setLockMouse(strToBool(argv[2]));
}

ConsoleMethod(o2dSceneWindow, getLockMouse, bool, 2, 2, "() Whether a press holds the mouse until its release.")
{
   return object->getLockMouse();
}

ConsoleMethod(o2dSceneWindow, setMousePosition, void, 3, 4, "(x y) or (x, y) Puts the cursor over the world point.")
{
   o2dVector point;
   // The 2 is the index of the first script argument. On a form that can't be read the cursor is
   // not moved.
   if (!getVectorArguments(argc, argv, 2, point))
   {
      Con::warn("o2dSceneWindow::setMousePosition() - Invalid number of parameters!");
      return;
   }
   object->setMouseWorldPosition(point);
}

ConsoleMethod(o2dSceneWindow, getMousePosition, const char*, 2, 2, "() The world point under the cursor.")
{
   return formatScriptVector(object->getMouseWorldPosition());
}

ConsoleMethod(o2dSceneWindow, getWorldPoint, const char*, 3, 4, "(x y) or (x, y) The world point at a window point.")
{
   o2dVector point;
   if (!getVectorArguments(argc, argv, 2, point))
   {
      Con::warn("o2dSceneWindow::getWorldPoint() - Invalid number of parameters!");
      // Failure gives an empty string rather than a point such as 0 0, so a script can tell it
      // from a real result.
      return "";
   }
   return formatScriptVector(object->windowToWorldPoint(Point2F(point.x, point.y)));
}

ConsoleMethod(o2dSceneWindow, getWindowPoint, const char*, 3, 4, "(x y) or (x, y) The window point at a world point.")
{
   o2dVector point;
   if (!getVectorArguments(argc, argv, 2, point))
   {
      Con::warn("o2dSceneWindow::getWindowPoint() - Invalid number of parameters!");
      return "";
   }
   // The window point keeps its fraction, since it is formatted as a float vector;
   // getIsWindowPoint is the method that reduces it to whole pixels.
   const Point2F window = object->worldToWindowPoint(point);
   return formatScriptVector(o2dVector(window.x, window.y));
}

ConsoleMethod(o2dSceneWindow, getCanvasPoint, const char*, 3, 4, "(x y) or (x, y) The canvas pixel at a window pixel.")
{
   Point2I point;
   // Pixels are whole numbers, so the arguments are read here as integers instead of through
   // getVectorArguments, which fills a vector of floats. "10 20" and 10, 20 give the same point; a
   // single lone number is refused.
   if (argc == 3 && getStringElementCount(argv[2]) == 2)
   {
      point.x = strToInt(getStringElement(argv[2], 0));
      point.y = strToInt(getStringElement(argv[2], 1));
   }
   else if (argc == 4 && getStringElementCount(argv[2]) == 1)
   {
      point = Point2I(strToInt(argv[2]), strToInt(argv[3]));
   }
   else
   {
      Con::warn("o2dSceneWindow::getCanvasPoint() - Invalid number of parameters!");
      return "";
   }
   const Point2I canvas = object->localToGlobalCoord(point);
   return formatScriptInts(canvas.x, canvas.y);
}

ConsoleMethod(o2dSceneWindow, getIsWindowPoint, bool, 3, 4, "(x y) or (x, y) Whether the world point lies in the window.")
{
   o2dVector point;
   if (!getVectorArguments(argc, argv, 2, point))
   {
      Con::warn("o2dSceneWindow::getIsWindowPoint() - Invalid number of parameters!");
      return false;
   }
   const Point2F window = object->worldToWindowPoint(point);
   // Rounds down to the pixel that holds the point. Truncating would turn -0.5 into 0 and count a
   // point just outside the left or top edge as inside.
   const F32 x = std::floor(window.x);
   const F32 y = std::floor(window.y);
   const Point2I& extent = object->getExtent();
   // The last pixel is extent - 1: in a window 640 wide, 639.9 rounds down to 639 and is inside,
   // while 640 is outside. A window with no width or height contains no point.
   return x >= 0.0f && y >= 0.0f && x <= F32(extent.x - 1) && y <= F32(extent.y - 1);
}

ConsoleMethod(o2dSceneWindow, isModal, bool, 2, 2, "() Whether the window takes every click on it.")
{
   return object->isModal();
}

ConsoleMethod(o2dSceneWindow, setModal, void, 3, 3, "(modal) Whether the window takes every click on it.")
{
   object->setModal(strToBool(argv[2]));
}

// Names each script method defined above once, in the same order. A method that is added, renamed
// or removed needs the matching change in this list.
void registerSceneWindowMethods()
{
   ConsoleDeclareMethod(o2dSceneWindow, getWindowExtents);
   ConsoleDeclareMethod(o2dSceneWindow, getSceneGraph);
   ConsoleDeclareMethod(o2dSceneWindow, setSceneGraph);
   ConsoleDeclareMethod(o2dSceneWindow, resetSceneGraph);
   ConsoleDeclareMethod(o2dSceneWindow, setCurrentCameraArea);
   ConsoleDeclareMethod(o2dSceneWindow, getCurrentCameraArea);
   ConsoleDeclareMethod(o2dSceneWindow, getCurrentCameraSize);
   ConsoleDeclareMethod(o2dSceneWindow, setCurrentCameraPosition);
   ConsoleDeclareMethod(o2dSceneWindow, getCurrentCameraPosition);
   ConsoleDeclareMethod(o2dSceneWindow, setCurrentCameraZoom);
   ConsoleDeclareMethod(o2dSceneWindow, getCurrentCameraZoom);
   ConsoleDeclareMethod(o2dSceneWindow, setTargetCameraArea);
   ConsoleDeclareMethod(o2dSceneWindow, setTargetCameraPosition);
   ConsoleDeclareMethod(o2dSceneWindow, setTargetCameraZoom);
   ConsoleDeclareMethod(o2dSceneWindow, setCameraInterpolationTime);
   ConsoleDeclareMethod(o2dSceneWindow, setCameraInterpolationMode);
   ConsoleDeclareMethod(o2dSceneWindow, startCameraMove);
   ConsoleDeclareMethod(o2dSceneWindow, stopCameraMove);
   ConsoleDeclareMethod(o2dSceneWindow, completeCameraMove);
   ConsoleDeclareMethod(o2dSceneWindow, undoCameraMove);
   ConsoleDeclareMethod(o2dSceneWindow, getIsCameraMoving);
   ConsoleDeclareMethod(o2dSceneWindow, getIsCameraMounted);
   ConsoleDeclareMethod(o2dSceneWindow, startCameraShake);
   ConsoleDeclareMethod(o2dSceneWindow, stopCameraShake);
   ConsoleDeclareMethod(o2dSceneWindow, mount);
   ConsoleDeclareMethod(o2dSceneWindow, dismount);
   ConsoleDeclareMethod(o2dSceneWindow, setViewLimitOn);
   ConsoleDeclareMethod(o2dSceneWindow, setViewLimitOff);
   ConsoleDeclareMethod(o2dSceneWindow, setRenderGroups);
   ConsoleDeclareMethod(o2dSceneWindow, setRenderLayers);
   ConsoleDeclareMethod(o2dSceneWindow, setRenderMasks);
   ConsoleDeclareMethod(o2dSceneWindow, getRenderLayerMask);
   ConsoleDeclareMethod(o2dSceneWindow, getRenderGroupMask);
   ConsoleDeclareMethod(o2dSceneWindow, getDontRenderObject);
   ConsoleDeclareMethod(o2dSceneWindow, setDontRenderObject);
   ConsoleDeclareMethod(o2dSceneWindow, setDebugBanner);
   ConsoleDeclareMethod(o2dSceneWindow, setUseWindowMouseEvents);
   ConsoleDeclareMethod(o2dSceneWindow, getUseWindowMouseEvents);
   ConsoleDeclareMethod(o2dSceneWindow, setUseObjectMouseEvents);
   ConsoleDeclareMethod(o2dSceneWindow, getUseObjectMouseEvents);
   ConsoleDeclareMethod(o2dSceneWindow, setObjectMouseEventGroupFilter);
   ConsoleDeclareMethod(o2dSceneWindow, setObjectMouseEventLayerFilter);
   ConsoleDeclareMethod(o2dSceneWindow, setObjectMouseEventInvisibleFilter);
   ConsoleDeclareMethod(o2dSceneWindow, setObjectMouseEventFilter);
   ConsoleDeclareMethod(o2dSceneWindow, setLockMouse);
   ConsoleDeclareMethod(o2dSceneWindow, getLockMouse);
   ConsoleDeclareMethod(o2dSceneWindow, setMousePosition);
   ConsoleDeclareMethod(o2dSceneWindow, getMousePosition);
   ConsoleDeclareMethod(o2dSceneWindow, getWorldPoint);
   ConsoleDeclareMethod(o2dSceneWindow, getWindowPoint);
   ConsoleDeclareMethod(o2dSceneWindow, getCanvasPoint);
   ConsoleDeclareMethod(o2dSceneWindow, getIsWindowPoint);
   ConsoleDeclareMethod(o2dSceneWindow, isModal);
   ConsoleDeclareMethod(o2dSceneWindow, setModal);
}
