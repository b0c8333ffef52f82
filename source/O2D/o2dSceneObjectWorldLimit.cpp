// The script side of a scene object's world limit and lifetime: the argument forms of
// setWorldLimit and the reads of both. The checked setters and the edge bodies are in
// o2dSceneObject.cpp; the tick answers the limit.
#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dEnumTables.h"
#include "O2D/o2dSceneObject.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "core/utility.h"
#include "platform/platformString.h"

namespace
{
   // Mode, then the bounds as "minX minY maxX maxY", as "minX minY" and "maxX maxY", or as four
   // numbers, each form followed by an optional callback flag.
   void setWorldLimitFromArguments(o2dSceneObject* object, S32 argc, const char** argv)
   {
      const S32 mode = o2dEnumValue(o2dWorldLimitTable, argv[2], o2dSceneObject::WorldLimitInvalid);
      if (mode == o2dSceneObject::WorldLimitOff || mode == o2dSceneObject::WorldLimitInvalid)
      {
         object->setWorldLimit(mode, o2dVector(), o2dVector(), false);
         return;
      }
      if (argc == 3)
      {
         Con::warn("o2dSceneObject::setWorldLimit() - Must specify bounds with this limit mode!");
         return;
      }
      const U32 firstCount = getStringElementCount(argv[3]);
      if (firstCount == 4 && argc <= 5)
      {
         object->setWorldLimit(mode, getStringElementVector(argv[3], 0), getStringElementVector(argv[3], 2),
                               argc == 5 && strToBool(argv[4]));
         return;
      }
      if (firstCount == 2 && argc >= 5 && argc <= 6 && getStringElementCount(argv[4]) == 2)
      {
         object->setWorldLimit(mode, getStringElementVector(argv[3]), getStringElementVector(argv[4]),
                               argc == 6 && strToBool(argv[5]));
         return;
      }
      if (argc < 7)
      {
         Con::warn("o2dSceneObject::setWorldLimit() - Invalid number of parameters!");
         return;
      }
      object->setWorldLimit(mode, o2dVector(strToFloat(argv[3]), strToFloat(argv[4])),
                            o2dVector(strToFloat(argv[5]), strToFloat(argv[6])), argc == 8 && strToBool(argv[7]));
   }
}

ConsoleMethod(o2dSceneObject, setWorldLimit, void, 3, 8,
              "(mode, [minX minY maxX maxY], [callback]) OFF, NULL, RIGID, BOUNCE, CLAMP, STICKY or KILL within "
              "the bounds; \"onWorldLimit\" when callback is set.")
{
   setWorldLimitFromArguments(object, argc, argv);
}

ConsoleMethod(o2dSceneObject, getWorldLimit, const char*, 2, 2,
              "() Mode, minimum x and y, maximum x and y, and \"true\" or \"false\" for the callback.")
{
   const o2dVector& minimum = object->getWorldLimitMin();
   const o2dVector& maximum = object->getWorldLimitMax();
   const char* mode = o2dEnumName(o2dWorldLimitTable, object->getWorldLimitMode());
   // "%f" of the largest F32 takes 47 characters.
   const U32 size = U32(strLength(mode)) + 4 * 48 + 8;
   char* text = Con::allocReturnBuffer(size);
   strFormat(text, size, "%s %f %f %f %f %s", mode, minimum.x, minimum.y, maximum.x, maximum.y,
             object->getWorldLimitCallback() ? "true" : "false");
   return text;
}

ConsoleMethod(o2dSceneObject, setLifetime, void, 3, 3, "(seconds) Deletes the object when they have passed; 0 or less: never.")
{
   object->setLifetime(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneObject, getLifetime, const char*, 2, 2, "() The lifetime left.")
{
   const F32 lifetime = object->getLifetime();
   return formatScriptFloats(1, &lifetime);
}

void registerO2DSceneObjectWorldLimit()
{
   ConsoleDeclareMethod(o2dSceneObject, setWorldLimit);
   ConsoleDeclareMethod(o2dSceneObject, getWorldLimit);
   ConsoleDeclareMethod(o2dSceneObject, setLifetime);
   ConsoleDeclareMethod(o2dSceneObject, getLifetime);
}
