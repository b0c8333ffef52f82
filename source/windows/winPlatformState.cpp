/*
 * Holds the one winState object that the Windows platform files share.
 */
#include "windows/winPlatformState.h"

Win32PlatformState winState;
