#pragma once
// The script debugger: one client logs in over TCP with a password, then sets breakpoints, steps
// through scripts and evaluates expressions with a line protocol. There is at most one, reached
// through gScriptDebugger while it lives; the interpreter's hooks below cost one pointer test
// while there is none.

#include "core/stringTable.h"
#include "core/tVector.h"
#include "net/net.h"
#include "platform/types.h"

class CodeBlock;

class ScriptDebugger
{
public:
   enum State
   {
      NotConnected = 0,
      PasswordWait = 1,
      // Logged in while the program waits for the client before it starts.
      Initialize = 2,
      Connected = 3
   };

   static constexpr U32 MaxPasswordLength = 32;
   static constexpr U32 LineBufferSize = 2048;

   // Becomes the debugger of the program.
   ScriptDebugger();
   ~ScriptDebugger();
   ScriptDebugger(const ScriptDebugger&) = delete;
   ScriptDebugger& operator=(const ScriptDebugger&) = delete;

   // Listens on port (not at all for 0 or -1, nor without a password) and keeps the password cut
   // to 32 characters. With waitForClient the call returns only once a client has logged in and
   // let the program run, or when nothing listens and no client is connected.
   void setDebugParameters(S32 port, const char* password, bool waitForClient);
   // One pass: accepts a client, handles every complete line it sent.
   void process();
   // Closes the client's connection and removes every breakpoint.
   void disconnect();

   // A client connection: the client is announced and must send the password first.
   void attachClient(NetSocket socket, const NetAddress& address);
   // Takes bytes received from the client and handles every complete line among them; a full
   // buffer without a line end disconnects.
   void takeReceivedBytes(const U8* bytes, U32 count);

   S32 getState() const { return mState; }
   bool isPaused() const { return mPaused; }

   // The interpreter's hooks.
   void armBreakpoints(CodeBlock* block);
   void forgetCodeBlock(CodeBlock* block);
   void onFrameEnter();
   void onFrameLeave();
   // The stop at an armed line: returns when the client lets the script go on.
   void stopAtLine(CodeBlock* block, U32 line);

   // On: every breakable line of every loaded block is armed. Off: only breakpoint lines are.
   void setBreakAllLines(bool on);

   // For tests: the 10 ms waits between passes (while waiting for a client to let the program
   // start, and while stopped) call wait instead; nullptr gives the sleep back.
   static void setIdleWait(void (*wait)());

private:
   struct Breakpoint
   {
      StringTableEntry file;
      CodeBlock* codeBlock;
      S32 line;
      S32 passCount;
      S32 hitCount;
      char* condition;
      bool clearWhenHit;
   };

   // Handles the complete lines in the buffer; false when the client is gone afterwards.
   bool handleBufferedLines();
   // Takes the first complete line out of the buffer and handles it; false when there is none.
   bool takeLine();
   // line ends with its LF, which length counts.
   void handleLine(const char* line, U32 length);
   void postConsoleEvaluation(const char* expression, U32 length);
   void sendEvaluation(const char* tag, U32 tagLength, S32 frame, const char* expression, U32 length);
   void sendFileList();
   void sendBreakList(StringTableEntry file);

   // Loaded blocks and breakpoints are found by file name without regard to case.
   static CodeBlock* findLoadedBlock(StringTableEntry file);
   S32 findBreakpoint(StringTableEntry file, S32 line) const;
   void addBreakpoint(StringTableEntry file, S32 line, bool clearWhenHit, S32 passCount, const char* condition,
                      U32 conditionLength);
   void removeBreakpoint(StringTableEntry file, S32 line);
   // Clears the breakpoint's marker when its block is known.
   void removeBreakpointAt(U32 index);
   void removeAllBreakpoints();
   bool conditionHolds(const char* condition);
   // Runs "return expression;" in the frame that many levels below the innermost (clamped to the
   // frames there are); the debugger never stops inside its own evaluations.
   const char* evaluate(const char* expression, U32 length, S32 frame);

   void send(const char* text, U32 length);
   void sendText(const char* text);
   void sendFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));
   void closeListenSocket();

   NetSocket mAcceptSocket = InvalidSocket;
   NetSocket mClientSocket = InvalidSocket;
   S32 mPort = 0;
   S32 mState = NotConnected;
   bool mWaitForClient = false;
   bool mPaused = false;
   bool mBreakAllLines = false;
   S32 mStepFrameIndex = -1;
   // How many evaluations for the client are running; no stops happen meanwhile.
   S32 mEvaluationDepth = 0;
   char mPassword[MaxPasswordLength + 1] = {};
   U8 mLineBuffer[LineBufferSize];
   U32 mLineLength = 0;
   // Newest first.
   Vector<Breakpoint*> mBreakpoints;
};

extern ScriptDebugger* gScriptDebugger;

// The interpreter's view of the debugger. A running debugger has a logged-in client whose program
// runs; only then are function calls reported.
inline bool isScriptDebuggerRunning()
{
   return gScriptDebugger && gScriptDebugger->getState() == ScriptDebugger::Connected;
}

inline void scriptDebuggerFrameEnter(CodeBlock*)
{
   gScriptDebugger->onFrameEnter();
}

inline void scriptDebuggerFrameLeave()
{
   // The debugger may have gone during the call.
   if (gScriptDebugger)
   {
      gScriptDebugger->onFrameLeave();
   }
}

inline void scriptDebuggerBreak(CodeBlock* block, U32 line)
{
   if (gScriptDebugger)
   {
      gScriptDebugger->stopAtLine(block, line);
   }
}

// A loaded block whose breakable lines are known, and a block being deleted.
inline void debuggerArmBreakpoints(CodeBlock* block)
{
   if (gScriptDebugger)
   {
      gScriptDebugger->armBreakpoints(block);
   }
}

inline void debuggerForgetCodeBlock(CodeBlock* block)
{
   if (gScriptDebugger)
   {
      gScriptDebugger->forgetCodeBlock(block);
   }
}
