/*
 * Turns script fields into one request for the host's file dialog and the user's choice back into
 * script-readable fields. The protected field setters check and store paths, or flip bits in the
 * shared style byte mStyle, which the constructors preset for each kind of dialog. Execute reads
 * that state, blocks while the dialog is up, and then writes either mFileName or the dynamic
 * fields "files" and "fileCount". Fields must therefore be set before Execute, and the answer read
 * only after it returned true.
 */
#include "windows/fileDialog.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "core/resManager.h"
#include "host/hostFileDialog.h"
#include "platform/platformFileSystem.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "windows/winPlatformState.h"

ImplementConsoleClass(FileDialog);
ImplementConsoleClass(OpenFileDialog);
ImplementConsoleClass(SaveFileDialog);
ImplementConsoleClass(OpenFolderDialog);

namespace
{
   // fullPathOf passes this size on as the room in its buffer, so a caller's buffer must be at
   // least this long.
   constexpr U32 DefaultPathSize = 512;

   // The full path of text without a trailing '/', or null after reporting a path that cannot
   // be made full.
   const char* fullPathOf(const char* text, char* buffer)
   {
      if (Platform::makeFullPath(text, buffer, DefaultPathSize) == nullptr)
      {
         Con::error("FileDialog - Invalid Default Path Specified!");
         return nullptr;
      }
      const dsize_t length = strLength(buffer);
      // The length test keeps a lone "/" whole: "/data/" becomes "/data", but "/" stays as it is.
      if (length > 1 && buffer[length - 1] == '/')
      {
         buffer[length - 1] = '\0';
      }
      return buffer;
   }

   // "|"-separated description and pattern pairs as the host's NUL-separated list.
   void makeHostFilterList(const char* filters, Vector<char>& list)
   {
      // Descriptions and patterns must alternate in the text, since each "|" simply becomes a NUL
      // and nothing checks the pairs.
      for (const char* c = filters; *c != '\0'; c++)
      {
         list.push_back(*c == '|' ? '\0' : *c);
      }
      // The first NUL ends the last string and the second ends the list: "All|*.*" becomes "All",
      // NUL, "*.*", NUL, NUL. Empty text gives just the two NULs.
      list.push_back('\0');
      list.push_back('\0');
   }
}

// Changes one bit and leaves the others: with mStyle at 0x09, setting ChangePath (0x20) gives
// 0x29, and clearing it gives 0x09 again. The setter has done the storing itself, so it returns
// false to keep the console from writing the text to the field as well.
bool FileDialog::setStyleBit(ConsoleObject* object, U8 bit, const char* data)
{
   FileDialog* dialog = static_cast<FileDialog*>(object);
   dialog->mStyle = strToBool(data) ? U8(dialog->mStyle | bit) : U8(dialog->mStyle & ~bit);
   return false;
}

const char* FileDialog::styleBitText(ConsoleObject* object, U8 bit)
{
   return (static_cast<FileDialog*>(object)->mStyle & bit) != 0 ? "true" : "false";
}

FileDialog::FileDialog()
    : mStyle(Open | MustExist), mFilters(StringTable::insert("")), mFileName(StringTable::insert("")),
      mDefaultPath(StringTable::insert("")), mDefaultFile(StringTable::insert("")),
      mTitle(StringTable::insert(""))
{
   // The remembered folder counts only while it is still a directory; when the variable is empty
   // or the folder is gone, the dialog starts in the current directory.
   const char* lastPath = Con::getVariable("Tools::FileDialogs::LastFilePath");
   mDefaultPath = StringTable::insert(
      lastPath[0] != '\0' && Platform::isDirectory(lastPath) ? lastPath : Platform::getCurrentDirectory(),
      true);
}

