#pragma once
// Stand-ins for the services that the console's start-up and output call and that are built
// later. Each keeps the contract of the service it stands for and goes when that service exists.

#include "platform/types.h"

// The console type table (ConsoleBaseType::initialize).
void initializeConsoleTypes();
// Every class registration (AbstractClassRep::initialize): class namespaces, field lists and
// network class ids.
void initializeClassRegistrations();
