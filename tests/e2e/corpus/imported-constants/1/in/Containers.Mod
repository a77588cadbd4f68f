MODULE Containers;
(* Abstract containers: nodes with type-bound procedures, a list and a binary tree. *)

TYPE
  Node* = POINTER TO NodeDesc;
  NodeDesc* = RECORD
    next-: Node;
    key*: LONGINT
  END;

  Visitor* = POINTER TO VisitorDesc;
  VisitorDesc* = RECORD
    count*: LONGINT
  END;

  List* = POINTER TO ListDesc;
  ListDesc* = RECORD
    head, tail: Node;
    len-: LONGINT
  END;

  Tree* = POINTER TO TreeDesc;
  TreeDesc* = RECORD
    left*, right*: Tree;
    item*: Node
  END;

  Compare* = PROCEDURE (a, b: Node): INTEGER;

VAR
  compare*: Compare;
  created-: LONGINT;

PROCEDURE (n: Node) Less* (m: Node): BOOLEAN;
BEGIN RETURN n.key < m.key
END Less;

PROCEDURE (n: Node) Describe* (VAR s: ARRAY OF CHAR);
BEGIN COPY("node", s)
END Describe;

PROCEDURE (v: Visitor) Visit* (n: Node);
BEGIN INC(v.count)
END Visit;

PROCEDURE (VAR l: ListDesc) Append* (n: Node);
BEGIN
  n.next := NIL;
  IF l.head = NIL THEN l.head := n ELSE l.tail.next := n END;
  l.tail := n; INC(l.len)
END Append;

PROCEDURE (VAR l: ListDesc) First* (): Node;
BEGIN RETURN l.head
END First;

PROCEDURE (l: List) ForAll* (v: Visitor);
  VAR n: Node;
BEGIN
  n := l.head;
  WHILE n # NIL DO v.Visit(n); n := n.next END
END ForAll;

PROCEDURE NewList* (): List;
  VAR l: List;
BEGIN NEW(l); l.head := NIL; l.tail := NIL; l.len := 0; INC(created); RETURN l
END NewList;

PROCEDURE ByKey (a, b: Node): INTEGER;
BEGIN
  IF a.key < b.key THEN RETURN -1
  ELSIF a.key > b.key THEN RETURN 1
  ELSE RETURN 0
  END
END ByKey;

PROCEDURE Insert* (VAR t: Tree; n: Node);
BEGIN
  IF t = NIL THEN NEW(t); t.item := n; t.left := NIL; t.right := NIL
  ELSIF compare(n, t.item) < 0 THEN Insert(t.left, n)
  ELSE Insert(t.right, n)
  END
END Insert;

PROCEDURE Walk* (t: Tree; v: Visitor);
BEGIN
  IF t # NIL THEN Walk(t.left, v); v.Visit(t.item); Walk(t.right, v) END
END Walk;

PROCEDURE Depth* (t: Tree): INTEGER;
  VAR l, r: INTEGER;
BEGIN
  IF t = NIL THEN RETURN 0 END;
  l := Depth(t.left); r := Depth(t.right);
  IF l < r THEN l := r END;
  RETURN l + 1
END Depth;

BEGIN compare := ByKey; created := 0
END Containers.
