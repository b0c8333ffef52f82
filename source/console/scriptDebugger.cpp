// The debugger's connection, its breakpoint bookkeeping and the hooks the interpreter calls. The
// line protocol is in scriptDebuggerCommands.cpp.

#include "console/scriptDebugger.h"

#include "console/codeBlock.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/remoteListenSocket.h"
#include "console/scriptEvalState.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"

ScriptDebugger* gScriptDebugger = nullptr;

namespace
{
   void (*sIdleWait)() = Platform::sleep;

   // The source needs no terminating zero, as length alone decides what is copied. The caller owns
   // the copy and releases it with memFree.
   char* copyText(const char* text, U32 length)
   {
      char* copy = static_cast<char*>(memAlloc(length + 1));
      memCopy(copy, text, length);
      copy[length] = '\0';
      return copy;
   }
}

ScriptDebugger::ScriptDebugger()
{
   gScriptDebugger = this;
}

ScriptDebugger::~ScriptDebugger()
{
   disconnect();
   closeListenSocket();
   memSet(mPassword, 0, sizeof(mPassword));
   // A debugger constructed later has already taken over the pointer and keeps it when this one
   // goes.
   if (gScriptDebugger == this)
   {
      gScriptDebugger = nullptr;
   }
}

// Only the listening socket is replaced: a client that is already connected stays connected, and
// has to satisfy the new password only if it has yet to log in.
void ScriptDebugger::setDebugParameters(S32 port, const char* password, bool waitForClient)
{
   closeListenSocket();
   mPort = port;
   // Clearing the whole array first leaves no tail of a longer old password behind a shorter new
   // one.
   memSet(mPassword, 0, sizeof(mPassword));
   strCopyN(mPassword, password, MaxPasswordLength);
   mWaitForClient = waitForClient;
   if (port != 0 && port != -1)
   {
      // Whoever logs in runs script here, so a password is required.
      if (mPassword[0] == '\0')
      {
         Con::error("ScriptDebugger::setDebugParameters - refusing to listen on port %d without a password.", port);
      }
      else
      {
         mAcceptSocket = openRemoteListenSocket(port);
      }
   }
   if (!waitForClient)
   {
      return;
   }
   // Nothing could let the program go on once no client can come.
   while (mState != Connected && (mAcceptSocket != InvalidSocket || mState != NotConnected))
   {
      // The wait also goes on with nothing listening while a client is in PasswordWait or
      // Initialize, since that client can still reach Connected.
      sIdleWait();
      process();
   }
}

void ScriptDebugger::process()
{
   if (mAcceptSocket != InvalidSocket)
   {
      NetAddress address;
      const NetSocket socket = Net::accept(mAcceptSocket, &address);
      if (socket != InvalidSocket)
      {
         // There is one client at a time. A further connection is still accepted, then closed at
         // once, so that it does not linger in the listen queue.
         if (mState == NotConnected)
         {
            attachClient(socket, address);
         }
         else
         {
            Net::closeSocket(socket);
         }
      }
   }
   // Buffered lines are handled before each read, which also guarantees room: a buffer still full
   // afterwards disconnects, so recv is never asked for 0 bytes and a count of 0 can only mean
   // that the peer closed.
   while (handleBufferedLines())
   {
      S32 received;
      const Net::Error error = Net::recv(mClientSocket, mLineBuffer + mLineLength,
                                         S32(LineBufferSize - mLineLength), &received);
      if (error == Net::WouldBlock)
      {
         break;
      }
      if (error != Net::NoError || received == 0)
      {
         disconnect();
         break;
      }
      mLineLength += U32(received);
   }
   if (mState == NotConnected)
   {
      removeAllBreakpoints();
   }
}

void ScriptDebugger::attachClient(NetSocket socket, const NetAddress& address)
{
   Con::print("Debugger connection from %i.%i.%i.%i", address.address[0], address.address[1],
              address.address[2], address.address[3]);
   mClientSocket = socket;
   // Without this, recv in process would block the whole program whenever the client is silent.
   Net::setNonBlocking(socket);
   mState = PasswordWait;
}

void ScriptDebugger::takeReceivedBytes(const U8* bytes, U32 count)
{
   // The order of the two tests matters: the last bytes copied are still searched for lines before
   // count ends the loop. With 2000 bytes held and 100 arriving, 48 are copied first; the other 52
   // follow only if handling the lines made room.
   while (handleBufferedLines() && count > 0)
   {
      const U32 taken = count < LineBufferSize - mLineLength ? count : LineBufferSize - mLineLength;
      memCopy(mLineBuffer + mLineLength, bytes, taken);
      mLineLength += taken;
      bytes += taken;
      count -= taken;
   }
}

