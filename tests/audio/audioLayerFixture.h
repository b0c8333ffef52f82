#pragma once
// The audio layer over OpenAL Soft's null output, in a scratch game folder whose files the
// resource manager knows. The driver starts with each test and stops after it.

#include "support/scratchHome.h"
#include "support/consoleCapture.h"
#include "support/scriptSimTest.h"
#include "support/wavImages.h"

#include "audio/audio.h"
#include "audio/audioBuffer.h"
#include "audio/audioSourceLayer.h"
#include "audio/openALTable.h"
#include "core/resManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class AudioLayerTest : public ScriptSimTest
{
protected:
   void SetUp() override
   {
      ScriptSimTest::SetUp();
      ASSERT_TRUE(mFolder.enter("orbrix-audio"));
   }

   void TearDown() override
   {
      stopAudioDriver();
      ScriptSimTest::TearDown();
      mFolder.leave();
   }

   static std::string result(const std::string& script)
   {
      run(script);
      return variable("$result");
   }

   std::vector<std::string> printed() const { return mCapture.texts(); }

   void writeFile(const std::string& relative, const std::string& contents)
   {
      std::filesystem::create_directories(std::filesystem::path(mFolder.path(relative)).parent_path());
      std::ofstream(mFolder.path(relative), std::ios::binary) << contents;
   }

   static std::string testData(const std::string& relative)
   {
      std::ifstream file(std::string(std::getenv("ORBRIX_TEST_DATA")) + "/" + relative, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(file), {});
   }

   // Makes the folder's files known and starts the driver, as a game's scripts do.
   void start()
   {
      gResourceManager->addPath(mFolder.mRoot.c_str(), true);
      ASSERT_EQ(run("return OpenALInitDriver();"), "1");
      mCapture.clear();
   }

   ScratchHome mFolder;
   ConsoleCapture mCapture;
};
