// The tile layer's script methods. A method that takes a cell accepts it as one argument "x y"
// or as two arguments x and y; the arguments after the cell follow either form.
#include "O2D/o2dTileLayer.h"

#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dTransforms.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/utility.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <cmath>

namespace
{
   // The cell at argv[2]; next is the index of the first argument after it. False when the first
   // argument has neither one nor two elements, or when fewer than minRest or more than maxRest
   // arguments follow the cell.
   bool readCell(S32 argc, const char** argv, S32 minRest, S32 maxRest, S32& tileX, S32& tileY, S32& next)
   {
      // Script arguments begin at argv[2], so argc is two more than their number.
      if (argc < 3)
      {
         return false;
      }
      const U32 elements = getStringElementCount(argv[2]);
      // The form is chosen by the first argument alone. Cell "3 4" and a map name make argc 4 and
      // next 3; 3, 4 and a map name make argc 5 and next 4. Both leave one argument after the
      // cell.
      if (elements == 2)
      {
         tileX = strToInt(getStringElement(argv[2], 0));
         tileY = strToInt(getStringElement(argv[2], 1));
         next = 3;
      }
      else if (elements == 1 && argc >= 4)
      {
         tileX = strToInt(argv[2]);
         tileY = strToInt(argv[3]);
         next = 4;
      }
      else
      {
         return false;
      }
      // Counting from next makes the limits the same for both forms, which the fixed argument
      // limits of a console method cannot do.
      return argc - next >= minRest && argc - next <= maxRest;
   }

   void reportParameters(const char* method)
   {
      Con::warn("o2dTileLayer::%s() - Invalid number of parameters!", method);
   }

   // Both values in one argument, or x alone (then y = x when allowSingle), or x and y.
   bool readPair(S32 argc, const char** argv, bool allowSingle, F32& x, F32& y)
   {
      // Two elements are looked for first, so that "4 8" is not taken as a single value when
      // allowSingle is set.
      if (argc == 3 && getStringElementCount(argv[2]) == 2)
      {
         x = strToFloat(getStringElement(argv[2], 0));
         y = strToFloat(getStringElement(argv[2], 1));
         return true;
      }
      if (argc == 3 && allowSingle)
      {
         // One number stands for both: "5" gives x = 5 and y = 5.
         x = y = strToFloat(argv[2]);
         return true;
      }
      if (argc == 4)
      {
         x = strToFloat(argv[2]);
         y = strToFloat(argv[3]);
         return true;
      }
      // x and y have not been touched on this path, so the caller's starting values remain.
      return false;
   }

   // Getters hand their text back to the console after they have returned, so it cannot be built
   // in a local array.
   char* returnBuffer(U32 size)
   {
      return Con::getArgBuffer(size);
   }

   // The layer's own setTileSize takes any value, so the three script methods that set a size come
   // through here. A refused size leaves the old one in force.
   void setCheckedTileSize(o2dTileLayer* layer, F32 sizeX, F32 sizeY)
   {
      if (!o2dTileLayer::isValidTileSize(sizeX, sizeY))
      {
         Con::warn("o2dTileLayer::setTileSize() - Invalid Tile Size [%f/%f]", sizeX, sizeY);
         return;
      }
      layer->setTileSize(sizeX, sizeY);
   }
}

// ---- The grid ---------------------------------------------------------------------------------------

ConsoleMethod(o2dTileLayer, createLayer, void, 6, 6, "(countX, countY, sizeX, sizeY) A new empty grid.")
{
   // The counts are read as floats and then converted, as in resizeLayer, whose arguments may come
   // as a pair.
   const S32 countX = floatToTileCount(strToFloat(argv[2]));
   const S32 countY = floatToTileCount(strToFloat(argv[3]));
   const F32 sizeX = strToFloat(argv[4]);
   const F32 sizeY = strToFloat(argv[5]);
   // Both checks come before the old grid is destroyed, so a call with bad values leaves the layer
   // as it was.
   if (!o2dTileLayer::isValidTileCount(countX, countY))
   {
      Con::warn("o2dTileLayer::createLayer() - Invalid Tile Count [%d/%d]", countX, countY);
      return;
   }
   if (!o2dTileLayer::isValidTileSize(sizeX, sizeY))
   {
      Con::warn("o2dTileLayer::createLayer() - Invalid Tile Size [%f/%f]", sizeX, sizeY);
      return;
   }
   // The new grid starts empty; unlike resizeLayer, nothing of the old one is carried over.
   object->destroyTileGrid();
   object->createLayer(U32(countX), U32(countY), sizeX, sizeY);
}

