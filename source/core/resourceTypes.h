#pragma once
// The file types that the library start-up teaches the resource manager, by extension.

// Registers the bitmaps (".jpg", ".gif", ".bmp", ".bm8", ".dbm", ".png"), the font caches
// (".uft") and the 3D shapes (".dts"), in that order, with the manager that exists.
void registerResourceTypes();
