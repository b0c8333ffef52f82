function broken( { %a = ;
/* never closed