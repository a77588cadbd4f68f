MODULE Client;
(* imports under an alias: qualified constants, types, variables and procedures,
   an extension of an imported record, a redefined imported method with a super call *)
IMPORT B := Base;
TYPE
  Big = POINTER TO BigDesc;
  BigDesc = RECORD (B.NodeDesc) weight: LONGINT END;
  Table = ARRAY B.Max OF B.Node;
VAR t: Table; big: Big; n: B.Node; sum: LONGINT; h: B.Handler; i: INTEGER;

PROCEDURE (b: Big) Visit* (VAR sum: LONGINT);
BEGIN b.Visit^(sum); INC(sum, b.weight)
END Visit;

PROCEDURE Heavy (n: B.Node): BOOLEAN;
BEGIN RETURN (n IS Big) & (n(Big).weight > 10)
END Heavy;

BEGIN
  B.Push(1); NEW(big); big.key := 2; big.weight := 20;
  n := big; t[0] := n; sum := 0; h := Heavy;
  FOR i := 0 TO B.Max - 1 DO IF t[i] # NIL THEN t[i].Visit(sum) END END;
  WITH n: Big DO n.weight := n.weight + B.count ELSE END;
  IF h(n) & (B.root # NIL) THEN B.root.key := n.next.key END
END Client.
