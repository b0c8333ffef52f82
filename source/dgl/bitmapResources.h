#pragma once
// The resource types of the six bitmap file extensions: each reads a new GBitmap from the
// opened file, or returns null when the file cannot be read.

class ResourceInstance;
class Stream;

ResourceInstance* createJpgBitmapResource(Stream& stream);
ResourceInstance* createGifBitmapResource(Stream& stream);
ResourceInstance* createBmpBitmapResource(Stream& stream);
ResourceInstance* createBm8BitmapResource(Stream& stream);
ResourceInstance* createDbmBitmapResource(Stream& stream);
ResourceInstance* createPngBitmapResource(Stream& stream);
