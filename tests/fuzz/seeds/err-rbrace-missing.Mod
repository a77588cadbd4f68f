MODULE M; VAR s: SET; BEGIN s := {1, 2; s := {} END M.
