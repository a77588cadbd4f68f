MODULE U;
(* Parameters, calls and read-only imports: each line raises the error in its
   comment; lines without one are accepted. *)
IMPORT M, SYSTEM;
TYPE T = RECORD END; PT = POINTER TO T; T1 = RECORD (T) END; PT1 = POINTER TO T1;
  Pr = PROCEDURE (x: INTEGER): INTEGER;
VAR i: INTEGER; r: M.R; t: T; pt: PT; pt1: PT1; pv: Pr; pts: ARRAY 3 OF PT1;
  ints: ARRAY 3 OF INTEGER; chars: ARRAY 3 OF CHAR;
PROCEDURE (p: PT) M; END M;
PROCEDURE (VAR t: T) N; END N;
PROCEDURE VarInt(VAR x: INTEGER); END VarInt;
PROCEDURE VarPtr(VAR x: PT1); END VarPtr;
PROCEDURE VarRec(VAR x: T1); END VarRec;
PROCEDURE Bytes(VAR b: ARRAY OF SYSTEM.BYTE); END Bytes;
PROCEDURE Ptrs(a: ARRAY OF PT); END Ptrs;
PROCEDURE VarPtrs(VAR a: ARRAY OF PT); END VarPtrs;
PROCEDURE Ints(a: ARRAY OF INTEGER); END Ints;
PROCEDURE Long(x: LONGINT): INTEGER; BEGIN RETURN 0 END Long;
PROCEDURE Two(x, y: INTEGER): INTEGER; BEGIN RETURN 0 END Two;
PROCEDURE Bool(x: INTEGER): BOOLEAN; BEGIN RETURN TRUE END Bool;
PROCEDURE Same(x: INTEGER): INTEGER; BEGIN RETURN x END Same;
PROCEDURE ^Fwd(x: INTEGER);
PROCEDURE Fwd(y: INTEGER); END Fwd;                         (* 115 *)
PROCEDURE +Intr; END Intr;
PROCEDURE Outer;
  PROCEDURE Inner(x: INTEGER): INTEGER; BEGIN RETURN x END Inner;
BEGIN pv := Inner                                          (* 73 *)
END Outer;
BEGIN
  M.v := 1;                                                (* 76 *)
  INC(M.v);                                                (* 76 *)
  NEW(M.p);                                                (* 76 *)
  VarInt(M.v);                                             (* 76 *)
  M.r.a := 1;                                              (* 76 *)
  r.a := 2;                                                (* 76 *)
  COPY("ab", M.s);                                         (* 76 *)
  INCL(M.set, 1);                                          (* 76 *)
  i := M.v + M.r.a;
  t.M;                                                     (* 71 *)
  pt.M; pt.N; t.N;
  Intr;                                                    (* 121 *)
  pv := Same;
  pv := Long;                                              (* 115 *)
  pv := Two;                                               (* 116 *)
  pv := Bool;                                              (* 117 *)
  VarPtr(pt);                                              (* 123 *)
  VarPtr(pt(PT1));                                         (* 123 *)
  VarRec(t);                                               (* 111 *)
  Bytes(ints);                                             (* warning 301 *)
  Bytes(chars); Ptrs(pts);
  Bytes(i);                                                (* warning 301 *)
  VarPtrs(pts);                                            (* 66 *)
  Ints(chars);                                             (* 66 *)
  Ints(i);                                                 (* 67 *)
  Ints(i + 1)                                              (* 59 *)
END U.
