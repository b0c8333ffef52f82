/*
 * Checks that Host lets one holder at a time claim a named lock, kept as a file in XDG_RUNTIME_DIR
 * or, without that variable, in /tmp. A claim gives a non-negative handle to be released later, or
 * one of two codes: held already, or unavailable. The fixture points the variable into the scratch
 * folder and restores it afterwards, since the environment belongs to the whole process.
 */
#include "support/scratchFolder.h"

#include "host/hostInstanceLock.h"

#include <filesystem>

namespace
{
   class SingleInstanceLock : public ScratchFolder
   {
   protected:
      void SetUp() override
      {
         // Has to come first: path() needs the root folder that the base class creates.
         ScratchFolder::SetUp();
         const char* previous = std::getenv("XDG_RUNTIME_DIR");
         // An unset variable and an empty one are different states, so the text alone couldn't
         // restore both.
         mHadRuntimeDirectory = previous != nullptr;
         mRuntimeDirectory = previous != nullptr ? previous : "";
         useRuntimeDirectory("run");
      }

      void TearDown() override
      {
         if (mHadRuntimeDirectory)
         {
            setenv("XDG_RUNTIME_DIR", mRuntimeDirectory.c_str(), 1);
         }
         else
         {
            unsetenv("XDG_RUNTIME_DIR");
         }
         ScratchFolder::TearDown();
      }

      void useRuntimeDirectory(const std::string& name)
      {
         std::filesystem::create_directories(path(name));
         setenv("XDG_RUNTIME_DIR", path(name).c_str(), 1);
      }

   private:
      bool mHadRuntimeDirectory = false;
      std::string mRuntimeDirectory;
   };
}

TEST_F(SingleInstanceLock, ASecondClaimInTheSameRuntimeDirectoryFailsUntilTheFirstIsReleased)
{
   const S32 first = Host::claimInstanceLock("ZodIvozir");
   ASSERT_GE(first, 0);
   EXPECT_TRUE(std::filesystem::exists(path("run/ZodIvozir")));
   // The second claim comes from the same process, so a lock that only shuts out other processes
   // would not pass.
   EXPECT_EQ(Host::claimInstanceLock("ZodIvozir"), Host::InstanceLockHeld);

   Host::releaseInstanceLock(first);
   const S32 again = Host::claimInstanceLock("ZodIvozir");
   EXPECT_GE(again, 0);
   Host::releaseInstanceLock(again);
}

TEST_F(SingleInstanceLock, NamesAndRuntimeDirectoriesAreIndependent)
{
   const S32 game = Host::claimInstanceLock("ZodIvozir");
   const S32 other = Host::claimInstanceLock("OtherName");
   useRuntimeDirectory("otherRun");
   // "ZodIvozir" is still held in "run", yet the same name in another directory is a separate file
   // and can be claimed.
   const S32 otherDirectory = Host::claimInstanceLock("ZodIvozir");
   EXPECT_GE(game, 0);
   EXPECT_GE(other, 0);
   EXPECT_GE(otherDirectory, 0);
   for (S32 lock : {game, other, otherDirectory})
   {
      Host::releaseInstanceLock(lock);
   }
}

TEST_F(SingleInstanceLock, WithoutARuntimeDirectoryTheLockLivesInTmp)
{
   unsetenv("XDG_RUNTIME_DIR");
   // /tmp is shared with other test runs, so the process id keeps the names apart. The file lies
   // outside the scratch folder and has to be removed by hand.
   const std::string name = "orbrix-lock-test-" + std::to_string(getpid());
   const S32 lock = Host::claimInstanceLock(name.c_str());
   ASSERT_GE(lock, 0);
   EXPECT_TRUE(std::filesystem::exists("/tmp/" + name));
   Host::releaseInstanceLock(lock);
   std::filesystem::remove("/tmp/" + name);
}

TEST_F(SingleInstanceLock, NamesThatAreNoPlainFileNameAreRefused)
{
   for (const char* name : {"", ".", "..", "../escape", "a/b"})
   {
      EXPECT_EQ(Host::claimInstanceLock(name), Host::InstanceLockUnavailable) << name;
   }
   EXPECT_EQ(Host::claimInstanceLock(nullptr), Host::InstanceLockUnavailable);
   // Joined to the "run" directory, "../escape" would have landed here.
   EXPECT_FALSE(std::filesystem::exists(path("escape")));
}

TEST_F(SingleInstanceLock, ALinkPlantedUnderTheNameIsNotFollowed)
{
   writeFile("target", "keep");
   std::filesystem::create_symlink(path("target"), path("run/ZodIvozir"));
   // The claim has to fail without opening the link's target for writing, so the target keeps its
   // text.
   EXPECT_EQ(Host::claimInstanceLock("ZodIvozir"), Host::InstanceLockUnavailable);
   EXPECT_EQ(readFile("target"), "keep");
}

TEST_F(SingleInstanceLock, ARuntimeDirectoryThatDoesNotExistMakesNoLockAndNoClaimOfAnotherCopy)
{
   setenv("XDG_RUNTIME_DIR", path("missing").c_str(), 1);
   // Unavailable differs from held, so a caller doesn't mistake a missing directory for another
   // running copy.
   EXPECT_EQ(Host::claimInstanceLock("ZodIvozir"), Host::InstanceLockUnavailable);
}