void FileDialog::initPersistFields()
{
   Parent::initPersistFields();
   addProtectedField("DefaultPath", TypeString, Offset(mDefaultPath, FileDialog), &setDefaultPath,
                     &defaultProtectedGetter, nullptr, "Default Path when Dialog is shown");
   addProtectedField("DefaultFile", TypeString, Offset(mDefaultFile, FileDialog), &setDefaultFile,
                     &defaultProtectedGetter, nullptr, "Default File when Dialog is shown");
   addProtectedField("FileName", TypeString, Offset(mFileName, FileDialog), &refuseValue);
   addField("Filters", TypeString, Offset(mFilters, FileDialog));
   addField("Title", TypeString, Offset(mTitle, FileDialog));
   // The offset is that of the whole style byte, which other fields share, so reads and writes
   // have to go through the two functions that pick out the one bit.
   addProtectedField(
      "ChangePath", TypeBool, Offset(mStyle, FileDialog), &setChangePath, &getChangePath, nullptr,
      "True/False whether to set the working directory to the directory returned by the dialog");
}

// Empty text clears the default. A path that cannot be made full, or that is not a directory,
// leaves the earlier default in place.
bool FileDialog::setDefaultPath(ConsoleObject* object, const char* data)
{
   FileDialog* dialog = static_cast<FileDialog*>(object);
   if (data[0] == '\0')
   {
      dialog->mDefaultPath = StringTable::insert("");
      return false;
   }
   char buffer[DefaultPathSize];
   const char* path = fullPathOf(data, buffer);
   if (path == nullptr)
   {
      return false;
   }
   gResourceManager->addPath(path, true);
   if (Platform::isDirectory(path))
   {
      dialog->mDefaultPath = StringTable::insert(path, true);
   }
   return false;
}

// Unlike the default path, the file is not checked for existence, so a save dialog can propose a
// name that is still new. Empty text clears it, and a failed conversion keeps the old value.
bool FileDialog::setDefaultFile(ConsoleObject* object, const char* data)
{
   FileDialog* dialog = static_cast<FileDialog*>(object);
   if (data[0] == '\0')
   {
      dialog->mDefaultFile = StringTable::insert("");
      return false;
   }
   char buffer[DefaultPathSize];
   if (const char* path = fullPathOf(data, buffer))
   {
      dialog->mDefaultFile = StringTable::insert(path, true);
   }
   return false;
}

// The chosen file is the dialog's answer, never a script's.
bool FileDialog::refuseValue(ConsoleObject*, const char*)
{
   return false;
}

bool FileDialog::setChangePath(ConsoleObject* object, const char* data)
{
   return setStyleBit(object, ChangePath, data);
}

const char* FileDialog::getChangePath(ConsoleObject* object, const char*)
{
   return styleBitText(object, ChangePath);
}

bool FileDialog::Execute()
{
   // A plain FileDialog or a derived one needs Open or Save in its style; without either, nothing
   // is shown.
   if ((mStyle & (Open | Save)) == 0)
   {
      return false;
   }
   // The request holds only a pointer into this list, so the list has to live until showFileDialog
   // returns.
   Vector<char> filters;
   makeHostFilterList(mFilters, filters);
   // The first member is true for saving, and Open wins if both bits are set. Several files can be
   // asked for only when opening.
   const Host::FileDialogRequest request = {
      (mStyle & Open) == 0,
      (mStyle & MustExist) != 0,
      (mStyle & Open) != 0 && (mStyle & MultipleFiles) != 0,
      (mStyle & PromptOverwrite) != 0,
      (mStyle & ChooseFolder) != 0,
      (mStyle & ChangePath) != 0,
      mTitle,
      mDefaultPath,
      mDefaultFile,
      filters.address(),
      folderMustContain(),
   };

   Host::FileDialogChoice choice;
   // The flag covers exactly the blocking call. It is cleared before the result is looked at, so
   // the early return on cancel cannot leave it set.
   winState.menuActive = true;
   const bool accepted = Host::showFileDialog(request, choice);
   winState.menuActive = false;
   // An accepted dialog without any entry is treated like a cancel, and the answer fields keep
   // what they held.
   if (!accepted || choice.getCount() == 0)
   {
      return false;
   }

   // A folder choice skips this block and always lands in mFileName, even if the MultipleFiles bit
   // is on.
   if ((mStyle & ChooseFolder) == 0)
   {
      // Entry 0 is then the folder and the names follow it. With 4 entries, names 1 to 3 become
      // files 0 to 2 and fileCount is 3.
      if (choice.hasSeveralFiles())
      {
         const char* folder = choice.get(0);
         char path[Platform::MaxPathLength];
         char index[16];
         for (U32 i = 1; i < choice.getCount(); i++)
         {
            strFormat(index, sizeof(index), "%u", i - 1);
            if (Platform::makeFullPath(choice.get(i), path, sizeof(path), folder) == nullptr)
            {
               // A name that cannot be made full is stored as empty text, so the indices still run
               // without a gap up to fileCount.
               path[0] = '\0';
            }
            setDataField(StringTable::insert("files"), index, path);
         }
         strFormat(index, sizeof(index), "%u", choice.getCount() - 1);
         setDataField(StringTable::insert("fileCount"), nullptr, index);
         return true;
      }
      // One file picked in a dialog that allowed several is still reported through "files" and
      // "fileCount", so a script reads the same place for one or many. mFileName is not touched.
      if (request.multipleFiles)
      {
         setDataField(StringTable::insert("files"), "0", choice.get(0));
         setDataField(StringTable::insert("fileCount"), nullptr, "1");
         return true;
      }
   }
   mFileName = StringTable::insert(choice.get(0), true);
   return true;
}

