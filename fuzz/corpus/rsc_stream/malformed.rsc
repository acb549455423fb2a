broken = "no end
missing "text";
no_semicolon = "x"
Dup = "1";
Dup = "2";
bad\q = "\q";
Latin = "été";
/* unclosed