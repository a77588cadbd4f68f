MODULE M;
VAR x: INTEGER;
BEGIN x := ; x := 1; undeclared := 2
END M.