bool ScriptDebugger::handleBufferedLines()
{
   // The state is tested before each line because handling the previous one may have disconnected
   // the client.
   while (mState != NotConnected && takeLine())
   {
   }
   if (mState != NotConnected && mLineLength == LineBufferSize)
   {
      disconnect();
   }
   return mState != NotConnected;
}

bool ScriptDebugger::takeLine()
{
   U32 start = 0;
   // Skipping leftover line ends makes CR LF count as one end: for "a\r\nb\r\n" the first call
   // takes "a" up to the CR, and the next skips the LF before taking "b".
   while (start < mLineLength &&
          (mLineBuffer[start] == '\r' || mLineBuffer[start] == '\n' || mLineBuffer[start] == '\0'))
   {
      ++start;
   }
   memMove(mLineBuffer, mLineBuffer + start, mLineLength - start);
   mLineLength -= start;

   U32 end = 0;
   while (end < mLineLength && mLineBuffer[end] != '\r' && mLineBuffer[end] != '\n')
   {
      // A zero byte inside a line would cut it short for code that reads it as a C string.
      if (mLineBuffer[end] == '\0')
      {
         mLineBuffer[end] = '_';
      }
      ++end;
   }
   if (end == mLineLength)
   {
      return false;
   }
   // The line leaves the buffer before it is handled: handling may run script that makes
   // another pass over the buffer.
   const U32 length = end + 1;
   char* line = static_cast<char*>(memAlloc(length + 1));
   memCopy(line, mLineBuffer, end);
   // Whether CR or LF ended the line, the handler sees LF. For "abc\r", end is 3 and length is 4,
   // and the zero goes to line[4].
   line[end] = '\n';
   line[length] = '\0';
   memMove(mLineBuffer, mLineBuffer + length, mLineLength - length);
   mLineLength -= length;
   handleLine(line, length);
   memFree(line);
   return true;
}

// Works in every state, also with no client, and can be called from inside a line's handling or
// from script.
void ScriptDebugger::disconnect()
{
   if (mClientSocket != InvalidSocket)
   {
      Net::closeSocket(mClientSocket);
      mClientSocket = InvalidSocket;
   }
   // With the list emptied first, setBreakAllLines(false) below finds no breakpoint lines to arm
   // again.
   removeAllBreakpoints();
   // Lines armed for stepping would otherwise stay armed with no one to stop for.
   if (mBreakAllLines)
   {
      setBreakAllLines(false);
   }
   mStepFrameIndex = -1;
   mState = NotConnected;
   // This also ends the loop in stopAtLine, so a script stopped for a client that has gone runs
   // on.
   mPaused = false;
   // What the last client left unfinished is no part of the next one's login.
   mLineLength = 0;
}

void ScriptDebugger::closeListenSocket()
{
   if (mAcceptSocket != InvalidSocket)
   {
      Net::closeSocket(mAcceptSocket);
      mAcceptSocket = InvalidSocket;
   }
}

// ---- Breakpoints ------------------------------------------------------------------------------

CodeBlock* ScriptDebugger::findLoadedBlock(StringTableEntry file)
{
   for (CodeBlock* block = CodeBlock::getCodeBlockList(); block; block = block->mNextBlock)
   {
      // Blocks without a name are passed over. If several names match, the first in the list is
      // used.
      if (block->mName && strCompareNoCase(block->mName, file) == 0)
      {
         return block;
      }
   }
   return nullptr;
}

S32 ScriptDebugger::findBreakpoint(StringTableEntry file, S32 line) const
{
   for (U32 i = 0; i < mBreakpoints.size(); ++i)
   {
      if (mBreakpoints[i]->line == line && strCompareNoCase(mBreakpoints[i]->file, file) == 0)
      {
         return S32(i);
      }
   }
   return -1;
}

