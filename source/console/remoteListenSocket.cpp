/*
 * Each step runs only if the one before succeeded, and a socket that fails after opening is closed
 * before InvalidSocket is returned.
 */
#include "console/remoteListenSocket.h"

NetSocket openRemoteListenSocket(S32 port)
{
   const NetSocket socket = Net::openSocket();
   if (socket == InvalidSocket)
   {
      return InvalidSocket;
   }
   if (Net::bind(socket, port, Net::BindLoopback) != Net::NoError || Net::listen(socket) != Net::NoError ||
       Net::setNonBlocking(socket) != Net::NoError)
   {
      Net::closeSocket(socket);
      return InvalidSocket;
   }
   return socket;
}
