(* after the missing comma the declarations and the body go on *)
MODULE M; VAR a b: INTEGER; c: CHAR; BEGIN c := 1 END M.