ConsoleMethod(o2dTileLayer, clearLayer, void, 2, 2, "() Empties every cell.")
{
   object->clearLayer();
}

ConsoleMethod(o2dTileLayer, setTileCountX, void, 3, 3, "(count) Resizes the grid across.")
{
   // Passes the present row count along, so only the width changes. The new count is not checked
   // here.
   object->resizeLayer(strToInt(argv[2]), S32(object->getTileCountY()));
}

ConsoleMethod(o2dTileLayer, setTileCountY, void, 3, 3, "(count) Resizes the grid down.")
{
   object->resizeLayer(S32(object->getTileCountX()), strToInt(argv[2]));
}

ConsoleMethod(o2dTileLayer, getTileCountX, S32, 2, 2, "() Cells across.")
{
   return S32(object->getTileCountX());
}

ConsoleMethod(o2dTileLayer, getTileCountY, S32, 2, 2, "() Cells down.")
{
   return S32(object->getTileCountY());
}

ConsoleMethod(o2dTileLayer, resizeLayer, void, 3, 4, "(countX countY) or (countX, countY) Keeps the cells that remain.")
{
   F32 countX = 0.0f;
   F32 countY = 0.0f;
   // A single number is refused, since it would not say which direction is meant.
   if (!readPair(argc, argv, false, countX, countY))
   {
      reportParameters("resizeLayer");
      return;
   }
   object->resizeLayer(floatToTileCount(countX), floatToTileCount(countY));
}

ConsoleMethod(o2dTileLayer, getTileCount, const char*, 2, 2, "() \"countX countY\".")
{
   // Two whole numbers of up to 11 characters each, a space and the end mark need 24 characters,
   // so 32 are enough.
   char* text = returnBuffer(32);
   strFormat(text, 32, "%d %d", S32(object->getTileCountX()), S32(object->getTileCountY()));
   return text;
}

// ---- Tiles ------------------------------------------------------------------------------------------

ConsoleMethod(o2dTileLayer, clearTile, void, 3, 4, "(cell) Empties the cell.")
{
   S32 x = 0;
   S32 y = 0;
   S32 next = 0;
   // Nothing may follow the cell, so "3 4" with one more argument is refused even though argc
   // would allow it.
   if (!readCell(argc, argv, 0, 0, x, y, next))
   {
      reportParameters("clearTile");
      return;
   }
   object->clearTile(x, y);
}

ConsoleMethod(o2dTileLayer, setStaticTile, bool, 4, 6, "(cell, imageMap, [frame]) Shows an image-map frame.")
{
   S32 x = 0;
   S32 y = 0;
   S32 next = 0;
   // The map name is required and the frame optional. With a cell in one argument argc is 4 or 5,
   // with separate coordinates 5 or 6.
   if (!readCell(argc, argv, 1, 2, x, y, next))
   {
      reportParameters("setStaticTile");
      return false;
   }
   // A frame that is not given means frame 0. The layer checks the frame against the image map.
   return object->setStaticTile(x, y, argv[next], argc > next + 1 ? strToInt(argv[next + 1]) : 0);
}

ConsoleMethod(o2dTileLayer, setAnimatedTile, bool, 4, 6, "(cell, animation, [forceUnique]) Shows an animation.")
{
   S32 x = 0;
   S32 y = 0;
   S32 next = 0;
   if (!readCell(argc, argv, 1, 2, x, y, next))
   {
      reportParameters("setAnimatedTile");
      return false;
   }
   // Without the last argument the tile shares its animation with other cells that show the same
   // one.
   return object->setAnimatedTile(x, y, argv[next], argc > next + 1 && strToBool(argv[next + 1]));
}

ConsoleMethod(o2dTileLayer, setActiveTile, S32, 4, 6, "(cell, className, [datablock]) Hosts an active tile; its id, or 0.")
{
   S32 x = 0;
   S32 y = 0;
   S32 next = 0;
   if (!readCell(argc, argv, 1, 2, x, y, next))
   {
      reportParameters("setActiveTile");
      return 0;
   }
   // The id is 0 when no tile was placed, or when the new node holds no object.
   return S32(object->setActiveTile(x, y, argv[next]));
}

ConsoleMethod(o2dTileLayer, setTileScript, bool, 4, 6, "(cell, script) The script reported when the tile is first drawn.")
{
   S32 x = 0;
   S32 y = 0;
   S32 next = 0;
   if (!readCell(argc, argv, 1, 2, x, y, next))
   {
      reportParameters("setTileScript");
      return false;
   }
   // Setting a script, even the same one again, makes the tile report it at its next drawing.
   return object->setTileScript(x, y, argv[next]);
}

