#pragma once
// A fresh folder per test, removed afterwards. The process's current directory, HOME,
// XDG_DATA_HOME and TMPDIR point into it while the test runs, and the string table exists.

#include "core/stringTable.h"
#include "support/scratchHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class ScratchFolder : public testing::Test, protected ScratchHome
{
protected:
   void SetUp() override
   {
      ASSERT_TRUE(enter("orbrix-platform"));
      if (mOwnsStringTable)
      {
         StringTable::create();
      }
   }

   void TearDown() override
   {
      if (mOwnsStringTable)
      {
         StringTable::destroy();
      }
      leave();
   }

   void writeFile(const std::string& relative, const std::string& contents) const
   {
      std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
      std::ofstream(path(relative), std::ios::binary) << contents;
   }

   // False for a test program whose string table lives as long as the process.
   bool mOwnsStringTable = true;
};
