// Scripts inside the archive pack.zip (packed from pack.zip.d when the test runs) are found
// under the folder named after the archive and run through exec like plain files; a file on disk
// in that folder takes the place of the archive's member of the same name.
setLogMode(2);

$Scripts::ignoreDSOs = true;
echo("exec from the archive: " @ exec("pack/first.cs"));
echo("declared inside the archive: " @ packed());
exec("pack/override.cs");
echo("missing member: " @ exec("pack/none.cs"));

// No compiled file can lie beside a member of an archive: it goes to the preferences folder and is
// used from there the second time.
$Scripts::ignoreDSOs = false;
exec("pack/deeper/second.cs");
exec("pack/deeper/second.cs");
quit();
