// Particle effects: the ordered emitter list, the effect graphs and their key methods, playing and
// stopping, the four life modes over ticks, safe deletes, the peak search's checks, fields, copies,
// and scripts that delete emitters or the effect from its callbacks.
#include "support/consoleCapture.h"
#include "support/sceneScriptTest.h"
#include "support/scratchHome.h"

#include "O2D/o2dParticleEffect.h"
#include "O2D/o2dParticleEmitter.h"

#include <string>
#include <vector>

namespace
{
   // Drives particle effects through console script against a live scene, then compares the string
   // results, captured console lines and script counters with exact expectations. Set-up makes an
   // effect named Effect in Scene and a script callback that adds to $stops, so a test can count
   // how often a stop was announced. Tests run script through run() or text(), advance time with
   // tick(), and use mEffect where a value is read straight from C++. Emitters must be added
   // before playing, because adding one stops a playing effect. Several tests delete the effect,
   // and from then on they look it up by name and leave mEffect alone.
   class ParticleEffects : public SceneScriptTest
   {
   protected:
      void SetUp() override
      {
         // The script below refers to Scene, which this fixture does not create itself, so the
         // base set-up has to come first.
         SceneScriptTest::SetUp();
         ASSERT_TRUE(mFolder.enter("orbrix-particles"));
         // Some tests set this variable to "0". Writing it again before each test keeps one test's
         // value from reaching the next.
         Con::setVariable("$pref::O2D::particleEngineQuantityScale", "");
         // Defining the callback in the namespace of the object's name ties it to this one effect.
         // Other effects made by the tests do not add to $stops unless they get a callback of
         // their own.
         run("new o2dParticleEffect(Effect) { scenegraph = Scene; };"
             "$stops = 0;"
             "function Effect::onStopEffect(%this) { $stops++; }");
         mEffect = dynamic_cast<o2dParticleEffect*>(Sim::findObject("Effect"));
         ASSERT_NE(mEffect, nullptr);
      }

      // Makes an expression into a returned value, so results are compared as strings and the
      // number format counts: "0.500000 0.500000" and "0.5 0.5" would differ.
      static std::string text(const std::string& script) { return run("return " + script + ";"); }

      // The emitters' names in list order.
      std::string emitterNames() const
      {
         std::string names;
         for (U32 index = 0; index < mEffect->getEmitterCount(); index++)
         {
            const o2dParticleEmitter* emitter = mEffect->getEmitter(index);
            // A slot whose emitter was deleted by script gives null here and is shown as "-", so
            // the result still has one entry for that slot, as in "- Emitter_2".
            names += std::string(names.empty() ? "" : " ") + (emitter ? emitter->getEmitterName() : "-");
         }
         return names;
      }

      void TearDown() override
      {
         // Undoes the set-up in reverse order, so the base tear-down still runs before the test's
         // folder is left.
         SceneScriptTest::TearDown();
         mFolder.leave();
      }

      // Looks the name up afresh, which keeps it usable after the effect is gone, when mEffect
      // would dangle.
      bool effectExists() const { return Sim::findObject("Effect") != nullptr; }

      // Effect files go to a folder of the test's own.
      ScratchHome mFolder;
      // Not owned: the effect belongs to the simulation and can be deleted by script or by a tick.
      // Don't read it after such a step.
      o2dParticleEffect* mEffect = nullptr;
   };

