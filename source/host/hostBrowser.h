#pragma once
// The user's web browser, reached through the desktop's launcher ("xdg-open" on the PATH).

namespace Host
{
   // Hands url to the launcher as its one argument, without a shell between; false when the
   // launcher cannot be found or started. The launcher runs on by itself.
   bool openWebBrowser(const char* url);
}
