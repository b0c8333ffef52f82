/*
 * Tests saving and loading of chunk trees through the script functions saveChunkFile and
 * loadChunkFile, largely by comparing whole files byte for byte. Expected bytes are put together
 * from fileStart, record, header and textData, so a test can also build a file that saving would
 * not produce. The fixture gives the tests a scratch folder as writeable path, initialized chunk
 * mappings and an emptied console capture. A load goes from file name to resource to the id of the
 * root chunk, which is then looked up in the simulation. Printed lines are compared too, so the
 * order of calls within a test matters.
 */
#include "support/chunkRecords.h"
#include "support/scratchHome.h"
#include "support/simTestFixture.h"

#include "core/chunkFile.h"
#include "core/fileStream.h"
#include "sim/scriptObject.h"

#include <cstdlib>
#include <fstream>

using namespace ChunkRecords;

namespace
{
   class ChunkFiles : public SimTest
   {
   protected:
      void SetUp() override
      {
         SimTest::SetUp();
         ASSERT_TRUE(mHome.enter("orbrix-chunks"));
         mFolder = mHome.mRoot;
         // The files of the tests lie below this path; the test of refused saves picks a path
         // outside it on purpose.
         gResourceManager->setWriteablePath(mFolder.c_str());
         ChunkFile::initChunkMappings();
         // Setting up the mappings prints a line for each entry. Clearing after it lets a test
         // compare printed() with just its own messages.
         mCapture.clear();
      }

      void TearDown() override
      {
         // Set-up is undone in reverse: cached files are purged while the simulation still stands,
         // and the folder is left last.
         gResourceManager->purge();
         SimTest::TearDown();
         mHome.leave();
      }

      std::string path(const char* name) const { return mFolder + "/" + name; }

      // Written through the resource manager, which then knows the file.
      void writeFile(const char* name, const std::string& bytes) const
      {
         // The bytes may wait in the stream's buffer until it is destroyed at the end of this
         // method, so a load must come after the call has returned.
         FileStream stream;
         ASSERT_TRUE(gResourceManager->openFileForWrite(path(name).c_str(), stream));
         ASSERT_TRUE(stream.write(U32(bytes.size()), bytes.data()));
      }

      std::string readFile(const char* name) const
      {
         // Reads the file directly, past the resource manager and its cache. Binary mode keeps
         // line-end bytes as they are, and a file that cannot be opened gives an empty string.
         std::ifstream stream(path(name), std::ios::binary);
         return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
      }

      // Returns the script function's own answer, "1" for a saved tree and "0" for a failure, so
      // callers have to check it.
      std::string save(SimObject* root, const char* name) const
      {
         return callFunction({"saveChunkFile", root->getIdString(), path(name).c_str()});
      }

      // The root chunk of the file, or null.
      SimChunk* load(const char* name) const
      {
         // A failed load answers "0", which names no object, so the lookup and then the cast give
         // null.
         const std::string id = callFunction({"loadChunkFile", path(name).c_str()});
         return dynamic_cast<SimChunk*>(Sim::findObject(id.c_str()));
      }

      static TextChunk* makeText(const char* text)
      {
         TextChunk* chunk = make<TextChunk>();
         chunk->setText(text);
         return chunk;
      }

      ScratchHome mHome;
      std::string mFolder;
   };
}

