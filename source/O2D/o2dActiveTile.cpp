/*
 * Implements the common base of tiles that live in a layer cell, with a turret and a pulsing test
 * tile on top of it. Each class level saves a versioned header after its parent's part, and
 * loading reads the parts back in the same order. The turret keeps a picture and a target and
 * works out its aim afresh at each draw. The test tile instead advances a phase in updateTile and
 * turns it into a colour when drawn.
 */
#include "O2D/o2dActiveTile.h"

#include "O2D/o2dSceneObject.h"
#include "O2D/o2dTransforms.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "math/mRandom.h"
#include "platform/platformString.h"
#include "sim/simManager.h"
#include "windows/glFunctions.h"

#include <cmath>

ImplementConsoleClass(o2dActiveTileDatablock);
ImplementConsoleClass(o2dTestTileDatablock);
ImplementConsoleClass(o2dActiveTile);
ImplementConsoleClass(o2dGunTurret);
ImplementConsoleClass(o2dTestTile);

namespace
{
   // Each class level's "2DAT" part: version 1, whose body only the test tile fills.
   bool readPart(Stream& stream, const char* className, U32& version)
   {
      if (!o2dObjectStream::readHeader(stream, className, o2dActiveTile::StreamHeaderId, version))
      {
         return false;
      }
      // writePart below writes version 1, so the two must change together if the body of a part
      // changes.
      if (version != 1)
      {
         o2dObjectStream::reportUnknownVersion(className, version);
         return false;
      }
      return true;
   }

   bool writePart(Stream& stream, const char* className)
   {
      return o2dObjectStream::writeHeader(stream, className, o2dActiveTile::StreamHeaderId, 1);
   }

   void drawQuad(const o2dVector (&corners)[4], const o2dImageMapDatablock::TexCoords* coords)
   {
      glBegin(GL_QUADS);
      // The corners run clockwise from the top left, so u goes left, right, right, left while v
      // goes top, top, bottom, bottom. Without coords the zeros are only placeholders and no
      // texture coordinate is sent.
      const F32 u[4] = {coords ? coords->left : 0.0f, coords ? coords->right : 0.0f, coords ? coords->right : 0.0f,
                        coords ? coords->left : 0.0f};
      const F32 v[4] = {coords ? coords->top : 0.0f, coords ? coords->top : 0.0f, coords ? coords->bottom : 0.0f,
                        coords ? coords->bottom : 0.0f};
      for (U32 index = 0; index < 4; index++)
      {
         if (coords)
         {
            glTexCoord2f(u[index], v[index]);
         }
         glVertex2f(corners[index].x, corners[index].y);
      }
      glEnd();
   }
}

// ---- o2dActiveTile -------------------------------------------------------------------------------------

bool o2dActiveTile::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   // A tile without a datablock is accepted. Only one that is set but not valid stops the tile
   // from being added.
   if (mDatablock && !o2dBaseDatablock::isValid(mDatablock))
   {
      Con::warn("o2dActiveTile::onAdd() - o2dActiveTile Datablock is invalid! (%s)", mDatablock->getName());
      return false;
   }
   return true;
}

bool o2dActiveTile::loadStream(Stream& stream)
{
   U32 version = 0;
   return readPart(stream, "o2dActiveTile", version);
}

bool o2dActiveTile::saveStream(Stream& stream, U32 saveKey)
{
   // Repeating the last key writes nothing at this level and still counts as success.
   if (saveKey == mSaveKey)
   {
      return true;
   }
   mSaveKey = saveKey;
   return writePart(stream, "o2dActiveTile");
}

// ---- o2dGunTurret ----------------------------------------------------------------------------------------

bool o2dGunTurret::setImageMap(const char* name, S32 frame)
{
   if (!name || name[0] == '\0')
   {
      return false;
   }
   // An object of another type becomes null in the cast and ends in the same warning as an invalid
   // map.
   auto* map = o2dBaseDatablock::getIfValid(dynamic_cast<o2dImageMapDatablock*>(Sim::findObject(name)));
   if (!map)
   {
      Con::warn("o2dGunTurret::setImageMap() - o2dImageMapDatablock Datablock is invalid! (%s)", name);
      return false;
   }
   // The cast folds two checks into one: frame -1 becomes 4294967295 and is refused like a frame
   // past the end. A map without frames refuses every number.
   if (U32(frame) >= map->getFrameCount())
   {
      Con::warn("o2dGunTurret::setImageMap() - Invalid Frame #%d for o2dImageMapDatablock Datablock! (%s)", frame,
                name);
      return false;
   }
   // Both members change only after all checks, so a failed call keeps the old picture and frame.
   mImageMap = map;
   mFrame = U32(frame);
   return true;
}

