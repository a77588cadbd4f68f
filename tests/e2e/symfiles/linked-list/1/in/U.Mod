MODULE U;
IMPORT L;
VAR head*: L.List;
END U.
