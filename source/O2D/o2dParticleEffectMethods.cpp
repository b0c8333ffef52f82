// The script methods of particle effects.
#include "O2D/o2dEnumTables.h"
#include "O2D/o2dParticleEffect.h"
#include "O2D/o2dParticleEmitter.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

namespace
{
   // "true <count> <time>" or "false".
   const char* peakResult(bool found, U32 peakCount, F32 peakTime)
   {
      // A failed search ignores the count and time, so callers may hand over whatever they hold.
      if (!found)
      {
         return "false";
      }
      // The longest text fits: "true " takes 5 characters, the count up to 11, a space 1, and a
      // finite F32 in %f up to 47, which makes 64 and the terminator.
      constexpr U32 Size = 80;
      // The text is returned to the script, so it must not sit in a local array that ends with
      // this function.
      char* text = Con::getArgBuffer(Size);
      strFormat(text, Size, "%s %d %f", "true", S32(peakCount), peakTime);
      return text;
   }
}

ConsoleMethod(o2dParticleEffect, addEmitter, S32, 2, 3, "([emitter]) Appends the emitter, or a new one; its id.")
{
   // The method and the object take the first two places of argv, so the first script argument is
   // argv[2]. An argument that names no emitter becomes null, just like a missing one, and
   // addEmitter then appends a new emitter.
   o2dParticleEmitter* emitter = argc > 2 ? dynamic_cast<o2dParticleEmitter*>(Sim::findObject(argv[2])) : nullptr;
   emitter = object->addEmitter(emitter);
   return emitter ? S32(emitter->getId()) : 0;
}

ConsoleMethod(o2dParticleEffect, removeEmitter, void, 3, 4, "(emitterId, [deleteEmitter]) Takes the emitter out.")
{
   // Deleting is the default: a script that wants to keep the emitter must pass false.
   object->removeEmitter(SimObjectId(strToInt(argv[2])), argc > 3 ? strToBool(argv[3]) : true);
}

ConsoleMethod(o2dParticleEffect, clearEmitters, void, 2, 2, "() Stops the effect and deletes every emitter.")
{
   object->clearEmitters();
}

ConsoleMethod(o2dParticleEffect, getEmitterCount, S32, 2, 2, "() The number of emitters listed.")
{
   return S32(object->getEmitterCount());
}

ConsoleMethod(o2dParticleEffect, findEmitterObject, S32, 3, 3, "(emitterName) The first emitter of that name, or -1.")
{
   // The miss value here is -1, while addEmitter and getEmitterObject answer 0, so scripts cannot
   // test them all alike.
   return object->findEmitterObject(argv[2]);
}

ConsoleMethod(o2dParticleEffect, getEmitterObject, S32, 3, 3, "(emitterIndex) The emitter's id, or 0.")
{
   const S32 index = strToInt(argv[2]);
   // The index stays signed until it is checked, because getEmitterId reads the list without a
   // check of its own. With three emitters 0 to 2 pass, while -1 and 3 give 0.
   if (index < 0 || index >= S32(object->getEmitterCount()))
   {
      Con::warn("o2dParticleEffect::getEmitterId() - Invalid Emitter Index (%d)", index);
      return 0;
   }
   // This is the id as listed. Its emitter may already be deleted, so a script should check that
   // the object exists before using it.
   return S32(object->getEmitterId(U32(index)));
}

ConsoleMethod(o2dParticleEffect, moveEmitter, void, 4, 4, "(fromIndex, toIndex) Moves an emitter in the list.")
{
   object->moveEmitter(strToInt(argv[2]), strToInt(argv[3]));
}

ConsoleMethod(o2dParticleEffect, findParticlePeak, const char*, 5, 5,
              "(searchTime, timeStep, peakLimit) The most live particles and when, from a restart.")
{
   // Both values are filled in by reference and reach the script only when the search succeeds.
   U32 peakCount = 0;
   F32 peakTime = 0.0f;
   const bool found =
      object->findParticlePeak(strToFloat(argv[2]), strToFloat(argv[3]), strToInt(argv[4]), peakCount, peakTime);
   return peakResult(found, peakCount, peakTime);
}

ConsoleMethod(o2dParticleEffect, moveEffectTo, const char*, 4, 4,
              "(moveTime, timeStep) Plays the effect on from a restart to that time.")
{
   U32 peakCount = 0;
   F32 peakTime = 0.0f;
   // This takes no peak limit, unlike findParticlePeak, but answers in the same form.
   const bool found = object->MoveEffectTo(strToFloat(argv[2]), strToFloat(argv[3]), peakCount, peakTime);
   return peakResult(found, peakCount, peakTime);
}

