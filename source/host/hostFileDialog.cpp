/*
 * Forwards dialog requests to the installed source and packs the accepted texts into one buffer.
 */
#include "host/hostFileDialog.h"

#include "platform/platformMemory.h"
#include "platform/platformString.h"

namespace
{
   Host::FileDialogSource sSource = nullptr;
}

void Host::FileDialogChoice::add(const char* text)
{
   const U32 length = U32(strLength(text)) + 1;
   // Offsets stay valid when mTexts grows and moves, as pointers would not: "ab" then "c" start at
   // 0 and 3.
   mOffsets.push_back(mTexts.size());
   const U32 at = mTexts.size();
   mTexts.setSize(at + length);
   memCopy(mTexts.address() + at, text, length);
}

bool Host::showFileDialog(const FileDialogRequest& request, FileDialogChoice& choice)
{
   return sSource != nullptr && sSource(request, choice);
}

void Host::setFileDialogSource(FileDialogSource source)
{
   sSource = source;
}
