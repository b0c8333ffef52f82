// Language tables over hand-built language files: ids, a last string cut short, an empty file,
// the current language falling back to the default one, and the core table.
setLogMode(2);

function onExit()
{
}

new LangTable(Bytes);
echo("yes/no file: " @ Bytes.addLanguage("lang/yesno.lang"));
echo("strings: " @ Bytes.getString(0) @ ", " @ Bytes.getString(1) @ ", [" @ Bytes.getString(2) @ "]");

new LangTable(Cut);
Cut.addLanguage("lang/cut.lang", "Cut");
echo("cut short: " @ Cut.getString(0) @ ", [" @ Cut.getString(1) @ "]");

new LangTable(Empty);
echo("empty file: " @ Empty.addLanguage("lang/empty.lang", "Empty") @ ", current " @ Empty.getCurrentLanguage() @ ", [" @ Empty.getString(0) @ "]");

new LangTable(Words);
echo("no languages: " @ Words.getNumLang() @ ", current " @ Words.getCurrentLanguage());
echo("unknown file: " @ Words.addLanguage("lang/missing.lang", "None"));
echo("english: " @ Words.addLanguage("lang/english.lang", "English"));
echo("german: " @ Words.addLanguage("lang/german.lang", "German"));
echo("current " @ Words.getCurrentLanguage() @ " of " @ Words.getNumLang() @ ": " @ Words.getLangName(0) @ ", " @ Words.getLangName(1) @ ", [" @ Words.getLangName(2) @ "]");

Words.setCurrentLanguage(1);
echo("german first: " @ Words.getString(0) @ ", " @ Words.getString(1) @ ", " @ Words.getString(2) @ ", [" @ Words.getString(3) @ "], [" @ Words.getString(-1) @ "]");
Words.setCurrentLanguage(1);
Words.setCurrentLanguage(7);
Words.setDefaultLanguage(-1);
Words.setCurrentLanguage(0);
echo("english again: " @ Words.getString(0) @ ", current " @ Words.getCurrentLanguage());

echo("core before: " @ getCoreLangTable());
setCoreLangTable(Words);
echo("core is Words: " @ (getCoreLangTable() == Words.getId()));
setCoreLangTable(Nothing);
new ScriptObject(NotATable);
setCoreLangTable(NotATable);
Words.delete();
echo("core after delete: " @ getCoreLangTable());
quit();
