#pragma once
// The engine's audio layer over OpenAL.

// Updates source attenuation, finished sources and stream refills.
void alxUpdate();
