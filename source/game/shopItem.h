#pragma once
// One item of the in-game shop as scripts see it: title, description, item id, parent item id,
// price and how many were bought. Scripts create it and read it through its getters; nothing
// writes it yet, so every getter answers the item's defaults.

#include "sim/simObject.h"

#include <string>

class ShopItem : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(ShopItem);

   const char* getTitle() const { return title.c_str(); }
   const char* getDescription() const { return description.c_str(); }
   S32 getItemID() const { return itemID; }
   S32 getParentItemID() const { return parentItemID; }
   S32 getPrice() const { return price; }
   S32 getBoughtCount() const { return boughtCount; }

private:
   S32 itemID = 0;
   S32 price = 0;
   S32 boughtCount = 0;
   S32 parentItemID = 0;
   std::string title;
   std::string description;
};