TEST_F(ChunkFiles, TheMappingsFollowTheClassListAndChunkFilesBecomeAResourceType)
{
   mCapture.clear();
   // SetUp has already made the mappings once. The same four lines from this second call show that
   // a repeat does not list entries twice.
   ChunkFile::initChunkMappings();
   const std::vector<std::string> expected = {
      "Initializing chunk mappings...",
      "   o 'SCHK' maps to UnknownChunk",
      "   o 'TEXT' maps to TextChunk",
      "   o 'SCHK' maps to SimChunk",
   };
   EXPECT_EQ(printed(), expected);
   EXPECT_NE(gResourceManager->getCreateFunction("tree.chunk"), nullptr);

   SimChunk* known = SimChunk::createChunkFromFourCC(SimChunk::makeFourCC('T', 'E', 'X', 'T'));
   EXPECT_NE(dynamic_cast<TextChunk*>(known), nullptr);
   known->deleteObject();
   // 'SCHK' is in the list twice and the earlier entry wins, so the code creates an UnknownChunk.
   // This is why a plain SimChunk comes back from a file as UnknownChunk in the tests below.
   SimChunk* schk = SimChunk::createChunkFromFourCC(SimChunk::makeFourCC('S', 'C', 'H', 'K'));
   EXPECT_NE(dynamic_cast<UnknownChunk*>(schk), nullptr);
   schk->deleteObject();
}

TEST_F(ChunkFiles, ASavedTreeHasTheFormatsBytesAndLoadsAsTheMappedClasses)
{
   TextChunk* root = makeText("hi");
   SimChunk* child = make<SimChunk>();
   root->addObject(child);
   EXPECT_EQ(save(root, "tree.chunk"), "1");

   // The CRC of the child's empty data is the start value of the register.
   const std::string expected = fileStart() + record(2, "TEXT", textData("hi"), 1) + record(1, "SCHK", "", 0);
   EXPECT_EQ(readFile("tree.chunk"), expected);

   SimChunk* loaded = load("tree.chunk");
   ASSERT_NE(loaded, nullptr);
   TextChunk* text = dynamic_cast<TextChunk*>(loaded);
   ASSERT_NE(text, nullptr);
   EXPECT_STREQ(text->getText(), "hi");
   // The loaded root is put into the chunk file group, while its children hang below the root and
   // are registered as objects as well.
   EXPECT_EQ(loaded->getGroup(), Sim::getChunkFileGroup());
   ASSERT_EQ(loaded->size(), 1u);
   EXPECT_NE(dynamic_cast<UnknownChunk*>(loaded->at(0)), nullptr);
   EXPECT_TRUE(loaded->at(0)->isProperlyAdded());
}

TEST_F(ChunkFiles, TheHeaderCountsTakeTheFewestBitsTheirSizeAllows)
{
   // A text of 5 characters makes 13 data bytes (4 bits); one of 250 makes 258 (16 bits).
   for (const std::string& text : {std::string(), std::string(5, 'a'), std::string(250, 'b')})
   {
      TextChunk* root = makeText(text.c_str());
      ASSERT_EQ(save(root, "text.chunk"), "1");
      EXPECT_EQ(readFile("text.chunk"), fileStart() + record(2, "TEXT", textData(text), 0)) << text.size();
   }

   // 0 is the single bit 1; 15 the bits 0, 1 and four bits; 16 the bits 0, 0, 1 and eight bits.
   U8 bytes[8] = {};
   BitStream bits(bytes, sizeof(bytes));
   writeCount(bits, 0);
   writeCount(bits, 15);
   writeCount(bits, 16);
   EXPECT_EQ(bits.getBitPosition(), 1 + 6 + 11);
   // The lowest bit comes first. Bit 0 is the count 0; bits 1 and 2 are the prefix 0, 1 of the
   // count 15, whose value fills bits 3 to 6; bit 7 is the first 0 of the prefix for 16.
   EXPECT_EQ(bytes[0], 0x01 | 0x02 << 1 | 0x0F << 3 | 0x00 << 7);
   // The rest of that prefix, 0 and 1, gives 0x02, and the value 16 starts at bit 2, giving 0x40.
   // Its top two bits are 0 and fall into the next byte, for 18 bits in all.
   EXPECT_EQ(bytes[1], 0x02 | 0x10 << 2);
}

