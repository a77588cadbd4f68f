MODULE D;
IMPORT X := A, Y := B;
VAR u*: X.T; n*: INTEGER;
BEGIN n := X.N; u := Y.w
END D.