ConsoleMethod(o2dTileLayer, setTileCustomData, bool, 4, 5, "(cell, data) Free text for scripts.")
{
   S32 x = 0;
   S32 y = 0;
   S32 next = 0;
   // Exactly one argument may follow the cell, so text with spaces must come as one quoted
   // argument.
   if (!readCell(argc, argv, 1, 1, x, y, next))
   {
      reportParameters("setTileCustomData");
      return false;
   }
   return object->setTileCustomData(x, y, argv[next]);
}

ConsoleMethod(o2dTileLayer, setTileCollisionActive, bool, 4, 5, "(cell, receive) Whether the tile receives collisions.")
{
   S32 x = 0;
   S32 y = 0;
   S32 next = 0;
   if (!readCell(argc, argv, 1, 1, x, y, next))
   {
      reportParameters("setTileCollisionActive");
      return false;
   }
   // Only switches the flag; the tile's polygon and scale stay as they are, so collisions can be
   // turned off and on again without loss.
   return object->setTileCollisionActive(x, y, strToBool(argv[next]));
}

ConsoleMethod(o2dTileLayer, setTileCollisionPolyPrimitive, bool, 4, 5, "(cell, edgeCount) A regular collision polygon.")
{
   S32 x = 0;
   S32 y = 0;
   S32 next = 0;
   if (!readCell(argc, argv, 1, 1, x, y, next))
   {
      reportParameters("setTileCollisionPolyPrimitive");
      return false;
   }
   // The edge count goes on unchecked; the layer refuses zero, negative numbers and counts above
   // the maximum.
   return object->setTileCollisionPolyPrimitive(x, y, strToInt(argv[next]));
}

namespace
{
   // The points after the count: separate coordinates, one argument per point, or all in one.
   bool readPolygonPoints(S32 argc, const char** argv, S32 first, U32 count, o2dVector* points)
   {
      // The number of elements in the first argument decides which of the three forms is read. The
      // caller has already made sure that count is at least 1 and fits the points array.
      const S32 given = argc - first;
      const U32 firstElements = given > 0 ? getStringElementCount(argv[first]) : 0;
      if (firstElements == 1)
      {
         // Each point takes two arguments here: 3 points need 6, and the last of them comes from
         // first + 4 and first + 5.
         if (given != S32(count * 2))
         {
            Con::warn("o2dSceneObject::setCollisionPolyCustom() - Invalid Custom Polygon Items '%d'; expected '%d'!",
                      given, S32(count * 2));
            return false;
         }
         for (U32 index = 0; index < count; index++)
         {
            points[index] = o2dVector(strToFloat(argv[first + S32(index * 2)]), strToFloat(argv[first + S32(index * 2) + 1]));
         }
         return true;
      }
      if (firstElements == 2)
      {
         // One argument per point. A single point given as "x y" also comes this way, with the
         // same result as the all-in-one form.
         if (given != S32(count))
         {
            Con::warn("o2dSceneObject::setCollisionPolyCustom() - Invalid Custom Polygon '%d'; expected '%d'!", given,
                      S32(count));
            return false;
         }
         for (U32 index = 0; index < count; index++)
         {
            const char* point = argv[first + S32(index)];
            // Only the first argument has been counted so far, so each one is tested before it is
            // read as a pair.
            if (getStringElementCount(point) != 2)
            {
               Con::warn("o2dSceneObject::setCollisionPolyCustom() - Invalid vertex found at vertex '%d'", S32(index));
               return false;
            }
            points[index] = getStringElementVector(point);
         }
         return true;
      }
      // Reached when nothing follows the count or when the first argument is empty.
      if (firstElements == 0)
      {
         Con::warn("o2dSceneObject::setCollisionPolyCustom() - Invalid Polygon Edge Count '%d' (>0).", 0);
         return false;
      }
      // What remains is a single argument with all the coordinates: 3 points need exactly 6
      // elements in it.
      if (given != 1 || firstElements != count * 2)
      {
         Con::warn("o2dSceneObject::setCollisionPolyCustom() - Invalid Custom Polygon Items '%d'; expected '%d'!",
                   S32(firstElements), S32(count * 2));
         return false;
      }
      for (U32 index = 0; index < count; index++)
      {
         // The second number is the element to start from: point 2 is read from elements 4 and 5.
         points[index] = getStringElementVector(argv[first], index * 2);
      }
      return true;
   }
}

