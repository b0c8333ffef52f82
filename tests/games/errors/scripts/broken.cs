// Broken on purpose: the last line does not parse.
function beforeError()
{
   return "declared";
}
echo("the broken script runs");
%x = ;
function afterError() {}