// Whether and how a scene object takes part in collisions: the sides it sends and receives on,
// the physics of each side, the groups and layers it collides with, the shape of its collision
// bounds, its detection and response modes, its callback and its suppress switch. The tick's
// collision sweep reads what is set here.
#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dEnumTables.h"
#include "O2D/o2dSceneObject.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "core/utility.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

namespace
{
   // Connects script calls to the collision state of a scene object. The console methods turn text
   // arguments into flags, masks and vectors, then pass them either to the native setters, which
   // hold the permission and range checks, or straight to the object's physics body, which keeps
   // the scales, modes and polygon. The send and receive flags and the masks sit in the object
   // itself. A bounds setter that refuses a value warns and leaves the old one in place. The
   // getters for the two sides report effective values, which can differ from the stored ones
   // under suppression.
   constexpr U32 MaxPolygonVertices = o2dPhysics::MaxPolygonVertices;

   // Groups and layers are numbered 0 to 31.
   constexpr S32 MaxMaskBit = 31;

   // "%d %d" of two flags or masks.
   const char* formatPair(S32 first, S32 second)
   {
      // Sized for the worst case: two values of 11 characters such as -2147483648, one blank and
      // the ending zero make 24.
      constexpr U32 Size = 32;
      char* text = Con::allocReturnBuffer(Size);
      strFormat(text, Size, "%d %d", first, second);
      return text;
   }

   // The set bits of the mask, ascending, one blank between them.
   const char* formatMaskBits(U32 mask)
   {
      // Three characters a bit are enough: with all 32 bits set the numbers take 10 + 44 = 54
      // characters, the 31 blanks bring that to 85 and the ending zero to 86 of 96.
      constexpr U32 Size = 32 * 3;
      char* text = Con::allocReturnBuffer(Size);
      text[0] = '\0';
      U32 used = 0;
      for (S32 bit = 0; bit <= MaxMaskBit; bit++)
      {
         if (mask & (1U << bit))
         {
            // The count of characters so far marks where the next number goes and also whether it
            // is the first, which gets no blank. Mask 10 has bits 1 and 3 and gives "1 3".
            used += U32(strFormat(text + used, Size - used, used == 0 ? "%d" : " %d", bit));
         }
      }
      return text;
   }

   // The mask of the numbers in the arguments: with one argument each of its elements is a
   // number, with more each argument is one. Numbers outside 0 to 31 are skipped with the message.
   U32 readMaskBits(S32 argc, const char** argv, const char* message)
   {
      // With argc 3 the numbers are the elements of argv[2]; with more they are the argc - 2
      // arguments from argv[2] on. Both "1 3" and "1", "3" give 2 + 8 = 10. A number given twice
      // sets the same bit again, and with no usable number the mask is 0.
      U32 mask = 0;
      const U32 count = argc == 3 ? getStringElementCount(argv[2]) : U32(argc - 2);
      for (U32 index = 0; index < count; index++)
      {
         const S32 bit = argc == 3 ? strToInt(getStringElement(argv[2], index)) : strToInt(argv[2 + index]);
         // Must come before the shift, which is undefined for a negative amount or for 32 and
         // more. A bad number costs only itself: "2 40 3" warns about 40 and still gives 4 + 8 =
         // 12.
         if (bit < 0 || bit > MaxMaskBit)
         {
            Con::warn(message, bit);
            continue;
         }
         mask |= 1U << bit;
      }
      return mask;
   }

