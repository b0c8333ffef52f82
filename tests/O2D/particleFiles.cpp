// Effect and emitter files: what a saved effect brings back, the bytes that open each part, older
// emitter parts, clones of playing effects with their particles, and damaged files that fail with
// their messages while the game goes on.
#include "support/consoleCapture.h"
#include "support/sceneScriptTest.h"
#include "support/scratchHome.h"

#include "O2D/o2dParticleEffect.h"
#include "O2D/o2dParticleEmitter.h"
#include "core/resManager.h"

#include <fstream>
#include <string>
#include <vector>

namespace
{
   typedef o2dParticleEmitter::Particle Particle;

   // Fixture for tests that save and load through script. Effect carries two emitters, $a with
   // many settings changed and $b with just the single particle flag, while Other starts without
   // emitters, so whatever Other holds after a load came from the file.
   class ParticleFiles : public SceneScriptTest
   {
   protected:
      void SetUp() override
      {
         SceneScriptTest::SetUp();
         // A failed assertion here leaves SetUp at once and the test body is skipped, so no test
         // writes files without its folder.
         ASSERT_TRUE(mFolder.enter("orbrix-particle-files"));
         // ParticleSimulation sets this preference to 0, which stops births. Setting it here keeps
         // such a value from reaching these tests.
         Con::setVariable("$pref::O2D::particleEngineQuantityScale", "");
         // The values are picked so that a load that loses one shows up. Each graph gets one key
         // beyond time 0: sizex_life 3 at time 1 and speed_scale 4 at time 20. The ids stay in the
         // globals $a and $b for the tests to use.
         run("new o2dParticleEffect(Effect) { scenegraph = Scene; size = \"4 4\"; };"
             "$a = Effect.addEmitter(); $a.setEmitterName(Sparks); $a.setEmitterType(AREA);"
             "$a.setBlending(0, ONE, ZERO); $a.setEmitterCollisionStatus(0); $a.setPivotPoint(0, 1);"
             "$a.selectGraph(sizex_life); $a.addDataKey(1, 3);"
             "$b = Effect.addEmitter(); $b.setSingleParticle(1);"
             "Effect.selectGraph(speed_scale); Effect.addDataKey(20, 4); Effect.setEffectLifeMode(CYCLE, 5);"
             "new o2dParticleEffect(Other) { scenegraph = Scene; };");
      }

      void TearDown() override
      {
         // The reverse of SetUp: the scene is taken down first, then the folder is left.
         SceneScriptTest::TearDown();
         mFolder.leave();
      }

      // Loads read through the resource manager, which learns of new files by scanning again.
      // "@/" in the script stands for the test's folder.
      std::string text(std::string script) const
      {
         gResourceManager->addPath(mFolder.mRoot.c_str(), true);
         // The search starts again from the front after each replacement, so the loop ends only
         // because the folder's own path holds no "@/". "@/burst.eff" becomes the folder path
         // followed by "/burst.eff".
         for (size_t at = script.find("@/"); at != std::string::npos; at = script.find("@/"))
         {
            script.replace(at, 2, mFolder.mRoot + "/");
         }
         // The script is wrapped in a return statement, so it has to be one expression without a
         // closing semicolon.
         return run("return " + script + ";");
      }

      void writeFile(const std::string& name, const std::string& bytes) const
      {
         // Binary mode keeps newline bytes as they are on every platform. The temporary stream
         // closes at the end of the statement, so the file is complete before a load opens it.
         std::ofstream(mFolder.path(name), std::ios::binary) << bytes;
      }

      ScratchHome mFolder;
   };

