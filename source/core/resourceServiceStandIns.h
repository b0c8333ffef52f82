#pragma once
// Stand-ins for the services that the resource manager calls and that are built later: the
// readers of fonts and shapes. Each keeps the contract of the service it stands for and
// goes when that service exists.

#include "platform/types.h"

class ResourceInstance;
class Stream;

// The font cache and 3D shape readers: a new instance read from the stream, or null when the
// file cannot be read.
ResourceInstance* createFontResource(Stream& stream);
ResourceInstance* createShapeResource(Stream& stream);
