MODULE Hello;
(* The first program: prints a greeting through C's stdio, so it needs no library module. *)
IMPORT SYSTEM;

PROCEDURE -includeStdio "#include <stdio.h>";
PROCEDURE -puts(s: ARRAY OF CHAR) "puts((char*)s)";

BEGIN
  puts("Hello, world")
END Hello.
