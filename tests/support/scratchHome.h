#pragma once
// A fresh folder under /tmp for one test: while it is entered, the process's current directory,
// HOME, XDG_DATA_HOME and TMPDIR point into it; leaving puts the current directory back and
// removes the folder with everything in it.

#include "host/hostFileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class ScratchHome
{
public:
   // The folder is "/tmp/<prefix>-XXXXXX"; false when it cannot be made.
   bool enter(const char* prefix)
   {
      std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
      if (mkdtemp(pattern.data()) == nullptr)
      {
         return false;
      }
      mRoot = pattern;
      mPreviousDirectory = std::filesystem::current_path();
      std::filesystem::create_directories(mRoot + "/home");
      std::filesystem::create_directories(mRoot + "/tmp");
      setenv("HOME", (mRoot + "/home").c_str(), 1);
      setenv("XDG_DATA_HOME", (mRoot + "/data").c_str(), 1);
      setenv("TMPDIR", (mRoot + "/tmp").c_str(), 1);
      // Through the engine, which keeps the current directory it last set.
      return Host::setCurrentDirectory(mRoot.c_str());
   }

   void leave()
   {
      Host::setCurrentDirectory(mPreviousDirectory.c_str());
      std::error_code ignored;
      std::filesystem::remove_all(mRoot, ignored);
   }

   std::string path(const std::string& relative) const { return mRoot + "/" + relative; }

   std::string readFile(const std::string& relative) const
   {
      std::ifstream stream(path(relative), std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
   }

   std::string mRoot;

private:
   std::filesystem::path mPreviousDirectory;
};