ConsoleMethod(o2dTileLayer, setTileCollisionPolyCustom, bool, 5, 0, "(cell, count, points...) A custom collision polygon.")
{
   S32 x = 0;
   S32 y = 0;
   S32 next = 0;
   // At least the count and one argument with points must follow. Using argc as the upper limit
   // means there is none, since fewer than argc arguments can follow the cell.
   if (!readCell(argc, argv, 2, argc, x, y, next))
   {
      Con::warn("o2dTileLayer::getTileCollision() - Invalid number of parameters!");
      return false;
   }
   const S32 count = strToInt(argv[next]);
   // Compared as a signed number, so a negative count passes this test and is caught by the next
   // one. Both have to come before the fixed array below is filled.
   if (count > S32(o2dPhysics::MaxPolygonVertices))
   {
      Con::warn("o2dSceneObject::setCollisionPolyCustom() - Cannot generate a %d edged collision polygon.  Maximum is %d!",
                count, S32(o2dPhysics::MaxPolygonVertices));
      return false;
   }
   if (count < 1)
   {
      Con::warn("o2dSceneObject::setCollisionPolyCustom() - Invalid Polygon Edge Count '%d' (>0).", count);
      return false;
   }
   o2dVector points[o2dPhysics::MaxPolygonVertices];
   if (!readPolygonPoints(argc, argv, next + 1, U32(count), points))
   {
      return false;
   }
   // The coordinates have only been read, not judged; the layer refuses the polygon if one of them
   // lies outside -1 to +1.
   return object->setTileCollisionPolyCustom(x, y, U32(count), points);
}

ConsoleMethod(o2dTileLayer, setTileCollisionScale, bool, 3, 6,
              "(x y widthScale [heightScale]) or (cell, scales) or (x, y, widthScale, [heightScale]) The collision scale.")
{
   // Filled in the order x, y, width scale, height scale. This method does not use readCell,
   // because here the scales may stand in the same argument as the cell.
   F32 values[4];
   U32 given = 0;
   const U32 firstElements = getStringElementCount(argv[2]);
   // Everything in one argument: "3 4 0.5" gives three values and "3 4 0.5 0.8" four.
   if (argc == 3 && (firstElements == 3 || firstElements == 4))
   {
      for (given = 0; given < firstElements; given++)
      {
         values[given] = strToFloat(getStringElement(argv[2], given));
      }
   }
   else if (argc == 4 && firstElements == 2 &&
            (getStringElementCount(argv[3]) == 1 || getStringElementCount(argv[3]) == 2))
   {
      // The cell is one argument and the scales another, so "3 4" with "0.5 0.8" fills all four
      // values.
      values[0] = strToFloat(getStringElement(argv[2], 0));
      values[1] = strToFloat(getStringElement(argv[2], 1));
      const U32 scales = getStringElementCount(argv[3]);
      for (U32 index = 0; index < scales; index++)
      {
         values[2 + index] = strToFloat(getStringElement(argv[3], index));
      }
      given = 2 + scales;
   }
   else if ((argc == 5 || argc == 6) && firstElements == 1)
   {
      // Separate arguments: argc 5 gives three values and argc 6 gives four.
      for (given = 0; given < U32(argc - 2); given++)
      {
         values[given] = strToFloat(argv[2 + given]);
      }
   }
   else
   {
      reportParameters("setTileCollisionScale");
      return false;
   }
   // Each accepted form leaves given at 3 or 4. Without a height scale the width scale serves for
   // both, so "3 4 0.5" sets (0.5, 0.5).
   const F32 heightScale = given == 4 ? values[3] : values[2];
   // The cell was read as floats together with the scales, so it is converted to whole numbers
   // here. The layer checks the scales themselves.
   return object->setTileCollisionScale(floatToTileCount(values[0]), floatToTileCount(values[1]),
                                        o2dVector(values[2], heightScale));
}

ConsoleMethod(o2dTileLayer, setTileFlip, bool, 5, 6, "(cell, flipX, flipY) Mirrors the tile's image.")
{
   S32 x = 0;
   S32 y = 0;
   S32 next = 0;
   // Both flips are required, because the layer sets the two together; to change one, a script has
   // to pass the present value of the other.
   if (!readCell(argc, argv, 2, 2, x, y, next))
   {
      reportParameters("setTileFlip");
      return false;
   }
   return object->setTileFlip(x, y, strToBool(argv[next]), strToBool(argv[next + 1]));
}

