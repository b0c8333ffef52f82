/*
 * Drives a telnet console through the script call telnetSetParameters and probes its port with
 * real connections: open after the call, undisturbed by an identical call, closed by port 0.
 */
#include "support/scriptRunFixture.h"
#include "support/loopbackClient.h"

#include "console/telnetConsole.h"

#include <string>
#include <vector>

namespace
{
   TEST_F(ScriptRunTest, TheTelnetConsoleListensOnItsPortUntilThePortChanges)
   {
      TelnetConsole console;
      const uint16_t port = LoopbackClient::freePort();
      const std::string setPort = "telnetSetParameters(" + std::to_string(port) + ", \"rw\", \"ro\");";
      run(setPort.c_str());
      EXPECT_TRUE(console.isListening());
      EXPECT_TRUE(LoopbackClient(port).isConnected());
      // The listener is bound to one loopback address, so another address of the same machine is
      // refused.
      EXPECT_FALSE(LoopbackClient(port, "127.0.0.2").isConnected());

      mCapture.clear();
      run(setPort.c_str());
      EXPECT_EQ(printed(), std::vector<std::string>{});
      EXPECT_TRUE(console.isListening());

      run("telnetSetParameters(0, \"\", \"\", true);");
      EXPECT_FALSE(console.isListening());
      EXPECT_FALSE(LoopbackClient(port).isConnected());
   }
}
