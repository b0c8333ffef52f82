#include "platform/threads/executeThread.h"

void postExecuteCleanup(ExecuteThread*, bool)
{
   // No simulation event queue carries the outcome to the main thread: it stays with the thread
   // (processEnded), whose owner deletes it.
}