OpenFileDialog::OpenFileDialog()
{
   mStyle = Open | MustExist;
}

void OpenFileDialog::initPersistFields()
{
   Parent::initPersistFields();
   addProtectedField("MustExist", TypeBool, Offset(mStyle, OpenFileDialog), &setMustExist, &getMustExist,
                     nullptr, "True/False whether the file returned must exist or not");
   addProtectedField("MultipleFiles", TypeBool, Offset(mStyle, OpenFileDialog), &setMultipleFiles,
                     &getMultipleFiles, nullptr,
                     "True/False whether multiple files may be selected and returned or not");
}

bool OpenFileDialog::setMustExist(ConsoleObject* object, const char* data)
{
   return setStyleBit(object, MustExist, data);
}

const char* OpenFileDialog::getMustExist(ConsoleObject* object, const char*)
{
   return styleBitText(object, MustExist);
}

bool OpenFileDialog::setMultipleFiles(ConsoleObject* object, const char* data)
{
   return setStyleBit(object, MultipleFiles, data);
}

const char* OpenFileDialog::getMultipleFiles(ConsoleObject* object, const char*)
{
   return styleBitText(object, MultipleFiles);
}

SaveFileDialog::SaveFileDialog()
{
   mStyle = Save | PromptOverwrite;
}

void SaveFileDialog::initPersistFields()
{
   Parent::initPersistFields();
   addProtectedField("OverwritePrompt", TypeBool, Offset(mStyle, SaveFileDialog), &setOverwritePrompt,
                     &getOverwritePrompt, nullptr,
                     "True/False whether the dialog should prompt before accepting an existing file name");
}

bool SaveFileDialog::setOverwritePrompt(ConsoleObject* object, const char* data)
{
   return setStyleBit(object, PromptOverwrite, data);
}

const char* SaveFileDialog::getOverwritePrompt(ConsoleObject* object, const char*)
{
   return styleBitText(object, PromptOverwrite);
}

OpenFolderDialog::OpenFolderDialog() : mMustExistInDir(StringTable::insert(""))
{
   // Replaces the style set by the OpenFileDialog constructor, which drops MustExist. Open has to
   // stay, because Execute refuses a style with neither Open nor Save.
   mStyle = Open | PromptOverwrite | ChooseFolder;
}

void OpenFolderDialog::initPersistFields()
{
   Parent::initPersistFields();
   addField("fileMustExist", TypeFilename, Offset(mMustExistInDir, OpenFolderDialog), 1, nullptr,
            "File that must in selected folder for it to be valid");
}

// Execute passes this to the host with the request, so the check on the folder's content is left
// to the dialog.
const char* OpenFolderDialog::folderMustContain() const
{
   return mMustExistInDir;
}

ConsoleMethod(FileDialog, Execute, bool, 2, 2,
              "() Shows the dialog and waits for the user; true when a choice was accepted.")
{
   return object->Execute();
}

void registerFileDialogClasses()
{
   ConsoleDeclareClass(FileDialog);
   ConsoleDeclareClass(OpenFileDialog);
   ConsoleDeclareClass(SaveFileDialog);
   ConsoleDeclareClass(OpenFolderDialog);
   ConsoleDeclareMethod(FileDialog, Execute);
}
