(* the type is still parsed: c gets CHAR *)
MODULE M; TYPE T : CHAR; VAR c: T; BEGIN c := 1 END M.
