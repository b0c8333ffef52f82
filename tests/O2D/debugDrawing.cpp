// Debug drawing of scene objects over a recording GL table: the modes that setDebugOn and
// setDebugOff change, the overlays in their order and colours, the collision bounds by detection
// mode, and the contact history that a body keeps only while it is shown.
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dSpriteQuad.h"
#include "support/consoleCapture.h"
#include "support/recordingGL.h"
#include "support/scriptSimTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   using Texts = std::vector<std::string>;

   // Draws scene objects into a list of recorded GL calls and compares that list, as text, with
   // the calls expected. The usual path is to build a box, choose debug modes by mask or script,
   // draw it and read back primitives, colours and vertices. Contact history adds state on the
   // body itself, so those tests depend on the order of mode changes, draws and ticks. These three
   // values are GL's own primitive numbers, as they appear in the recorded glBegin text.
   constexpr U32 Lines = 1;
   constexpr U32 LineLoop = 2;
   constexpr U32 LineStrip = 3;

   // Queues one textured quad in the scene's batch, as sprites do, then the overlays.
   class QueuedQuadObject : public o2dSceneObject
   {
   public:
      // The quad is only queued here, while the base class draws the overlays directly. Without a
      // flush in between, the overlays would reach GL before the quad they should cover.
      void renderObject(const RectF& viewArea, const RectF& viewIntersection) override
      {
         drawSpriteQuad(*this, 0, o2dImageMapDatablock::TexCoords());
         o2dSceneObject::renderObject(viewArea, viewIntersection);
      }
      // Tells the scene that this object leaves quads in the batch.
      bool queuesQuads() const override { return true; }
   };

   // Gives each test a fresh scene and call recorder, with helpers that turn the recorded calls
   // into short texts to compare.
   class DebugDrawing : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         mGraph = make<o2dSceneGraph>("DebugScene");
      }

      void TearDown() override
      {
         // Console variables outlive a test, so the preferences changed here are emptied again;
         // otherwise a raised history limit would leak into later tests.
         for (const char* name : {"$pref::O2D::contactHistoryMax", "$pref::O2D::contactHistoryArrowLength",
                                  "$pref::O2D::contactHistorySolvedOnly"})
         {
            Con::setVariable(name, "");
         }
         ScriptSimTest::TearDown();
      }

      static void field(o2dSceneObject* object, const char* name, const char* value)
      {
         // The name goes through the string table because fields are looked up by interned name;
         // the null means no array index.
         object->setDataField(StringTable::insert(name), nullptr, value);
      }

      // A box of size (4, 2) at (10, 5) that receives collisions.
      o2dSceneObject* box(const char* name, F32 x = 10.0f, F32 y = 5.0f)
      {
         auto* object = make<o2dSceneObject>(name);
         mGraph->addToScene(object);
         object->setPosition(o2dVector(x, y));
         object->setSize(o2dVector(4.0f, 2.0f));
         field(object, "CollisionActiveReceive", "1");
         // Runs after position and size are set, so that the geometry derived from them is current
         // before the first draw.
         object->updateSpatialConfig(true);
         return object;
      }

      Texts draw(o2dSceneObject* object)
      {
         // Clears first, so the result holds this draw alone; begun, vertices and callsTo then
         // read the same calls until the next clear. The view reaches 100 units either way from
         // the origin, enough for every box placed here.
         mGL.calls.clear();
         const RectF view(-100.0f, -100.0f, 200.0f, 200.0f);
         object->renderObject(view, view);
         return mGL.calls;
      }

      Texts callsTo(const char* name) const { return mGL.callsTo(name); }

      // The number of glBegin calls of the primitive.
      size_t begun(U32 primitive) const
      {
         size_t count = 0;
         for (const std::string& call : mGL.callsTo("glBegin"))
         {
            // The whole text is compared, and each match adds 1: begun(2) counts the calls
            // recorded as "glBegin(2)".
            count += call == "glBegin(" + std::to_string(primitive) + ")";
         }
         return count;
      }

      // The vertices drawn, as "x y".
      Texts vertices() const
      {
         Texts points;
         for (const std::string& call : mGL.callsTo("glVertex2f"))
         {
            // Cuts the 11 characters of "glVertex2f(" and the closing bracket, 12 in all, then the
            // comma: "glVertex2f(8, 4)" becomes "8 4".
            std::string point = call.substr(11, call.size() - 12);
            point.erase(point.find(','), 1);
            points.push_back(point);
         }
         return points;
      }

      // One collision whose source contact is p, destination contact q, along normal.
      static o2dCollisionStatus contact(const o2dVector& p, const o2dVector& q, const o2dVector& normal,
                                        bool overlapped = false)
      {
         // Only the first contact pair is filled, to match the count of 1. The overlapped flag
         // decides the colour the contact is drawn in: red when set, green otherwise.
         o2dCollisionStatus status;
         status.collided = true;
         status.overlapped = overlapped;
         status.normal = normal;
         status.contactCount = 1;
         status.sourceContacts[0] = p;
         status.destinationContacts[0] = q;
         return status;
      }

      // Keeps adding calls until draw or a test clears them, so a test that renders without draw
      // has to clear the list itself.
      RecordingGL mGL;
      SimObjectPtr<o2dSceneGraph> mGraph;
   };

   // Mode n is bit n of the mask, so modes 1, 2 and 5 give 2 + 4 + 32 = 38, whether they come as
   // one text or as separate arguments. Valid modes run from 1 to 7; bit 0 is out of reach from
   // script.
   TEST_F(DebugDrawing, SetDebugOnAndOffTakeModesInOneArgumentOrMany)
   {
      o2dSceneObject* object = box("Shown");
      struct Case
      {
         const char* script;
         U32 before;
         U32 after;
         Texts messages;
      };
      // An invalid mode is skipped and the rest still applied: "-1 3" sets 8. Nine modes in one
      // text are refused by setDebugOn but accepted by setDebugOff, which clears bits 1 to 7 of
      // 255 and leaves 1.
      const Case cases[] = {
         {"Shown.setDebugOn(\"1 2\t5\");", 0, 38, {}},
         {"Shown.setDebugOn(1, 2, 5);", 0, 38, {}},
         {"Shown.setDebugOn(9);", 4, 4, {"o2dSceneObject::setDebugOn() - Invalid debug mode specified (9); skipped!"}},
         {"Shown.setDebugOn(\"-1 3\");", 0, 8,
          {"o2dSceneObject::setDebugOn() - Invalid debug mode specified (-1); skipped!"}},
         {"Shown.setDebugOn(\"1 2 3 4 5 6 7 1 2\");", 0, 0,
          {"o2dSceneObject::setDebugOn() - Invalid number of parameters!"}},
         {"Shown.setDebugOn(\"\");", 0, 0, {"o2dSceneObject::setDebugOn() - Invalid number of parameters!"}},
         {"Shown.setDebugOff(\"1 2 3 4 5 6 7 1 2\");", 255, 1, {}},
         {"Shown.setDebugOff(6, 8);", 66, 2,
          {"o2dSceneObject::setDebugOff() - Invalid debug mode specified (8); skipped!"}},
         {"Shown.setDebugOff(\"\");", 6, 6, {"o2dSceneObject::setDebugOff() - Invalid number of parameters!"}},
      };
      for (const Case& test : cases)
      {
         // Set directly so that each row starts from its own mask, whatever the row before left
         // behind.
         object->setDebugMask(test.before);
         ConsoleCapture capture;
         run(test.script);
         EXPECT_EQ(object->getDebugMask(), test.after) << test.script;
         EXPECT_EQ(capture.texts(), test.messages) << test.script;
      }
   }

   TEST_F(DebugDrawing, TheSceneMaskShowsBoundsOnEveryObjectAndTheBannerBitAloneNothing)
   {
      o2dSceneObject* first = box("First");
      o2dSceneObject* second = box("Second", -20.0f, 0.0f);
      // The value is a mask: 2 is the bit of mode 1. Neither object has a mask of its own, so what
      // is drawn comes from the scene alone.
      mGraph->setDataField(StringTable::insert("DebugRendering"), nullptr, "2");
      for (o2dSceneObject* object : {first, second})
      {
         draw(object);
         // One loop is the object's quad and the other its clip box. They coincide while the box
         // is not rotated, which is why the same four corners appear twice below.
         EXPECT_EQ(begun(LineLoop), 2U);
         EXPECT_EQ(callsTo("glDisable"), Texts({"glDisable(3042)"})) << "blending off";
      }
      draw(first);
      EXPECT_EQ(vertices(), Texts({"8 4", "12 4", "12 6", "8 6", "8 4", "12 4", "12 6", "8 6"}));
      EXPECT_EQ(callsTo("glColor3ub"), Texts({"glColor3ub(0, 255, 255)", "glColor3ub(0, 128, 128)"}));

      mGraph->setDataField(StringTable::insert("DebugRendering"), nullptr, "1");
      // Not a single GL call is expected, so even the blending state stays untouched when bit 0 is
      // the only one set, in the scene's mask or in the object's.
      EXPECT_TRUE(draw(first).empty());
      first->setDebugMask(1);
      mGraph->setDataField(StringTable::insert("DebugRendering"), nullptr, "0");
      EXPECT_TRUE(draw(first).empty());

      // Rotated by 90 degrees: the quad turns, the clip box around it stands upright.
      first->setDebugMask(2);
      first->setRotation(90.0f);
      // The corners and clip box are derived values and have to be brought up to date after the
      // rotation, before the draw.
      first->updateSpatialConfig(false);
      draw(first);
      const Texts drawn = vertices();
      ASSERT_EQ(drawn.size(), 8U);
      // The last four vertices are the clip box. A quarter turn swaps the half sides 2 and 1, so
      // around (10, 5) it spans 9 to 11 across and 3 to 7 down.
      EXPECT_EQ(Texts(drawn.begin() + 4, drawn.end()), Texts({"9 3", "11 3", "11 7", "9 7"}));
   }

   // Goes through the scene's renderView rather than draw, because the batch in which the quads
   // wait belongs to the scene.
   TEST_F(DebugDrawing, OverlaysLieOverTheQuadsTheirObjectQueued)
   {
      for (const F32 x : {0.0f, 10.0f})
      {
         auto* object = make<QueuedQuadObject>();
         mGraph->addToScene(object);
         object->setPosition(o2dVector(x, 0.0f));
         object->setSize(o2dVector(4.0f, 4.0f));
         object->setDebugMask(2);
      }
      mGraph->processTick();
      // Drops whatever was recorded before, so that only the calls of renderView are compared.
      mGL.calls.clear();
      o2dDebugStats stats{};
      mGraph->renderView(~0U, ~0U, stats, RectF(-50.0f, -50.0f, 100.0f, 100.0f));
      // 7 is GL's quad primitive and 2 its line loop. Each object's quad comes out before its own
      // two loops; a batch flushed only at the end would put both quads after all the loops.
      EXPECT_EQ(callsTo("glBegin"), Texts({"glBegin(7)", "glBegin(2)", "glBegin(2)", "glBegin(7)", "glBegin(2)",
                                           "glBegin(2)"}));
   }

   // Needs an object that has something to show in every mode: a parent to be mounted on, a mount
   // node, a world limit and a recorded contact.
   TEST_F(DebugDrawing, EveryOverlayDrawsInTheFixedOrderAndColours)
   {
      o2dSceneObject* parent = box("Parent", 0.0f, 0.0f);
      o2dSceneObject* child = box("Child", 20.0f, 0.0f);
      // A negative result would mean that the mount failed, and the mount lines checked at the end
      // would be absent.
      ASSERT_GE(child->mount(parent, o2dVector(1.0f, 0.0f), 0.0f, false, false, false, false), 0);
      child->addMountNode(o2dVector(0.0f, -1.0f));
      child->setWorldLimit(o2dSceneObject::WorldLimitClamp, o2dVector(-50.0f, -50.0f), o2dVector(50.0f, 50.0f),
                           false);
      child->updateSpatialConfig(true);
      run("Child.setDebugOn(1, 2, 3, 4, 5, 6, 7);");
      // This first draw lets the body start keeping contacts, since it records only while mode 6
      // is shown. The contact is added after it, and the second draw is the one that is checked.
      draw(child);
      child->getPhysics().recordContactHistory(contact({0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, -1.0f}, true));

      draw(child);
      EXPECT_EQ(callsTo("glColor3ub"), Texts({"glColor3ub(0, 255, 255)", "glColor3ub(0, 128, 128)",
                                              "glColor3ub(128, 0, 128)", "glColor3ub(0, 255, 0)",
                                              "glColor3ub(255, 255, 0)", "glColor3ub(255, 0, 0)",
                                              "glColor3ub(255, 0, 128)", "glColor3ub(255, 255, 255)"}));
      // The polygon's four vertex marks, then the overlapped contact in red.
      Texts marks(8, "");
      // Each vertex mark sets yellow and then green, so the four corners of the box give eight
      // calls in pairs.
      for (size_t i = 0; i < 8; i += 2)
      {
         marks[i] = "glColor3f(1, 1, 0)";
         marks[i + 1] = "glColor3f(0, 1, 0)";
      }
      marks.push_back("glColor3f(1, 0, 0)");
      EXPECT_EQ(callsTo("glColor3f"), marks);

      // The sort point's cross at the centre, 0.2 of the smaller side out (0.4).
      const Texts drawn = vertices();
      ASSERT_GE(drawn.size(), 12U);
      // The first eight vertices are the quad and the clip box, so the cross starts at index 8.
      // The smaller side is 2, and 0.2 of it gives the offset of 0.4 around (20, 0).
      EXPECT_EQ(Texts(drawn.begin() + 8, drawn.begin() + 12),
                Texts({"19.6 -0.4", "20.4 0.4", "19.6 0.4", "20.4 -0.4"}));
      // The mount lines end at the parent's link point (2, 0); the world limit closes the list.
      EXPECT_EQ(Texts(drawn.end() - 8, drawn.end()),
                Texts({"20 0", "2 0", "0 0", "2 0", "-50 -50", "50 -50", "50 50", "-50 50"}));
   }

   TEST_F(DebugDrawing, CollisionBoundsFollowTheDetectionMode)
   {
      o2dSceneObject* object = box("Bounds");
      // The bit of mode 5, the collision bounds, set alone so that every strip and loop counted
      // belongs to them.
      object->setDebugMask(1U << 5);
      // With the circle inscribed, its radius is half the longer side instead of reaching out to
      // the corners.
      field(object, "CollisionCircleSuperscribed", "0");
      struct Case
      {
         const char* mode;
         size_t strips;
         size_t loops;
      };
      // A loop for the polygon and one for each of its four vertex marks.
      const Case cases[] = {{"FULL", 1, 5}, {"CIRCLE", 1, 0}, {"POLYGON", 0, 5}, {"CUSTOM", 0, 0}};
      // The circle is one line strip and the polygon line loops, so counting the two primitives
      // tells which bounds were drawn. FULL shows both and CUSTOM neither.
      for (const Case& test : cases)
      {
         field(object, "CollisionDetectionMode", test.mode);
         draw(object);
         EXPECT_EQ(begun(LineStrip), test.strips) << test.mode;
         EXPECT_EQ(begun(LineLoop), test.loops) << test.mode;
      }

      // The circle of radius 2 (half the longer side): 360 one-degree segments from the point
      // below the centre round to it again.
      field(object, "CollisionDetectionMode", "CIRCLE");
      draw(object);
      const Texts drawn = vertices();
      // 360 segments need 361 points, as the last repeats the first.
      ASSERT_EQ(drawn.size(), 361U);
      EXPECT_EQ(drawn.front(), "10 7");
      const std::string last = drawn.back();
      // The closing point is computed from an angle and may differ from "10 7" by rounding, so it
      // is parsed and compared with a tolerance, not as text.
      const F32 x = std::stof(last.substr(0, last.find(' ')));
      const F32 y = std::stof(last.substr(last.find(' ') + 1));
      EXPECT_NEAR(x, 10.0f, 1e-3f);
      EXPECT_NEAR(y, 7.0f, 1e-3f);

      // Without collisions active either way, no bounds.
      field(object, "CollisionActiveReceive", "0");
      draw(object);
      EXPECT_TRUE(callsTo("glBegin").empty());
   }

   // The limit comes from a preference and is never below 1: an empty text, 0 and -4 all keep one
   // status. With a limit of 3, five records leave the last three.
   TEST_F(DebugDrawing, TheHistoryKeepsTheNewestStatusesUpToItsPreference)
   {
      o2dPhysics& body = box("Recorder")->getPhysics();
      struct Case
      {
         const char* most;
         U32 records;
         size_t kept;
      };
      const Case cases[] = {{"", 3, 1}, {"0", 3, 1}, {"-4", 2, 1}, {"3", 5, 3}};
      for (const Case& test : cases)
      {
         Con::setVariable("$pref::O2D::contactHistoryMax", test.most);
         body.setContactHistoryRecording(false);
         body.setContactHistoryRecording(true);
         for (U32 index = 0; index < test.records; index++)
         {
            // The index is stored as the x of the source contact, so that a status can be
            // recognised later by when it was recorded.
            body.recordContactHistory(contact({F32(index), 0.0f}, {}, {0.0f, 1.0f}));
         }
         ASSERT_EQ(body.getContactHistory().size(), test.kept) << test.most;
         EXPECT_EQ(body.getContactHistory().last().sourceContacts[0].x, F32(test.records - 1)) << "the newest last";
      }
      // Lowering the limit drops one and adds one per record; it never shrinks the history.
      Con::setVariable("$pref::O2D::contactHistoryMax", "1");
      body.recordContactHistory(contact({9.0f, 0.0f}, {}, {0.0f, 1.0f}));
      ASSERT_EQ(body.getContactHistory().size(), 3U);
      // The last case left the statuses 2, 3 and 4. Recording 9 under the lower limit drops just
      // the 2, so 3, 4 and 9 remain and 3 is now the oldest.
      EXPECT_EQ(body.getContactHistory().first().sourceContacts[0].x, 3.0f);
   }

   // The length asked for is 0.5, but the arrow, the square and the X are all drawn at 1, as the
   // coordinates below show.
   TEST_F(DebugDrawing, ArrowsAndBoxesAreAtLeastOneUnitLong)
   {
      o2dPhysics& body = box("Arrows")->getPhysics();
      Con::setVariable("$pref::O2D::contactHistoryArrowLength", "0.5");
      body.setContactHistoryRecording(true);
      body.recordContactHistory(contact({0.0f, 0.0f}, {4.0f, 4.0f}, {0.0f, -1.0f}));
      // The history is rendered directly, without draw, so the recorder is cleared by hand.
      mGL.calls.clear();
      body.renderContactHistory();
      EXPECT_EQ(begun(Lines), 1U) << "one batch";
      EXPECT_EQ(callsTo("glColor3f"), Texts({"glColor3f(0, 1, 0)"}));
      const Texts drawn = vertices();
      // Two vertices per line: three lines for the arrow, four for the square round the source
      // contact and two for the X over the destination contact, 18 in all.
      ASSERT_EQ(drawn.size(), 2U * (3 + 4 + 2));
      EXPECT_EQ(Texts(drawn.begin(), drawn.begin() + 2), Texts({"0 0", "0 -1"})) << "the arrow's shaft";
      // The arrow takes the first six vertices, so the square begins at index 6.
      EXPECT_EQ(Texts(drawn.begin() + 6, drawn.begin() + 8), Texts({"-1 -1", "1 -1"})) << "the square's first side";
      EXPECT_EQ(Texts(drawn.end() - 4, drawn.end()), Texts({"3 3", "5 5", "3 5", "5 3"})) << "the X";
      // The head's two strokes, 0.3 long, 30 degrees either side of the way back.
      const std::string stroke = drawn[3];
      EXPECT_NEAR(std::stof(stroke.substr(0, stroke.find(' '))), 0.15f, 1e-5f);
      EXPECT_NEAR(std::stof(stroke.substr(stroke.find(' ') + 1)), -1.0f + 0.3f * 0.8660254f, 1e-5f);
   }

   TEST_F(DebugDrawing, ContactsAreRecordedOnlyWhileShownAndLeavingTheModeEmptiesThem)
   {
      o2dSceneObject* sender = box("Sender", 0.0f, 0.0f);
      field(sender, "CollisionActiveSend", "1");
      o2dSceneObject* floor = box("Floor", 0.0f, 3.0f);
      field(floor, "Immovable", "1");
      // Puts the sender back and drops it again, so that every call makes one new collision. Its
      // lower side is at y = 1 and the floor's upper side at 2; at a speed of 100 the gap closes
      // in 0.01 s.
      const auto fall = [&]
      {
         sender->setPosition(o2dVector(0.0f, 0.0f));
         sender->getPhysics().setGrossLinearVelocity(o2dVector(0.0f, 100.0f));
         mGraph->interpolateTick(0.0f);
         mGraph->processTick();
      };

      fall();
      EXPECT_TRUE(sender->getPhysics().getContactHistory().empty()) << "not shown yet";

      run("Sender.setDebugOn(6);");
      // The draw comes between the change of mode and the fall so that the body is already
      // recording when the collision happens.
      draw(sender);
      fall();
      fall();
      // Two collisions were solved, but with the preference unset the limit is 1, so only the
      // second is left.
      ASSERT_EQ(sender->getPhysics().getContactHistory().size(), 1U) << "the latest solved collision";
      draw(sender);
      EXPECT_EQ(begun(Lines), 1U);

      run("Sender.setDebugOff(6);");
      // Drawn once more after the mode is switched off and before the history is checked, just as
      // after switching it on.
      draw(sender);
      EXPECT_TRUE(sender->getPhysics().getContactHistory().empty());
      EXPECT_FALSE(sender->getPhysics().recordsContactHistory());
      fall();
      EXPECT_TRUE(sender->getPhysics().getContactHistory().empty());

      // Unsolved collisions count only when the preference asks for them.
      field(sender, "CollisionPhysicsSend", "0");
      field(floor, "CollisionPhysicsReceive", "0");
      run("Sender.setDebugOn(6);");
      draw(sender);
      fall();
      EXPECT_TRUE(sender->getPhysics().getContactHistory().empty());
      // The preference takes effect at the next collision, without another change of mode or draw.
      Con::setVariable("$pref::O2D::contactHistorySolvedOnly", "0");
      fall();
      EXPECT_EQ(sender->getPhysics().getContactHistory().size(), 1U);
   }
}
