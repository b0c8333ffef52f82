/*
 * Keeps reader registrations in a linked list made of the callers' own records. New records go to
 * the head and the search stops at the first match.
 */
#include "core/zip/extraField.h"

namespace
{
   Zip::ExtraField::Registration* sRegistrations = nullptr;
}

void Zip::ExtraField::registerReader(Registration* registration)
{
   registration->next = sRegistrations;
   sRegistrations = registration;
}

Zip::ExtraField* Zip::ExtraField::create(U16 id)
{
   for (const Registration* registration = sRegistrations; registration; registration = registration->next)
   {
      if (registration->id == id)
      {
         return registration->create();
      }
   }
   return nullptr;
}
