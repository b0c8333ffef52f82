#include "game/stringManager.h"

StringManager& StringManager::getInstance()
{
   static StringManager manager;
   return manager;
}

const char* StringManager::get(const char* key, bool)
{
   if (!key)
   {
      return nullptr;
   }
   const auto found = mStrings.find(key);
   return found == mStrings.end() ? nullptr : found->second.c_str();
}
