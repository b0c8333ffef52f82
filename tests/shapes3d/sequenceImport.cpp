// Sequence files imported into shapes: nodes mapped by name, keys appended, bad files refused.
#include "shapeFixture.h"

using namespace ShapeFiles;

namespace
{
   // Each test reads a shape, imports sequence bytes into it in place, and then looks at the
   // shape's arrays and the captured console lines.
   class SequenceImport : public ShapeTest
   {
   protected:
      // The simple shape with nodes root, arm and arm (or one arm).
      static Shape armShape(bool twoArms)
      {
         Shape desc = simpleShape();
         desc.names.push_back("arm");
         // A node is a name index and a parent index. Index 4 is the name just added, which relies
         // on simpleShape() having exactly four names.
         desc.nodes = {{0, -1}, {4, 0}};
         if (twoArms)
         {
            desc.nodes.push_back({4, 0});
         }
         // The sub-shape has its own node count, which must follow the node list.
         desc.subShapes[0].numNodes = S32(desc.nodes.size());
         return desc;
      }

      // A sequence file for nodes root, arm, arm whose sequence "wave" turns the second arm.
      static std::string waveFile(S32 version)
      {
         Shape file = armShape(true);
         file.names.push_back("wave");
         // One node with two keyframes needs two rotation keys. The 100 marks the second key so
         // that a test can find it after the import.
         file.nodeRotations = {{0, 0, 0, 32767}, {0, 0, 100, 32767}};
         file.nodeTranslations = {{0, 0, 0}, {0, 0, 0}};
         Sequence wave;
         wave.name = S32(file.names.size() - 1);
         wave.numKeyframes = 2;
         wave.rotation = {2};
         file.sequences = {wave};
         file.triggers = {{1, 0.5f}};
         file.sequences[0].numTriggers = 1;
         return writeSequences(file, version);
      }

      static bool import(TSShape& shape, const std::string& bytes)
      {
         MemoryStream stream(bytes);
         return shape.importSequences(stream);
      }
   };

   TEST_F(SequenceImport, RepeatedNodeNamesMapInOrder)
   {
      for (S32 version : {24, 21})
      {
         // The import changes the shape, so each version starts from a fresh one, itself written
         // as version 24 whatever the sequence file's version.
         const auto shape = read(armShape(true), 24);
         ASSERT_NE(shape, nullptr);
         ASSERT_TRUE(import(*shape, waveFile(version))) << version;
         ASSERT_EQ(shape->sequences.size(), 2u);
         const TSShape::Sequence& wave = shape->sequences[1];
         EXPECT_EQ(shape->getName(wave.nameIndex), std::string("wave"));
         // The file's second "arm" has to land on the shape's second "arm". A lookup that took the
         // first match by name would set bit 1 instead.
         EXPECT_TRUE(wave.rotationMatters.test(2));
         EXPECT_FALSE(wave.rotationMatters.test(1));
         // The keys follow the shape's own two.
         EXPECT_EQ(wave.baseRotation, 2);
         EXPECT_EQ(shape->nodeRotations.size(), 4u);
         // The shape's keys fill 0 and 1 and the file's follow at 2 and 3, so the marked second
         // key is at 3.
         EXPECT_EQ(shape->nodeRotations[3].z, 100);
         EXPECT_EQ(wave.firstTrigger, 0);
         EXPECT_EQ(shape->triggers.size(), 1u);
         // The name is stored as "wave", so this also shows that findName() ignores case.
         EXPECT_EQ(shape->findSequence(shape->findName("WAVE")), 1);
      }
   }

   TEST_F(SequenceImport, ANodeRepeatedMoreThanInTheShapeFails)
   {
      const auto shape = read(armShape(false), 24);
      ASSERT_NE(shape, nullptr);
      // The file has two nodes called "arm" and the shape one, so the second has nothing to map
      // to.
      EXPECT_FALSE(import(*shape, waveFile(24)));
      EXPECT_TRUE(printed("Sequence import failed: sequence node \"arm\" duplicated more in sequence than in shape."));
      EXPECT_EQ(shape->sequences.size(), 1u);
   }

   TEST_F(SequenceImport, AnUnknownNodeFailsAndLeavesTheNamesAsTheyWere)
   {
      Shape desc = simpleShape();
      desc.names.push_back("tail");
      desc.nodes = {{4, -1}};
      const auto shape = read(simpleShape(), 24);
      ASSERT_NE(shape, nullptr);
      const U32 names = shape->names.size();
      EXPECT_FALSE(import(*shape, writeSequences(desc, 24)));
      EXPECT_TRUE(printed("Sequence import failed:  sequence node \"tail\" not found in base shape."));
      // A refused import must not leave "tail", or another name from the file, in the shape's name
      // list.
      EXPECT_EQ(shape->names.size(), names);
   }

   TEST_F(SequenceImport, NewerFilesAreRefused)
   {
      const auto shape = read(simpleShape(), 24);
      ASSERT_NE(shape, nullptr);
      std::string bytes = waveFile(24);
      // The file's first byte holds the version, so this makes a version 25 file with an otherwise
      // unchanged body.
      bytes[0] = 25;
      EXPECT_FALSE(import(*shape, bytes));
      EXPECT_TRUE(printed("Sequence import failed:  shape exporter newer than running executable."));
   }

   TEST_F(SequenceImport, ScaleBasesMoveOnlyForSequencesThatScale)
   {
      Shape base = simpleShape();
      base.uniformScales = {1.0f};
      const auto shape = read(base, 24);
      ASSERT_NE(shape, nullptr);
      Shape file = simpleShape();
      file.uniformScales = {2.0f, 3.0f};
      file.sequences[0].flags = 0x01;
      file.sequences[0].scale = {0};
      Sequence still = simpleShape().sequences[0];
      file.sequences.push_back(still);
      ASSERT_TRUE(import(*shape, writeSequences(file, 24)));
      // The shape already holds one scale key, so the scaling sequence starts at 1. The other one
      // has no scale keys to find, and its base stays 0.
      EXPECT_EQ(shape->sequences[1].baseScale, 1);
      EXPECT_EQ(shape->sequences[2].baseScale, 0);
      EXPECT_EQ(shape->flags & TSShape::ScaleMask, U32(TSShape::UniformScale));
   }

   TEST_F(SequenceImport, BadFilesChangeNothing)
   {
      const auto shape = read(armShape(true), 24);
      ASSERT_NE(shape, nullptr);
      const std::string good = waveFile(24);
      std::vector<std::string> cases;
      // The cuts fall at 8, 37, 66 and so on. As 29 is not a multiple of four, they also land
      // inside words.
      for (size_t size = 8; size < good.size(); size += 29)
      {
         cases.push_back(good.substr(0, size));
      }
      // Keys past the appended arrays.
      Shape file = armShape(true);
      file.names.push_back("wave");
      Sequence wave;
      // Five keyframes for one node need five rotation keys, but the file carries the simple
      // shape's two.
      wave.numKeyframes = 5;
      wave.rotation = {1};
      file.sequences = {wave};
      cases.push_back(writeSequences(file, 24));
      for (const std::string& bytes : cases)
      {
         // All cases run against the same shape, so anything a failed import left behind would
         // show in the counts here.
         EXPECT_FALSE(import(*shape, bytes)) << bytes.size();
         EXPECT_EQ(shape->sequences.size(), 1u);
         EXPECT_EQ(shape->nodeRotations.size(), 2u);
      }
   }
}
