#pragma once
// A fresh folder per test, removed afterwards. The process's current directory, HOME,
// XDG_DATA_HOME and TMPDIR point into it while the test runs, and the string table exists.

#include "core/stringTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class ScratchFolder : public testing::Test
{
protected:
   void SetUp() override
   {
      char pattern[] = "/tmp/orbrix-platform-XXXXXX";
      ASSERT_NE(mkdtemp(pattern), nullptr);
      mRoot = pattern;
      mPreviousDirectory = std::filesystem::current_path();
      std::filesystem::create_directories(mRoot + "/home");
      std::filesystem::create_directories(mRoot + "/tmp");
      setenv("HOME", (mRoot + "/home").c_str(), 1);
      setenv("XDG_DATA_HOME", (mRoot + "/data").c_str(), 1);
      setenv("TMPDIR", (mRoot + "/tmp").c_str(), 1);
      std::filesystem::current_path(mRoot);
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
      std::filesystem::current_path(mPreviousDirectory);
      std::error_code ignored;
      std::filesystem::remove_all(mRoot, ignored);
   }

   std::string path(const std::string& relative) const { return mRoot + "/" + relative; }

   void writeFile(const std::string& relative, const std::string& contents) const
   {
      std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
      std::ofstream(path(relative), std::ios::binary) << contents;
   }

   std::string readFile(const std::string& relative) const
   {
      std::ifstream stream(path(relative), std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
   }

   std::string mRoot;
   std::filesystem::path mPreviousDirectory;
   // False for a test program whose string table lives as long as the process.
   bool mOwnsStringTable = true;
};