   TEST_F(ParticleFiles, ASavedEffectLoadsIntoAnotherWithItsEmittersAndGraphsButNoParticles)
   {
      // The effect plays for 20 ticks before the save, so the save meets a running effect and has
      // to stop it. The callback counts how often the save reports.
      run("Effect.playEffect(); $saved = 0; function Effect::onEffectSaved(%this) { $saved++; }");
      tick(20);
      EXPECT_EQ(text("Effect.saveEffect(\"@/burst.eff\")"), "1");
      EXPECT_EQ(variable("$saved"), "1");
      EXPECT_EQ(text("Effect.getIsEffectPlaying()"), "0") << "saving stops the effect";
      const std::string bytes = mFolder.readFile("burst.eff");
      // The part is searched for because other bytes come before it in an effect file; an emitter
      // file has its tag at offset 0.
      const size_t part = bytes.find("2DPF");
      ASSERT_NE(part, std::string::npos);
      // The tag is followed by two little-endian 32-bit numbers, 2 and 15. The explicit length 12
      // is needed because the literal holds zero bytes, at which a plain C string would end.
      EXPECT_EQ(bytes.substr(part, 12), std::string("2DPF\x02\x00\x00\x00\x0F\x00\x00\x00", 12));

      ASSERT_EQ(text("Other.loadEffect(\"@/burst.eff\")"), "1");
      EXPECT_EQ(text("Other.getEmitterCount()"), "2");
      EXPECT_EQ(text("Other.getEmitterObject(0).getEmitterName()"), "Sparks");
      // The script never named $b, so this is the name it had without one being set.
      EXPECT_EQ(text("Other.getEmitterObject(1).getEmitterName()"), "Emitter_2");
      EXPECT_EQ(text("Other.getEmitterObject(0).getEmitterType()"), "AREA");
      EXPECT_EQ(text("Other.getEmitterObject(0).getBlending()"), "0 ONE ZERO");
      EXPECT_EQ(text("Other.getEmitterObject(0).getEffectCollisionStatus()"), "0");
      EXPECT_EQ(text("Other.getEmitterObject(0).getPivotPoint()"), "0.000000 1.000000");
      EXPECT_EQ(text("Other.getEmitterObject(1).getSingleParticle()"), "1");
      EXPECT_EQ(text("Other.getEffectLifeMode()"), "CYCLE 5.000000");
      EXPECT_EQ(text("Other.getIsEffectPlaying()"), "0");
      // getGraphValue reads the selected graph, and each object has its own selection, so both the
      // effect and the emitter need one first.
      run("Other.selectGraph(speed_scale); $o = Other.getEmitterObject(0); $o.selectGraph(sizex_life);");
      // Halfway to the key at 20 the value is halfway from 1 to 4: 1 + 3 * 10 / 20 = 2.5.
      EXPECT_EQ(text("Other.getGraphValue(10)"), "2.5");
      // In the same way 1 + 2 * 0.5 = 2, from 1 at time 0 to the key 3 at time 1.
      EXPECT_EQ(text("$o.getGraphValue(0.5)"), "2");
      EXPECT_EQ(text("Other.getEmitterObject(0)") != "0", true);
      auto* other = dynamic_cast<o2dParticleEffect*>(Sim::findObject("Other"));
      // The sum of two unsigned counts is 0 only if both emitters are empty.
      EXPECT_EQ(other->getEmitter(0)->getParticleCount() + other->getEmitter(1)->getParticleCount(), 0u);
      EXPECT_NE(text("Other.effectFile"), "");
   }

   TEST_F(ParticleFiles, EmitterFilesHoldOnePartAndOlderVersionsKeepBlending)
   {
      EXPECT_EQ(text("$a.saveEmitter(\"@/sparks.emi\")"), "1");
      const std::string bytes = mFolder.readFile("sparks.emi");
      EXPECT_EQ(bytes.substr(0, 12), std::string("2DPE\x03\x00\x00\x00\x20\x00\x00\x00", 12));

      run("$fresh = Other.addEmitter();");
      EXPECT_EQ(text("$fresh.loadEmitter(\"@/sparks.emi\")"), "1");
      EXPECT_EQ(text("$fresh.getEmitterName()"), "Sparks");
      EXPECT_EQ(text("$fresh.getBlending()"), "0 ONE ZERO");

      // The part ends with animation flag, empty map name, frame and particle count (10 bytes);
      // before them lie blending, the two factors and the collision status (10 bytes).
      std::string version1 = bytes.substr(0, bytes.size() - 20) + bytes.substr(bytes.size() - 10);
      // The version is the little-endian number after the four-character tag. Its upper three
      // bytes are zero, so changing the byte at offset 4 is enough.
      version1[4] = 1;
      writeFile("old.emi", version1);
      run("$old = Other.addEmitter();");
      EXPECT_EQ(text("$old.loadEmitter(\"@/old.emi\")"), "1");
      EXPECT_EQ(text("$old.getEmitterName()"), "Sparks");
      // The file was written with "0 ONE ZERO", but those bytes were cut out, so the emitter shows
      // blending on with the usual alpha factors.
      EXPECT_EQ(text("$old.getBlending()"), "1 SRC_ALPHA ONE_MINUS_SRC_ALPHA");
      EXPECT_EQ(text("$old.getEffectCollisionStatus()"), "1");
      // The pivot point lies before the cut and still reads back, so the older layout is followed
      // correctly up to there.
      EXPECT_EQ(text("$old.getPivotPoint()"), "0.000000 1.000000");

      // Only the byte at size - 11 is dropped, the collision status, which stands just before the
      // last ten bytes. Blending and its factors stay.
      std::string version2 = bytes.substr(0, bytes.size() - 11) + bytes.substr(bytes.size() - 10);
      version2[4] = 2;
      writeFile("middle.emi", version2);
      // The same emitter is loaded again, so its blending has to change from the values version 1
      // left to those in the file.
      EXPECT_EQ(text("$old.loadEmitter(\"@/middle.emi\")"), "1");
      EXPECT_EQ(text("$old.getBlending()"), "0 ONE ZERO");
      EXPECT_EQ(text("$old.getEffectCollisionStatus()"), "1") << "version 2 has no collision status";
   }

