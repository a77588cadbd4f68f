(* -7 MOD 2 is -(7 MOD 2), so the length is -1 + 1 = 0; (-7) MOD 2 would give 2 *)
MODULE M; TYPE A = ARRAY -7 MOD 2 + 1 OF CHAR; END M.
