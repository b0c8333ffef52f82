// The script methods of particle emitters.
#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dEnumTables.h"
#include "O2D/o2dParticleEffect.h"
#include "O2D/o2dParticleEmitter.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"

// Lets scripts read and change one particle emitter, and load or save it by file name. The bodies
// translate between script text and the emitter's own types and hand the work to the emitter,
// which holds the state, so nothing is remembered here between calls. Script arguments start at
// argv[2], and the two counts in a definition include the entries before them: 2, 2 takes no
// argument, while 3, 4 takes one and an optional second. Orientation, shape and blend factors
// travel as names, looked up in shared tables in both directions. The function at the end declares
// the class and these methods to the console.
ConsoleMethod(o2dParticleEmitter, getParentEffect, S32, 2, 2, "() The id of the emitter's effect, 0 when none.")
{
   o2dParticleEffect* effect = object->getParentEffect();
   // The effect pointer can be null, so it is tested before getId is called on it; scripts receive
   // 0 in that case.
   return effect ? S32(effect->getId()) : 0;
}

ConsoleMethod(o2dParticleEmitter, setVisible, void, 3, 3, "(status) Shows or hides; hiding clears the particles.")
{
   object->setVisible(strToBool(argv[2]));
}

ConsoleMethod(o2dParticleEmitter, getVisible, bool, 2, 2, "() Whether the emitter is shown.")
{
   return object->getVisible();
}

// This name is a field of the emitter, apart from the name it has as a SimObject. It is interned
// in the string table, so argv[2] need not outlive the call and getEmitterName can return the
// stored pointer without a buffer.
ConsoleMethod(o2dParticleEmitter, setEmitterName, void, 3, 3, "(name) Names the emitter.")
{
   object->setEmitterName(argv[2]);
}

ConsoleMethod(o2dParticleEmitter, getEmitterName, const char*, 2, 2, "() The emitter's name.")
{
   return object->getEmitterName();
}

ConsoleMethod(o2dParticleEmitter, setFixedAspect, void, 3, 3, "(status) Whether height follows width.")
{
   object->setFixedAspect(strToBool(argv[2]));
}

ConsoleMethod(o2dParticleEmitter, getFixedAspect, bool, 2, 2, "() Whether height follows width.")
{
   return object->getFixedAspect();
}

ConsoleMethod(o2dParticleEmitter, setFixedForceAngle, void, 3, 3, "(degrees) The direction of the fixed force.")
{
   object->setFixedForceAngle(strToFloat(argv[2]));
}

ConsoleMethod(o2dParticleEmitter, getFixedForceAngle, F32, 2, 2, "() The direction of the fixed force.")
{
   return object->getFixedForceAngle();
}

ConsoleMethod(o2dParticleEmitter, setParticleOrientationMode, void, 3, 3, "(ALIGNED, FIXED or RANDOM)")
{
   // The last argument is the fallback for a name the table does not hold. An unknown mode
   // therefore becomes FIXED, with no warning from this method, although a newly constructed
   // emitter starts as ALIGNED.
   object->setOrientation(
      o2dEnumValue(o2dParticleOrientationTable, argv[2], o2dParticleEmitter::OrientationFixed));
}

ConsoleMethod(o2dParticleEmitter, getParticleOrientation, const char*, 2, 2, "() The orientation mode.")
{
   return o2dEnumName(o2dParticleOrientationTable, object->getOrientation());
}

// Gives the same answer as getParticleOrientation under a second script name, so a change to one
// body belongs in the other too.
ConsoleMethod(o2dParticleEmitter, getParticleOrientationMode, const char*, 2, 2, "() The orientation mode.")
{
   return o2dEnumName(o2dParticleOrientationTable, object->getOrientation());
}

ConsoleMethod(o2dParticleEmitter, setAlignAngleOffset, void, 3, 3, "(degrees) ALIGNED: taken off the direction.")
{
   object->setAlignAngleOffset(strToFloat(argv[2]));
}

ConsoleMethod(o2dParticleEmitter, getAlignAngleOffset, F32, 2, 2, "() ALIGNED: taken off the direction.")
{
   return object->getAlignAngleOffset();
}

