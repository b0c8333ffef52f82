// The particle simulation, stepped natively with a seeded generator: the emission rate and its
// preference, lifetimes, single particles, the emission direction and shapes, the order and count
// of random draws of a birth, turning with the velocity, per-particle collisions and the peak
// search from script.
#include "support/consoleCapture.h"
#include "support/sceneScriptTest.h"

#include "O2D/o2dParticleEffect.h"
#include "O2D/o2dParticleEmitter.h"
#include "math/mRandom.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
   typedef o2dParticleEmitter::Particle Particle;

   // Fixture with one effect and one emitter, mostly at their defaults. Tests either let the scene
   // tick, 0.032 s at a time, or call the emitter directly to get one birth or one step without
   // the rest of the scene.
   class ParticleSimulation : public SceneScriptTest
   {
   protected:
      void SetUp() override
      {
         SceneScriptTest::SetUp();
         Con::setVariable("$pref::O2D::particleEngineQuantityScale", "");
         run("new o2dParticleEffect(Effect) { scenegraph = Scene; size = \"10 10\"; }; $e = Effect.addEmitter();");
         mEffect = dynamic_cast<o2dParticleEffect*>(Sim::findObject("Effect"));
         // Stops SetUp before the null pointer would be used to fetch the emitter.
         ASSERT_NE(mEffect, nullptr);
         mEmitter = mEffect->getEmitter(0);
         // Seeded after the effect and emitter exist, so draws made while building them cannot
         // shift the sequence a test sees.
         gO2DRandom.setSeed(1000);
      }

      static std::string text(const std::string& script) { return run("return " + script + ";"); }

      // Sets key 0 of the emitter's (or with "Effect", the effect's) graph.
      static void graph(const char* owner, const char* name, F32 value)
      {
         // The owner is pasted in as script text, so it can be an object name or a variable such
         // as $e. The graph stays selected on that owner afterwards.
         run(std::string(owner) + ".selectGraph(\"" + name + "\"); " + owner + ".addDataKey(0, " +
             std::to_string(value) + ");");
      }

      std::vector<const Particle*> particles() const
      {
         std::vector<const Particle*> live;
         // Runs from the oldest particle to the newest. The end link is not a Particle, so it is
         // compared before any cast; an empty list gives an empty vector.
         for (auto* link = mEmitter->oldestParticle(); link != mEmitter->endOfParticles(); link = link->next)
         {
            live.push_back(static_cast<const Particle*>(link));
         }
         return live;
      }

      // The draws one birth takes from the generator.
      U32 drawsOfOneBirth()
      {
         // Both generators start from seed 77. After the birth has moved the shared one on, the
         // counter is stepped until its state is the same, and the steps taken are the draws. A
         // birth that takes ten draws matches when draws is 10.
         gO2DRandom.setSeed(77);
         mEmitter->createParticle();
         MRandomLCG counter(77);
         for (U32 draws = 0; draws < 64; draws++)
         {
            // Compared before stepping, so a birth without draws gives 0.
            if (counter.getState() == gO2DRandom.getState())
            {
               return draws;
            }
            counter.nextInt();
         }
         // No match within 64 steps gives the largest U32, which no expected count equals, so the
         // test fails instead of looping on.
         return ~0u;
      }

      // Plain pointers to objects the simulation owns. Once a script has deleted Effect, neither
      // may be used.
      o2dParticleEffect* mEffect = nullptr;
      o2dParticleEmitter* mEmitter = nullptr;
   };

   TEST_F(ParticleSimulation, TenParticlesASecondBeginAtTheFourthTickAndThePreferenceStopsBirths)
   {
      run("Effect.playEffect();");
      // Three ticks are 0.096 s, and 0.096 x 10 = 0.96 is not yet a whole particle.
      tick(3);
      EXPECT_EQ(mEmitter->getParticleCount(), 0u);
      tick();
      EXPECT_EQ(mEmitter->getParticleCount(), 1u) << "0.128 s x 10 = 1.28";
      // 0.992 s x 10 = 9.92, of which only the whole nine have been born.
      tick(27);
      EXPECT_EQ(mEmitter->getParticleCount(), 9u) << "31 ticks: 0.992 s";
      // 33 ticks are 1.056 s, which makes 10.56 and so ten births.
      tick(2);
      EXPECT_EQ(mEmitter->getParticleCount(), 10u);
      Con::setVariable("$pref::O2D::particleEngineQuantityScale", "0");
      // After 53 ticks the oldest particle, born in tick 4, is 49 x 0.032 = 1.568 s old. That is
      // below the lifetime of 2 s, so a steady count means no births and no deaths hiding each
      // other.
      tick(20);
      EXPECT_EQ(mEmitter->getParticleCount(), 10u) << "no births, and the living stay";
      EXPECT_GE(mEmitter->getPoolCapacity(), 16u);
      // The pool grows by whole blocks, so its capacity is a multiple of the block size and not
      // the ten particles in use.
      EXPECT_EQ(mEmitter->getPoolCapacity() % o2dParticleEmitter::ParticleBlockSize, 0u);
   }

   TEST_F(ParticleSimulation, AParticleIsFreedInTheTickItsAgeFirstPassesItsLifetime)
   {
      run("Effect.playEffect();");
      tick(4);
      ASSERT_EQ(mEmitter->getParticleCount(), 1u);
      // Stopping ends births but lets the living particle run out its time, which leaves a single
      // age to follow.
      mEmitter->stopEmitter();
      // The particle was born in the fourth tick with age 0, so 62 ticks make it 62 x 0.032 =
      // 1.984 s old, still within 2 s.
      tick(62);
      ASSERT_EQ(mEmitter->getParticleCount(), 1u) << "age 1.984";
      tick();
      EXPECT_EQ(mEmitter->getParticleCount(), 0u) << "age 2.016";

      graph("$e", "particlelife_base", 0.0f);
      run("Effect.playEffect();");
      // Created directly instead of through the emission rate, which would need four ticks for its
      // first birth. The creation itself does not check the lifetime, so the particle counts as
      // live until the next tick.
      mEmitter->createParticle();
      EXPECT_EQ(mEmitter->getParticleCount(), 1u);
      mEmitter->stopEmitter();
      tick();
      EXPECT_EQ(mEmitter->getParticleCount(), 0u) << "a lifetime of 0 ends at the next ageing";
   }

   TEST_F(ParticleSimulation, ASingleParticleStaysStillAndComesBackAfterHiding)
   {
      run("Effect.setPosition(3, 4); $e.setSingleParticle(1); Effect.playEffect();");
      tick();
      ASSERT_EQ(mEmitter->getParticleCount(), 1u);
      // Kept to show below that the same particle is still there, not one born in its place. It
      // must not be read once the emitter is hidden, because hiding frees it.
      const Particle* single = particles()[0];
      // 100 ticks are 3.2 s, well past the 2 s after which an ordinary particle is freed.
      tick(100);
      EXPECT_EQ(mEmitter->getParticleCount(), 1u) << "never dies";
      EXPECT_EQ(particles()[0], single);
      EXPECT_EQ(single->position.x, 3.0f);
      EXPECT_EQ(single->position.y, 4.0f);
      run("$e.setVisible(0);");
      // Hiding frees the particle at once, without a tick; showing the emitter brings one back
      // only with the next tick.
      EXPECT_EQ(mEmitter->getParticleCount(), 0u);
      run("$e.setVisible(1);");
      tick();
      EXPECT_EQ(mEmitter->getParticleCount(), 1u);
      mEmitter->stopEmitter();
      EXPECT_EQ(mEmitter->getParticleCount(), 0u) << "stopping takes a single particle at once";
   }

   TEST_F(ParticleSimulation, AnArcOfZeroEmitsAlongTheAngleWhichStartsAtNegativeY)
   {
      // With no arc there is no spread, so the direction of a birth follows from the angle alone.
      graph("Effect", "emissionarc_base", 0.0f);
      graph("Effect", "emissionangle_base", 90.0f);
      run("Effect.playEffect();");
      const Particle* right = mEmitter->createParticle();
      // The direction is (sin angle, -cos angle) times the speed of 5: 90 degrees gives (5, 0) and
      // 0 degrees gives (0, -5). The component that should be zero gets a tolerance, since the
      // sine and cosine are rounded.
      EXPECT_FLOAT_EQ(right->velocity.x, 5.0f);
      EXPECT_NEAR(right->velocity.y, 0.0f, 1e-5f);
      // The changed key counts for the very next birth, with no restart of the effect.
      graph("Effect", "emissionangle_base", 0.0f);
      const Particle* up = mEmitter->createParticle();
      EXPECT_NEAR(up->velocity.x, 0.0f, 1e-6f);
      EXPECT_FLOAT_EQ(up->velocity.y, -5.0f);
   }

   TEST_F(ParticleSimulation, EachBirthTakesItsDrawsInAFixedCount)
   {
      run("Effect.playEffect();");
      struct Case
      {
         const char* setup;
         U32 draws;
      };
      // Lifetime, size x, speed, spin, fixed force, random motion, force, angle, arc: one each;
      // then the angle pick.
      const std::vector<Case> cases = {
         {"", 10},
         {"$e.setFixedAspect(0);", 11},
         {"$e.setParticleOrientationMode(RANDOM);", 12},
         {"$e.setEmitterType(AREA);", 14},
         {"$e.setEmitterType(LINEX);", 13},
         // A single particle: no position, speed, random motion or emission draws.
         {"$e.setSingleParticle(1);", 6},
      };
      // The cases share one emitter and their settings add up. Size y makes 11 and the random
      // orientation 12; AREA then adds x and y for 14, and LINEX only one coordinate for 13. The
      // single particle keeps six: lifetime, both sizes, spin, fixed force and orientation.
      for (const Case& c : cases)
      {
         run(c.setup);
         mEffect->updateSpatialConfig(false);
         EXPECT_EQ(drawsOfOneBirth(), c.draws) << c.setup;
      }
   }

   TEST_F(ParticleSimulation, TheFirstBirthsOfASeededEffectArePinned)
   {
      // The red graph falls to 0 at the end of life, yet every pinned red is 1.000, because a
      // birth reads the graph at its start.
      run("$e.setEmitterType(AREA); $e.setFixedAspect(0);"
          "$e.selectGraph(sizex_var); $e.addDataKey(0, 2);"
          "$e.selectGraph(red_life); $e.addDataKey(1, 0);"
          "Effect.playEffect();");
      // Seeded after the effect has started, so the first draw belongs to the first birth.
      gO2DRandom.setSeed(4242);
      std::vector<std::string> births;
      for (U32 index = 0; index < 5; index++)
      {
         const Particle* particle = mEmitter->createParticle();
         char line[160];
         // Rounding to a few decimals before comparing keeps differences in the last bits of a
         // float from failing the test.
         std::snprintf(line, sizeof(line), "%.4f %.4f | %.4f %.4f | %.3f %.3f %.3f %.3f", particle->position.x,
                       particle->position.y, particle->size.x, particle->size.y, particle->colour.red,
                       particle->colour.green, particle->colour.blue, particle->colour.alpha);
         births.push_back(line);
         // The area is 10 wide around the origin, so x lies within 5 of it. Size x is 2 with a
         // variation of 2, one to either side: 1 to 3.
         EXPECT_GE(particle->position.x, -5.0f);
         EXPECT_LE(particle->position.x, 5.0f);
         EXPECT_GE(particle->size.x, 1.0f);
         EXPECT_LE(particle->size.x, 3.0f);
         EXPECT_EQ(particle->size.y, 2.0f) << "size y has no variation";
      }
      // These depend on the order of the draws as well as their number. Swapping two draws in a
      // birth leaves the counts of the test above unchanged but alters these values.
      EXPECT_EQ(births, (std::vector<std::string>{"4.8330 -4.6680 | 2.1877 2.0000 | 1.000 1.000 1.000 1.000",
                                                  "2.8426 1.5489 | 1.0314 2.0000 | 1.000 1.000 1.000 1.000",
                                                  "4.2424 -3.8493 | 1.9010 2.0000 | 1.000 1.000 1.000 1.000",
                                                  "4.3895 2.6664 | 2.0508 2.0000 | 1.000 1.000 1.000 1.000",
                                                  "-3.4518 1.3915 | 1.6471 2.0000 | 1.000 1.000 1.000 1.000"}));
   }

   TEST_F(ParticleSimulation, AKeptAlignedParticleTurnsWithItsVelocity)
   {
      // Without an arc the particle starts straight up, where its rotation is 0, so all later
      // turning comes from the fixed force.
      graph("Effect", "emissionarc_base", 0.0f);
      graph("$e", "fixedforce_base", 100.0f);
      run("$e.setFixedForceAngle(90); $e.setParticleOrientationMode(ALIGNED); $e.setAlignKeepAligned(1);"
          "Effect.playEffect();");
      Particle* particle = mEmitter->createParticle();
      EXPECT_NEAR(particle->rotation, 0.0f, 1e-4f) << "born facing up";
      // No births can join during the steps below, and the particle lives on after the stop, so
      // the pointer stays good.
      mEmitter->stopEmitter();
      o2dDebugStats stats{};
      // Stepping the emitter directly gives exactly one step of the given length, with nothing
      // else in the scene taking part.
      mEmitter->integrateEmitter(0.032f, stats);
      const F32 first = particle->rotation;
      mEmitter->integrateEmitter(0.032f, stats);
      EXPECT_LT(first, 0.0f) << "pushed to +x, the velocity turns clockwise";
      EXPECT_LT(particle->rotation, first);
      // The angle of the velocity away from up, in degrees, growing towards +x. A velocity of (1,
      // -1) gives 45, and the particle's rotation is then -45.
      const F32 d = std::atan2(particle->velocity.x, -particle->velocity.y) * 180.0f / M_PI_F;
      EXPECT_NEAR(particle->rotation, -d, 1e-3f);
   }

   TEST_F(ParticleSimulation, ParticlesAnswerAHitByTheEffectsResponse)
   {
      // The wall alone sits on layer 5, which is all the effect collides with.
      run("new o2dSceneObject(Wall) { scenegraph = Scene; position = \"30 0\"; size = \"4 20\"; layer = 5; };");
      // Bit 5 of the second mask stands for layer 5, the wall's.
      mEffect->setCollisionMasks(~0u, 1u << 5);
      graph("Effect", "emissionarc_base", 0.0f);
      graph("Effect", "emissionangle_base", 90.0f);
      run("Effect.playEffect();");
      struct Case
      {
         U32 mode;
         F32 restitution;
         F32 velocityX;
         bool lives;
      };
      // Each particle arrives with velocity x 5. The bounce rows fit 5 - 2 x 5 x restitution: -5
      // for 1, 0 for 0.5 and 5 for 0. Clamp and sticky stop it, rigid leaves its velocity as it
      // was, and kill removes it.
      const std::vector<Case> cases = {
         {o2dPhysics::ResponseBounce, 1.0f, -5.0f, true},  {o2dPhysics::ResponseBounce, 0.5f, 0.0f, true},
         {o2dPhysics::ResponseBounce, 0.0f, 5.0f, true},   {o2dPhysics::ResponseClamp, 1.0f, 0.0f, true},
         {o2dPhysics::ResponseSticky, 1.0f, 0.0f, true},   {o2dPhysics::ResponseRigid, 1.0f, 5.0f, true},
         {o2dPhysics::ResponseKill, 1.0f, 0.0f, false},
      };
      for (const Case& c : cases)
      {
         // Each case gets a new particle with its starting velocity, and the count of 0 for a kill
         // can only mean this one.
         mEmitter->clearParticles();
         mEffect->getPhysics().setCollisionResponse(c.mode);
         mEffect->getPhysics().setRestitution(c.restitution);
         Particle* particle = mEmitter->createParticle();
         // Speed 10 x velocity 5 over one second ends at x 50, past the wall's face at 28.
         EXPECT_TRUE(mEmitter->checkParticleCollisions(mEffect, 1.0f)) << c.mode;
         // A killed particle is already back in the pool, so its fields must not be read.
         if (!c.lives)
         {
            EXPECT_EQ(mEmitter->getParticleCount(), 0u);
            continue;
         }
         // The particle is stopped with its centre on the face, at 30 - 4 / 2 = 28; its size does
         // not count.
         EXPECT_NEAR(particle->position.x, 28.0f, 1e-3f) << c.mode;
         EXPECT_NEAR(particle->velocity.x, c.velocityX, 1e-4f) << c.mode << " " << c.restitution;
         EXPECT_TRUE(particle->collided);
      }
      mEmitter->clearParticles();
      // The last case left the kill response set.
      mEffect->getPhysics().setCollisionResponse(o2dPhysics::ResponseBounce);
      mEmitter->createParticle();
      // In 0.01 s the particle covers 50 x 0.01 = 0.5, far from the face at 28.
      EXPECT_FALSE(mEmitter->checkParticleCollisions(mEffect, 0.01f)) << "too short to reach the wall";
   }

   TEST_F(ParticleSimulation, OnParticleCollisionIsSentOnceATickAndMayDeleteTheEffect)
   {
      // The wall's near face is at 3 - 2 / 2 = 2, only a few ticks away for a particle. The second
      // call of the callback deletes the effect from inside its own collision handling.
      run("new o2dSceneObject(Wall) { scenegraph = Scene; position = \"3 0\"; size = \"2 20\"; layer = 5; };"
          "Effect.setEffectCollisionStatus(false);"
          "$hits = 0; function Effect::onParticleCollision(%this) { $hits++; if ($hits == 2) %this.delete(); }");
      graph("Effect", "emissionarc_base", 0.0f);
      graph("Effect", "emissionangle_base", 90.0f);
      mEffect->setCollisionMasks(~0u, 1u << 5);
      mEffect->setCollisionActive(true, false);
      run("Effect.playEffect();");
      tick(4);
      EXPECT_EQ(variable("$hits"), "0") << "no particle yet";
      U32 ticks = 0;
      // Stops after the tick of the first hit, so a second call within that tick would show as 2.
      // The bound makes a missing collision fail instead of hanging.
      while (variable("$hits") == "0" && ticks++ < 20)
      {
         tick();
      }
      EXPECT_EQ(variable("$hits"), "1") << "once in a tick";
      // The remaining ticks run without the effect, and the count stays at 2. mEffect and mEmitter
      // point to deleted objects from here on, so the effect is looked up by name.
      tick(20);
      EXPECT_EQ(variable("$hits"), "2");
      EXPECT_EQ(Sim::findObject("Effect"), nullptr);
   }

   TEST_F(ParticleSimulation, ThePeakSearchCountsLiveParticlesFromARestart)
   {
      // The result is a success flag, the highest count and the time it was first reached. A
      // window of 0.13 s holds four steps of 0.032, and the fourth brings the first birth at
      // 0.128.
      EXPECT_EQ(text("Effect.findParticlePeak(0.13, 0.032, 1000)"), "true 1 0.128000");
      run("$e.setSingleParticle(1);");
      // A single particle is there after the first step. The count never rises above 1 in the rest
      // of the second, so the time stays at 0.032.
      EXPECT_EQ(text("Effect.findParticlePeak(1, 0.032, 1000)"), "true 1 0.032000");
      run("$e.setSingleParticle(0);");
      Con::setVariable("$pref::O2D::particleEngineQuantityScale", "0");
      // Without births the peak keeps its starting values, count 0 at time 0, and the search still
      // succeeds.
      EXPECT_EQ(text("Effect.findParticlePeak(1, 0.032, 1000)"), "true 0 0.000000");
   }
}
