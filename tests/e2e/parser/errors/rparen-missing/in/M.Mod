MODULE M; VAR x: INTEGER; BEGIN x := (1 + 2; x := 3 END M.