ConsoleMethod(o2dParticleEmitter, setAlignKeepAligned, void, 3, 3, "(status) ALIGNED: keep following the velocity.")
{
   object->setAlignKeepAligned(strToBool(argv[2]));
}

// The flag goes out as an F32, unlike the other flag getters here, which return bool.
ConsoleMethod(o2dParticleEmitter, getAlignKeepAligned, F32, 2, 2, "() 1 or 0.")
{
   return object->getAlignKeepAligned() ? 1.0f : 0.0f;
}

ConsoleMethod(o2dParticleEmitter, setRandomAngleOffset, void, 3, 3, "(degrees) RANDOM: the centre of the turn.")
{
   object->setRandomAngleOffset(strToFloat(argv[2]));
}

ConsoleMethod(o2dParticleEmitter, getRandomAngleOffset, F32, 2, 2, "() RANDOM: the centre of the turn.")
{
   return object->getRandomAngleOffset();
}

ConsoleMethod(o2dParticleEmitter, setRandomArc, void, 3, 3, "(degrees) RANDOM: the width of the turn.")
{
   object->setRandomArc(strToFloat(argv[2]));
}

ConsoleMethod(o2dParticleEmitter, getRandomArc, F32, 2, 2, "() RANDOM: the width of the turn.")
{
   return object->getRandomArc();
}

ConsoleMethod(o2dParticleEmitter, setFixedAngleOffset, void, 3, 3, "(degrees) FIXED: the particles' rotation.")
{
   object->setFixedAngleOffset(strToFloat(argv[2]));
}

ConsoleMethod(o2dParticleEmitter, getFixedAngleOffset, F32, 2, 2, "() FIXED: the particles' rotation.")
{
   return object->getFixedAngleOffset();
}

ConsoleMethod(o2dParticleEmitter, setEmitterType, void, 3, 3, "(POINT, LINEX, LINEY or AREA)")
{
   // An unknown shape name falls back to POINT, which is also the value a newly constructed
   // emitter has.
   object->setEmitterType(o2dEnumValue(o2dEmitterTypeTable, argv[2], o2dParticleEmitter::TypePoint));
}

ConsoleMethod(o2dParticleEmitter, getEmitterType, const char*, 2, 2, "() The emission shape.")
{
   return o2dEnumName(o2dEmitterTypeTable, object->getEmitterType());
}

ConsoleMethod(o2dParticleEmitter, setImageMap, bool, 3, 4, "(imageMapName, [frame]) What unanimated particles show.")
{
   // argv[3] exists only when argc is 4, so the count is tested before it is read, and a missing
   // frame means frame 0. The cast turns a negative frame into a very large one: -1 becomes
   // 4294967295, which counts as a frame outside the map and not as the first frame.
   return object->setImageMap(argv[2], argc > 3 ? U32(strToInt(argv[3])) : 0);
}

ConsoleMethod(o2dParticleEmitter, getImageMapNameFrame, const char*, 2, 2, "() The image map and frame.")
{
   // Image map and animation exclude each other for scripts: while the animation is in use this
   // returns empty text, and otherwise getAnimationName does. A script can call both and use the
   // one that is not empty.
   if (object->getUsingAnimation())
   {
      return "";
   }
   const char* name = object->getImageMapName();
   // The 16 extra characters cover the space, the longest S32 (11 characters, as in -2147483648)
   // and the terminator, 13 in all. A six-letter map name gets 22 characters, of which frame 3
   // uses 9 with the terminator.
   const U32 size = strLength(name) + 16;
   // The text is read after this function has returned, so it is written to a buffer from the
   // console and not to a local array.
   char* text = Con::getArgBuffer(size);
   strFormat(text, size, "%s %d", name, object->getFrame());
   return text;
}

ConsoleMethod(o2dParticleEmitter, setAnimationName, bool, 3, 3, "(animationName) What particles born later play.")
{
   return object->setAnimationName(argv[2]);
}

ConsoleMethod(o2dParticleEmitter, getAnimationName, const char*, 2, 2, "() The animation particles play.")
{
   // The stored name is held back while the flag is off, so a script sees a name only for an
   // animation that is in use.
   return object->getUsingAnimation() ? object->getAnimationName() : "";
}