TEST_F(ChunkFiles, AnUnknownChunkIsKeptAndWrittenBackAsItCame)
{
   // The outer record has an unmapped code and version 3, and its child is an ordinary text. The
   // child must still be found after the data that nobody can interpret.
   const std::string original =
      fileStart() + record(3, "ABCD", "xyz", 1) + record(2, "TEXT", textData("Inner"), 0);
   writeFile("unknown.chunk", original);

   SimChunk* loaded = load("unknown.chunk");
   ASSERT_NE(loaded, nullptr);
   UnknownChunk* unknown = dynamic_cast<UnknownChunk*>(loaded);
   ASSERT_NE(unknown, nullptr);
   // The data is raw bytes with a separate length, so the string is built from both and not from a
   // terminator.
   EXPECT_EQ(std::string(reinterpret_cast<const char*>(unknown->getData()), unknown->getDataLength()), "xyz");
   // Two checks speak up in turn: the code has no mapping, and then version 3 is above the 1 that
   // the substituted UnknownChunk supports. The first message shows the code's characters in
   // reverse order.
   const std::vector<std::string> warnings = {
      "SimChunk::createChunkFromFourCC - encountered unknown fourCC 'DCBA'",
      "ChunkFile::loadInner - found a 'ABCD' chunk with version 3; highest supported version is 1. Treating "
      "as unknown chunk...",
   };
   EXPECT_EQ(printed(), warnings);
   ASSERT_EQ(loaded->size(), 1u);
   EXPECT_STREQ(static_cast<TextChunk*>(loaded->at(0))->getText(), "Inner");

   EXPECT_EQ(save(loaded, "again.chunk"), "1");
   // Equality of the whole file shows that code, version 3, data and child count were all kept,
   // and that the inner text was written again in its current form.
   EXPECT_EQ(readFile("again.chunk"), original);
}

TEST_F(ChunkFiles, ANewerVersionOfAKnownChunkIsKeptAsUnknown)
{
   // The code is mapped this time, so the version alone decides: 3 is above the 2 that TextChunk
   // supports. Just one warning is expected, and the data is not parsed as text.
   const std::string original = fileStart() + record(3, "TEXT", "future data", 0);
   writeFile("newer.chunk", original);
   SimChunk* loaded = load("newer.chunk");
   ASSERT_NE(dynamic_cast<UnknownChunk*>(loaded), nullptr);
   EXPECT_EQ(printed(),
             std::vector<std::string>{"ChunkFile::loadInner - found a 'TEXT' chunk with version 3; "
                                      "highest supported version is 2. Treating as unknown chunk..."});
   EXPECT_EQ(save(loaded, "again.chunk"), "1");
   EXPECT_EQ(readFile("again.chunk"), original);
}

TEST_F(ChunkFiles, AFirstVersionTextIsReadAsTheStreamsOwnString)
{
   U8 bytes[64] = {};
   BitStream bits(bytes, sizeof(bytes));
   bits.writeString("Old Text");
   // Only the bytes the bit stream has used so far become chunk data; the rest of the 64-byte
   // buffer is left out.
   const std::string data(reinterpret_cast<const char*>(bytes), bits.getPosition());
   writeFile("old.chunk", fileStart() + record(1, "TEXT", data, 0));

   TextChunk* loaded = dynamic_cast<TextChunk*>(load("old.chunk"));
   ASSERT_NE(loaded, nullptr);
   EXPECT_STREQ(loaded->getText(), "Old Text");
}

TEST_F(ChunkFiles, AMemberThatIsNoChunkIsSavedAsAnEmptyRecord)
{
   TextChunk* root = makeText("parent");
   ScriptObject* stranger = make<ScriptObject>();
   root->addObject(stranger);
   root->addObject(make<SimChunk>());
   EXPECT_EQ(save(root, "mixed.chunk"), "1");
   EXPECT_EQ(printed().front(),
             "ChunkFile::saveInner - got unexpected class 'ScriptObject' as child of object " +
                std::to_string(root->getId()) + "!");
   // The root counts two children, so the stranger still needs a record. An empty header takes its
   // place; without it the count would not match the records and the load would run past the end
   // of the file.
   EXPECT_EQ(readFile("mixed.chunk"), fileStart() + record(2, "TEXT", textData("parent"), 2) +
                                         header({0, 0, "", 0, 0}) + record(1, "SCHK", "", 0));

   SimChunk* loaded = load("mixed.chunk");
   ASSERT_NE(loaded, nullptr);
   // The empty record is loaded as a child too, so the number and order of the members survive
   // although the stranger's class does not.
   EXPECT_EQ(loaded->size(), 2u);
}

