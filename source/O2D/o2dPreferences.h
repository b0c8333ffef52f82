#pragma once
// Preferences of the 2D layer that count as true until a script sets them.

// "$pref::O2D::..." read as a boolean, where an empty or unset variable is true.
bool o2dPreferenceTrueWhenUnset(const char* name);
