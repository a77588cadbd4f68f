MODULE Base;
(* an interface for Client: exported and read-only names, a record with a method *)
CONST Max* = 8;
TYPE
  Node* = POINTER TO NodeDesc;
  NodeDesc* = RECORD key*: INTEGER; next-: Node END;
  Handler* = PROCEDURE (n: Node): BOOLEAN;
VAR count-: INTEGER; root*: Node;

PROCEDURE (n: Node) Visit* (VAR sum: LONGINT);
BEGIN INC(sum, LONG(n.key)); INC(count)
END Visit;

PROCEDURE Push* (k: INTEGER);
  VAR n: Node;
BEGIN NEW(n); n.key := k; n.next := root; root := n
END Push;

END Base.
