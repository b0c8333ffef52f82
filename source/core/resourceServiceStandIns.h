#pragma once
// Stand-ins for the services that the resource manager calls and that are built later: the
// reader of shapes. Each keeps the contract of the service it stands for and
// goes when that service exists.

#include "platform/types.h"

class ResourceInstance;
class Stream;

// The 3D shape reader: a new instance read from the stream, or null when the file cannot be
// read.
ResourceInstance* createShapeResource(Stream& stream);
