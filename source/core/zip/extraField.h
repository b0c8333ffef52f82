#pragma once
// Readers of the extra fields of local headers, found by their 16-bit header id. The local-header
// reader asks the registry for every field it meets and skips the fields nobody reads; the
// engine registers no reader of its own, so this is where one would be added.

#include "platform/types.h"

class Stream;

namespace Zip
{
   class ExtraField
   {
   public:
      typedef ExtraField* (*CreateFunction)();

      // One registry record; it is the caller's and must live as long as the process.
      struct Registration
      {
         U16 id;
         CreateFunction create;
         Registration* next;
      };

      virtual ~ExtraField() = default;

      // Reads the field's size bytes of data, from where the stream stands.
      virtual bool read(Stream* stream, U16 size) = 0;

      // A later registration of an id takes precedence over an earlier one.
      static void registerReader(Registration* registration);
      // A new reader for the id, or null when none is registered.
      static ExtraField* create(U16 id);
   };
}
