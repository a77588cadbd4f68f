(* ~ applies to the first FALSE only, so the assertion is constantly false *)
MODULE M; BEGIN ASSERT(~FALSE & FALSE) END M.
