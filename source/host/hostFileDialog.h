#pragma once
// The desktop's file dialogs. This host has none: every dialog answers as cancelled, unless a
// test installs a source that plays the user.

#include "core/tVector.h"
#include "platform/types.h"

namespace Host
{
   struct FileDialogRequest
   {
      // A save dialog, else an open dialog.
      bool save;
      bool mustExist;
      bool multipleFiles;
      bool overwritePrompt;
      bool chooseFolder;
      // The working directory becomes the chosen file's directory.
      bool changeDirectory;
      // Empty for the system's own caption.
      const char* title;
      const char* initialFolder;
      const char* initialFile;
      // Pairs of description and pattern, each text NUL-terminated; an empty text ends the list.
      const char* filters;
      // A folder is acceptable only while it holds this file; empty for any folder.
      const char* folderMustContain;
   };

   // What the user accepted: one path, or, when several files were chosen, the folder followed by
   // each file name.
   class FileDialogChoice
   {
   public:
      void add(const char* text);
      void setSeveralFiles(bool several) { mSeveralFiles = several; }

      bool hasSeveralFiles() const { return mSeveralFiles; }
      U32 getCount() const { return mOffsets.size(); }
      const char* get(U32 index) const { return mTexts.address() + mOffsets[index]; }

   private:
      Vector<char> mTexts;
      Vector<U32> mOffsets;
      bool mSeveralFiles = false;
   };

   // False when the user cancelled or no dialog could be shown.
   typedef bool (*FileDialogSource)(const FileDialogRequest& request, FileDialogChoice& choice);

   bool showFileDialog(const FileDialogRequest& request, FileDialogChoice& choice);
   // nullptr goes back to the system, which has no dialogs.
   void setFileDialogSource(FileDialogSource source);
}
