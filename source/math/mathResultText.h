#pragma once
// The text results of the math console types and script functions: formatted into a 256-byte
// console return buffer, which lives until the next script call.

#include "platform/types.h"

char* formatMathResult(const char* format, ...) __attribute__((format(printf, 1, 2)));
