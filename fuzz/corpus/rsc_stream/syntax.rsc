/* A block comment
   over lines. */
"Key with blanks" = "Text with \"quotes\", a backslash \\ and a line break \n";
A="1";B = "2" ; C
=
"3"
;