bool o2dGunTurret::setFrame(S32 frame)
{
   if (!mImageMap)
   {
      Con::warn("o2dGunTurret::setFrame() - Cannot set Frame without existing o2dImageMapDatablock Datablock!");
      return false;
   }
   if (U32(frame) >= mImageMap->getFrameCount())
   {
      Con::warn("o2dGunTurret::setFrame() - Invalid Frame #%d for o2dImageMapDatablock Datablock! (%s)", frame,
                getIdString());
      return false;
   }
   mFrame = U32(frame);
   return true;
}

bool o2dGunTurret::setTrackObject(const char* name)
{
   auto* object = dynamic_cast<o2dSceneObject*>(Sim::findObject(name));
   if (!object)
   {
      Con::warn("o2dGunTurret::setTrackObject() - Track Object is invalid! (%s)", name);
      return false;
   }
   // A name that finds no scene object returns before this, so the earlier target stays.
   mTrackObject = object;
   return true;
}

void o2dGunTurret::aimCorners(const o2dVector (&corners)[4], const o2dVector& target, o2dVector (&aimed)[4])
{
   // The midpoint of one diagonal is the centre of the cell, and the quad turns about it.
   const o2dVector centre = (corners[0] + corners[2]) * 0.5f;
   // The angle is 0 for a target straight above and grows clockwise with y pointing down. A target
   // 10 units to the right gives atan2(10, 0), which is 90 degrees, and one straight below gives
   // 180. A target exactly at the centre gives 0 and leaves the quad unturned.
   const F32 angle = std::atan2(target.x - centre.x, centre.y - target.y) * 180.0f / M_PI_F;
   o2dMatrix rotation;
   rotation.setRotation(-angle);
   for (U32 index = 0; index < 4; index++)
   {
      aimed[index] = rotatePointAbout(corners[index], rotation, centre);
   }
}

void o2dGunTurret::renderTile(const RectF&, const o2dVector (&corners)[4])
{
   // The turret draws nothing until it has both a picture and a target.
   if (!mImageMap || !mTrackObject)
   {
      return;
   }
   glEnable(GL_TEXTURE_2D);
   mImageMap->bindFrameTexture(mFrame);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   const U32 frameCount = mImageMap->getFrameCount();
   // setFrame checked the number against the map as it was then, so it is limited again here:
   // frame 6 of a map that now has 4 frames uses the coordinates of frame 3.
   const o2dImageMapDatablock::TexCoords coords =
      mImageMap->getFrameTexCoords(frameCount == 0 ? 0 : (mFrame < frameCount ? mFrame : frameCount - 1));
   o2dVector aimed[4];
   // The target's position is read at every draw, so the turret follows it without an updateTile
   // of its own.
   aimCorners(corners, mTrackObject->getPhysics().getRenderPosition(), aimed);
   drawQuad(aimed, &coords);
   glDisable(GL_TEXTURE_2D);
}

bool o2dGunTurret::loadStream(Stream& stream)
{
   U32 version = 0;
   // The parent's part comes first, as in saveStream. The && stops at the first part that fails,
   // so later ones are not read from a wrong position.
   return Parent::loadStream(stream) && readPart(stream, "o2dGunTurret", version);
}

bool o2dGunTurret::saveStream(Stream& stream, U32 saveKey)
{
   return Parent::saveStream(stream, saveKey) && writePart(stream, "o2dGunTurret");
}

// ---- o2dTestTile -----------------------------------------------------------------------------------------

