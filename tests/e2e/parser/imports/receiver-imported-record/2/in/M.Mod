MODULE M;
(* a method must be bound to a record of this module, also under a local name *)
IMPORT A;
TYPE L = A.R;
PROCEDURE (VAR r: L) N; BEGIN END N;
END M.
