#pragma once
// Text handling shared by the string script functions and the platform's console window.

namespace Con
{
   // Removes, in place, the colour and markup control codes (bytes 1-7, 11, 12 and 14-17) and
   // every byte from 128 up; tab, newline, carriage return and backspace stay.
   void stripColorChars(char* line);
}
