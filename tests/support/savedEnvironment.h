#pragma once
// Environment variables a test changes: each gets back at the test's end the value it had, or
// is taken away again when it had none.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class SavedEnvironment
{
public:
   void remember(const char* name)
   {
      const char* value = std::getenv(name);
      mSaved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
   }

   void unset(const char* name)
   {
      remember(name);
      unsetenv(name);
   }

   // In the order the variables were remembered.
   void restore()
   {
      for (const auto& [name, value] : mSaved)
      {
         if (value.has_value())
         {
            setenv(name.c_str(), value->c_str(), 1);
         }
         else
         {
            unsetenv(name.c_str());
         }
      }
      mSaved.clear();
   }

private:
   std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};
