/*
 * Cuts a text stream into lines and a line into key and value, for the read loop in the header,
 * which checks the status before each line.
 */
#include "game/stringFile.h"

#include "core/stream.h"

#include <cstring>

bool StringFile::isReadable(const Stream& stream)
{
   return stream.getStatus() == Stream::Ok;
}

std::string_view StringFile::readLine(Stream& stream, char* buffer)
{
   // Zeroed first, so the view stops at the end of what was read.
   std::memset(buffer, 0, LineBufferSize);
   stream.readLine(buffer, LineBufferSize);
   return std::string_view(buffer);
}

bool StringFile::parseLine(std::string_view line, std::string* key, std::string* value)
{
   const size_t equals = line.find('=');
   if (equals == std::string_view::npos || equals == 0)
   {
      return false;
   }
   // "AB  =  hi" gives "AB" and "hi"; "A = hi" gives no entry.
   size_t keyLength = equals;
   while (keyLength > 0 && line[keyLength - 1] == ' ')
   {
      keyLength--;
   }
   // A key of one character, or of blanks only, is no key.
   if (keyLength < 2)
   {
      return false;
   }
   size_t valueStart = equals + 1;
   while (valueStart < line.size() && line[valueStart] == ' ')
   {
      valueStart++;
   }
   key->assign(line.substr(0, keyLength).substr(0, MaxTextLength));
   value->assign(line.substr(valueStart).substr(0, MaxTextLength));
   return true;
}
