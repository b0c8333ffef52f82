new ScriptObject(Player : Base, 1, 2)
{
   class = "Hero";
   inventory[0, 1] = "sword";
   datablock = PlayerData;
   new SimSet(Items) { };
};
datablock PlayerData(Hero) { speed = 5; };
newmsg Msg([%x] : Parent) { text = 'tagged'; };
%o = new ScriptGroup() { new ScriptObject(); };
%o->Items-->(%name).count++;
%o.list = { 1, 2, 3 };
