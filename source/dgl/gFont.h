#pragma once
// The loader of font caches (".uft") for the resource manager.

class ResourceInstance;
class Stream;

ResourceInstance* createFontResource(Stream& stream);