ConsoleMethod(o2dParticleEmitter, getUsingAnimation, bool, 2, 2, "() Whether particles play the animation.")
{
   return object->getUsingAnimation();
}

ConsoleMethod(o2dParticleEmitter, setPivotPoint, void, 3, 4, "(\"x y\") or (x, y) The quad's point at the position.")
{
   o2dVector pivot;
   // Reads either one "x y" string or two separate numbers, starting at argv[2]. When that fails,
   // the return below comes before the emitter is touched, so the earlier pivot stays.
   if (!getVectorArguments(argc, argv, 2, pivot))
   {
      Con::warn("o2dParticleEmitter::setPivotPoint() - Invalid number of parameters!");
      return;
   }
   object->setPivotPoint(pivot.x, pivot.y);
}

ConsoleMethod(o2dParticleEmitter, getPivotPoint, const char*, 2, 2, "() The pivot.")
{
   return formatScriptVector(object->getPivotPoint());
}

ConsoleMethod(o2dParticleEmitter, setUseEffectEmission, void, 3, 3, "(status) Emission from the effect's graphs.")
{
   object->setUseEffectEmission(strToBool(argv[2]));
}

ConsoleMethod(o2dParticleEmitter, getUseEffectEmission, bool, 2, 2, "() Emission from the effect's graphs.")
{
   return object->getUseEffectEmission();
}

ConsoleMethod(o2dParticleEmitter, setLinkEmissionRotation, void, 3, 3, "(status) Emission turns with the effect.")
{
   object->setLinkEmissionRotation(strToBool(argv[2]));
}

ConsoleMethod(o2dParticleEmitter, getLinkEmissionRotation, bool, 2, 2, "() Emission turns with the effect.")
{
   return object->getLinkEmissionRotation();
}

ConsoleMethod(o2dParticleEmitter, setIntenseParticles, void, 3, 3, "(status) Additive drawing.")
{
   object->setIntenseParticles(strToBool(argv[2]));
}

ConsoleMethod(o2dParticleEmitter, getIntenseParticles, bool, 2, 2, "() Additive drawing.")
{
   return object->getIntenseParticles();
}

ConsoleMethod(o2dParticleEmitter, setSingleParticle, void, 3, 3, "(status) One particle that never dies.")
{
   // Only the flag changes here; the call itself neither creates nor frees a particle.
   object->setSingleParticle(strToBool(argv[2]));
}

ConsoleMethod(o2dParticleEmitter, getSingleParticle, bool, 2, 2, "() One particle that never dies.")
{
   return object->getSingleParticle();
}

ConsoleMethod(o2dParticleEmitter, setAttachPositionToEmitter, void, 3, 3, "(status) Particles move with the effect.")
{
   object->setAttachPositionToEmitter(strToBool(argv[2]));
}

ConsoleMethod(o2dParticleEmitter, getAttachPositionToEmitter, bool, 2, 2, "() Particles move with the effect.")
{
   return object->getAttachPositionToEmitter();
}

// Unlike setAttachPositionToEmitter, which converts the positions of live particles, this only
// stores the flag.
ConsoleMethod(o2dParticleEmitter, setAttachRotationToEmitter, void, 3, 3, "(status) Particles turn with the effect.")
{
   object->setAttachRotationToEmitter(strToBool(argv[2]));
}

ConsoleMethod(o2dParticleEmitter, getAttachRotationToEmitter, bool, 2, 2, "() Particles turn with the effect.")
{
   return object->getAttachRotationToEmitter();
}

ConsoleMethod(o2dParticleEmitter, setFirstInFrontOrder, void, 3, 3, "(status) The oldest particle on top.")
{
   object->setFirstInFrontOrder(strToBool(argv[2]));
}

ConsoleMethod(o2dParticleEmitter, getFirstInFrontOrder, bool, 2, 2, "() The oldest particle on top.")
{
   return object->getFirstInFrontOrder();
}

