(* 73 falls at the next symbol, inside the window of 47 *)
MODULE M;
PROCEDURE P;
  PROCEDURE Q*; BEGIN END Q;
BEGIN END P;
END M.
