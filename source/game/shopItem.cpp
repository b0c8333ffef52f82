/*
 * Lets scripts read a shop item: each console method forwards to the getter behind it and takes no
 * arguments of its own, the count of 2 covering the method name and the object.
 */
#include "game/shopItem.h"

#include "console/consoleRegistration.h"

ImplementConsoleClass(ShopItem);

ConsoleMethod(ShopItem, getItemTitle, const char*, 2, 2, "() The item's title.")
{
   return object->getTitle();
}

ConsoleMethod(ShopItem, getItemDescription, const char*, 2, 2, "() The item's description.")
{
   return object->getDescription();
}

ConsoleMethod(ShopItem, getItemID, S32, 2, 2, "() The item's id.")
{
   return object->getItemID();
}

ConsoleMethod(ShopItem, getParentItemID, S32, 2, 2, "() The id of the item this one belongs under.")
{
   return object->getParentItemID();
}

ConsoleMethod(ShopItem, getPrice, S32, 2, 2, "() The item's price.")
{
   return object->getPrice();
}

ConsoleMethod(ShopItem, getBoughtCount, S32, 2, 2, "() How many of the item were bought.")
{
   return object->getBoughtCount();
}

// Names the class and the six methods defined above; a console method added to this file gets its
// line here too.
void registerShopItem()
{
   ConsoleDeclareClass(ShopItem);
   ConsoleDeclareMethod(ShopItem, getItemTitle);
   ConsoleDeclareMethod(ShopItem, getItemDescription);
   ConsoleDeclareMethod(ShopItem, getItemID);
   ConsoleDeclareMethod(ShopItem, getParentItemID);
   ConsoleDeclareMethod(ShopItem, getPrice);
   ConsoleDeclareMethod(ShopItem, getBoughtCount);
}
