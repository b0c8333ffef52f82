// Drawing particles through a recording GL table: nothing without an image map, the blend state
// of intense, blended and unblended emitters, the drawing order of particles and of emitters,
// colours set only when they change, and the effect's transform for attached particles.
#include "support/guiTestFixture.h"
#include "support/imageMapFiles.h"

#include "O2D/o2dParticleEffect.h"
#include "O2D/o2dParticleEmitter.h"
#include "O2D/o2dSceneGraph.h"

#include <string>
#include <vector>

namespace
{
   typedef o2dParticleEmitter::Particle Particle;

   // The recorder notes pointers as "ptr": the vertices are read here instead.
   std::vector<std::string> gVertices;
   // The GL table takes a plain function pointer, which can carry no state, so the vertices go
   // into a global. Coordinates are cut to whole numbers to make them easy to compare.
   void recordVertex(const GLfloat* point)
   {
      gVertices.push_back("(" + std::to_string(S32(point[0])) + ", " + std::to_string(S32(point[1])) + ")");
   }

   class ParticleDrawing : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         // Clears the preference, so a value left by an earlier test cannot affect the emitters.
         Con::setVariable("$pref::O2D::particleEngineQuantityScale", "");
         // A picture of 16 by 8 in cells of 8 by 8 gives two frames, 0 and 1.
         makeImageMap("Dots", mImages.writeFilledImage("dots", 16, 8), "cellWidth = 8; cellHeight = 8;");
         run("new o2dSceneGraph(Scene);"
             "new o2dParticleEffect(Effect) { scenegraph = Scene; };"
             "$a = Effect.addEmitter(); $a.setImageMap(Dots, 1); Effect.playEffect();");
         mEffect = dynamic_cast<o2dParticleEffect*>(Sim::findObject("Effect"));
         // A fatal failure here keeps gtest from running the test body, so the tests use mEffect
         // without checking it.
         ASSERT_NE(mEffect, nullptr);
      }

      o2dParticleEmitter* emitter(U32 index) const { return mEffect->getEmitter(index); }

      // Every vertex drawn, as whole numbers.
      std::vector<std::string> drawn()
      {
         // Both records are emptied first, so after each call they describe this one drawing only.
         mGL.calls.clear();
         gVertices.clear();
         // Replaces the recorder's own entry, so vertices land in gVertices and the other calls
         // still go to mGL.calls.
         gGL.glVertex2fv = &recordVertex;
         mEffect->renderObject(RectF(), RectF());
         return gVertices;
      }

      ImageMapFolder mImages;
      o2dParticleEffect* mEffect = nullptr;
   };

   TEST_F(ParticleDrawing, AnEmitterWithoutParticlesOrImageMapTouchesNoState)
   {
      mGL.calls.clear();
      mEffect->renderObject(RectF(), RectF());
      EXPECT_TRUE(mGL.calls.empty()) << "no particle yet";
      // The second emitter gets a particle but no image map, while the first still has no
      // particle. Nothing may be drawn for either reason.
      run("$b = Effect.addEmitter(); Effect.playEffect();");
      emitter(1)->createParticle();
      mGL.calls.clear();
      mEffect->renderObject(RectF(), RectF());
      EXPECT_TRUE(mGL.calls.empty()) << "no image map";
   }

   TEST_F(ParticleDrawing, IntenseParticlesAddEvenWithBlendingOff)
   {
      // Without a particle the emitter would make no GL call at all.
      emitter(0)->createParticle();
      run("$a.setBlending(0);");
      drawn();
      EXPECT_EQ(mGL.callsTo("glDisable").front(), "glDisable(3042)");
      // Blending is still off from the step before, so a blend function appears here only because
      // the particles are intense.
      run("$a.setIntenseParticles(1);");
      drawn();
      EXPECT_EQ(mGL.callsTo("glBlendFunc"), std::vector<std::string>{"glBlendFunc(770, 1)"});
      // The script's ONE and ZERO must reach GL as 1 and 0.
      run("$a.setIntenseParticles(0); $a.setBlending(1, ONE, ZERO);");
      drawn();
      EXPECT_EQ(mGL.callsTo("glBlendFunc"), std::vector<std::string>{"glBlendFunc(1, 0)"});
      // The emitter draws in one batch inside one matrix push. The pop comes last, so what is
      // drawn next finds the matrix as it was.
      EXPECT_EQ(mGL.callsTo("glBegin").size(), 1u);
      EXPECT_EQ(mGL.callsTo("glPushMatrix").size(), 1u);
      EXPECT_EQ(mGL.callsTo("glPopMatrix").size(), 1u);
      EXPECT_EQ(mGL.calls.back(), "glPopMatrix()");
   }

   TEST_F(ParticleDrawing, TheNewestParticleIsOnTopUnlessTheFirstIsInFront)
   {
      Particle* older = emitter(0)->createParticle();
      Particle* newer = emitter(0)->createParticle();
      // One corner of each particle is given a value that occurs nowhere else, so that its place
      // in the drawing order can be found among the eight vertices.
      older->corners[0] = o2dVector(100.0f, 100.0f);
      newer->corners[0] = o2dVector(200.0f, 200.0f);
      std::vector<std::string> firsts;
      for (const std::string& vertex : drawn())
      {
         if (vertex.find("(100, 100)") != std::string::npos || vertex.find("(200, 200)") != std::string::npos)
         {
            firsts.push_back(vertex);
         }
      }
      ASSERT_EQ(firsts.size(), 2u);
      EXPECT_NE(firsts[0].find("(100, 100)"), std::string::npos) << "the oldest first, the newest on top";
      // The same two particles are drawn again without being changed, so only the switch can turn
      // the order round.
      run("$a.setFirstInFrontOrder(1);");
      firsts.clear();
      for (const std::string& vertex : drawn())
      {
         if (vertex.find("(100, 100)") != std::string::npos || vertex.find("(200, 200)") != std::string::npos)
         {
            firsts.push_back(vertex);
         }
      }
      ASSERT_EQ(firsts.size(), 2u);
      EXPECT_NE(firsts[0].find("(200, 200)"), std::string::npos) << "the oldest drawn last";
      // The calls are those of the last drawing alone, since drawn() empties the record.
      EXPECT_EQ(mGL.callsTo("glColor4fv").size(), 1u) << "one colour for particles of one colour";
   }

   TEST_F(ParticleDrawing, TheSecondEmittersParticlesLieUnderTheFirsts)
   {
      run("$b = Effect.addEmitter(); $b.setImageMap(Dots, 0); Effect.playEffect();");
      emitter(0)->createParticle()->corners[0] = o2dVector(100.0f, 100.0f);
      emitter(1)->createParticle()->corners[0] = o2dVector(200.0f, 200.0f);
      const std::vector<std::string> vertices = drawn();
      // Each particle is a quad of four vertices. Vertices 0 to 3 belong to the second emitter,
      // which is drawn first and so lies underneath, and 4 to 7 to the first.
      ASSERT_EQ(vertices.size(), 8u);
      EXPECT_NE(vertices[0].find("(200, 200)"), std::string::npos);
      EXPECT_NE(vertices[4].find("(100, 100)"), std::string::npos);
   }

   TEST_F(ParticleDrawing, AttachedParticlesAreDrawnInTheEffectsFrame)
   {
      run("Effect.setPosition(3, 4); Effect.setRotation(90);");
      // Brings the effect's drawn place up to the position and rotation just set, before anything
      // is rendered.
      mEffect->interpolateTick(0.0f);
      emitter(0)->createParticle();
      // Only the position is attached, so the effect's 90 degrees must not appear yet.
      run("$a.setAttachPositionToEmitter(1);");
      drawn();
      EXPECT_EQ(mGL.callsTo("glTranslatef"), std::vector<std::string>{"glTranslatef(3, 4, 0)"});
      EXPECT_TRUE(mGL.callsTo("glRotatef").empty());
      // Now the rotation is attached as well and is passed on in degrees, about the z axis.
      run("$a.setAttachRotationToEmitter(1);");
      drawn();
      EXPECT_EQ(mGL.callsTo("glRotatef"), std::vector<std::string>{"glRotatef(90, 0, 0, 1)"});
   }

   TEST_F(ParticleDrawing, WithoutInterpolationTheLastTickCornersAreDrawn)
   {
      Particle* particle = emitter(0)->createParticle();
      particle->velocity = o2dVector(10.0f, 0.0f);
      o2dDebugStats stats{};
      // The emitter is stopped before the step, and the particle made above lives on and is moved
      // along +x by it.
      emitter(0)->stopEmitter();
      emitter(0)->integrateEmitter(0.032f, stats);
      // A copy, because interpolation writes new values into the same corners.
      const o2dVector lastTick = particle->corners[0];
      Con::setVariable("$pref::O2D::disableParticleInterpolation", "1");
      mEffect->interpolateTick(0.5f);
      EXPECT_EQ(particle->corners[0].x, lastTick.x);
      // Clearing the preference turns interpolation back on for the next check and leaves nothing
      // behind for later tests.
      Con::setVariable("$pref::O2D::disableParticleInterpolation", "");
      mEffect->interpolateTick(0.5f);
      // The particle moves towards +x, so a place half a tick earlier has a smaller x.
      EXPECT_LT(particle->corners[0].x, lastTick.x) << "half a tick behind";
   }
}
