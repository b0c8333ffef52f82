// Global and local variables: scopes, indices, case, compound assignment.
setLogMode(2);

$where = "global";
%where = "main local";

function look()
{
   echo("inside: " @ $where @ " / [" @ %where @ "]");
   %where = "function local";
   $where = "changed by function";
}

look();
echo("after: " @ $where @ " / " @ %where);

$Game::Score = 10;
echo("case: " @ $game::score @ " " @ $GAME::SCORE);

$list[0] = "zero";
$list[1, 2] = "one two";
echo("indexed: " @ $list0 @ " " @ $list1_2);
%key = "name";
%entry[%key] = "by text";
echo("indexed by text: " @ %entryname);

%a = %b = 7;
echo("chained: " @ %a + %b);

%n = "5";
%n += 2;
%n *= 1.5;
echo("compound: " @ %n);
%m = 17;
%m %= 5;
%m <<= 3;
echo("integer compound: " @ %m);
%d = 3;
%d--;
echo("decrement: " @ %d);

echo("unset: [" @ $never @ "][" @ %never @ "] " @ $never + 1);

function setThroughParameter($shared, %local)
{
   %local = "gone";
}
setThroughParameter("a global parameter", "x");
echo("global parameter: " @ $shared);
quit();
