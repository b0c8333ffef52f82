#pragma once
// The bitmap loaders the resource manager calls for image files; each builds a bitmap from the
// opened file, or returns nullptr when the file cannot be read.

class ResourceInstance;
class Stream;

ResourceInstance* createJpgBitmapResource(Stream& stream);
ResourceInstance* createGifBitmapResource(Stream& stream);
ResourceInstance* createBmpBitmapResource(Stream& stream);
ResourceInstance* createBm8BitmapResource(Stream& stream);
ResourceInstance* createDbmBitmapResource(Stream& stream);
ResourceInstance* createPngBitmapResource(Stream& stream);
