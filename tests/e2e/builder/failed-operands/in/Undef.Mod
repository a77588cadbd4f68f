MODULE Undef;
(* u is not declared: each statement gets error 0 and nothing more. The blanks
   keep a second message further from the first than the log's ten characters,
   so a cascade would show. *)
TYPE A = POINTER TO ARRAY OF CHAR; P = POINTER TO R; R = RECORD END;
VAR i: INTEGER; sh: SHORTINT; l: LONGINT; set: SET; s: ARRAY 4 OF CHAR;
  b: BOOLEAN; a: A; p: P;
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
  s[u] := 0X;
  i := ORD(CAP(u));
  i := u[            1];
  s[u            ] := 0X;
  u            ^ := 1;
  b := u            IS P;
  p := u            (P)
END Undef.
