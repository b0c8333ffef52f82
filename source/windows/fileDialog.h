#pragma once
// Script objects that ask the user for files or a folder. A script sets the fields, calls
// Execute and reads the answer from FileName, or, for several files, from the dynamic fields
// "files" (indexed from 0) and "fileCount".

#include "sim/simObject.h"

class FileDialog : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(FileDialog);

   enum Style : U8
   {
      Open = 0x01,
      Save = 0x02,
      PromptOverwrite = 0x04,
      MustExist = 0x08,
      MultipleFiles = 0x10,
      ChangePath = 0x20,
      ChooseFolder = 0x40,
   };

   FileDialog();
   static void initPersistFields();

   // Shows the dialog and waits; false when the user cancelled or no dialog could be shown.
   virtual bool Execute();

protected:
   // The file a chosen folder must hold; empty for any folder.
   virtual const char* folderMustContain() const { return ""; }

   // The functions of the fields that each stand for one style bit, read as "true" or "false".
   static bool setStyleBit(ConsoleObject* object, U8 bit, const char* data);
   static const char* styleBitText(ConsoleObject* object, U8 bit);

   U8 mStyle;

private:
   static bool setDefaultPath(ConsoleObject* object, const char* data);
   static bool setDefaultFile(ConsoleObject* object, const char* data);
   static bool refuseValue(ConsoleObject* object, const char* data);
   static bool setChangePath(ConsoleObject* object, const char* data);
   static const char* getChangePath(ConsoleObject* object, const char* data);

   StringTableEntry mFilters;
   StringTableEntry mFileName;
   StringTableEntry mDefaultPath;
   StringTableEntry mDefaultFile;
   StringTableEntry mTitle;
};

class OpenFileDialog : public FileDialog
{
   typedef FileDialog Parent;

public:
   ConsoleClass(OpenFileDialog);

   OpenFileDialog();
   static void initPersistFields();

private:
   static bool setMustExist(ConsoleObject* object, const char* data);
   static const char* getMustExist(ConsoleObject* object, const char* data);
   static bool setMultipleFiles(ConsoleObject* object, const char* data);
   static const char* getMultipleFiles(ConsoleObject* object, const char* data);
};

class SaveFileDialog : public FileDialog
{
   typedef FileDialog Parent;

public:
   ConsoleClass(SaveFileDialog);

   SaveFileDialog();
   static void initPersistFields();

private:
   static bool setOverwritePrompt(ConsoleObject* object, const char* data);
   static const char* getOverwritePrompt(ConsoleObject* object, const char* data);
};

class OpenFolderDialog : public OpenFileDialog
{
   typedef OpenFileDialog Parent;

public:
   ConsoleClass(OpenFolderDialog);

   OpenFolderDialog();
   static void initPersistFields();

protected:
   const char* folderMustContain() const override;

private:
   StringTableEntry mMustExistInDir;
};
