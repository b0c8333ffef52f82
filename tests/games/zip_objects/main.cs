// ZipObject: archives opened by scripts in the modes of its table, members read and written as
// stream objects, whole files added, extracted and deleted, and the entries listed.
setLogMode(2);

function onExit()
{
}

function show(%label, %value)
{
   echo(%label @ ": [" @ %value @ "]");
}

function readAll(%zip, %name)
{
   %stream = %zip.openFileForRead(%name);
   if (!%stream)
      return "<not opened>";
   %text = "";
   while (!%stream.isEOS())
      %text = %text @ %stream.readLine() @ "|";
   %zip.closeFile(%stream);
   return %text;
}

%zip = new ZipObject();
show("no archive: entries", %zip.getFileEntryCount());
show("no archive: entry", %zip.getFileEntry(0));
show("no archive: member", %zip.openFileForRead("a.txt"));
show("no archive: delete", %zip.deleteFile("a.txt"));

// A member of 5 bytes, which the zip program stores.
show("open the packed archive", %zip.openArchive("stored.zip"));
show("entries", %zip.getFileEntryCount());
show("stored entry", %zip.getFileEntry(0));
show("past the last entry", %zip.getFileEntry(1));
show("before the first entry", %zip.getFileEntry(-1));
show("missing member", %zip.openFileForRead("missing.txt"));
show("member", readAll(%zip, "a.txt"));
show("delete in Read mode", %zip.deleteFile("a.txt"));
%zip.closeFile(NoSuchStream);
%zip.closeArchive();

// Mode names ignore case; any other text, or none, is Read.
show("unknown mode on a missing file is Read", %zip.openArchive("made.zip", "sideways"));
show("no mode on a missing file is Read", %zip.openArchive("made.zip"));
show("readwrite in any case", %zip.openArchive("made.zip", "rEaDwRiTe"));
%stream = %zip.openFileForWrite("notes/first.txt");
%stream.writeLine("written through a stream");
%zip.closeFile(%stream);
%again = %zip.openFileForWrite("notes/second.txt");
show("the closed stream object is handed out again", %again == %stream);
%again.writeLine("never closed by the script");
show("a member open for writing cannot be read", %zip.openFileForRead("notes/second.txt"));
show("nor written twice", %zip.openFileForWrite("notes/second.txt"));
show("a name outside the archive", %zip.openFileForWrite("../escape.txt"));
%zip.closeArchive();
show("the stream objects go with the archive", isObject(%stream));

show("WRITE", %zip.openArchive("made.zip", "WRITE"));
show("Write mode starts empty", %zip.getFileEntryCount());
%zip.closeArchive();
show("and writes an empty archive", %zip.openArchive("made.zip", "Read") SPC %zip.getFileEntryCount());
%zip.closeArchive();

%zip.openArchive("made.zip", "readwrite");
%stream = %zip.openFileForWrite("notes/first.txt");
%stream.writeLine("first");
%zip.closeFile(%stream);
%stream = %zip.openFileForWrite("notes/second.txt");
%stream.writeLine("second, completed by closeArchive");
%zip.closeArchive();
%zip.openArchive("made.zip");
show("entries after the close", %zip.getFileEntryCount());
show("first", readAll(%zip, "notes/first.txt"));
show("second", readAll(%zip, "notes/second.txt"));
show("second's entry", getField(%zip.getFileEntry(1), 0) TAB getField(%zip.getFileEntry(1), 1) TAB getField(%zip.getFileEntry(1), 3));
%zip.closeArchive();

// Whole files: added from the files the game knows, extracted into the game folder.
%zip.openArchive("made.zip", "ReadWrite");
show("add", %zip.addFile("files/source.txt", "added.txt"));
show("add without replacing", %zip.addFile("files/other.txt", "added.txt", false));
show("kept", readAll(%zip, "added.txt"));
show("add replacing", %zip.addFile("files/other.txt", "added.txt", true));
show("replaced", readAll(%zip, "added.txt"));
show("add a file nobody knows", %zip.addFile("files/missing.txt", "missing.txt"));
show("extract", %zip.extractFile("notes/first.txt", "out/first.txt"));
show("extract a missing member", %zip.extractFile("nothing.txt", "out/nothing.txt"));
show("delete", %zip.deleteFile("notes/second.txt"));
show("delete a missing member", %zip.deleteFile("nothing.txt"));
show("read a deleted member", %zip.openFileForRead("notes/second.txt"));
%zip.closeArchive();
%zip.openArchive("made.zip");
for (%i = 0; %i < %zip.getFileEntryCount(); %i++)
   show("entry", getField(%zip.getFileEntry(%i), 0));
%zip.closeArchive();
%file = new FileStreamObject();
%file.open("out/first.txt", "Read");
show("extracted", %file.readLine());
%file.delete();

// A stream object deleted by the script closes its member.
%zip.openArchive("made.zip", "readwrite");
%stream = %zip.openFileForWrite("deleted.txt");
%stream.writeLine("closed by its deletion");
%stream.delete();
show("member of a deleted stream object", readAll(%zip, "deleted.txt"));
%zip.closeArchive();

// A damaged archive is not opened for changes and stays as it was.
%size = fileSize("damaged.bin");
show("damaged archive", %zip.openArchive("damaged.bin", "ReadWrite"));
show("its size is unchanged", fileSize("damaged.bin") == %size);
%zip.delete();
quit();
