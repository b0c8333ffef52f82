/*
 * Starts child processes, waits for them with a time limit and reads facts about the engine's own
 * process. A handle from startProcess carries the child's pid through waitForProcess to
 * closeProcess, which must come last because it deletes the handle. A child is collected by
 * waitpid at most once: its pid may afterwards belong to another process, so the collected flag
 * stops further calls.
 */
#include "host/hostProcess.h"

#include "platform/platformMemory.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <pthread.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

extern char** environ;

struct Host::ProcessHandle
{
   pid_t pid;
   bool collected;
};

// How often a timed wait looks at the child.
static constexpr S64 PollStepNanoseconds = 10000000;

// The monotonic clock does not jump when the system time is set, so a deadline made from it stays
// good.
static S64 monotonicNanoseconds()
{
   timespec now;
   clock_gettime(CLOCK_MONOTONIC, &now);
   return static_cast<S64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

Host::ProcessHandle* Host::startProcess(const char* path, const char* const* arguments, U32 argumentCount,
                                        const char* directory)
{
   char** argv = new char*[argumentCount + 2];
   argv[0] = const_cast<char*>(path);
   for (U32 i = 0; i < argumentCount; i++)
   {
      argv[i + 1] = const_cast<char*>(arguments[i]);
   }
   argv[argumentCount + 1] = nullptr;

   posix_spawn_file_actions_t actions;
   posix_spawn_file_actions_init(&actions);
   // The engine's own files and sockets stay with the engine.
   posix_spawn_file_actions_addclosefrom_np(&actions, 3);
   if (directory != nullptr && directory[0] != '\0')
   {
      posix_spawn_file_actions_addchdir_np(&actions, directory);
   }

   // The program starts with the default signal handling, whatever the engine ignores or blocks.
   posix_spawnattr_t attributes;
   posix_spawnattr_init(&attributes);
   sigset_t noSignals;
   sigset_t allSignals;
   sigemptyset(&noSignals);
   sigfillset(&allSignals);
   posix_spawnattr_setsigmask(&attributes, &noSignals);
   posix_spawnattr_setsigdefault(&attributes, &allSignals);
   posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

   pid_t pid = 0;
   // The result is the error number itself, not -1 with errno. The vector and the settings are
   // freed before it is looked at, so both outcomes release them.
   const int result = posix_spawn(&pid, path, &actions, &attributes, argv, environ);
   posix_spawnattr_destroy(&attributes);
   posix_spawn_file_actions_destroy(&actions);
   delete[] argv;
   if (result != 0)
   {
      return nullptr;
   }
   return new ProcessHandle{pid, false};
}

Host::ProcessWait Host::waitForProcess(ProcessHandle* process, U32 timeout)
{
   if (process->collected)
   {
      return ProcessWait::Ended;
   }
   // Widened before the multiplication: 5000 milliseconds are 5000000000 nanoseconds, more than 32
   // bits hold.
   const S64 deadline = monotonicNanoseconds() + static_cast<S64>(timeout) * 1000000;
   for (;;)
   {
      const pid_t result = waitpid(process->pid, nullptr, WNOHANG);
      if (result == process->pid)
      {
         process->collected = true;
         return ProcessWait::Ended;
      }
      if (result < 0 && errno != EINTR)
      {
         return ProcessWait::Failed;
      }
      // The child is looked at before the time is checked, so a timeout of 0 still gives one look.
      // With 25 milliseconds the pauses are about 10, 10 and 5, with a last look after them.
      const S64 left = deadline - monotonicNanoseconds();
      if (left <= 0)
      {
         return ProcessWait::Running;
      }
      const S64 step = left < PollStepNanoseconds ? left : PollStepNanoseconds;
      const timespec pause = {0, static_cast<long>(step)};
      nanosleep(&pause, nullptr);
   }
}

static void* collectProcess(void* data)
{
   // The pid travels inside the pointer value, because the handle is deleted while this thread
   // still waits.
   const pid_t pid = static_cast<pid_t>(reinterpret_cast<intptr_t>(data));
   while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR)
   {
   }
   return nullptr;
}

void Host::closeProcess(ProcessHandle* process)
{
   if (!process->collected && waitpid(process->pid, nullptr, WNOHANG) == 0)
   {
      // Nobody waits for this child any more: a detached thread collects it when it ends, so that
      // it does not stay behind as a zombie for the rest of the engine's life.
      pthread_attr_t attributes;
      pthread_attr_init(&attributes);
      pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
      pthread_t collector;
      pthread_create(&collector, &attributes, collectProcess,
                     reinterpret_cast<void*>(static_cast<intptr_t>(process->pid)));
      pthread_attr_destroy(&attributes);
   }
   delete process;
}

U32 Host::getProcessId()
{
   return U32(getpid());
}

const char* Host::getExecutablePath()
{
   LargeStatic static char path[4096];
   // readlink writes no terminator, so one byte is kept for it; a failure gives -1 and leaves the
   // text empty. Each call fills the same buffer again.
   const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
   path[length > 0 ? length : 0] = '\0';
   return path;
}
