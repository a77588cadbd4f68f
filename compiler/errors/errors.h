#pragma once
// errors: the message texts, indexed by message number. Errors and warnings
// share one table: a warning is reported as -n and printed with the text of n.
//
// Invariants: the table has exactly MaxMsg+1 entries and never changes; a number
// without a text, or outside the table, reads as the empty string, so a lookup
// can never fail.

namespace errors {

constexpr int MaxMsg = 349;

// Text of message n, "" when it has none.
const char* Text(int n);

// The interface messages 249..253 name an object instead of a position; their
// texts follow the object's name. "" for any other number.
const char* InterfaceText(int n);

}  // namespace errors
