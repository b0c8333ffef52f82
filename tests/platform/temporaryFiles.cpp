/*
 * Checks how Platform picks its temporary directory, creates temporary files and draws random
 * numbers, inside a scratch folder with the millisecond clock held still. The held clock fixes one
 * field of each file name, so nameFor can rebuild the name that belongs to a given random value.
 * Tests use that to occupy names in advance and to recognise the ones handed back. The directory
 * is steered through TMPDIR.
 */
#include "support/scratchFolder.h"

#include "host/hostClock.h"
#include "math/mRandom.h"
#include "platform/platformFileSystem.h"
#include "platform/platformPaths.h"

#include <cstdio>
#include <regex>
#include <set>
#include <string>

namespace
{
   // Printed as 1234abcd in file names; the shape pattern below spells that out, so the two change
   // together.
   constexpr U64 HeldMilliseconds = 0x1234ABCD;

   class TemporaryFiles : public ScratchFolder
   {
   protected:
      void SetUp() override
      {
         ScratchFolder::SetUp();
         initRandomGenerators();
         HostClock::setMillisecondSource([]() -> U64 { return HeldMilliseconds; });
      }

      void TearDown() override
      {
         // Put back before the base class cleans up, or later tests in the process would read a
         // clock that stands still.
         HostClock::setMillisecondSource(nullptr);
         ScratchFolder::TearDown();
      }

      // Builds the full path expected for one random value: 77 gives tmp/ogb.1234abcd.4d.tmp.
      std::string nameFor(U32 random) const
      {
         char name[64];
         std::snprintf(name, sizeof(name), "ogb.%08x.%02x.tmp", static_cast<U32>(HeldMilliseconds), random);
         return path("tmp/") + name;
      }
   };

   TEST_F(TemporaryFiles, TheDirectoryIsTheSystemsWhenItExists)
   {
      EXPECT_STREQ(Platform::getTemporaryDirectory(), path("tmp").c_str());
      // Nothing creates "gone", so the scratch root must come back instead. The second call also
      // shows that TMPDIR is read again and not remembered.
      setenv("TMPDIR", path("gone").c_str(), 1);
      EXPECT_STREQ(Platform::getTemporaryDirectory(), mRoot.c_str());
   }

   TEST_F(TemporaryFiles, NamesAreNewFilesInTheTemporaryDirectory)
   {
      const std::regex shape(path("tmp") + "/ogb\\.1234abcd\\.[0-9a-f]{2}\\.tmp");
      std::set<std::string> names;
      for (int i = 0; i < 20; ++i)
      {
         const char* name = Platform::getTemporaryFileName();
         ASSERT_NE(name, nullptr);
         EXPECT_TRUE(std::regex_match(name, shape)) << name;
         // The file is made as the name is chosen, so a second call cannot choose it again.
         EXPECT_TRUE(Platform::isFile(name));
         EXPECT_EQ(Platform::getFileSize(name), 0);
         // The set stores a copy of the text, and second is false when the name was there before.
         EXPECT_TRUE(names.insert(name).second) << name;
      }
   }

   TEST_F(TemporaryFiles, TakenNamesAndLinksAreNeverReturned)
   {
      // Every random field but a few is taken: most by files, some by links that point at
      // files an attacker would like written.
      const std::set<U32> free = {3, 77, 128, 200, 254};
      for (U32 random = 0; random < 255; ++random)
      {
         if (free.count(random) != 0)
         {
            continue;
         }
         // Multiples of ten become dangling links, except 200, which is free. Opening such a link
         // for creation would follow it and make the victim file.
         if (random % 10 == 0)
         {
            std::filesystem::create_symlink(path("victim" + std::to_string(random)), nameFor(random));
         }
         else
         {
            writeFile("tmp/" + std::filesystem::path(nameFor(random)).filename().string(), "taken");
         }
      }
      const char* firstName = Platform::getTemporaryFileName();
      const char* secondName = Platform::getTemporaryFileName();
      ASSERT_NE(firstName, nullptr);
      ASSERT_NE(secondName, nullptr);
      // Copied only after both calls, so the comparison also needs the second call to leave the
      // first name's text alone.
      const std::string first = firstName;
      const std::string second = secondName;
      EXPECT_NE(first, second);
      for (const std::string& name : {first, second})
      {
         bool isFree = false;
         for (U32 random : free)
         {
            isFree = isFree || name == nameFor(random);
         }
         EXPECT_TRUE(isFree) << name;
      }
      for (U32 random = 0; random < 255; random += 10)
      {
         EXPECT_FALSE(std::filesystem::exists(path("victim" + std::to_string(random))));
      }
      EXPECT_EQ(readFile("tmp/" + std::filesystem::path(nameFor(1)).filename().string()), "taken");

      for (U32 random : free)
      {
         // Append mode creates the names still free and leaves the two already made as they are.
         std::ofstream(nameFor(random), std::ios::app).flush();
      }
      // With every name taken and the clock held still, it gives up instead of spinning.
      EXPECT_EQ(Platform::getTemporaryFileName(), nullptr);
   }

   TEST_F(TemporaryFiles, AnUnwritableDirectoryGivesNoName)
   {
      // Nobody, not even the superuser, makes files in /proc.
      setenv("TMPDIR", "/proc", 1);
      EXPECT_EQ(Platform::getTemporaryFileName(), nullptr);
   }

   TEST_F(TemporaryFiles, RandomValuesLieBetweenZeroAndOne)
   {
      for (int i = 0; i < 1000; ++i)
      {
         // Both bounds are strict: a draw of exactly 0 or 1 fails.
         const F32 value = Platform::getRandom();
         EXPECT_GT(value, 0.0f);
         EXPECT_LT(value, 1.0f);
      }
   }
}
