#include "support/scratchHome.h"
#include "support/scriptSimTest.h"

#include "sim/simEvent.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace
{
   class ShellExecuteCalls : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         run("$done = \"\"; function onExecuteDone(%ended) { $done = $done @ %ended; }");
      }

      // Waits, without stepping, until the worker posted its report: the first event of this
      // start of the simulation.
      static void waitForReport()
      {
         for (int i = 0; i < 20000 && !Sim::isEventPending(1); i++)
         {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
         }
         ASSERT_TRUE(Sim::isEventPending(1));
      }

      // Steps the simulation until the callback came; a program that never reports fails the
      // test instead of hanging it.
      static void stepUntilDone()
      {
         for (int i = 0; i < 20000 && variable("$done").empty(); i++)
         {
            Sim::advanceTime(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
         }
      }
   };

   TEST_F(ShellExecuteCalls, AProgramThatEndsReportsOnALaterStep)
   {
      EXPECT_EQ(run("return shellExecute(\"/bin/true\");"), "1");
      // The worker has seen the end and posted its report, which waits for the next step.
      waitForReport();
      EXPECT_EQ(variable("$done"), "");
      stepUntilDone();
      EXPECT_EQ(variable("$done"), "1");
   }

   TEST_F(ShellExecuteCalls, ArgumentsAndDirectoryReachTheProgram)
   {
      ScratchHome home;
      ASSERT_TRUE(home.enter("orbrix-shell"));
      const std::string directory = home.mRoot;
      const std::string script =
         "return shellExecute(\"/usr/bin/touch\", \"made \\\"two words\\\"\", \"" + directory + "\");";
      EXPECT_EQ(run(script.c_str()), "1");
      stepUntilDone();
      EXPECT_EQ(variable("$done"), "1");
      EXPECT_TRUE(std::filesystem::exists(directory + "/made"));
      EXPECT_TRUE(std::filesystem::exists(directory + "/two words"));
      home.leave();
   }

   TEST_F(ShellExecuteCalls, AProgramThatCannotStartGivesFalseAndNoCallback)
   {
      EXPECT_EQ(run("return shellExecute(\"/nonexistent/program\");"), "0");
      EXPECT_EQ(run("return shellExecute(\"/bin/true\", \"\", \"/nonexistent/directory\");"), "0");
      for (int i = 0; i < 5; i++)
      {
         Sim::advanceTime(1);
      }
      EXPECT_EQ(variable("$done"), "");
      EXPECT_TRUE(printed().empty());
   }

   TEST_F(ShellExecuteCalls, AReportPendingAtShutdownStillFreesTheWorker)
   {
      EXPECT_EQ(run("return shellExecute(\"/bin/true\");"), "1");
      waitForReport();
      Sim::shutdown();
      Sim::init();
      EXPECT_EQ(variable("$done"), "");
   }
}
