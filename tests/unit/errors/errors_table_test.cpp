// The message table: which numbers have texts, and lookups that cannot fail.
#include <gtest/gtest.h>

#include <cstring>

#include "errors/errors.h"

namespace {

// An absent text is an empty string rather than a null pointer, so reading its first character
// works for every number up to MaxMsg.
TEST(ErrorsTable, ListedNumbersOnly) {
  int filled = 0;
  for (int n = 0; n <= errors::MaxMsg; ++n)
    if (errors::Text(n)[0] != '\0') ++filled;
  // The total changes when a text is added or dropped; the list below catches one that moved to a
  // neighbouring number.
  EXPECT_EQ(filled, 156);
  // Neighbours of listed numbers that have no text of their own.
  for (int n : {6, 7, 8, 10, 11, 17, 21, 29, 31, 32, 33, 36, 37, 40, 42, 43, 45, 133, 158, 199, 210,
                246, 249, 253, 300, 302, 305, 307, 349})
    EXPECT_STREQ(errors::Text(n), "") << n;
}

TEST(ErrorsTable, TextsAtTheEdges) {
  struct {
    int n;
    const char* text;
  } cases[] = {
      {0, "undeclared identifier"},
      {9, "'=' expected"},
      {44, "UNTIL missing"},
      {87, "guarded or tested variable is neither a pointer nor a VAR-parameter record"},
      {115, "parameter doesn't match"},
      {243, "program nested too deeply"},
      {157, "syntax error in parameter file"},
      {245, "guarded pointer variable may be manipulated by non-local operations; use auxiliary pointer variable"},
      {301, "implicit type cast"},
      {306, "inappropriate symbol file ignored"},
  };
  for (auto& c : cases) EXPECT_STREQ(errors::Text(c.n), c.text) << c.n;
  // At most 127 characters each, so a text and its terminating zero fit in 128 bytes.
  for (int n = 0; n <= errors::MaxMsg; ++n) EXPECT_LT(std::strlen(errors::Text(n)), 128u) << n;
}

// Numbers below zero or past the table give an empty string too. 249 and 253 are empty in Text yet
// have an InterfaceText, so the two lookups must stay separate; 248 and 254 lie just outside the
// interface messages.
TEST(ErrorsTable, OutOfRangeAndInterfaceMessages) {
  for (int n : {-1, -306, 350, 100000}) EXPECT_STREQ(errors::Text(n), "") << n;
  EXPECT_STREQ(errors::InterfaceText(253), " is new, compile with option e");
  EXPECT_STREQ(errors::InterfaceText(249), " is not consistently imported, recompile imports");
  EXPECT_STREQ(errors::InterfaceText(248), "");
  EXPECT_STREQ(errors::InterfaceText(254), "");
}

}  // namespace
