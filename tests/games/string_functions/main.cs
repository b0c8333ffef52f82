// The string functions as scripts see them: each line shows a call and its result in brackets,
// with words, fields and records written through the language's own escapes.
setLogMode(2);

function show(%call, %result)
{
   echo(%call @ " = [" @ %result @ "]");
}

show("strcmp a b", strcmp("a", "b"));
show("strcmp abc ab", strcmp("abc", "ab"));
show("stricmp ABC abc", stricmp("ABC", "abc"));
show("strlen of a tab", strlen("a\tb"));
show("strstr hello ll", strstr("hello", "ll"));
show("strpos abcabc c from 3", strpos("abcabc", "c", 3));
show("strpos abcabc c from -1", strpos("abcabc", "c", -1));
show("ltrim", ltrim(" \t\nx "));
show("rtrim", rtrim(" x \t\n"));
show("trim", trim("  x y  "));
show("stripChars", stripChars("a-b_c-d", "-_"));
show("strlwr", strlwr("MiXeD 42"));
show("strupr", strupr("MiXeD 42"));
show("strchr", strchr("path/to/file", "/"));
show("strrchr", strrchr("path/to/file", "/"));
show("strchr missing", strchr("abc", "z"));
show("strreplace", strreplace("aaaa", "aa", "b"));
show("strreplace empty search", strreplace("abc", "", "x"));
show("getSubStr hello 3 10", getSubStr("hello", 3, 10));
show("getSubStr past the end", getSubStr("hello", 9, 1));
show("getSubStr negative", getSubStr("hello", -1, 2));
show("stripTrailingSpaces", stripTrailingSpaces("name __ _"));
show("stripTrailingSpaces only", stripTrailingSpaces(" _ "));

show("getWord a..b 1", getWord("a  b", 1));
show("getWord a..b 2", getWord("a  b", 2));
show("getWordCount a..b", getWordCount("a  b"));
show("getWordCount trailing blank", getWordCount("a b "));
show("getWordCount leading blank", getWordCount(" a"));
show("getWordCount empty", getWordCount(""));
show("getWord tab and newline", getWord("a\tb\nc", 2));
show("getWord negative", getWord("a b", -1));
show("getWord not a number", getWord("a b", "x"));
show("getWords 1", getWords("a b c", 1));
show("getWords 2 to 1", getWords("a b c", 2, 1));
show("getWords 0 to 1", getWords("a b c", 0, 1));
show("getWords ending in a separator", getWords("a b ", 1, 1));
show("setWord past the end", setWord("a", 3, "x"));
show("setWord in place", setWord("a b c", 1, "x"));
show("removeWord last", removeWord("a b c", 2));
show("removeWord first", removeWord("a b c", 0));
show("removeWord missing", removeWord("a b c", 5));
show("firstWord", firstWord("one two\tthree"));
show("restWords", restWords("one two\tthree"));
show("restWords of one word", restWords("one"));

show("getField", getField("a b\tc d\ne", 1));
show("getFieldCount", getFieldCount("a b\tc d\ne"));
show("setField past the end", setField("a", 2, "x") $= "a\t\tx");
show("removeField", removeField("a\tb\tc", 1) $= "a\tc");
show("getFields", getFields("a\tb\tc", 1) $= "b\tc");
show("getRecord", getRecord("one\ntwo three\nfour", 1));
show("getRecordCount final newline", getRecordCount("one\ntwo\n"));
show("setRecord", setRecord("one\ntwo", 1, "2") $= "one\n2");
show("removeRecord", removeRecord("one\ntwo\nthree", 2) $= "one\ntwo");
show("getRecords", getRecords("one\ntwo\nthree", 0, 1) $= "one\ntwo");

function tokens(%list)
{
   %seen = "";
   while (%list !$= "")
   {
      %list = nextToken(%list, "token", " ,");
      %seen = %seen @ "<" @ %token @ ">";
   }
   return %seen;
}
show("nextToken into a local", tokens("  red, green ,blue"));
// The entry script runs in a call frame named after its file, so its tokens are locals too.
$rest = nextToken("first second", "topToken", " ");
show("nextToken at the top of the entry script", %topToken @ "|" @ $topToken @ "|" @ $rest);

show("detag untagged", detag("plain text"));
show("getTag untagged", getTag("plain text"));
show("detag tagged", detag("\x0112 tagged text"));
show("getTag tagged", getTag("\x0112 tagged text"));
show("getTag tagged without text", getTag("\x0112"));
show("expandEscape", expandEscape("tab\there \"quoted\"\n"));
show("collapseEscape", collapseEscape("a\\tb") $= "a\tb");
show("stripColorCodes", stripColorCodes("\c1red\c0 caf\xc3\xa9"));

%long = "";
for (%i = 0; %i < 300; %i++)
   %long = %long @ "word" @ %i @ " ";
show("length of 300 long words", strlen(getWords(%long, 0)));
show("word 299 of a long text", getWord(%long, 299));
quit();