ConsoleMethod(o2dParticleEffect, playEffect, bool, 2, 3, "([resetParticles]) Starts the effect.")
{
   return object->playEffect(argc > 2 ? strToBool(argv[2]) : true);
}

ConsoleMethod(o2dParticleEffect, stopEffect, void, 2, 4, "([waitForParticles], [killEffect]) Stops the effect.")
{
   // A plain stopEffect() lets the live particles finish and keeps the effect; stopEffect(false,
   // true) ends and deletes it at once.
   object->stopEffect(argc > 2 ? strToBool(argv[2]) : true, argc > 3 ? strToBool(argv[3]) : false);
}

ConsoleMethod(o2dParticleEffect, getIsEffectPlaying, bool, 2, 2, "() Whether the effect plays.")
{
   return object->getIsEffectPlaying();
}

ConsoleMethod(o2dParticleEffect, setEffectLifeMode, void, 3, 4,
              "(INFINITE, CYCLE, KILL or STOP, [time]) What happens after time seconds.")
{
   // Null tells a missing time apart from one given as text, such as "0".
   object->setEffectLifeMode(argv[2], argc > 3 ? argv[3] : nullptr);
}

ConsoleMethod(o2dParticleEffect, getEffectLifeMode, const char*, 2, 2, "() The life mode and its time.")
{
   const char* mode = o2dEnumName(o2dEffectModeTable, object->getEffectMode());
   // A mode without a name in the table gives an empty text, with no time after it.
   if (mode[0] == '\0')
   {
      return "";
   }
   constexpr U32 Size = 80;
   char* text = Con::getArgBuffer(Size);
   strFormat(text, Size, "%s %f", mode, object->getEffectTime());
   return text;
}

ConsoleMethod(o2dParticleEffect, setEffectCollisionStatus, void, 3, 3,
              "(status) Whether the effect collides as one object rather than per particle.")
{
   object->setUseEffectCollisions(strToBool(argv[2]));
}

ConsoleMethod(o2dParticleEffect, getEffectCollisionStatus, bool, 2, 2,
              "() Whether the effect collides as one object rather than per particle.")
{
   return object->getUseEffectCollisions();
}

ConsoleMethod(o2dParticleEffect, loadEffect, bool, 3, 3, "(effectFile) Loads the effect and its emitters.")
{
   return object->loadEffect(argv[2]);
}

ConsoleMethod(o2dParticleEffect, saveEffect, bool, 3, 3, "(effectFile) Saves the effect and its emitters.")
{
   return object->saveEffect(argv[2]);
}

void registerO2DParticleEffect()
{
   // Each method defined above is declared here under the same name, so adding, renaming or
   // removing one means changing both places.
   ConsoleDeclareClass(o2dParticleEffect);
   o2dGraphListMethods<o2dParticleEffect>::declare("o2dParticleEffect");
   ConsoleDeclareMethod(o2dParticleEffect, addEmitter);
   ConsoleDeclareMethod(o2dParticleEffect, removeEmitter);
   ConsoleDeclareMethod(o2dParticleEffect, clearEmitters);
   ConsoleDeclareMethod(o2dParticleEffect, getEmitterCount);
   ConsoleDeclareMethod(o2dParticleEffect, findEmitterObject);
   ConsoleDeclareMethod(o2dParticleEffect, getEmitterObject);
   ConsoleDeclareMethod(o2dParticleEffect, moveEmitter);
   ConsoleDeclareMethod(o2dParticleEffect, findParticlePeak);
   ConsoleDeclareMethod(o2dParticleEffect, moveEffectTo);
   ConsoleDeclareMethod(o2dParticleEffect, playEffect);
   ConsoleDeclareMethod(o2dParticleEffect, stopEffect);
   ConsoleDeclareMethod(o2dParticleEffect, getIsEffectPlaying);
   ConsoleDeclareMethod(o2dParticleEffect, setEffectLifeMode);
   ConsoleDeclareMethod(o2dParticleEffect, getEffectLifeMode);
   ConsoleDeclareMethod(o2dParticleEffect, setEffectCollisionStatus);
   ConsoleDeclareMethod(o2dParticleEffect, getEffectCollisionStatus);
   ConsoleDeclareMethod(o2dParticleEffect, loadEffect);
   ConsoleDeclareMethod(o2dParticleEffect, saveEffect);
}