   // The vertices of setCollisionPolyCustom's arguments after the count; false after reporting.
   bool readCustomPolygon(S32 argc, const char** argv, U32 count, o2dVector* vertices)
   {
      // The caller must have checked that count is from 1 to MaxPolygonVertices, as the loops fill
      // vertices up to count without a further check. The number of elements in argv[3] alone
      // decides the form: one means separate numbers, two means a pair per argument, more means
      // the whole polygon in one argument. After a false return vertices may be partly filled.
      const U32 arguments = U32(argc - 3);
      const char* first = argv[3];
      const U32 elements = getStringElementCount(first);
      if (elements == 0)
      {
         Con::warn("o2dSceneObject::setCollisionPolyCustom() - Invalid Polygon Edge Count '%d' (>0).", 0);
         return false;
      }
      if (elements == 1)
      {
         // A triangle needs 3 * 2 = 6 numbers here. The check also keeps the loop inside the
         // arguments: the last vertex, index 2, reads argv[7] and argv[8], with argc 9.
         if (arguments != count * 2)
         {
            Con::warn("o2dSceneObject::setCollisionPolyCustom() - Invalid Custom Polygon Items '%d'; expected '%d'!",
                      S32(arguments), S32(count * 2));
            return false;
         }
         for (U32 index = 0; index < count; index++)
         {
            vertices[index] = o2dVector(strToFloat(argv[3 + index * 2]), strToFloat(argv[4 + index * 2]));
         }
         return true;
      }
      if (elements == 2)
      {
         // A polygon of one vertex given as "x y" also comes here, with one argument and count 1.
         if (arguments != count)
         {
            Con::warn("o2dSceneObject::setCollisionPolyCustom() - Invalid Custom Polygon '%d'; expected '%d'!",
                      S32(arguments), S32(count));
            return false;
         }
         for (U32 index = 0; index < count; index++)
         {
            const char* vertex = argv[3 + index];
            // Only the first argument's elements have been counted so far, so each vertex is
            // checked on its own; a lone "0.5" further on ends the read.
            if (getStringElementCount(vertex) != 2)
            {
               Con::warn("o2dSceneObject::setCollisionPolyCustom() - Invalid vertex found at vertex '%d'",
                         S32(index));
               return false;
            }
            vertices[index] = getStringElementVector(vertex);
         }
         return true;
      }
      if (elements != count * 2)
      {
         Con::warn("o2dSceneObject::setCollisionPolyCustom() - Invalid Custom Polygon Items '%d'; expected '%d'!",
                   S32(elements), S32(count * 2));
         return false;
      }
      for (U32 index = 0; index < count; index++)
      {
         // The second argument is the element the pair starts at, so vertex 2 reads elements 4 and
         // 5.
         vertices[index] = getStringElementVector(first, index * 2);
      }
      return true;
   }
}

// ---- Native setters -----------------------------------------------------------------------------

void o2dSceneObject::setCollisionActiveSend(bool send)
{
   // Permission matters only for turning sending on. A refused request is not dropped: it goes on
   // to the assignment as false, so sending is off afterwards.
   if (send && !mCanSendCollision)
   {
      Con::warn("o2dSceneObject::setCollisionActive() - Send collision not allowed for this object! (%d).",
                S32(getId()));
      send = false;
   }
   mCollisionActiveSend = send;
   // Tells the object that its own steps may differ now. Code that writes the flag directly, as
   // copyTo does, makes this call itself.
   ownStepsChanged();
}

void o2dSceneObject::setCollisionActiveReceive(bool receive)
{
   if (receive && !mCanReceiveCollision)
   {
      Con::warn("o2dSceneObject::setCollisionActive() - Receive collision not allowed for this object! (%d).",
                S32(getId()));
      receive = false;
   }
   mCollisionActiveReceive = receive;
}

// Goes through the single setters so that each side gets its own permission check: an object that
// may receive but not send ends up receiving only after (true, true), with one warning.
void o2dSceneObject::setCollisionActive(bool send, bool receive)
{
   setCollisionActiveSend(send);
   setCollisionActiveReceive(receive);
}

void o2dSceneObject::setCollisionPhysics(bool send, bool receive)
{
   mCollisionPhysicsSend = send;
   mCollisionPhysicsReceive = receive;
}

// Replaces both masks whole, so a caller that changes only one passes the current value of the
// other.
void o2dSceneObject::setCollisionMasks(U32 groups, U32 layers)
{
   mCollisionGroups = groups;
   mCollisionLayers = layers;
}

