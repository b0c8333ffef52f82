#pragma once
// CRC-32 with the reflected polynomial 0xEDB88320, the checksum of zip and PNG files. The
// register is handed in and returned as it is: the usual CRC-32 of some bytes starts from
// CRC32InitialValue and is the complement of the final register.

#include "platform/types.h"

class Stream;

constexpr U32 CRC32InitialValue = 0xFFFFFFFF;

// Builds the 256-entry table; computeCRC32 builds it on first use.
void buildCRC32Table();
U32 computeCRC32(const void* buffer, U32 length, U32 crc = CRC32InitialValue);
// The register over the whole stream from CRC32InitialValue, not complemented. The stream is
// left at position 0.
U32 computeStreamCRC32(Stream* stream);
