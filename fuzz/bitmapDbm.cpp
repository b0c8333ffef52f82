// Image files are outside input. Input: the bytes of a file given to GBitmap::readDBM.
#include "support/bitmapFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   return fuzzBitmapReader(data, size, &GBitmap::readDBM);
}