// One bad axis refuses the pair: (1, 1) and (0.5, 0.2) pass, (0.5, 0) and (1.2, 1) do not.
void o2dSceneObject::setCollisionPolyScale(const o2dVector& scale)
{
   if (scale.x <= 0.0f || scale.y <= 0.0f)
   {
      Con::warn("o2dSceneObject::setCollisionPolyScale() - Collision Scales must be greater than zero! '%f,%f'.",
                scale.x, scale.y);
      return;
   }
   if (scale.x > 1.0f || scale.y > 1.0f)
   {
      Con::warn("o2dSceneObject::setCollisionPolyScale() - Collision Scales cannot be greater than one! '%f,%f'.",
                scale.x, scale.y);
      return;
   }
   mPhysics.setCollisionPolyScale(scale);
}

// Has only a lower bound: unlike the polygon's scale, the circle's may exceed 1, so 1.5 is stored.
void o2dSceneObject::setCollisionCircleScale(F32 scale)
{
   if (scale <= 0.0f)
   {
      Con::warn("o2dSceneObject::setCollisionCircleScale() - Collision scale must be greater than zero! '%f'.",
                scale);
      return;
   }
   mPhysics.setCollisionCircleScale(scale);
}

void o2dSceneObject::setCollisionPolyPrimitive(S32 count)
{
   if (count == 0)
   {
      Con::warn("o2dSceneObject::setCollisionPolyPrimitive() - Invalid Polygon Edge Count '%d' (>1).", count);
      return;
   }
   // The cast catches negative counts as well: -1 becomes 4294967295, which is over the maximum.
   if (U32(count) > MaxPolygonVertices)
   {
      Con::warn("o2dSceneObject::setCollisionPolyPrimitive() - Cannot generate a %d edged collision polygon.  "
                "Maximum is %d!",
                count, S32(MaxPolygonVertices));
      return;
   }
   mPhysics.setCollisionPolyPrimitive(U32(count));
}

// ---- Sending and receiving ----------------------------------------------------------------------

ConsoleMethod(o2dSceneObject, setCollisionActive, void, 4, 4, "(send, receive) Whether it sends and receives collisions.")
{
   object->setCollisionActive(strToBool(argv[2]), strToBool(argv[3]));
}

ConsoleMethod(o2dSceneObject, setCollisionActiveSend, void, 3, 3, "(send) Whether it sends collisions.")
{
   object->setCollisionActiveSend(strToBool(argv[2]));
}

ConsoleMethod(o2dSceneObject, setCollisionActiveReceive, void, 3, 3, "(receive) Whether it receives collisions.")
{
   object->setCollisionActiveReceive(strToBool(argv[2]));
}

ConsoleMethod(o2dSceneObject, getCollisionActive, const char*, 2, 2, "() Effective send and receive, both 0 while suppressed.")
{
   return formatPair(object->getCollisionActiveSend(), object->getCollisionActiveReceive());
}

ConsoleMethod(o2dSceneObject, getCollisionActiveSend, bool, 2, 2, "() Whether it sends collisions now.")
{
   return object->getCollisionActiveSend();
}

ConsoleMethod(o2dSceneObject, getCollisionActiveReceive, bool, 2, 2, "() Whether it receives collisions now.")
{
   return object->getCollisionActiveReceive();
}

ConsoleMethod(o2dSceneObject, setCollisionPhysics, void, 4, 4,
              "(send, receive) Whether physics responses apply when it sends and when it receives.")
{
   object->setCollisionPhysics(strToBool(argv[2]), strToBool(argv[3]));
}

ConsoleMethod(o2dSceneObject, setCollisionPhysicsSend, void, 3, 3,
              "(send) Physics on sending; receiving keeps its effective value.")
{
   // The native setter takes both sides, so the other one is read back and written again. The
   // getter gives the effective value, so a call made while physics is suppressed stores receiving
   // as off.
   object->setCollisionPhysics(strToBool(argv[2]), object->getCollisionPhysicsReceive());
}

ConsoleMethod(o2dSceneObject, setCollisionPhysicsReceive, void, 3, 3,
              "(receive) Physics on receiving; sending keeps its effective value.")
{
   object->setCollisionPhysics(object->getCollisionPhysicsSend(), strToBool(argv[2]));
}

