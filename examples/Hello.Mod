MODULE Hello;
(* The first program: prints a greeting. *)
IMPORT Console;
BEGIN
  Console.String("Hello, world"); Console.Ln
END Hello.
