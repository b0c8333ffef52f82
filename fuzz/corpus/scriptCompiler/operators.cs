package Cheats {
   function Game::start(%this) { Parent::start(%this); %x = *%this; }
};
/// documented
/// twice
%a = 0x1F | 0xffffffffff ^ ~5 << 2 >> 1 & 3;
%b = 1 ? 2 : 3 ? 4 : 5;
%c = "\c0col\x41\n" $= 'x' !$= %d TAB %e NL %f;
do { %n--; } while (%n > 0)
while (true) break;