TEST_F(ChunkFiles, ACachedFileGivesItsRootUntilAPurgeReadsItAgain)
{
   EXPECT_EQ(save(makeText("cached"), "cached.chunk"), "1");
   SimChunk* first = load("cached.chunk");
   ASSERT_NE(first, nullptr);
   // The same pointer shows that the second call took the cached resource and did not build
   // another tree.
   EXPECT_EQ(load("cached.chunk"), first);

   gResourceManager->purge();
   SimChunk* second = load("cached.chunk");
   ASSERT_NE(second, nullptr);
   EXPECT_NE(second, first);
   // The purge drops the cached file but not the chunks made from it, so the first root is still
   // in the group beside the second.
   EXPECT_EQ(Sim::getChunkFileGroup()->size(), 2u);

   // The file only points at its root: a deleted root reads as 0.
   second->deleteObject();
   EXPECT_EQ(callFunction({"loadChunkFile", path("cached.chunk").c_str()}), "0");
}

TEST_F(ChunkFiles, FilesThatCannotBeSavedOrOpenedAreReported)
{
   ScriptObject* notAChunk = make<ScriptObject>();
   // An object that exists but is no chunk gets the same message as a name that finds nothing.
   EXPECT_EQ(callFunction({"saveChunkFile", notAChunk->getIdString(), path("a.chunk").c_str()}), "0");
   EXPECT_EQ(callFunction({"saveChunkFile", "NoSuchChunk", path("a.chunk").c_str()}), "0");

   TextChunk* root = makeText("x");
   const std::string outside = "/elsewhere/tree.chunk";
   EXPECT_EQ(callFunction({"saveChunkFile", root->getIdString(), outside.c_str()}), "0");

   EXPECT_EQ(callFunction({"loadChunkFile", path("missing.chunk").c_str()}), "0");
   // A file of another resource type is no chunk file either.
   gResourceManager->registerExtension(".other", [](Stream&) { return new ResourceInstance; });
   // The bytes are a valid chunk file, so the failure comes from the resource type that the
   // extension selects and not from the content.
   writeFile("tree.other", fileStart() + record(1, "SCHK", "", 0));
   EXPECT_EQ(callFunction({"loadChunkFile", path("tree.other").c_str()}), "0");

   const std::vector<std::string> expected = {
      std::string("writeChunkFile - Unable to locate root chunk '") + notAChunk->getIdString() + "'",
      "writeChunkFile - Unable to locate root chunk 'NoSuchChunk'",
      "ChunkFile::save - cannot open '" + outside + "' for write.",
      "writeChunkFile - Failed to save '" + std::string(root->getIdString()) + "' to '" + outside + "'",
      "loadChunkFile - failed to open '" + path("missing.chunk") + "'",
      "loadChunkFile - failed to open '" + path("tree.other") + "'",
   };
   EXPECT_EQ(printed(), expected);
}