ConsoleMethod(o2dParticleEmitter, setBlending, void, 3, 5, "(blendStatus, [srcBlendFactor], [dstBlendFactor])")
{
   // These are the OpenGL values of SRC_ALPHA and, below, ONE_MINUS_SRC_ALPHA, the usual pair for
   // transparency. They also apply when a factor is left out, so a call with the flag alone
   // replaces factors set earlier and does not keep them.
   S32 source = 0x302;
   S32 destination = 0x303;
   if (argc > 3)
   {
      // The fallback is -1 because 0 is itself a valid OpenGL factor, GL_ZERO. A negative result
      // can then only mean an unknown name, which allows the warning below.
      source = o2dEnumValue(o2dSrcBlendTable, argv[3], -1);
      if (source < 0)
      {
         Con::warn("o2dParticleEmitter::setBlending() - Invalid srcBlendFactor '%s', defaulting to SRC_ALPHA!",
                   argv[3]);
         // The variable now holds -1, so the default has to be put back before it reaches the
         // emitter.
         source = 0x302;
      }
   }
   // The two factors are checked separately: a bad destination name is replaced by its own default
   // and leaves a good source factor as it was given.
   if (argc > 4)
   {
      destination = o2dEnumValue(o2dDstBlendTable, argv[4], -1);
      if (destination < 0)
      {
         Con::warn("o2dParticleEmitter::setBlending() - Invalid dstBlendFactor '%s', defaulting to "
                   "ONE_MINUS_SRC_ALPHA!",
                   argv[4]);
         destination = 0x303;
      }
   }
   // Reached after a warning as well, so an unknown factor name does not stop the flag and the
   // other factor from being applied.
   object->setBlending(strToBool(argv[2]), source, destination);
}

// Flag and factors come back in the order setBlending takes them, separated by spaces, with the
// flag as 1 or 0. The factors are reported even while blending is off.
ConsoleMethod(o2dParticleEmitter, getBlending, const char*, 2, 2, "() The blending flag and both factors.")
{
   const char* source = o2dEnumName(o2dSrcBlendTable, object->getSrcBlendFactor());
   const char* destination = o2dEnumName(o2dDstBlendTable, object->getDstBlendFactor());
   // Beyond the two names the text needs one digit, two spaces and the terminator, 4 characters,
   // so 8 leaves some to spare. SRC_ALPHA (9) and ONE_MINUS_SRC_ALPHA (19) give a size of 36, of
   // which 32 are used.
   const U32 size = strLength(source) + strLength(destination) + 8;
   char* text = Con::getArgBuffer(size);
   strFormat(text, size, "%d %s %s", object->getBlendingEnabled() ? 1 : 0, source, destination);
   return text;
}

ConsoleMethod(o2dParticleEmitter, setEmitterCollisionStatus, void, 3, 3, "(status) Whether the particles collide.")
{
   object->setEmitterCollisionStatus(strToBool(argv[2]));
}

// Despite the name, this reads the emitter's own flag, the one setEmitterCollisionStatus writes,
// and not a setting of the effect.
ConsoleMethod(o2dParticleEmitter, getEffectCollisionStatus, bool, 2, 2, "() Whether the particles collide.")
{
   return object->getEmitterCollisionStatus();
}

ConsoleMethod(o2dParticleEmitter, loadEmitter, bool, 3, 3, "(emitterFile) Loads the emitter's settings.")
{
   // The result goes straight back to the script, and this method prints no message of its own, so
   // callers should test it.
   return object->loadEmitter(argv[2]);
}

ConsoleMethod(o2dParticleEmitter, saveEmitter, bool, 3, 3, "(emitterFile) Saves the emitter's settings.")
{
   return object->saveEmitter(argv[2]);
}

