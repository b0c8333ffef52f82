// FileObject reads whole text files line by line and writes under the preferences folder;
// FileStreamObject opens any file in one of four modes and offers the stream operations of
// StreamObject, which scripts cannot create themselves.
setLogMode(2);

function onExit()
{
}

function show(%label, %value)
{
   echo(%label @ ": [" @ %value @ "]");
}

// ---- FileObject ----
%file = new FileObject();
show("read before anything is open", %file.readLine());
show("end before anything is open", %file.isEOF());
show("open for writing", %file.openForWrite("notes/lines.txt"));
%file.writeLine("a");
%file.writeLine("b");
%file.writeLine("c");
%file.close();
show("written into the game folder", fileSize("notes/lines.txt"));
show("known under the preferences folder", isFile("notes/lines.txt"));

show("open for reading", %file.openForRead("notes/lines.txt"));
show("peek", %file.peekLine());
show("peek again", %file.peekLine());
show("line", %file.readLine());
show("line", %file.readLine());
show("end before the last line", %file.isEOF());
show("line", %file.readLine());
show("end after the last line", %file.isEOF());
show("past the end", %file.readLine());

show("open for appending", %file.openForAppend("notes/lines.txt"));
%file.writeLine("d");
%file.writeObject(NoSuchObject);
new ScriptObject(Saved);
%file.writeObject(Saved, "// saved\r\n");
%file.close();
%file.openForRead("notes/lines.txt");
while (!%file.isEOF())
   show("appended file", %file.readLine());
%file.close();
show("a name that leaves the preferences folder", %file.openForWrite("../outside.txt"));
%file.delete();

// ---- FileStreamObject ----
%stream = new FileStreamObject();
show("status without a file", %stream.getStatus());
show("end without a file", %stream.isEOS());
show("bad mode", %stream.open("data.txt", "Sideways"));
show("open for writing", %stream.open("data.txt", "write"));
%stream.writeLine("first");
%long = "";
for (%i = 0; %i < 30; %i++)
   %long = %long @ "0123456789";
%stream.writeLine(%long);
%stream.close();
show("append in capitals", %stream.open("data.txt", "WRITEAPPEND"));
%stream.writeLine("last");
%stream.close();

%stream.open("data.txt", "Read");
show("size", %stream.getStreamSize());
show("line", %stream.readLine());
show("first piece of 300 characters", strlen(%stream.readLine()));
%rest = %stream.readLine();
show("the rest", strlen(%rest) SPC getSubStr(%rest, 0, 5));
show("line", %stream.readLine());
show("status", %stream.getStatus());
show("read at the end", %stream.readLine());
show("end", %stream.isEOF());
show("rewind", %stream.setPosition(0));
show("position", %stream.getPosition());
show("line after the rewind", %stream.readLine());
%stream.close();

%stream.open("values.bin", "ReadWrite");
%stream.writeString("short text");
%stream.writeString("cut to four", 4);
%stream.writeLongString(100, "long text");
%stream.writeLongString(100, "too long for its reader");
%stream.writeLongString(5, "limited");
%stream.setPosition(0);
show("string", %stream.readString());
show("cut string", %stream.readString());
show("long string", %stream.readLongString(100));
show("stored length beyond the limit", %stream.readLongString(5));
show("status after it", %stream.getStatus());
show("position after its length", %stream.getPosition());
%stream.setPosition(%stream.getPosition() + 23);
show("negative limit", %stream.readLongString(-1));
show("limited", %stream.readLongString(5));
%stream.close();

%stream.open("claims.bin", "Write");
%stream.writeLine("dddd");
%stream.close();
%stream.open("claims.bin", "Read");
show("stored length beyond the stream", %stream.readLongString(2000000000));
%stream.close();

%copy = new FileStreamObject();
%copy.open("copy.txt", "Write");
%stream.open("data.txt", "Read");
%stream.readLine();
show("copy", %copy.copyFrom(%stream));
show("copy from nothing", %copy.copyFrom(0));
%copy.close();
%stream.close();
%copy.open("copy.txt", "Read");
show("copied size", %copy.getStreamSize());
%copy.delete();
%stream.delete();

// ---- StreamObject ----
%plain = new StreamObject();
show("a script's StreamObject", %plain);
quit();