ConsoleMethod(o2dSceneObject, getCollisionPhysics, const char*, 2, 2,
              "() Effective physics send and receive, both 0 while physics is suppressed.")
{
   return formatPair(object->getCollisionPhysicsSend(), object->getCollisionPhysicsReceive());
}

ConsoleMethod(o2dSceneObject, getCollisionPhysicsSend, bool, 2, 2, "() Whether physics applies when it sends.")
{
   return object->getCollisionPhysicsSend();
}

ConsoleMethod(o2dSceneObject, getCollisionPhysicsReceive, bool, 2, 2, "() Whether physics applies when it receives.")
{
   return object->getCollisionPhysicsReceive();
}

// ---- Groups and layers ----------------------------------------------------------------------------

ConsoleMethod(o2dSceneObject, setCollisionMasks, void, 3, 4,
              "(groupMask, [layerMask]) The groups and layers it collides with; all layers unless given.")
{
   // The number is cast to unsigned, so -1 sets all 32 bits. Without a second argument the layer
   // mask becomes all layers and loses its current value; setCollisionGroups is the call that
   // keeps it.
   object->setCollisionMasks(U32(strToInt(argv[2])), argc > 3 ? U32(strToInt(argv[3])) : ~0U);
}

ConsoleMethod(o2dSceneObject, getCollisionMasks, const char*, 2, 2, "() The group and layer masks.")
{
   // A mask with bit 31 set prints as a negative number, and all bits as -1, which
   // setCollisionMasks turns back into the same mask.
   return formatPair(S32(object->getCollisionGroupMask()), S32(object->getCollisionLayerMask()));
}

ConsoleMethod(o2dSceneObject, setCollisionAgainst, void, 3, 4,
              "(object, [clearMasks]) Collides with the other object's group and layer, added to its own "
              "masks unless clearMasks.")
{
   // The cast gives null both when nothing is found and when the object is of another kind, so one
   // check covers both.
   auto* other = dynamic_cast<o2dSceneObject*>(Sim::findObject(argv[2]));
   if (!other)
   {
      Con::warn("o2dSceneObject::setCollisionAgainst() - Couldn't find/Invalid object '%s'.", argv[2]);
      return;
   }
   // With the other object in group 3 and layer 5 these start as 8 and 32; own masks of 1 and 2
   // then make them 9 and 34. Only this object's masks are written, so the other does not start to
   // collide with this one in return.
   U32 groups = other->getGraphGroupMask();
   U32 layers = other->getLayerMask();
   if (!(argc > 3 && strToBool(argv[3])))
   {
      groups |= object->getCollisionGroupMask();
      layers |= object->getCollisionLayerMask();
   }
   object->setCollisionMasks(groups, layers);
}

// The limit of 34 leaves room for all 32 numbers after the first two arguments. The new mask
// replaces the old one, so a group that is not named is no longer collided with.
ConsoleMethod(o2dSceneObject, setCollisionGroups, void, 3, 34,
              "(groups...) The groups it collides with, as one list or one per argument; layers kept.")
{
   const U32 groups =
      readMaskBits(argc, argv, "o2dSceneObject::setCollisionGroups() - Invalid group specified (%d); skipped!");
   object->setCollisionMasks(groups, object->getCollisionLayerMask());
}

ConsoleMethod(o2dSceneObject, setCollisionLayers, void, 3, 34,
              "(layers...) The layers it collides with, as one list or one per argument; groups kept.")
{
   const U32 layers =
      readMaskBits(argc, argv, "o2dSceneObject::setCollisionLayers() - Invalid layer specified (%d); skipped!");
   object->setCollisionMasks(object->getCollisionGroupMask(), layers);
}

ConsoleMethod(o2dSceneObject, getCollisionGroups, const char*, 2, 2, "() The groups it collides with.")
{
   return formatMaskBits(object->getCollisionGroupMask());
}

