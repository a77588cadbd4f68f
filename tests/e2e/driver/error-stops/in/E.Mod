MODULE E;
BEGIN undeclared := 1
END E.
