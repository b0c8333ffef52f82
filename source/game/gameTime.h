#pragma once
// How the time of each time event reaches the game: its script-set scaling, the server's and
// client's steps, the frame counter and the frame-rate figures.

#include "platform/types.h"

// Script variables timeScale, timeAdvance and frameSkip. A time event's step is its capped
// elapsed time times gTimeScale, or gTimeAdvance when that is not 0; with gFrameSkip n > 0 only
// every n-th frame is drawn in full.
extern F32 gTimeScale;
extern S32 gTimeAdvance;
extern S32 gFrameSkip;

// Longer pauses than this (a debugger stop, a dragged window) count as this many milliseconds.
constexpr U32 MaxTimeEventMs = 100;

// The step of a time event whose elapsed time, capped at MaxTimeEventMs, is elapsedMs.
U32 getTimeEventStep(U32 elapsedMs);
// Adds the step to the server's time; true once a whole 32 ms tick of step time has gathered
// since start, and from then on.
bool serverProcess(U32 stepMs);
// Advances the tickable objects and, at most every 125 ms of real time, the audio layer; true
// when the client's network step is to run, which is always.
bool clientProcess(U32 stepMs);
// How long the main loop may wait for input or sockets before anything is due, in real
// milliseconds: 0 while each pass has work of its own (a canvas draws a frame every pass, a
// fixed time step or a journal being played back paces time by passes, the game's sound refills
// what plays), else the time until the
// next timed event or tick comes due, and never more than one tick, which keeps the server's
// tick, the audio update and the network's timeouts at their pace.
U32 getIdleWaitTime();
// Draws the next frame of the canvas, which must exist: in full, or only its pre-render pass
// as gFrameSkip asks.
void renderNextFrame();
// Smooths the real and virtual frame times and publishes the rates as $fps::real and
// $fps::virtual, four times a second once they have settled.
void fpsUpdate();