void ScriptDebugger::addBreakpoint(StringTableEntry file, S32 line, bool clearWhenHit, S32 passCount,
                                   const char* condition, U32 conditionLength)
{
   const S32 existing = findBreakpoint(file, line);
   if (existing >= 0)
   {
      // Setting a breakpoint again on the same line replaces its settings in place and starts its
      // hit count anew; the line's marker is already dealt with.
      Breakpoint* breakpoint = mBreakpoints[U32(existing)];
      memFree(breakpoint->condition);
      breakpoint->condition = copyText(condition, conditionLength);
      breakpoint->passCount = passCount;
      breakpoint->clearWhenHit = clearWhenHit;
      breakpoint->hitCount = 0;
      return;
   }
   // With no such file loaded, the breakpoint is kept with a null block and the line as requested;
   // armBreakpoints settles both when the file's block arrives.
   CodeBlock* block = findLoadedBlock(file);
   if (block)
   {
      const U32 breakable = block->firstBreakableLine(U32(line));
      if (breakable == 0)
      {
         sendFormatted("BRKCLR %s %d\r\n", file, line);
         return;
      }
      // A line without code moves to the breakable line found for it. If 10 is asked for and 12 is
      // found, the client gets BRKMOV with 10 and 12, and 12 is stored; if 12 already has a
      // breakpoint, the client is told that 10 is cleared and nothing is added.
      if (S32(breakable) != line)
      {
         if (findBreakpoint(file, S32(breakable)) >= 0)
         {
            sendFormatted("BRKCLR %s %d\r\n", file, line);
            return;
         }
         sendFormatted("BRKMOV %s %d %d\r\n", file, line, S32(breakable));
         line = S32(breakable);
      }
      block->setBreak(U32(line));
   }
   Breakpoint* breakpoint = new Breakpoint;
   breakpoint->file = file;
   breakpoint->codeBlock = block;
   breakpoint->line = line;
   breakpoint->passCount = passCount;
   breakpoint->hitCount = 0;
   breakpoint->condition = copyText(condition, conditionLength);
   breakpoint->clearWhenHit = clearWhenHit;
   mBreakpoints.push_front(breakpoint);
}

void ScriptDebugger::removeBreakpoint(StringTableEntry file, S32 line)
{
   const S32 index = findBreakpoint(file, line);
   if (index >= 0)
   {
      removeBreakpointAt(U32(index));
   }
}

void ScriptDebugger::removeBreakpointAt(U32 index)
{
   Breakpoint* breakpoint = mBreakpoints[index];
   // Only the list entry goes here; the pointer taken above is still needed to clear the marker
   // and free the condition.
   mBreakpoints.erase(index);
   if (breakpoint->codeBlock)
   {
      breakpoint->codeBlock->clearBreak(U32(breakpoint->line));
   }
   memFree(breakpoint->condition);
   delete breakpoint;
}

void ScriptDebugger::removeAllBreakpoints()
{
   while (!mBreakpoints.empty())
   {
      removeBreakpointAt(mBreakpoints.size() - 1);
   }
}

void ScriptDebugger::setBreakAllLines(bool on)
{
   for (CodeBlock* block = CodeBlock::getCodeBlockList(); block; block = block->mNextBlock)
   {
      if (on)
      {
         block->setAllBreaks();
      }
      else
      {
         block->clearAllBreaks();
      }
   }
   // clearAllBreaks takes the breakpoints' own markers with it, so they are set again from the
   // list.
   if (!on)
   {
      for (Breakpoint* breakpoint : mBreakpoints)
      {
         if (breakpoint->codeBlock)
         {
            breakpoint->codeBlock->setBreak(U32(breakpoint->line));
         }
      }
   }
   mBreakAllLines = on;
}

// ---- The interpreter's hooks ------------------------------------------------------------------

void ScriptDebugger::armBreakpoints(CodeBlock* block)
{
   // Breakpoints are matched by file name, so a block without one is left alone, even while all
   // lines are armed.
   if (mState == NotConnected || !block->mName)
   {
      return;
   }
   // The index advances only past entries that stay: removing one moves the next into its place.
   for (U32 i = 0; i < mBreakpoints.size();)
   {
      Breakpoint* breakpoint = mBreakpoints[i];
      if (strCompareNoCase(breakpoint->file, block->mName) != 0)
      {
         ++i;
         continue;
      }
      breakpoint->codeBlock = block;
      const U32 breakable = block->firstBreakableLine(U32(breakpoint->line));
      // The line is compared first because findBreakpoint would otherwise find this very
      // breakpoint on its unchanged line and drop it.
      if (breakable == 0 || (S32(breakable) != breakpoint->line && findBreakpoint(breakpoint->file, S32(breakable)) >= 0))
      {
         sendFormatted("BRKCLR %s %d\r\n", breakpoint->file, breakpoint->line);
         removeBreakpointAt(i);
         continue;
      }
      if (S32(breakable) != breakpoint->line)
      {
         sendFormatted("BRKMOV %s %d %d\r\n", breakpoint->file, breakpoint->line, S32(breakable));
         // Stored back because stopAtLine and findBreakpoint compare against the line that is
         // really armed.
         breakpoint->line = S32(breakable);
      }
      block->setBreak(U32(breakpoint->line));
      ++i;
   }
   // A block loaded in the middle of a step has to be armed like those that setBreakAllLines
   // already went through.
   if (mBreakAllLines)
   {
      block->setAllBreaks();
   }
}