ConsoleMethod(o2dTileLayer, getTileType, const char*, 3, 4, "(cell) \"static map frame\", \"animated name\", \"active class\" or \"\".")
{
   S32 x = 0;
   S32 y = 0;
   S32 next = 0;
   if (!readCell(argc, argv, 0, 0, x, y, next))
   {
      reportParameters("getTileType");
      return "";
   }
   char* text = returnBuffer(512);
   // The size passed is that of the buffer. An empty or outside cell gives "" without a warning.
   object->describeTile(x, y, text, 512);
   return text;
}

namespace
{
   // The occupied cell a getter reads, or null (silently) for an empty or outside one.
   o2dTileLayer::cTileObject* readTile(o2dTileLayer* layer, S32 argc, const char** argv, const char* method)
   {
      S32 x = 0;
      S32 y = 0;
      S32 next = 0;
      if (!readCell(argc, argv, 0, 0, x, y, next))
      {
         Con::warn("o2dTileLayer::%s() - Invalid number of parameters!", method);
         return nullptr;
      }
      // Starts as null and the lookup's result is not used: a getter treats an outside cell just
      // like an empty one.
      o2dTileLayer::cTileObject* tile = nullptr;
      layer->getTileObject(x, y, tile);
      return tile;
   }
}

ConsoleMethod(o2dTileLayer, getTileFlip, const char*, 3, 4, "(cell) \"flipX flipY\".")
{
   const o2dTileLayer::cTileObject* tile = readTile(object, argc, argv, "getTileFlip");
   if (!tile)
   {
      // An empty text, unlike "0 0", tells the script that there is no tile to read.
      return "";
   }
   char* text = returnBuffer(16);
   strFormat(text, 16, "%d %d", S32(tile->flipX), S32(tile->flipY));
   return text;
}

ConsoleMethod(o2dTileLayer, getTileScript, const char*, 3, 4, "(cell) The tile's script.")
{
   const o2dTileLayer::cTileObject* tile = readTile(object, argc, argv, "getTileScript");
   // The script is an interned string, so the pointer can be returned as it is, without a buffer.
   return tile ? tile->tileScript : "";
}

ConsoleMethod(o2dTileLayer, getTileScriptActioned, bool, 3, 4, "(cell) Whether the tile's script has been reported.")
{
   const o2dTileLayer::cTileObject* tile = readTile(object, argc, argv, "getTileScriptActioned");
   // A tile without a script answers false whatever its flag says.
   return tile && tile->tileScript[0] != '\0' && tile->scriptActioned;
}

ConsoleMethod(o2dTileLayer, getTileCustomData, const char*, 3, 4, "(cell) The tile's custom data.")
{
   const o2dTileLayer::cTileObject* tile = readTile(object, argc, argv, "getTileCustomData");
   return tile ? tile->getCustomData() : "";
}

ConsoleMethod(o2dTileLayer, getTileCollision, const char*, 3, 4,
              "(cell) \"receive scaleX scaleY pointCount x y ...\".")
{
   const o2dTileLayer::cTileObject* tile = readTile(object, argc, argv, "getTileCollision");
   if (!tile)
   {
      return "";
   }
   constexpr U32 Size = 4096;
   char* text = returnBuffer(Size);
   const o2dVector& scale = tile->physics->getCollisionPolyScale();
   const Vector<o2dVector>& polygon = tile->physics->getCollisionPolyBasis();
   // The header comes first and ends with a space, so the points can follow directly. A receiving
   // tile at full scale with 4 points begins "1 1.000000 1.000000 4 ".
   U32 length = U32(strFormat(text, Size, "%d %f %f %d ", S32(tile->receiveCollision), scale.x, scale.y,
                              S32(polygon.size())));
   for (const o2dVector& point : polygon)
   {
      // Each pair is formatted on its own first, so its length is known before it goes into the
      // result.
      char pair[128];
      const U32 added = U32(strFormat(pair, sizeof(pair), "%f %f ", point.x, point.y));
      // Reaching Size is already too much, because the end mark needs a place as well. The text
      // then ends after the last whole pair.
      if (length + added >= Size)
      {
         Con::warn("o2dTileLayer::getTileCollision() - Too many collision-points to return to scripts!");
         break;
      }
      // The extra character is the end mark, so the text is complete after every pair; the next
      // pair overwrites it.
      memCopy(text + length, pair, added + 1);
      length += added;
   }
   return text;
}

