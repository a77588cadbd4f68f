MODULE Relay;
(* Imports only Scene, yet re-exports Geo's types it reaches through Scene. *)
IMPORT Scene;
TYPE Fig* = POINTER TO RECORD (Scene.BoxDesc) depth*: INTEGER END;
VAR
  box*: Scene.Box;
  first*: Fig;
  where*: ARRAY 2 OF RECORD p*: INTEGER END;
PROCEDURE Corner* (VAR x, y: LONGINT);
BEGIN x := box.at.x + Scene.cursor.x; y := Scene.top.bounds[1].y
END Corner;
PROCEDURE Pick* (): Scene.Layer;
BEGIN RETURN Scene.top
END Pick;
BEGIN box := Scene.NewBox(2, 3); NEW(first); first.at := box.at; first.next := box
END Relay.
