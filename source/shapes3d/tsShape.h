#pragma once
// The loader of 3D shapes (".dts") for the resource manager.

class ResourceInstance;
class Stream;

ResourceInstance* createShapeResource(Stream& stream);