ConsoleMethod(o2dSceneObject, getCollisionLayers, const char*, 2, 2, "() The layers it collides with.")
{
   return formatMaskBits(object->getCollisionLayerMask());
}

// ---- Modes, callback and suppress -----------------------------------------------------------------

ConsoleMethod(o2dSceneObject, setCollisionCircleSuperscribed, void, 3, 3,
              "(superscribed) Whether the collision circle encloses the polygon.")
{
   // The circle, detection, response and iteration settings belong to the physics body and are
   // reached through getPhysics, while the callback and suppress switches belong to the object.
   object->getPhysics().setCollisionCircleSuperscribed(strToBool(argv[2]));
}

ConsoleMethod(o2dSceneObject, getCollisionCircleSuperscribed, bool, 2, 2,
              "() Whether the collision circle encloses the polygon.")
{
   return object->getPhysics().getCollisionCircleSuperscribed();
}

ConsoleMethod(o2dSceneObject, setCollisionDetection, void, 3, 3, "(mode) FULL, CIRCLE, POLYGON or CUSTOM.")
{
   object->getPhysics().setCollisionDetection(o2dPhysics::getDetectionModeEnum(argv[2]));
}

ConsoleMethod(o2dSceneObject, getCollisionDetection, const char*, 2, 2, "() The detection mode's name.")
{
   return o2dEnumName(o2dDetectionTable, S32(object->getPhysics().getCollisionDetectionMode()));
}

ConsoleMethod(o2dSceneObject, setCollisionResponse, void, 3, 3,
              "(mode) RIGID, BOUNCE, CLAMP, STICKY, KILL or CUSTOM.")
{
   object->getPhysics().setCollisionResponse(o2dPhysics::getResponseModeEnum(argv[2]));
}

ConsoleMethod(o2dSceneObject, getCollisionResponse, const char*, 2, 2, "() The response mode's name.")
{
   return o2dEnumName(o2dResponseTable, S32(object->getPhysics().getCollisionResponseMode()));
}

ConsoleMethod(o2dSceneObject, setCollisionMaxIterations, void, 3, 3,
              "(iterations) The most collision passes in one tick.")
{
   object->getPhysics().setCollisionMaxIterations(U32(strToInt(argv[2])));
}

ConsoleMethod(o2dSceneObject, getCollisionMaxIterations, S32, 2, 2, "() The most collision passes in one tick.")
{
   return S32(object->getPhysics().getCollisionMaxIterations());
}

ConsoleMethod(o2dSceneObject, setCollisionCallback, void, 3, 3, "(callback) Whether \"onCollision\" is sent.")
{
   object->setCollisionCallback(strToBool(argv[2]));
}

ConsoleMethod(o2dSceneObject, getCollisionCallback, bool, 2, 2, "() Whether \"onCollision\" is sent.")
{
   return object->getCollisionCallback();
}

ConsoleMethod(o2dSceneObject, setCollisionSuppress, void, 3, 3,
              "(suppress) While set, it neither sends nor receives collisions.")
{
   object->setCollisionSuppress(strToBool(argv[2]));
}

ConsoleMethod(o2dSceneObject, getCollisionSuppress, bool, 2, 2, "() Whether collisions are suppressed.")
{
   return object->getCollisionSuppress();
}

// ---- Collision bounds -----------------------------------------------------------------------------

ConsoleMethod(o2dSceneObject, setCollisionPolyScale, void, 3, 4,
              "(w h), (w, h) or (w) The polygon's scale, each above 0 and at most 1.")
{
   // The argument count and the elements of argv[2] choose the form together: "0.5 0.25" and 0.5,
   // 0.25 set the same two axes, and 0.5 alone sets (0.5, 0.5). Other mixes, such as a pair
   // followed by another argument, only warn. The range check is left to the native setter.
   const U32 count = getStringElementCount(argv[2]);
   if (argc == 3 && count == 2)
   {
      object->setCollisionPolyScale(getStringElementVector(argv[2]));
   }
   else if (argc == 3 && count == 1)
   {
      const F32 scale = strToFloat(argv[2]);
      object->setCollisionPolyScale(o2dVector(scale, scale));
   }
   else if (argc == 4 && count == 1)
   {
      object->setCollisionPolyScale(o2dVector(strToFloat(argv[2]), strToFloat(argv[3])));
   }
   else
   {
      Con::warn("o2dSceneObject::setCollisionPolyScale() - Invalid number of parameters!");
   }
}