ConsoleMethod(o2dTileLayer, pickTile, const char*, 3, 4, "(x y) or (x, y) \"tileX tileY\" under the world point, or \"\".")
{
   o2dVector point;
   // Reads the world point from argv[2] on, in either form. These are world coordinates, not a
   // cell, so readCell would not do.
   if (!getVectorArguments(argc, argv, 2, point))
   {
      reportParameters("pickTile");
      return "";
   }
   S32 x = 0;
   S32 y = 0;
   // No cell under the point is an ordinary answer and gives "" without a warning.
   if (!object->pickTile(point, x, y))
   {
      return "";
   }
   char* text = returnBuffer(32);
   strFormat(text, 32, "%d %d", x, y);
   return text;
}

ConsoleMethod(o2dTileLayer, resetLayer, void, 2, 2, "() Reports scripts again, restarts animations, resets active tiles.")
{
   object->resetLayer();
}

ConsoleMethod(o2dTileLayer, loadTileLayer, bool, 3, 3, "(fileName) Replaces the tiles with the file's.")
{
   return object->loadTileLayer(argv[2]);
}

ConsoleMethod(o2dTileLayer, saveTileLayer, bool, 3, 3, "(fileName) Saves the layer.")
{
   return object->saveTileLayer(argv[2]);
}

// ---- Wrap, pan and size -----------------------------------------------------------------------------

ConsoleMethod(o2dTileLayer, setWrapX, void, 3, 3, "(wrap) Repeats the grid across.")
{
   // The layer sets both directions in one call, so the methods for a single axis pass the other
   // one's present value along.
   object->setWrap(strToBool(argv[2]), object->getWrapY());
}

ConsoleMethod(o2dTileLayer, setWrapY, void, 3, 3, "(wrap) Repeats the grid down.")
{
   object->setWrap(object->getWrapX(), strToBool(argv[2]));
}

ConsoleMethod(o2dTileLayer, setWrap, void, 4, 4, "(wrapX, wrapY) Repeats the grid.")
{
   object->setWrap(strToBool(argv[2]), strToBool(argv[3]));
}

ConsoleMethod(o2dTileLayer, getWrapX, bool, 2, 2, "() Whether the grid repeats across.")
{
   return object->getWrapX();
}

ConsoleMethod(o2dTileLayer, getWrapY, bool, 2, 2, "() Whether the grid repeats down.")
{
   return object->getWrapY();
}

ConsoleMethod(o2dTileLayer, setPanPositionX, void, 3, 3, "(x) Scrolls the grid across.")
{
   // Keeps the pan down as it is. The pan is in world units, not in cells: the renderer divides it
   // by the tile size.
   object->setPanPosition(strToFloat(argv[2]), object->getPanY());
}

ConsoleMethod(o2dTileLayer, setPanPositionY, void, 3, 3, "(y) Scrolls the grid down.")
{
   object->setPanPosition(object->getPanX(), strToFloat(argv[2]));
}

ConsoleMethod(o2dTileLayer, getPanPositionX, F32, 2, 2, "() The pan across.")
{
   return object->getPanX();
}

ConsoleMethod(o2dTileLayer, getPanPositionY, F32, 2, 2, "() The pan down.")
{
   return object->getPanY();
}

ConsoleMethod(o2dTileLayer, setPanPosition, void, 3, 4, "(x y) or (x, y) Scrolls the grid.")
{
   F32 x = 0.0f;
   F32 y = 0.0f;
   // Two values are required; a single number is not taken for both directions.
   if (!readPair(argc, argv, false, x, y))
   {
      Con::warn("o2dChunkedSprite::setPanPosition() - Invalid number of parameters!");
      return;
   }
   object->setPanPosition(x, y);
}

ConsoleMethod(o2dTileLayer, setAutoPanX, void, 3, 3, "(speed) Scrolls across by itself.")
{
   // The speed down is passed back unchanged, as with the wrap and pan methods above.
   object->setAutoPan(strToFloat(argv[2]), object->getAutoPanY());
}

ConsoleMethod(o2dTileLayer, setAutoPanY, void, 3, 3, "(speed) Scrolls down by itself.")
{
   object->setAutoPan(object->getAutoPanX(), strToFloat(argv[2]));
}

ConsoleMethod(o2dTileLayer, getAutoPanX, F32, 2, 2, "() The automatic pan speed across.")
{
   return object->getAutoPanX();
}

ConsoleMethod(o2dTileLayer, getAutoPanY, F32, 2, 2, "() The automatic pan speed down.")
{
   return object->getAutoPanY();
}

