#pragma once
// The telnet console: remote access to the console with a read/write and a read-only password.
// Only its settings and its listening socket exist; nothing accepts connections there. There is
// at most one, reached through gTelnetConsole while it lives.

#include "net/net.h"
#include "platform/types.h"

class TelnetConsole
{
public:
   static constexpr U32 MaxPasswordLength = 32;

   // Becomes the telnet console of the program.
   TelnetConsole();
   ~TelnetConsole();
   TelnetConsole(const TelnetConsole&) = delete;
   TelnetConsole& operator=(const TelnetConsole&) = delete;

   // A port equal to the current one changes nothing. Otherwise the console listens on port
   // (not at all for 0 or -1) and takes the passwords, each cut to 32 characters.
   void setTelnetParameters(S32 port, const char* consolePassword, const char* listenPassword,
                            bool remoteEcho);

   bool isListening() const { return mAcceptSocket != InvalidSocket; }

private:
   NetSocket mAcceptSocket = InvalidSocket;
   S32 mPort = 0;
   bool mRemoteEcho = false;
   char mConsolePassword[MaxPasswordLength + 1] = {};
   char mListenPassword[MaxPasswordLength + 1] = {};
};

extern TelnetConsole* gTelnetConsole;
