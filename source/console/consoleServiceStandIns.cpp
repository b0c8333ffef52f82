/*
 * Gives two start-up steps empty bodies, so calling them changes nothing.
 */
#include "console/consoleServiceStandIns.h"

void initializeConsoleTypes() {}

void initializeClassRegistrations() {}