ConsoleMethod(o2dTileLayer, setAutoPan, void, 3, 4, "(x y) or (x, y) Scrolls by itself.")
{
   F32 x = 0.0f;
   F32 y = 0.0f;
   // The same two forms as setPanPosition, and a single number is refused here as well.
   if (!readPair(argc, argv, false, x, y))
   {
      reportParameters("setAutoPan");
      return;
   }
   object->setAutoPan(x, y);
}

ConsoleMethod(o2dTileLayer, setAutoPanPolar, void, 4, 4, "(angle, speed) Scrolls by itself toward the angle.")
{
   // The angle and speed are turned into speeds across and down before they are stored, so
   // getAutoPanX and getAutoPanY return those parts and not the angle.
   const o2dVector speed = polarVector(strToFloat(argv[2]), strToFloat(argv[3]));
   object->setAutoPan(speed.x, speed.y);
}

ConsoleMethod(o2dTileLayer, setTileSizeX, void, 3, 3, "(size) The cell width.")
{
   // The check covers both sizes, the new width and the present height.
   setCheckedTileSize(object, strToFloat(argv[2]), object->getTileSizeY());
}

ConsoleMethod(o2dTileLayer, setTileSizeY, void, 3, 3, "(size) The cell height.")
{
   setCheckedTileSize(object, object->getTileSizeX(), strToFloat(argv[2]));
}

ConsoleMethod(o2dTileLayer, getTileSizeX, F32, 2, 2, "() The cell width.")
{
   return object->getTileSizeX();
}

ConsoleMethod(o2dTileLayer, getTileSizeY, F32, 2, 2, "() The cell height.")
{
   return object->getTileSizeY();
}

ConsoleMethod(o2dTileLayer, setTileSize, void, 3, 4, "(x y), (size) or (x, y) The cell size.")
{
   F32 x = 0.0f;
   F32 y = 0.0f;
   // Here a single number is allowed and makes square cells: "16" sets 16 by 16.
   if (!readPair(argc, argv, true, x, y))
   {
      reportParameters("setTileSize");
      return;
   }
   setCheckedTileSize(object, x, y);
}

ConsoleMethod(o2dTileLayer, getTileSize, const char*, 2, 2, "() \"sizeX sizeY\".")
{
   const F32 size[2] = {object->getTileSizeX(), object->getTileSizeY()};
   return formatScriptFloats(2, size);
}

// ---- Editor overlays ------------------------------------------------------------------------------

ConsoleMethod(o2dTileLayer, setGridActive, void, 3, 3, "(on) Grid lines.")
{
   // Grid lines are drawn only with a render window, and after all the tiles, so they lie on top.
   object->setGridActive(strToBool(argv[2]));
}

ConsoleMethod(o2dTileLayer, setCustomIconActive, void, 3, 3, "(on) Icons on tiles with custom data.")
{
   // Switching this on is not enough for an icon to show: setTileIcons must have set a valid image
   // map too.
   object->setCustomIconActive(strToBool(argv[2]));
}

ConsoleMethod(o2dTileLayer, setScriptIconActive, void, 3, 3, "(on) Icons on tiles with scripts.")
{
   // Affects only the icon; scripts are reported to the map whether it is on or off.
   object->setScriptIconActive(strToBool(argv[2]));
}

ConsoleMethod(o2dTileLayer, setCursorIconActive, void, 3, 4, "(on, [blinkTime]) The blinking cursor.")
{
   // A blink time that is not given becomes 0.25.
   object->setCursorIconActive(strToBool(argv[2]), argc > 3 ? strToFloat(argv[3]) : 0.25f);
}

ConsoleMethod(o2dTileLayer, setCursorPosition, void, 3, 4, "(cell) Moves the cursor.")
{
   S32 x = 0;
   S32 y = 0;
   S32 next = 0;
   if (!readCell(argc, argv, 0, 0, x, y, next))
   {
      reportParameters("setCursorPosition");
      return;
   }
   // The cell is passed on without a range check here. The renderer compares it with the cells it
   // visits, so a position outside the grid matches none of them.
   object->setCursorPosition(x, y);
}

ConsoleMethod(o2dTileLayer, setTileIcons, void, 3, 3, "(imageMap) The editor's icons.")
{
   // This method returns nothing, so a script learns of a refused image map only from the warning.
   // The icons set before stay in use then.
   object->setTileIcons(argv[2]);
}