// The breakpoints outlive the block. Their null pointer keeps removeBreakpointAt away from freed
// memory, and armBreakpoints connects them again if a block of that name is loaded.
void ScriptDebugger::forgetCodeBlock(CodeBlock* block)
{
   for (Breakpoint* breakpoint : mBreakpoints)
   {
      if (breakpoint->codeBlock == block)
      {
         breakpoint->codeBlock = nullptr;
      }
   }
}

// Disarms all lines once the frame count exceeds the step's frame index, so that a call made while
// stepping runs through. With index 2, a count of 3 disarms and a count of 2 does not; -1 means no
// frame is being watched.
void ScriptDebugger::onFrameEnter()
{
   if (mState != NotConnected && mBreakAllLines && mStepFrameIndex >= 0 &&
       mStepFrameIndex < gEvalState.getFrameCount())
   {
      setBreakAllLines(false);
   }
}

// The counterpart of onFrameEnter: arms all lines again when the frame being left brings the
// script back to the step's frame. With index 2, a count of 4 changes nothing, while a count of 3
// gives 2 <= 2 and arms.
void ScriptDebugger::onFrameLeave()
{
   if (mState != NotConnected && mStepFrameIndex >= 0 && gEvalState.getFrameCount() - 1 <= mStepFrameIndex)
   {
      setBreakAllLines(true);
   }
}

void ScriptDebugger::stopAtLine(CodeBlock* block, U32 line)
{
   // Script that runs on the client's behalf, during a pause or an evaluation, must not stop in
   // turn, or the stops would nest.
   if (mState != Connected || mPaused || mEvaluationDepth > 0)
   {
      return;
   }
   bool stop = mBreakAllLines;
   for (U32 i = 0; i < mBreakpoints.size(); ++i)
   {
      Breakpoint* breakpoint = mBreakpoints[i];
      if (breakpoint->codeBlock != block || breakpoint->line != S32(line))
      {
         continue;
      }
      // Every arrival counts, whether or not the condition holds. With passCount 3 the first two
      // arrivals pass without evaluating the condition; from the third on, it decides.
      ++breakpoint->hitCount;
      if (breakpoint->hitCount >= breakpoint->passCount && conditionHolds(breakpoint->condition))
      {
         stop = true;
         // The condition may have run script that removed breakpoints.
         const S32 index = mBreakpoints.find_next(breakpoint);
         if (index >= 0 && breakpoint->clearWhenHit)
         {
            removeBreakpointAt(U32(index));
         }
      }
      // Nothing after this may use breakpoint or i, as the entry may be freed and the list
      // changed. A line has one breakpoint at most, so none is missed.
      break;
   }
   // The condition's script may also have disconnected the client, leaving no one to resume a
   // stop.
   if (!stop || mState != Connected)
   {
      return;
   }
   // The interpreter is held inside this call while process handles the client's lines; the loop
   // ends when one of them, or a disconnect, clears mPaused.
   mPaused = true;
   while (mPaused)
   {
      process();
      // Tested again so that a script just released does not sit through one more wait.
      if (mPaused)
      {
         sIdleWait();
      }
   }
}

void ScriptDebugger::setIdleWait(void (*wait)())
{
   sIdleWait = wait ? wait : Platform::sleep;
}

// An empty condition holds without running any script. Others are evaluated in frame 0, the
// innermost, where the script has just arrived at the line.
bool ScriptDebugger::conditionHolds(const char* condition)
{
   return condition[0] == '\0' || strToBool(evaluate(condition, U32(strLength(condition)), 0));
}

// ---- Script functions -------------------------------------------------------------------------

ConsoleFunction(dbgSetParameters, void, 3, 4,
                "(int port, string password, bool waitForClient=false) Sets the debugger's port and password; "
                "with waitForClient the call returns once a client has logged in and let the program run.")
{
   if (gScriptDebugger)
   {
      // argv[0] is the function's own name and is counted in argc, so the optional third argument
      // is present only when argc is 4.
      gScriptDebugger->setDebugParameters(strToInt(argv[1]), argv[2], argc > 3 && strToBool(argv[3]));
   }
}

ConsoleFunction(dbgIsConnected, bool, 1, 1, "() Whether a debugging client is logged in and the program runs.")
{
   // False while a client has yet to send its password, and also in Initialize, when it is logged
   // in but has not let the program start.
   return gScriptDebugger && gScriptDebugger->getState() == ScriptDebugger::Connected;
}

ConsoleFunction(dbgDisconnect, void, 1, 1, "() Closes the debugging client's connection.")
{
   if (gScriptDebugger)
   {
      // The listening socket stays open, so a client can connect again.
      gScriptDebugger->disconnect();
   }
}

void registerScriptDebuggerFunctions()
{
   ConsoleDeclare(dbgSetParameters);
   ConsoleDeclare(dbgIsConnected);
   ConsoleDeclare(dbgDisconnect);
}
