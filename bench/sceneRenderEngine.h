#pragma once
// The engine's side of the scene render benchmark, apart from the plain program's GL headers.

// Runs the engine on the game folder with the benchmark's drawable class (BenchQuadObject)
// added to its script classes; the engine's exit status.
int runSceneRenderEngine(const char* self, const char* game);
