/*
 * Checks that Host::showAlert writes its text to the error stream and returns an answer without
 * anyone pressing a button. The fixture clears the variables that could supply an answer or a
 * display, and puts the environment back afterwards. The answer then comes from
 * ORBRIX_ALERT_ANSWER if the alert has that button, and otherwise from the button that closes it.
 */
#include "support/savedEnvironment.h"

#include "host/hostAlert.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
   using Host::AlertAnswer;
   using Host::AlertButtons;

   // Alerts answered by configuration, with no display to show them on.
   class HostAlerts : public testing::Test
   {
   protected:
      void SetUp() override
      {
         // Without this, the settings of whoever runs the tests could open a real window or answer
         // the alert in advance.
         for (const char* name : {"ORBRIX_ALERT_ANSWER", "DISPLAY", "WAYLAND_DISPLAY"})
         {
            mEnvironment.unset(name);
         }
      }

      void TearDown() override
      {
         mEnvironment.restore();
      }

   private:
      SavedEnvironment mEnvironment;
   };
}

TEST_F(HostAlerts, AnAlertIsWrittenToTheErrorStream)
{
   testing::internal::CaptureStderr();
   Host::showAlert("Network Error", "Unable to initialize the network... aborting.", AlertButtons::OK);
   EXPECT_EQ(testing::internal::GetCapturedStderr(),
             "Network Error: Unable to initialize the network... aborting.\n");
}

TEST_F(HostAlerts, NobodyThereTakesTheClosingButton)
{
   testing::internal::CaptureStderr();
   EXPECT_EQ(Host::showAlert("t", "m", AlertButtons::OK), AlertAnswer::OK);
   // Cancel is the closing button wherever there is one; an alert with OK alone can only be closed
   // by OK.
   EXPECT_EQ(Host::showAlert("t", "m", AlertButtons::OKCancel), AlertAnswer::Cancel);
   EXPECT_EQ(Host::showAlert("t", "m", AlertButtons::RetryCancel), AlertAnswer::Cancel);
   // Ends the capture and drops the text, which only keeps the alerts out of the test output.
   testing::internal::GetCapturedStderr();
}

TEST_F(HostAlerts, TheConfiguredAnswerIsTakenWhenTheAlertOffersIt)
{
   struct Case
   {
      const char* configured;
      AlertButtons buttons;
      AlertAnswer answer;
   };
   // Upper and lower case are alike. An answer the alert does not offer falls back to the closing
   // button: "retry" on OKCancel gives Cancel, and "cancel" on an alert with OK alone gives OK.
   const Case cases[] = {
      {"ok", AlertButtons::OKCancel, AlertAnswer::OK},
      {"CANCEL", AlertButtons::OKCancel, AlertAnswer::Cancel},
      {"retry", AlertButtons::RetryCancel, AlertAnswer::Retry},
      {"cancel", AlertButtons::RetryCancel, AlertAnswer::Cancel},
      {"retry", AlertButtons::OKCancel, AlertAnswer::Cancel},
      {"ok", AlertButtons::RetryCancel, AlertAnswer::Cancel},
      {"cancel", AlertButtons::OK, AlertAnswer::OK},
   };
   testing::internal::CaptureStderr();
   for (const Case& c : cases)
   {
      setenv("ORBRIX_ALERT_ANSWER", c.configured, 1);
      EXPECT_EQ(Host::showAlert("t", "m", c.buttons), c.answer) << c.configured;
   }
   testing::internal::GetCapturedStderr();
}
