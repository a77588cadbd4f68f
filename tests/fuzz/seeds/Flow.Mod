MODULE Flow;
(* every statement: CASE with ranges and ELSE, LOOP/EXIT, FOR up and down with
   constant and variable limits, WHILE, REPEAT, IF chains, WITH with ELSE *)
TYPE
  Node = POINTER TO NodeDesc; NodeDesc = RECORD next: Node END;
  Leaf = POINTER TO LeafDesc; LeafDesc = RECORD (NodeDesc) v: INTEGER END;
VAR i, j, k: INTEGER; s: SHORTINT; ch: CHAR; b: BOOLEAN; n: Node;

PROCEDURE Classify (c: CHAR): INTEGER;
BEGIN
  CASE c OF
  | "a".."z", "A".."Z": RETURN 1
  | "0".."9": RETURN 2
  | " ":
  ELSE RETURN 0
  END;
  RETURN 3
END Classify;

PROCEDURE Sum (n: Node): INTEGER;
  VAR t: INTEGER; m: Node;
BEGIN
  t := 0; m := n;
  WHILE m # NIL DO
    WITH m: Leaf DO t := t + m.v
    | m: Node DO
    ELSE
    END;
    m := m.next
  END;
  RETURN t
END Sum;

BEGIN
  k := 0;
  FOR i := 0 TO 9 DO k := k + i END;
  FOR i := 10 TO 1 BY -2 DO k := k - i END;
  j := 5;
  FOR i := j TO j * 2 BY 3 DO INC(k) END;
  FOR s := -128 TO 127 DO END;
  i := 0;
  LOOP INC(i); IF i > 10 THEN EXIT END END;
  LOOP LOOP EXIT END; EXIT END;
  REPEAT DEC(i) UNTIL i <= 0;
  IF i = 0 THEN j := 1 ELSIF i = 1 THEN j := 2 ELSIF i = 2 THEN j := 3 ELSE j := 4 END;
  IF TRUE THEN j := 5 ELSE j := 6 END;
  IF FALSE THEN j := 7 END;
  CASE j OF 0: | 512: ELSE END;
  CASE i OF
    1: j := 1
  | 2..4, 6: j := 2
  | -5..-3: j := 3
  END;
  ch := "x"; b := Classify(ch) = 1;
  n := NIL; k := Sum(n);
  ;;
END Flow.
