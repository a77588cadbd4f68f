MODULE L;
TYPE
  List* = POINTER TO Node;
  Node* = RECORD next*: List; val*: INTEGER END;
PROCEDURE Append*(VAR l: List; n: List); BEGIN n.next := l; l := n END Append;
END L.
