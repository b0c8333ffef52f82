/*
 * Keeps the telnet console's port, passwords and listening socket, and lets scripts change them.
 * The script function reaches the live object through gTelnetConsole, which the constructor sets
 * and the destructor clears, and does nothing while that is null.
 */
#include "console/telnetConsole.h"

#include "console/consoleRegistration.h"
#include "console/remoteListenSocket.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

TelnetConsole* gTelnetConsole = nullptr;

TelnetConsole::TelnetConsole()
{
   gTelnetConsole = this;
}

TelnetConsole::~TelnetConsole()
{
   if (mAcceptSocket != InvalidSocket)
   {
      Net::closeSocket(mAcceptSocket);
   }
   memSet(mConsolePassword, 0, sizeof(mConsolePassword));
   memSet(mListenPassword, 0, sizeof(mListenPassword));
   // A console constructed later may have taken over the pointer, which must then stay.
   if (gTelnetConsole == this)
   {
      gTelnetConsole = nullptr;
   }
}

void TelnetConsole::setTelnetParameters(S32 port, const char* consolePassword, const char* listenPassword,
                                        bool remoteEcho)
{
   // mPort starts at 0, so a new console given port 0 returns here and keeps its empty passwords.
   if (port == mPort)
   {
      return;
   }
   mRemoteEcho = remoteEcho;
   if (mAcceptSocket != InvalidSocket)
   {
      Net::closeSocket(mAcceptSocket);
      mAcceptSocket = InvalidSocket;
   }
   mPort = port;
   if (port != 0 && port != -1)
   {
      mAcceptSocket = openRemoteListenSocket(port);
   }
   strCopyN(mConsolePassword, consolePassword, MaxPasswordLength);
   // A strncpy-style copy writes no terminator when the password fills all 32 characters; the
   // arrays have a 33rd byte for it.
   mConsolePassword[MaxPasswordLength] = '\0';
   strCopyN(mListenPassword, listenPassword, MaxPasswordLength);
   mListenPassword[MaxPasswordLength] = '\0';
}

ConsoleFunction(telnetSetParameters, void, 4, 5,
                "(int port, string consolePass, string listenPass, bool remoteEcho=false) Sets the telnet "
                "console's port and passwords; port 0 stops it listening.")
{
   if (gTelnetConsole)
   {
      // argc counts the function name in argv[0], so the optional echo flag is there only when
      // argc is 5.
      gTelnetConsole->setTelnetParameters(strToInt(argv[1]), argv[2], argv[3], argc > 4 && strToBool(argv[4]));
   }
}

void registerTelnetConsoleFunctions()
{
   ConsoleDeclare(telnetSetParameters);
}
