MODULE Undef;
(* u is not declared: each statement gets error 0 and nothing more. The blanks
   keep a second message further from the first than the log's ten characters,
   so a cascade would show. *)
TYPE A = POINTER TO ARRAY OF CHAR;
VAR i: INTEGER; sh: SHORTINT; l: LONGINT; set: SET; s: ARRAY 4 OF CHAR;
  b: BOOLEAN; a: A;
BEGIN
  NEW(u,            300);
  NEW(u,            300,            300);
  INC(u,            300);
  DEC(u,            300);
  l := LEN(u,            1);
  INC(sh,            u);
  INCL(u,            1);
  INCL(set,            u);
  COPY(u,            s);
  COPY(s,            u);
  l := ASH(u,            1);
  l := ASH(1,            u);
  ASSERT(u,            1);
  ASSERT(TRUE,            u);
  i := u +            1;
  i := 1 +            u;
  b := u IN            set;
  set := {u..            3};
  i := s[u];
  i := ORD(CAP(u))
END Undef.