bool o2dTestTile::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   if (mDatablock)
   {
      // The base class has accepted the datablock by now. This cast adds the demand that it be a
      // test tile datablock, and since it can yield null the warning has a fallback name.
      mTestDatablock = dynamic_cast<o2dTestTileDatablock*>(mDatablock);
      if (!o2dBaseDatablock::isValid(mTestDatablock))
      {
         Con::warn("o2dTestTile::onAdd() - o2dTestTile Datablock is invalid! (%s)",
                   mTestDatablock ? mTestDatablock->getName() : "UNKNOWN!");
         return false;
      }
   }
   return true;
}

void o2dTestTile::resetTile()
{
   // Every tile restarts at phase 0, and the random offset is what keeps neighbours from pulsing
   // in step. The order of the draws decides which number each member gets, so reordering them
   // changes the colours for the same generator state.
   mPhase = 0.0f;
   mOffset = gO2DRandom.nextFloat();
   mBlue = gO2DRandom.nextFloat();
   mGreen = gO2DRandom.nextFloat();
   mRed = gO2DRandom.nextFloat();
   mAlpha = 1.0f;
}

void o2dTestTile::updateTile(F32, F32 elapsed, o2dDebugStats&)
{
   // The phase wraps at 1: 0.9 plus 0.25 elapsed leaves 0.15.
   mPhase = std::fmod(mPhase + elapsed, 1.0f);
}

ColorF o2dTestTile::getPulseColor() const
{
   // The brightness climbs from black and drops back at the wrap. Offset 0.7 with phase 0.6 gives
   // a pulse of 0.3, so a red of 0.5 is drawn as 0.15.
   const F32 pulse = std::fmod(mOffset + mPhase, 1.0f);
   return ColorF(pulse * mRed, pulse * mGreen, pulse * mBlue, 1.0f);
}

void o2dTestTile::renderTile(const RectF&, const o2dVector (&corners)[4])
{
   glDisable(GL_TEXTURE_2D);
   const ColorF color = getPulseColor();
   glColor4f(color.red, color.green, color.blue, color.alpha);
   drawQuad(corners, nullptr);
   // The current colour is GL state that outlives this call, and a leftover pulse colour would
   // tint later quads drawn with GL_MODULATE.
   glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
   glEnable(GL_TEXTURE_2D);
}

bool o2dTestTile::loadStream(Stream& stream)
{
   U32 version = 0;
   F32 phase = 0.0f;
   // The phase is read into a local, so a failed load leaves mPhase as it was.
   if (!Parent::loadStream(stream) || !readPart(stream, "o2dTestTile", version) || !stream.readF32(&phase))
   {
      return false;
   }
   mPhase = phase;
   return true;
}

bool o2dTestTile::saveStream(Stream& stream, U32 saveKey)
{
   // Only the phase follows the header. The offset and the colours are not part of the stream.
   return Parent::saveStream(stream, saveKey) && writePart(stream, "o2dTestTile") && stream.writeF32(mPhase);
}

// ---- Script methods -----------------------------------------------------------------------------------

ConsoleMethod(o2dGunTurret, setImageMap, bool, 3, 4, "(imageMap, [frame]) The turret's picture.")
{
   // The argument limits count two leading entries, so the script's first argument is argv[2] and
   // the frame is present only when argc is 4.
   return object->setImageMap(argv[2], argc > 3 ? strToInt(argv[3]) : 0);
}

ConsoleMethod(o2dGunTurret, setFrame, bool, 3, 3, "(frame) The frame of the turret's picture.")
{
   return object->setFrame(strToInt(argv[2]));
}

ConsoleMethod(o2dGunTurret, setTrackObject, bool, 3, 3, "(sceneObject) The object the turret faces.")
{
   return object->setTrackObject(argv[2]);
}

// Each class and script method defined above has a matching line here, and a new one needs its
// line too.
void registerO2DActiveTiles()
{
   ConsoleDeclareClass(o2dActiveTileDatablock);
   ConsoleDeclareClass(o2dTestTileDatablock);
   ConsoleDeclareClass(o2dActiveTile);
   ConsoleDeclareClass(o2dGunTurret);
   ConsoleDeclareClass(o2dTestTile);
   ConsoleDeclareMethod(o2dGunTurret, setImageMap);
   ConsoleDeclareMethod(o2dGunTurret, setFrame);
   ConsoleDeclareMethod(o2dGunTurret, setTrackObject);
}
