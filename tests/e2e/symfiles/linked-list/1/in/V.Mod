MODULE V;
IMPORT L, U;
VAR n: L.List;
BEGIN NEW(n); L.Append(U.head, n)
END V.