ConsoleMethod(o2dSceneObject, getCollisionPolyScale, const char*, 2, 2, "() The polygon's scale.")
{
   const o2dVector& scale = object->getPhysics().getCollisionPolyScale();
   const F32 values[] = {scale.x, scale.y};
   return formatScriptFloats(2, values);
}

ConsoleMethod(o2dSceneObject, setCollisionCircleScale, void, 3, 3, "(scale) The circle's scale, above 0.")
{
   object->setCollisionCircleScale(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneObject, getCollisionCircleScale, const char*, 2, 2, "() The circle's scale.")
{
   const F32 scale = object->getPhysics().getCollisionCircleScale();
   return formatScriptFloats(1, &scale);
}

ConsoleMethod(o2dSceneObject, setCollisionPolyPrimitive, void, 3, 3,
              "(edges) A regular polygon of 1 to 64 vertices (a point, the quad or on the unit circle).")
{
   object->setCollisionPolyPrimitive(strToInt(argv[2]));
}

// The limit of 67 is three leading arguments and 64 vertices as pairs; given as separate numbers,
// the same room holds 32 vertices.
ConsoleMethod(o2dSceneObject, setCollisionPolyCustom, void, 4, 67,
              "(edges, vertices) A convex polygon in -1..+1: the vertices as \"x y\" each, as separate "
              "numbers or all in one argument.")
{
   const S32 count = strToInt(argv[2]);
   // Comes before any vertex is read, since the count bounds the loops that fill the fixed array
   // below. Negative counts fail here too, as the cast makes them huge; 0 passes and is caught by
   // the next test.
   if (U32(count) > MaxPolygonVertices)
   {
      Con::warn("o2dSceneObject::setCollisionPolyCustom() - Cannot generate a %d edged collision polygon.  "
                "Maximum is %d!",
                count, S32(MaxPolygonVertices));
      return;
   }
   if (count == 0)
   {
      Con::warn("o2dSceneObject::setCollisionPolyCustom() - Invalid Polygon Edge Count '%d' (>0).", count);
      return;
   }
   o2dVector vertices[MaxPolygonVertices];
   // The object is touched only once the whole polygon has been read, so a bad vertex leaves the
   // current polygon in place.
   if (readCustomPolygon(argc, argv, U32(count), vertices))
   {
      object->setCollisionPolyCustom(U32(count), vertices);
   }
}

ConsoleMethod(o2dSceneObject, getCollisionPolyCount, S32, 2, 2, "() The collision polygon's vertex count.")
{
   return S32(object->getPhysics().getCollisionPolyBasis().size());
}

ConsoleMethod(o2dSceneObject, getCollisionPoly, const char*, 2, 2,
              "() The collision polygon's vertices, each \"x y \" with five decimals.")
{
   // Five decimals of a coordinate in -1..+1: 18 characters a vertex with its blanks.
   constexpr U32 VertexTextSize = 18;
   const Vector<o2dVector>& polygon = object->getPhysics().getCollisionPolyBasis();
   // The longest vertex in range is "-1.00000 -1.00000 ", and the extra 1 is for the ending zero,
   // so a quad takes 4 * 18 + 1 = 73. With no vertices the size is 1 and the result is an empty
   // string.
   const U32 size = polygon.size() * VertexTextSize + 1;
   char* text = Con::allocReturnBuffer(size);
   text[0] = '\0';
   U32 used = 0;
   for (const o2dVector& vertex : polygon)
   {
      const S32 written = strFormat(text + used, size - used, "%0.5f %0.5f ", vertex.x, vertex.y);
      // A result equal to the room left already counts as too long, because the ending zero needs
      // a place. Coordinates beyond the assumed range can lead here: -10.00000 takes nine
      // characters instead of eight.
      if (written < 0 || used + U32(written) >= size)
      {
         // Cuts off the vertex that did not fit, so the text returned holds whole vertices only.
         text[used] = '\0';
         Con::warn("o2dSceneObject::getCollisionPoly() - Error writing to buffer!");
         break;
      }
      used += U32(written);
   }
   return text;
}

// Holds one line for each console method above, in the order of their definitions; keep the two in
// step when a method is added or removed.
void registerO2DSceneObjectCollisionSettings()
{
   ConsoleDeclareMethod(o2dSceneObject, setCollisionActive);
   ConsoleDeclareMethod(o2dSceneObject, setCollisionActiveSend);
   ConsoleDeclareMethod(o2dSceneObject, setCollisionActiveReceive);
   ConsoleDeclareMethod(o2dSceneObject, getCollisionActive);
   ConsoleDeclareMethod(o2dSceneObject, getCollisionActiveSend);
   ConsoleDeclareMethod(o2dSceneObject, getCollisionActiveReceive);
   ConsoleDeclareMethod(o2dSceneObject, setCollisionPhysics);
   ConsoleDeclareMethod(o2dSceneObject, setCollisionPhysicsSend);
   ConsoleDeclareMethod(o2dSceneObject, setCollisionPhysicsReceive);
   ConsoleDeclareMethod(o2dSceneObject, getCollisionPhysics);
   ConsoleDeclareMethod(o2dSceneObject, getCollisionPhysicsSend);
   ConsoleDeclareMethod(o2dSceneObject, getCollisionPhysicsReceive);
   ConsoleDeclareMethod(o2dSceneObject, setCollisionMasks);
   ConsoleDeclareMethod(o2dSceneObject, getCollisionMasks);
   ConsoleDeclareMethod(o2dSceneObject, setCollisionAgainst);
   ConsoleDeclareMethod(o2dSceneObject, setCollisionGroups);
   ConsoleDeclareMethod(o2dSceneObject, setCollisionLayers);
   ConsoleDeclareMethod(o2dSceneObject, getCollisionGroups);
   ConsoleDeclareMethod(o2dSceneObject, getCollisionLayers);
   ConsoleDeclareMethod(o2dSceneObject, setCollisionCircleSuperscribed);
   ConsoleDeclareMethod(o2dSceneObject, getCollisionCircleSuperscribed);
   ConsoleDeclareMethod(o2dSceneObject, setCollisionDetection);
   ConsoleDeclareMethod(o2dSceneObject, getCollisionDetection);
   ConsoleDeclareMethod(o2dSceneObject, setCollisionResponse);
   ConsoleDeclareMethod(o2dSceneObject, getCollisionResponse);
   ConsoleDeclareMethod(o2dSceneObject, setCollisionMaxIterations);
   ConsoleDeclareMethod(o2dSceneObject, getCollisionMaxIterations);
   ConsoleDeclareMethod(o2dSceneObject, setCollisionCallback);
   ConsoleDeclareMethod(o2dSceneObject, getCollisionCallback);
   ConsoleDeclareMethod(o2dSceneObject, setCollisionSuppress);
   ConsoleDeclareMethod(o2dSceneObject, getCollisionSuppress);
   ConsoleDeclareMethod(o2dSceneObject, setCollisionPolyScale);
   ConsoleDeclareMethod(o2dSceneObject, getCollisionPolyScale);
   ConsoleDeclareMethod(o2dSceneObject, setCollisionCircleScale);
   ConsoleDeclareMethod(o2dSceneObject, getCollisionCircleScale);
   ConsoleDeclareMethod(o2dSceneObject, setCollisionPolyPrimitive);
   ConsoleDeclareMethod(o2dSceneObject, setCollisionPolyCustom);
   ConsoleDeclareMethod(o2dSceneObject, getCollisionPolyCount);
   ConsoleDeclareMethod(o2dSceneObject, getCollisionPoly);
}