TEST_F(ChunkFiles, DamagedFilesAreRefusedAndLeaveNoChunksBehind)
{
   const std::string text = record(2, "TEXT", textData("t"), 0);
   // Claims a million children while one record follows it. The load takes that record as the
   // first child and must stop at the second, so the reported byte is 8 for the file start plus
   // the lengths of both records.
   const std::string manyChildren = record(1, "SCHK", "", 1000000);
   std::string deep = fileStart();
   // The <= makes one record more than the limit, 1001 for a limit of 1000, each claiming a child.
   for (U32 level = 0; level <= ChunkFile::MaxNestingDepth; ++level)
   {
      deep += record(1, "SCHK", "", 1);
   }
   struct Damage
   {
      const char* name;
      std::string bytes;
      std::string error;
   };
   // The file start is 8 bytes, four of magic and four of version, hence the "byte 8" for a
   // damaged root. The single zero byte has no 1 bit to end a count's prefix and is reported as
   // damaged, not as cut short. In the last two text cases the words are a limit and a length: 100
   // characters are claimed where 3 follow, and 3 where 1 is allowed.
   const Damage cases[] = {
      {"empty", "", "ChunkFile::load - unexpected header value!"},
      {"magic", "OCHX" + word(2) + text, "ChunkFile::load - unexpected header value!"},
      {"no version", "OCHK", "ChunkFile::load - unexpected header value!"},
      {"version 0", fileStart(0) + text, "ChunkFile::load - encountered file header version from the past!"},
      {"version 1", fileStart(1) + text, "ChunkFile::load - encountered file header version from the past!"},
      {"version 3", fileStart(3) + text,
       "ChunkFile::load - encountered file header version from the future!"},
      {"no root", fileStart(), "ChunkFile::loadInner - the chunk record at byte 8 is cut short."},
      {"short header", fileStart() + text.substr(0, 3),
       "ChunkFile::loadInner - the chunk record at byte 8 is cut short."},
      {"empty header", fileStart() + std::string(1, '\0'),
       "ChunkFile::loadInner - the chunk header at byte 8 is damaged."},
      {"short data", fileStart() + text.substr(0, text.size() - 1),
       "ChunkFile::loadInner - the chunk record at byte 8 is cut short."},
      {"huge data length", fileStart() + header({1, 0x7FFFFFFF, "SCHK", 0, 0}),
       "ChunkFile::loadInner - the chunk record at byte 8 is cut short."},
      {"missing children", fileStart() + manyChildren + text,
       "ChunkFile::loadInner - the chunk record at byte " +
          std::to_string(8 + manyChildren.size() + text.size()) + " is cut short."},
      {"text past its data", fileStart() + record(2, "TEXT", word(100) + word(100) + "abc", 0),
       "ChunkFile::loadInner - the data of the 'TEXT' chunk at byte 8 is damaged."},
      {"text longer than its limit", fileStart() + record(2, "TEXT", word(1) + word(3) + "abc", 0),
       "ChunkFile::loadInner - the data of the 'TEXT' chunk at byte 8 is damaged."},
      {"too deep", deep, "ChunkFile::loadInner - chunks are nested deeper than 1000 levels."},
   };
   for (const Damage& damage : cases)
   {
      writeFile("damaged.chunk", damage.bytes);
      // Taken just before the load, so objects created by it get ids from here on and can be
      // searched for afterwards.
      const SimObjectId firstId = Sim::takeNextObjectId();
      mCapture.clear();
      EXPECT_EQ(callFunction({"loadChunkFile", path("damaged.chunk").c_str()}), "0") << damage.name;
      // Guards the index of the last line but one. Loading may print warnings earlier, so only the
      // final two lines are compared.
      ASSERT_GE(printed().size(), 2u) << damage.name;
      EXPECT_EQ(printed()[printed().size() - 2], damage.error) << damage.name;
      EXPECT_EQ(printed().back(), "loadChunkFile - failed to open '" + path("damaged.chunk") + "'")
         << damage.name;
      // Twice the nesting limit covers the deepest case, where about a thousand chunks exist
      // before the load gives up.
      for (SimObjectId id = firstId; id < firstId + 2 * ChunkFile::MaxNestingDepth; ++id)
      {
         ASSERT_EQ(Sim::findObjectById(id), nullptr) << damage.name << ": object " << id << " is left";
      }
      EXPECT_EQ(Sim::getChunkFileGroup()->size(), 0u) << damage.name;
   }
}