// Declares the class and then each console method defined above by its name. A method that is
// added, renamed or removed above has to be changed in this list too.
void registerO2DTileLayer()
{
   ConsoleDeclareClass(o2dTileLayer);
   ConsoleDeclareMethod(o2dTileLayer, createLayer);
   ConsoleDeclareMethod(o2dTileLayer, clearLayer);
   ConsoleDeclareMethod(o2dTileLayer, setTileCountX);
   ConsoleDeclareMethod(o2dTileLayer, setTileCountY);
   ConsoleDeclareMethod(o2dTileLayer, getTileCountX);
   ConsoleDeclareMethod(o2dTileLayer, getTileCountY);
   ConsoleDeclareMethod(o2dTileLayer, resizeLayer);
   ConsoleDeclareMethod(o2dTileLayer, getTileCount);
   ConsoleDeclareMethod(o2dTileLayer, clearTile);
   ConsoleDeclareMethod(o2dTileLayer, setStaticTile);
   ConsoleDeclareMethod(o2dTileLayer, setAnimatedTile);
   ConsoleDeclareMethod(o2dTileLayer, setActiveTile);
   ConsoleDeclareMethod(o2dTileLayer, setTileScript);
   ConsoleDeclareMethod(o2dTileLayer, setTileCustomData);
   ConsoleDeclareMethod(o2dTileLayer, setTileCollisionActive);
   ConsoleDeclareMethod(o2dTileLayer, setTileCollisionPolyPrimitive);
   ConsoleDeclareMethod(o2dTileLayer, setTileCollisionPolyCustom);
   ConsoleDeclareMethod(o2dTileLayer, setTileCollisionScale);
   ConsoleDeclareMethod(o2dTileLayer, setTileFlip);
   ConsoleDeclareMethod(o2dTileLayer, getTileType);
   ConsoleDeclareMethod(o2dTileLayer, getTileFlip);
   ConsoleDeclareMethod(o2dTileLayer, getTileScript);
   ConsoleDeclareMethod(o2dTileLayer, getTileScriptActioned);
   ConsoleDeclareMethod(o2dTileLayer, getTileCustomData);
   ConsoleDeclareMethod(o2dTileLayer, getTileCollision);
   ConsoleDeclareMethod(o2dTileLayer, pickTile);
   ConsoleDeclareMethod(o2dTileLayer, resetLayer);
   ConsoleDeclareMethod(o2dTileLayer, loadTileLayer);
   ConsoleDeclareMethod(o2dTileLayer, saveTileLayer);
   ConsoleDeclareMethod(o2dTileLayer, setWrapX);
   ConsoleDeclareMethod(o2dTileLayer, setWrapY);
   ConsoleDeclareMethod(o2dTileLayer, setWrap);
   ConsoleDeclareMethod(o2dTileLayer, getWrapX);
   ConsoleDeclareMethod(o2dTileLayer, getWrapY);
   ConsoleDeclareMethod(o2dTileLayer, setPanPositionX);
   ConsoleDeclareMethod(o2dTileLayer, setPanPositionY);
   ConsoleDeclareMethod(o2dTileLayer, getPanPositionX);
   ConsoleDeclareMethod(o2dTileLayer, getPanPositionY);
   ConsoleDeclareMethod(o2dTileLayer, setPanPosition);
   ConsoleDeclareMethod(o2dTileLayer, setAutoPanX);
   ConsoleDeclareMethod(o2dTileLayer, setAutoPanY);
   ConsoleDeclareMethod(o2dTileLayer, getAutoPanX);
   ConsoleDeclareMethod(o2dTileLayer, getAutoPanY);
   ConsoleDeclareMethod(o2dTileLayer, setAutoPan);
   ConsoleDeclareMethod(o2dTileLayer, setAutoPanPolar);
   ConsoleDeclareMethod(o2dTileLayer, setTileSizeX);
   ConsoleDeclareMethod(o2dTileLayer, setTileSizeY);
   ConsoleDeclareMethod(o2dTileLayer, getTileSizeX);
   ConsoleDeclareMethod(o2dTileLayer, getTileSizeY);
   ConsoleDeclareMethod(o2dTileLayer, setTileSize);
   ConsoleDeclareMethod(o2dTileLayer, getTileSize);
   ConsoleDeclareMethod(o2dTileLayer, setGridActive);
   ConsoleDeclareMethod(o2dTileLayer, setCustomIconActive);
   ConsoleDeclareMethod(o2dTileLayer, setScriptIconActive);
   ConsoleDeclareMethod(o2dTileLayer, setCursorIconActive);
   ConsoleDeclareMethod(o2dTileLayer, setCursorPosition);
   ConsoleDeclareMethod(o2dTileLayer, setTileIcons);
}