   TEST_F(ParticleFiles, AClonedPlayingEffectKeepsItsParticles)
   {
      run("$b.setSingleParticle(0); Effect.playEffect();");
      tick(40);
      const o2dParticleEmitter* source = dynamic_cast<o2dParticleEffect*>(Sim::findObject("Effect"))->getEmitter(0);
      ASSERT_NE(source, nullptr);
      // On an empty list oldestParticle gives the end link, which is no Particle, so the casts
      // below need at least one live particle.
      ASSERT_GT(source->getParticleCount(), 0u);
      run("$clone = Effect.clone();");
      auto* clone = dynamic_cast<o2dParticleEffect*>(Sim::findObject(variable("$clone").c_str()));
      ASSERT_NE(clone, nullptr);
      EXPECT_TRUE(clone->getIsEffectPlaying());
      ASSERT_EQ(clone->getEmitterCount(), 2u);
      const o2dParticleEmitter* copy = clone->getEmitter(0);
      ASSERT_EQ(copy->getParticleCount(), source->getParticleCount());
      const auto* original = static_cast<const Particle*>(source->oldestParticle());
      const auto* restored = static_cast<const Particle*>(copy->oldestParticle());
      // Age, position and corners must match exactly. Alpha may differ by one step of an eight-bit
      // channel, 1 / 255.
      EXPECT_EQ(restored->age, original->age);
      EXPECT_EQ(restored->position.x, original->position.x);
      EXPECT_EQ(restored->corners[2].y, original->corners[2].y);
      EXPECT_NEAR(restored->colour.alpha, original->colour.alpha, 1.0f / 255.0f);
      // One more tick shows that the clone can go on simulating with the particles it was given.
      tick();
      EXPECT_TRUE(clone->getIsEffectPlaying());
   }

   TEST_F(ParticleFiles, DamagedFilesFailWithTheirMessagesAndTheGameGoesOn)
   {
      ASSERT_EQ(text("Effect.saveEffect(\"@/good.eff\")"), "1");
      ASSERT_EQ(text("$a.saveEmitter(\"@/good.emi\")"), "1");
      // The damaged files are edits of good ones, so each fails for the one thing changed in it.
      const std::string effect = mFolder.readFile("good.eff");
      const std::string emitterBytes = mFolder.readFile("good.emi");
      std::string unknownGraph = effect;
      const size_t name = unknownGraph.find("speed_scale");
      ASSERT_NE(name, std::string::npos);
      // The name keeps its length, so every later field stays at its offset and only the lookup of
      // "xpeed_scale" can fail.
      unknownGraph[name] = 'x';
      std::string hugeEmitters = effect;
      // The emitter count follows the effect's graphs, selection and collision flag.
      const size_t count = hugeEmitters.find("2DPE") - 4;
      // Little-endian 0x7FFFFFFF, or 2147483647: a positive count that the bytes after it cannot
      // possibly fill.
      hugeEmitters.replace(count, 4, std::string("\xFF\xFF\xFF\x7F", 4));
      std::string hugeParticles = emitterBytes;
      // The particle count is the last four bytes of an emitter file, so the file now promises
      // particles and ends.
      hugeParticles.replace(hugeParticles.size() - 4, 4, std::string("\xFF\xFF\xFF\x7F", 4));
      writeFile("truncated.eff", effect.substr(0, effect.size() - 3));
      writeFile("unknown.eff", unknownGraph);
      writeFile("huge.eff", hugeEmitters);
      writeFile("truncated.emi", emitterBytes.substr(0, emitterBytes.size() / 2));
      writeFile("huge.emi", hugeParticles);

      ConsoleCapture console;
      for (const char* file : {"truncated.eff", "unknown.eff", "huge.eff"})
      {
         // Cleared for each file, so that the message found below belongs to this load and not to
         // the one before.
         console.clear();
         EXPECT_EQ(text(std::string("Other.loadEffect(\"@/") + file + "\")"), "0") << file;
         // Calling back() on an empty list is undefined, so an empty console has to end the test
         // here. Other messages may come before the last one.
         ASSERT_FALSE(console.texts().empty());
         EXPECT_EQ(console.texts().back(), "o2dParticleEffect::loadEffect() - Error Loading Effect/Emitter(s)!");
      }
      run("$fresh = Other.addEmitter();");
      for (const char* file : {"truncated.emi", "huge.emi"})
      {
         console.clear();
         EXPECT_EQ(text(std::string("$fresh.loadEmitter(\"@/") + file + "\")"), "0") << file;
         ASSERT_FALSE(console.texts().empty());
         EXPECT_EQ(console.texts().back(), "o2dParticleEmitter::loadEmitter() - Error Loading Emitter!");
      }
      // Other has been through three failed loads and was given another emitter since. A count of
      // 2 shows that a good load replaces the emitters instead of adding to them.
      EXPECT_EQ(text("Other.loadEffect(\"@/good.eff\")"), "1") << "the game goes on";
      EXPECT_EQ(text("Other.getEmitterCount()"), "2");
   }
}
