#include "host/hostInputWait.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace
{
   bool (*sWaitSource)(U32) = nullptr;
   std::vector<pollfd> sWaitSockets;
   // True while the main thread waits: only then does a signal need the system. A signal that
   // finds it false came before the wait, and the pass after the wait dispatches its input.
   std::atomic<bool> sWaiting = false;

   // Written by signalInput, read empty by every wait. Made once for the life of the process,
   // since other threads may signal at any time.
   int wakeDescriptor()
   {
      static const int descriptor = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
      return descriptor;
   }

   void drainWakes()
   {
      eventfd_t count;
      eventfd_read(wakeDescriptor(), &count);
   }
}

bool Host::waitForInput(U32 milliseconds)
{
   if (sWaitSource != nullptr)
   {
      return sWaitSource(milliseconds);
   }
   sWaiting = true;
   drainWakes();
   std::vector<pollfd> entries;
   entries.reserve(sWaitSockets.size() + 1);
   entries.push_back({wakeDescriptor(), POLLIN, 0});
   entries.insert(entries.end(), sWaitSockets.begin(), sWaitSockets.end());
   const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
   for (;;)
   {
      const auto left =
         std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      const int status = poll(entries.data(), nfds_t(entries.size()), left > 0 ? int(left) : 0);
      if (status > 0)
      {
         sWaiting = false;
         drainWakes();
         return true;
      }
      if (status == 0 || errno != EINTR)
      {
         sWaiting = false;
         return false;
      }
   }
}

void Host::signalInput()
{
   if (sWaiting)
   {
      eventfd_write(wakeDescriptor(), 1);
   }
}

void Host::setWaitSockets(const SocketPoll* sockets, U32 count)
{
   sWaitSockets.clear();
   for (U32 i = 0; i < count; ++i)
   {
      const short events = short(((sockets[i].wanted & SocketReadable) ? POLLIN : 0) |
                                 ((sockets[i].wanted & SocketWritable) ? POLLOUT : 0));
      sWaitSockets.push_back({sockets[i].socket, events, 0});
   }
}

void Host::setInputWaitSource(bool (*wait)(U32 milliseconds))
{
   sWaitSource = wait;
}
