#pragma once
// The best of repeat timed runs, in seconds: the figure least disturbed by the rest of the machine.

#include <chrono>
#include <functional>

inline double bestSeconds(int repeat, const std::function<void()>& run)
{
   double best = 1e30;
   for (int i = 0; i < repeat; ++i)
   {
      const auto start = std::chrono::steady_clock::now();
      run();
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      best = seconds < best ? seconds : best;
   }
   return best;
}
