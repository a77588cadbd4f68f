(* heading *)
MDULE M; END M.