// Lists the methods defined above, in the same order. A method added to this file needs its own
// line here as well, and a renamed or removed one needs its line changed to match.
void registerO2DParticleEmitter()
{
   ConsoleDeclareClass(o2dParticleEmitter);
   // The methods for the emitter's graphs come from a template shared through the graph list,
   // which is why none are defined in this file. The string has to match the class name declared
   // above.
   o2dGraphListMethods<o2dParticleEmitter>::declare("o2dParticleEmitter");
   ConsoleDeclareMethod(o2dParticleEmitter, getParentEffect);
   ConsoleDeclareMethod(o2dParticleEmitter, setVisible);
   ConsoleDeclareMethod(o2dParticleEmitter, getVisible);
   ConsoleDeclareMethod(o2dParticleEmitter, setEmitterName);
   ConsoleDeclareMethod(o2dParticleEmitter, getEmitterName);
   ConsoleDeclareMethod(o2dParticleEmitter, setFixedAspect);
   ConsoleDeclareMethod(o2dParticleEmitter, getFixedAspect);
   ConsoleDeclareMethod(o2dParticleEmitter, setFixedForceAngle);
   ConsoleDeclareMethod(o2dParticleEmitter, getFixedForceAngle);
   ConsoleDeclareMethod(o2dParticleEmitter, setParticleOrientationMode);
   ConsoleDeclareMethod(o2dParticleEmitter, getParticleOrientation);
   ConsoleDeclareMethod(o2dParticleEmitter, getParticleOrientationMode);
   ConsoleDeclareMethod(o2dParticleEmitter, setAlignAngleOffset);
   ConsoleDeclareMethod(o2dParticleEmitter, getAlignAngleOffset);
   ConsoleDeclareMethod(o2dParticleEmitter, setAlignKeepAligned);
   ConsoleDeclareMethod(o2dParticleEmitter, getAlignKeepAligned);
   ConsoleDeclareMethod(o2dParticleEmitter, setRandomAngleOffset);
   ConsoleDeclareMethod(o2dParticleEmitter, getRandomAngleOffset);
   ConsoleDeclareMethod(o2dParticleEmitter, setRandomArc);
   ConsoleDeclareMethod(o2dParticleEmitter, getRandomArc);
   ConsoleDeclareMethod(o2dParticleEmitter, setFixedAngleOffset);
   ConsoleDeclareMethod(o2dParticleEmitter, getFixedAngleOffset);
   ConsoleDeclareMethod(o2dParticleEmitter, setEmitterType);
   ConsoleDeclareMethod(o2dParticleEmitter, getEmitterType);
   ConsoleDeclareMethod(o2dParticleEmitter, setImageMap);
   ConsoleDeclareMethod(o2dParticleEmitter, getImageMapNameFrame);
   ConsoleDeclareMethod(o2dParticleEmitter, setAnimationName);
   ConsoleDeclareMethod(o2dParticleEmitter, getAnimationName);
   ConsoleDeclareMethod(o2dParticleEmitter, getUsingAnimation);
   ConsoleDeclareMethod(o2dParticleEmitter, setPivotPoint);
   ConsoleDeclareMethod(o2dParticleEmitter, getPivotPoint);
   ConsoleDeclareMethod(o2dParticleEmitter, setUseEffectEmission);
   ConsoleDeclareMethod(o2dParticleEmitter, getUseEffectEmission);
   ConsoleDeclareMethod(o2dParticleEmitter, setLinkEmissionRotation);
   ConsoleDeclareMethod(o2dParticleEmitter, getLinkEmissionRotation);
   ConsoleDeclareMethod(o2dParticleEmitter, setIntenseParticles);
   ConsoleDeclareMethod(o2dParticleEmitter, getIntenseParticles);
   ConsoleDeclareMethod(o2dParticleEmitter, setSingleParticle);
   ConsoleDeclareMethod(o2dParticleEmitter, getSingleParticle);
   ConsoleDeclareMethod(o2dParticleEmitter, setAttachPositionToEmitter);
   ConsoleDeclareMethod(o2dParticleEmitter, getAttachPositionToEmitter);
   ConsoleDeclareMethod(o2dParticleEmitter, setAttachRotationToEmitter);
   ConsoleDeclareMethod(o2dParticleEmitter, getAttachRotationToEmitter);
   ConsoleDeclareMethod(o2dParticleEmitter, setFirstInFrontOrder);
   ConsoleDeclareMethod(o2dParticleEmitter, getFirstInFrontOrder);
   ConsoleDeclareMethod(o2dParticleEmitter, setBlending);
   ConsoleDeclareMethod(o2dParticleEmitter, getBlending);
   ConsoleDeclareMethod(o2dParticleEmitter, setEmitterCollisionStatus);
   ConsoleDeclareMethod(o2dParticleEmitter, getEffectCollisionStatus);
   ConsoleDeclareMethod(o2dParticleEmitter, loadEmitter);
   ConsoleDeclareMethod(o2dParticleEmitter, saveEmitter);
}
