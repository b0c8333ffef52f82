#pragma once
// The localised text files: lines of KEY = VALUE. The key is what stands before the first "=",
// without the spaces just before it (leading blanks belong to it) and at least two characters
// long; the value starts after the "=" and the spaces that follow it and keeps its trailing
// blanks. There are no comments and no escapes: any other line is skipped. Lines are read up to
// 2047 characters, and a longer one goes on as the next line; keys and values keep at most
// MaxTextLength characters.

#include "platform/types.h"

#include <string>
#include <string_view>

class Stream;

namespace StringFile
{
   constexpr U32 LineBufferSize = 2048;
   constexpr U32 MaxTextLength = 1023;

   // Parses one line into key and value; false when the line holds no entry.
   bool parseLine(std::string_view line, std::string* key, std::string* value);

   // Calls onEntry(key, value) for every entry, in order, until the stream is no longer OK.
   template<typename OnEntry>
   void read(Stream& stream, OnEntry onEntry);

   // One line of the stream into the buffer of LineBufferSize bytes.
   std::string_view readLine(Stream& stream, char* buffer);
   bool isReadable(const Stream& stream);
}

template<typename OnEntry>
void StringFile::read(Stream& stream, OnEntry onEntry)
{
   char buffer[LineBufferSize];
   std::string key;
   std::string value;
   while (isReadable(stream))
   {
      if (parseLine(readLine(stream, buffer), &key, &value))
      {
         onEntry(key, value);
      }
   }
}
