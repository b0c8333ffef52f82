// A game server on the LAN: it answers pings and info requests until the system ends it.
setLogMode(2);
$Pref::Server::Name = "Namespace Server";
$Server::GameType = "Test";
$Server::MissionType = "Duel";
$Server::MissionName = "arena.mis";
$Pref::Server::MaxPlayers = 4;
setNetPort(28000);
echo("serving");
