MODULE M; CONST a = a + 1; END M.
