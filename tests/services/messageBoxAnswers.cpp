/*
 * Checks the result codes of the script function messageBox when the answer comes from an
 * environment variable. The fixture takes away that variable and both display variables, so the
 * box cannot wait for a real user. The test then walks a table, setting or clearing the answer for
 * each row and comparing the returned code.
 */
#include "support/savedEnvironment.h"
#include "support/scriptSimTest.h"

#include "windows/winPlatformState.h"

#include <cstdlib>
#include <string>

namespace
{
   // Message boxes answered by configuration, with no display to show them on.
   class MessageBoxAnswers : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         for (const char* name : {"ORBRIX_ALERT_ANSWER", "DISPLAY", "WAYLAND_DISPLAY"})
         {
            mEnvironment.unset(name);
         }
      }

      void TearDown() override
      {
         // Puts the variables back for the tests that follow in this process.
         mEnvironment.restore();
         ScriptSimTest::TearDown();
      }

   private:
      SavedEnvironment mEnvironment;
   };
}

TEST_F(MessageBoxAnswers, ButtonNamesAndAnswersGiveTheResultCodes)
{
   const struct
   {
      // An answer naming a button the box does not have counts as its closing button: "yes" on
      // OkCancel gives 2.
      const char* answer;
      const char* call;
      // Compared as text because script calls return strings. In these rows 1 accepts, 2 cancels,
      // 3 retries and 4 declines to save.
      const char* code;
   } cases[] = {
      // Without a configured answer the box takes its closing button.
      {nullptr, "messageBox(\"t\", \"m\", \"Ok\")", "1"},
      {nullptr, "messageBox(\"t\", \"m\", \"OkCancel\")", "2"},
      {nullptr, "messageBox(\"t\", \"m\", \"SaveDontSave\")", "4"},
      {nullptr, "messageBox(\"t\", \"m\", \"SaveDontSaveCancel\")", "2"},
      // The buttons name in any case; a missing or unknown one shows OK and Cancel.
      {"ok", "messageBox(\"t\", \"m\", \"oKcAnCeL\")", "1"},
      {"cancel", "messageBox(\"t\", \"m\", \"OKCANCEL\")", "2"},
      {"cancel", "messageBox(\"t\", \"m\")", "2"},
      {"cancel", "messageBox(\"t\", \"m\", \"Whatever\", \"Nothing\")", "2"},
      {"retry", "messageBox(\"t\", \"m\", \"Nonsense\")", "2"},
      {"retry", "messageBox(\"t\", \"m\", \"RetryCancel\", \"stop\")", "3"},
      {"no", "messageBox(\"t\", \"m\", \"SaveDontSave\", \"Question\")", "4"},
      {"yes", "messageBox(\"t\", \"m\", \"SaveDontSave\")", "1"},
      {"no", "messageBox(\"t\", \"m\", \"SaveDontSaveCancel\", \"Warning\")", "4"},
      {"cancel", "messageBox(\"t\", \"m\", \"SaveDontSaveCancel\")", "2"},
      {"yes", "messageBox(\"t\", \"m\", \"OkCancel\")", "2"},
   };
   for (const auto& c : cases)
   {
      if (c.answer)
      {
         setenv("ORBRIX_ALERT_ANSWER", c.answer, 1);
      }
      else
      {
         // Clears what an earlier row may have set, so the rows do not depend on their order.
         unsetenv("ORBRIX_ALERT_ANSWER");
      }
      // The "-" stands in for a null answer, which must not be streamed as a C string.
      EXPECT_EQ(run(std::string("return ") + c.call + ";"), c.code)
         << (c.answer ? c.answer : "-") << " " << c.call;
      EXPECT_FALSE(winState.menuActive);
   }
}
