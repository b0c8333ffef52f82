#pragma once
// A game whose folder holds an empty main script: started, it runs nothing of its own, so each
// test's body is all that happens between the start-up and the shutdown.

#include "support/gameLife.h"

#include "platform/gameInterface.h"

#include <functional>

class StartedGameTest : public GameLifeTest
{
protected:
   void SetUp() override
   {
      GameLifeTest::SetUp();
      writeFile("main.cs", "");
   }

   // Lives a started game: the body runs between its start-up and its shutdown.
   LifeRecord liveStarted(const std::function<void()>& body)
   {
      return live(
         [&body]
         {
            const char* argv[] = {"orbrix"};
            Game->initialize(1, argv);
            body();
            Game->shutdown();
         });
   }
};