   // Each refused effect breaks just one condition: Effect has a scene but no emitter, Loose has
   // an emitter but no scene. The messages therefore tell the two checks apart without depending
   // on which is made first.
   TEST_F(ParticleEffects, PlayingNeedsEmittersAndAScene)
   {
      ConsoleCapture console;
      EXPECT_EQ(text("Effect.playEffect()"), "0");
      run("new o2dParticleEffect(Loose); Loose.addEmitter();");
      EXPECT_EQ(text("Loose.playEffect()"), "0");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{"o2dParticleEffect::playEffect() - Cannot Play; no emitters!",
                                          "o2dParticleEffect::playEffect() - Cannot Play; not in a scene!"}));
      EXPECT_EQ(text("Effect.getIsEffectPlaying()"), "0");
      run("Effect.addEmitter();");
      EXPECT_EQ(text("Effect.playEffect()"), "1");
      EXPECT_EQ(text("Effect.getIsEffectPlaying()"), "1");
      // Playing clears this flag, which lets a delete wait for the particles; the stopping test
      // below finds it set again once the effect has ended.
      EXPECT_FALSE(mEffect->getHaltWhenDeletePending());
      EXPECT_TRUE(mEffect->getAlwaysInScope());
   }

   TEST_F(ParticleEffects, EmittersAreNamedInTurnAndMovedWithinTheList)
   {
      run("$a = Effect.addEmitter(); $b = Effect.addEmitter(); $c = Effect.addEmitter();");
      EXPECT_EQ(emitterNames(), "Emitter_1 Emitter_2 Emitter_3");
      run("$a.setEmitterName(A); $b.setEmitterName(B); $c.setEmitterName(C);");
      // A move takes the emitter out and inserts it at the target index, shifting those between. A
      // B C becomes B C A, where a swap would have given C B A.
      run("Effect.moveEmitter(0, 2);");
      EXPECT_EQ(emitterNames(), "B C A");
      run("Effect.moveEmitter(2, 0);");
      EXPECT_EQ(emitterNames(), "A B C");
      run("Effect.moveEmitter(2, 0);");
      EXPECT_EQ(emitterNames(), "C A B");
      // The lookup by name ignores case, so b finds B. A name that isn't found gives -1, while a
      // bad index to getEmitterObject gives 0, so callers must test for different values.
      EXPECT_EQ(text("Effect.findEmitterObject(b) == $b"), "1");
      EXPECT_EQ(text("Effect.findEmitterObject(D)"), "-1");
      EXPECT_EQ(text("Effect.getEmitterObject(0) == $c"), "1");

      ConsoleCapture console;
      // Three emitters make 0 to 2 the valid indexes, so 3 is the first one too high and -1 the
      // first one too low. The refused moves leave the order as it was, which the list "C B" after
      // the next removal confirms.
      run("Effect.moveEmitter(3, 0); Effect.moveEmitter(0, -1);");
      EXPECT_EQ(text("Effect.getEmitterObject(3)"), "0");
      run("Effect.removeEmitter(999999);");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{"o2dParticleEffect::moveEmitter() - Invalid From-Emitter-Index (3)",
                                          "o2dParticleEffect::moveEmitter() - Invalid To-Emitter-Index (-1)",
                                          "o2dParticleEffect::getEmitterId() - Invalid Emitter Index (3)",
                                          "o2dParticleEffect::removeEmitter() - Invalid Emitter Id! (999999)"}));

      // With false the emitter leaves the list but stays alive, and the script then has to delete
      // it, as it does below. Without the argument, removeEmitter deletes the object too.
      run("Effect.removeEmitter($a, false);");
      EXPECT_EQ(emitterNames(), "C B");
      EXPECT_EQ(text("isObject($a)"), "1") << "kept when not asked to delete";
      run("$a.delete();");
      run("Effect.removeEmitter($b);");
      EXPECT_EQ(text("isObject($b)"), "0");
      run("Effect.clearEmitters();");
      EXPECT_EQ(text("Effect.getEmitterCount()"), "0");
      EXPECT_EQ(text("isObject($c)"), "0");
      EXPECT_EQ(text("Effect.findEmitterObject(C)"), "-1");
   }

   TEST_F(ParticleEffects, GivenEmittersAreAppendedAndNewOnesAreInitialisedForTheEffect)
   {
      // This emitter has no parent effect yet, so adding it makes Effect its parent and fills in
      // defaults such as the centred pivot and a quantity_base of 10. The name it was given before
      // is kept.
      run("$made = new o2dParticleEmitter() { }; $made.setEmitterName(Mine);");
      EXPECT_EQ(text("Effect.addEmitter($made) == $made"), "1");
      EXPECT_EQ(text("$made.getEmitterName()"), "Mine");
      EXPECT_EQ(text("$made.getParentEffect() == Effect.getId()"), "1");
      EXPECT_EQ(text("$made.getPivotPoint()"), "0.500000 0.500000");
      run("$made.selectGraph(quantity_base);");
      EXPECT_EQ(text("$made.getGraphValue(0)"), "10");

      // This one already belongs to Other. The fixed aspect is switched off first because new
      // emitters have it on, so a second initialisation by Effect would show up as 1.
      run("new o2dParticleEffect(Other) { scenegraph = Scene; }; $theirs = Other.addEmitter();"
          "$theirs.setFixedAspect(false);");
      EXPECT_EQ(text("Effect.addEmitter($theirs) == $theirs"), "1");
      EXPECT_EQ(text("$theirs.getParentEffect() == Other.getId()"), "1") << "appended as it is";
      EXPECT_EQ(text("$theirs.getFixedAspect()"), "0");
      EXPECT_EQ(text("Effect.addEmitter(Scene)") != "0", true) << "a non-emitter argument makes a new one";
      // Names are not unique across a list. The first Emitter_1 was named by Other; the second is
      // the first emitter that Effect made itself, and it gets number 1 although it stands third,
      // so given emitters don't advance the numbering.
      EXPECT_EQ(emitterNames(), "Mine Emitter_1 Emitter_1");
   }

   TEST_F(ParticleEffects, GraphKeyMethodsNeedASelectedGraph)
   {
      ConsoleCapture console;
      // One call logs two lines because the key's value and time are fetched separately, each with
      // its own check. The value is reported first although the returned string puts the time
      // first.
      EXPECT_EQ(text("Effect.getDataKey(0)"), "0.000000 0.000000");
      run("Effect.setDataKeyValue(0, 1);");
      EXPECT_EQ(text("Effect.getMaxTime()"), "0");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{"o2dParticleEffect::getDataKeyValue() - No Graph Selected!",
                                          "o2dParticleEffect::getDataKeyTime() - No Graph Selected!",
                                          "o2dParticleEffect::setDataKey() - No Graph Selected!",
                                          "o2dParticleEffect::getMaxTime() - No Graph Selected!"}));
      console.clear();
      run("Effect.selectGraph(QUANTITY_SCALE);");
      EXPECT_EQ(text("Effect.getMaxValue()"), "100");
      // The result is the index of the new key. Each graph here starts with a key at time 0, so
      // the one at 500 lands at index 1.
      EXPECT_EQ(text("Effect.addDataKey(500, 3)"), "1");
      EXPECT_EQ(text("Effect.getDataKey(1)"), "500.000000 3.000000");
      EXPECT_EQ(text("Effect.removeDataKey(0)"), "0");
      EXPECT_EQ(text("Effect.setTimeRepeat(-1)"), "0");
      EXPECT_EQ(text("Effect.setValueScale(-1)"), "0");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{"removeDataKey() - Cannot remove first Data-Key!",
                                          "o2dGraphField::setTimeRepeat() - Invalid Time Repeat! (-1.000000)",
                                          "o2dGraphField::setValueScale() - Invalid Value Scale! (-1.000000)"}));
      console.clear();
      // A failed selection also drops the earlier one: QUANTITY_SCALE was selected until now, yet
      // the following addDataKey finds no graph and returns -1.
      run("Effect.selectGraph(sizez_scale);");
      EXPECT_EQ(text("Effect.addDataKey(1, 1)"), "-1");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{"o2dParticleEffect::selectGraph() - Invalid Graph Selected! (sizez_scale)",
                                          "o2dParticleEffect::addDataKey() - No Graph Selected!"}));
      // Compares the registered graphs with the enum's count, so a graph added to one and not to
      // the other fails here.
      EXPECT_EQ(mEffect->getGraphList().getEntries().size(), o2dParticleEffect::GraphCount);
   }

   TEST_F(ParticleEffects, LifeModesNeedATimeAboveZeroWhereTheyUseOne)
   {
      ConsoleCapture console;
      // KILL without a time is refused as a whole: the mode stays INFINITE and is not changed with
      // a time of zero.
      run("Effect.setEffectLifeMode(KILL);");
      EXPECT_EQ(text("Effect.getEffectLifeMode()"), "INFINITE 0.000000");
      run("Effect.setEffectLifeMode(cycle, 0);");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{
                   "o2dParticleEffect::setEffectLifeMode() - Missing 'time' parameter for selected mode!",
                   "o2dParticleEffect::setEffectLifeMode() - 'time' parameter has to be greater than zero!"}));
      run("Effect.setEffectLifeMode(cycle, 2);");
      EXPECT_EQ(text("Effect.getEffectLifeMode()"), "CYCLE 2.000000");
      run("Effect.setEffectLifeMode(STOP);");
      EXPECT_EQ(text("Effect.getEffectLifeMode()"), "STOP 0.000000");
      // STOP is not held to the rule for KILL and CYCLE. It is accepted without a time, and a
      // negative one is stored and read back unchanged.
      run("Effect.setEffectLifeMode(STOP, -4);");
      EXPECT_EQ(text("Effect.getEffectLifeMode()"), "STOP -4.000000");
      // An unknown mode name falls back to INFINITE, and the 3 given with it is not kept.
      run("Effect.setEffectLifeMode(forever, 3);");
      EXPECT_EQ(text("Effect.getEffectLifeMode()"), "INFINITE 0.000000");

      // Assigning the fields takes another path than setEffectLifeMode: kill is accepted without a
      // time, and a negative time reads back as 0 where the method kept -4.
      run("Effect.effectMode = kill;");
      EXPECT_EQ(text("Effect.effectMode"), "KILL");
      run("Effect.effectTime = -2;");
      EXPECT_EQ(text("Effect.effectTime"), "0");
      run("Effect.effectMode = sometimes;");
      EXPECT_EQ(text("Effect.effectMode"), "INFINITE");
   }

   TEST_F(ParticleEffects, StoppingWaitsForTheParticlesThenSendsOnStopEffectOnce)
   {
      // With no particle born, the wait after stopEffect() has nothing to wait for and ends at the
      // next tick, which makes the tick counts below exact.
      Con::setVariable("$pref::O2D::particleEngineQuantityScale", "0");
      run("Effect.addEmitter(); Effect.playEffect();");
      // Having no particles does not end an effect by itself; it has to be told to stop first.
      tick(3);
      EXPECT_EQ(text("Effect.getIsEffectPlaying()"), "1");
      run("Effect.stopEffect();");
      EXPECT_EQ(text("Effect.getIsEffectPlaying()"), "1") << "still drawing its particles";
      tick();
      EXPECT_EQ(text("Effect.getIsEffectPlaying()"), "0");
      tick(3);
      // The effect has already ended, so neither the waiting nor the immediate form sends the
      // callback again and $stops stays at 1.
      run("Effect.stopEffect(); Effect.stopEffect(false);");
      EXPECT_EQ(variable("$stops"), "1");
      EXPECT_TRUE(mEffect->getHaltWhenDeletePending());

      run("Effect.playEffect(); Effect.stopEffect(false);");
      EXPECT_EQ(variable("$stops"), "2") << "an immediate stop sends it at once";
      run("Effect.playEffect(); Effect.addEmitter();");
      EXPECT_EQ(text("Effect.getIsEffectPlaying()"), "0") << "adding an emitter stops the effect";
      EXPECT_EQ(variable("$stops"), "3");
   }

   TEST_F(ParticleEffects, TheLifeModeActsWhenTheEffectAgeReachesItsTime)
   {
      // No particle is born, so a waiting effect ends at the tick it starts waiting.
      Con::setVariable("$pref::O2D::particleEngineQuantityScale", "0");
      // Ten ticks of 32 ms make 0.32 s, so the age would be well above 0.1 if the cycle had not
      // restarted it. $stops stays at 0 because a restart is not announced as a stop.
      run("Effect.addEmitter(); Effect.setEffectLifeMode(CYCLE, 0.1); Effect.playEffect();");
      tick(10);
      EXPECT_EQ(text("Effect.getIsEffectPlaying()"), "1");
      EXPECT_LT(mEffect->getEffectAge(), 0.1f) << "restarted at every 0.1 s";
      EXPECT_EQ(variable("$stops"), "0");

      // Playing an effect that is already playing starts its age again and sends no callback.
      // Three ticks reach 0.096 s, still below 0.1; the fourth reaches 0.128 s and stops it.
      run("Effect.setEffectLifeMode(STOP, 0.1); Effect.playEffect();");
      tick(3);
      EXPECT_EQ(text("Effect.getIsEffectPlaying()"), "1");
      tick();
      EXPECT_EQ(text("Effect.getIsEffectPlaying()"), "0");
      EXPECT_EQ(variable("$stops"), "1");
      EXPECT_TRUE(effectExists());

      // The stop comes at the fourth tick as with STOP, and the object is gone after one more.
      // Callbacks therefore still have a live effect to work on.
      run("Effect.setEffectLifeMode(KILL, 0.1); Effect.playEffect();");
      tick(4);
      EXPECT_EQ(variable("$stops"), "2");
      tick();
      EXPECT_FALSE(effectExists()) << "KILL deletes the effect";
   }

   TEST_F(ParticleEffects, ASafeDeleteOfAPlayingEffectWaitsForItsParticles)
   {
      Con::setVariable("$pref::O2D::particleEngineQuantityScale", "0");
      // The second safeDelete() checks that repeating the request is harmless: the effect still
      // exists, and $stops reaches 1 and not 2.
      run("Effect.addEmitter(); Effect.playEffect(); Effect.safeDelete(); Effect.safeDelete();");
      EXPECT_TRUE(effectExists());
      // The first tick ends the effect and sends the callback, the second removes the object.
      tick();
      EXPECT_EQ(variable("$stops"), "1");
      tick();
      EXPECT_FALSE(effectExists());

      run("new o2dParticleEffect(Still) { scenegraph = Scene; }; Still.safeDelete();");
      tick();
      EXPECT_EQ(text("isObject(Still)"), "0") << "a stopped effect goes as any object";
   }

   TEST_F(ParticleEffects, ThePeakSearchRefusesBadTimesAndTooManySteps)
   {
      ConsoleCapture console;
      // The arguments are valid here, so the refusal can come from the missing emitter alone. An
      // emitter is then added so that the next calls get as far as the time checks.
      EXPECT_EQ(text("Effect.findParticlePeak(5, 0.1, 100)"), "false");
      run("Effect.addEmitter();");
      EXPECT_EQ(text("Effect.findParticlePeak(5, 0, 100)"), "false");
      EXPECT_EQ(text("Effect.findParticlePeak(-1, 0.1, 100)"), "false");
      // A step longer than the whole search is refused, as is the next case, where 1e9 / 0.0001
      // would ask for 1e13 steps. Both are reported as a bad time step.
      EXPECT_EQ(text("Effect.findParticlePeak(0.1, 0.2, 100)"), "false");
      EXPECT_EQ(text("Effect.findParticlePeak(1e9, 0.0001, 100)"), "false");
      EXPECT_EQ(text("Effect.moveEffectTo(-1, 0.1)"), "false");
      EXPECT_EQ(text("Effect.moveEffectTo(1, 0)"), "false");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{"o2dParticleEffect::findParticlePeak() - Cannot Play; no emitters!",
                                          "o2dParticleEffect::findParticlePeak() - Time-Step is invalid!",
                                          "o2dParticleEffect::findParticlePeak() - Search-Time is invalid!",
                                          "o2dParticleEffect::findParticlePeak() - Time-Step is invalid!",
                                          "o2dParticleEffect::findParticlePeak() - Time-Step is invalid!",
                                          "o2dParticleEffect::MoveEffectTo() - Move-Time is invalid!",
                                          "o2dParticleEffect::MoveEffectTo() - Time-Step is invalid!"}));
      // Ten particles a second living two seconds: a count rising by 0.32 a step.
      EXPECT_EQ(text("Effect.moveEffectTo(1, 0.032)"), "true 9 0.928000");
      // The result above holds the highest count and the time it was first reached. Step 28 gives
      // 28 * 0.32 = 8.96, so 8 particles; step 29 gives 9.28, so 9, at 29 * 0.032 = 0.928 s. The
      // last whole step, 31, gives 9.92 and no new peak.
      EXPECT_EQ(text("Effect.getIsEffectPlaying()"), "1") << "moveEffectTo leaves it playing";
      // Step 16 gives 16 * 0.32 = 5.12, so five particles at 0.512 s. Without the limit the same
      // second would have reached 9. Unlike moveEffectTo, the search leaves the effect stopped,
      // even though it was playing before.
      EXPECT_EQ(text("Effect.findParticlePeak(1, 0.032, 5)"), "true 5 0.512000") << "ends past the limit";
      EXPECT_EQ(text("Effect.getIsEffectPlaying()"), "0");
   }

   TEST_F(ParticleEffects, ScriptsMayDeleteEmittersAndTheEffectFromItsCallbacks)
   {
      // Deleting the emitter object directly, not through removeEmitter, leaves an empty slot in
      // the list. The ticks make the playing effect run over that slot.
      run("$a = Effect.addEmitter(); $b = Effect.addEmitter(); Effect.playEffect(); $a.delete();");
      tick(2);
      EXPECT_EQ(text("Effect.getEmitterCount()"), "2") << "a deleted emitter stays listed and is skipped";
      EXPECT_EQ(text("Effect.findEmitterObject(Emitter_2) == $b"), "1");
      EXPECT_EQ(emitterNames(), "- Emitter_2");

      // Replaces the counting callback with one that deletes an emitter and the effect while
      // stopEffect is still running, so that method must not touch its own object after the
      // callback. mEffect dangles from here on.
      run("function Effect::onStopEffect(%this) { $b.delete(); %this.delete(); }");
      run("Effect.stopEffect(false);");
      EXPECT_FALSE(effectExists());

      run("new o2dParticleEffect(Saver) { scenegraph = Scene; }; Saver.addEmitter(); Saver.playEffect();"
          "function Saver::onStopEffect(%this) { %this.delete(); }");
      // Saving stops a playing effect first, so the callback deletes it halfway through the save.
      // The method has to notice this and return 0.
      EXPECT_EQ(text("Saver.saveEffect(\"saver.eff\")"), "0");
      EXPECT_EQ(text("isObject(Saver)"), "0");

      run("new o2dParticleEffect(Adder) { scenegraph = Scene; }; Adder.addEmitter(); Adder.playEffect();"
          "function Adder::onStopEffect(%this) { %this.delete(); }");
      // Adding an emitter stops the effect as well, so the object may be gone before the new
      // emitter is listed; the call then gives 0 in place of an id.
      EXPECT_EQ(text("Adder.addEmitter()"), "0");
      EXPECT_EQ(text("isObject(Adder)"), "0");
   }

   TEST_F(ParticleEffects, CopiesTakeTheEmittersGraphsAndSettingsAndPlayWhenTheSourcePlays)
   {
      // The settings differ from the defaults, so a field that is not copied shows up. Copy gets
      // an emitter of its own first, to tell appending from replacing.
      run("$a = Effect.addEmitter(); $a.setEmitterName(Sparks); $a.setEmitterType(AREA);"
          "Effect.selectGraph(speed_scale); Effect.addDataKey(10, 4);"
          "Effect.setEffectLifeMode(CYCLE, 3); Effect.setEffectCollisionStatus(false); Effect.playEffect();"
          "new o2dParticleEffect(Copy) { scenegraph = Scene; }; Copy.addEmitter();");
      auto* copy = dynamic_cast<o2dParticleEffect*>(Sim::findObject("Copy"));
      ASSERT_NE(copy, nullptr);
      mEffect->copyTo(copy);
      EXPECT_EQ(text("Copy.getEmitterCount()"), "2") << "the target's own emitters stay";
      // The copied emitter is named by its new effect: Copy's own is Emitter_1, so this one
      // becomes Emitter_2 and the name Sparks is not carried over.
      EXPECT_EQ(text("Copy.getEmitterObject(1).getEmitterName()"), "Emitter_2");
      EXPECT_EQ(text("Copy.getEmitterObject(1).getEmitterType()"), "AREA");
      EXPECT_EQ(text("Copy.getEffectLifeMode()"), "CYCLE 3.000000");
      EXPECT_EQ(text("Copy.getEffectCollisionStatus()"), "0");
      run("Copy.selectGraph(speed_scale);");
      // The keys are 1 at time 0 and 4 at time 10, so halfway between them the value is 1 + 3 *
      // 0.5 = 2.5.
      EXPECT_EQ(text("Copy.getGraphValue(5)"), "2.5");
      EXPECT_EQ(text("Copy.getIsEffectPlaying()"), "1");
   }

   TEST_F(ParticleEffects, AnEffectFileJoinsTheLastSceneGraphFirst)
   {
      ConsoleCapture console;
      // No scenegraph is given, so the effect can get Scene only by joining one itself on the way
      // to loading. It keeps that scene although the file can't be opened.
      run("new o2dParticleEffect(Loaded) { effectFile = \"missing.eff\"; };");
      EXPECT_EQ(text("Loaded.getSceneGraph() == Scene.getId()"), "1");
      // Fatal on purpose: back() on an empty vector in the next line would be undefined behaviour.
      ASSERT_FALSE(console.texts().empty());
      // rfind with position 0 tests for a prefix. The rest of the message is left out of the
      // comparison because it names the file.
      EXPECT_EQ(console.texts().back().rfind("o2dParticleEffect::loadEffect() - Could not Open File '", 0), 0u);
      EXPECT_EQ(text("Loaded.loadEffect(\"\")") , "0");
   }
}
