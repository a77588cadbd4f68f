#pragma once
// Integer and set arithmetic of constant folding, in the target's LONGINT.
//
// Invariants:
//  - operands are int64_t values already inside OPM::MinLInt..OPM::MaxLInt;
//  - a function that can overflow returns false when the exact result lies outside
//    that range (or outside int64_t); it then leaves r untouched, so the caller can
//    report the error and keep its operands;
//  - nothing here has undefined behaviour for any int64_t input;
//  - DIV rounds towards minus infinity and MOD takes the sign of the divisor, for
//    every sign of either operand: for a positive divisor this is exactly the
//    runtime's DIV and MOD, so a folded constant equals the value computed at run time;
//  - sets hold the elements 0..OPM::MaxSet; SetMask() has exactly those bits.
#include <cstdint>

namespace OPB {

bool ConstAdd(int64_t x, int64_t y, int64_t& r);
bool ConstSub(int64_t x, int64_t y, int64_t& r);
bool ConstMul(int64_t x, int64_t y, int64_t& r);
bool ConstNeg(int64_t x, int64_t& r);
bool ConstAbs(int64_t x, int64_t& r);
bool ConstDiv(int64_t x, int64_t y, int64_t& r);   // y != 0
int64_t ConstMod(int64_t x, int64_t y);            // y != 0; never overflows
bool ConstAsh(int64_t x, int64_t n, int64_t& r);   // |n| <= MaxShift()

int64_t MaxShift();      // largest shift count ASH folds: bits of LONGINT - 2
uint64_t SetMask();      // the elements 0..OPM::MaxSet
bool InLInt(int64_t v);  // v inside OPM::MinLInt..OPM::MaxLInt

}  // namespace OPB
