MODULE E;
VAR x: Undeclared;
END E.
