#pragma once
// Real-number helpers (powers of ten, exponent fields, digit conversion) and the
// text writer's scientific format built on them. The compiler writes real
// constants with exactly this text, so that the C it generates spells a constant
// the way a translated program's text writer would print it.
//
// Digit arrays hold characters '0'..'9' (or hex digits), least significant first
// where the operation says so; callers pass arrays of at least n characters.
#include <cstdint>
#include <string>

namespace OPM::Reals {

float Ten(int e);         // 10^e for e >= 1, 1.0 for e <= 0 (computed in double)
double TenL(int e);       // 10^e for e >= 0; 10 for odd negative e, 1 for even
int Expo(float x);        // biased exponent field, bits 23..30
int ExpoL(double x);      // biased exponent field, bits 52..62
void SetExpo(int e, float& x);
void SetExpoL(int e, double& x);

// n digits of ENTIER(x), least significant in d[0], leading zeros kept.
void Convert(float x, int n, char* d);

// The integer part of |x| (which has n digits) rounded at the (n+2)-th
// significant digit, least significant in d[0]. Returns false when that rounding
// carries into an (n+1)-th digit; d then holds 1 followed by n-1 zeros, the
// caller's value being 10^n.
bool ConvertL(double x, int n, char* d);

void ConvertH(float x, char d[8]);     // the value's bytes in memory order, high digit first
void ConvertHL(double x, char d[16]);

// The text writer's WriteLongReal in a field of n: " " sign d.ddd "D" sign eee,
// at least 10 characters, 2 to 16 significant digits; zero as "  0" and blanks,
// infinity and NaN as " NaN" and blanks. Appended to out.
void WriteLongReal(std::string& out, double x, int n);

}  // namespace OPM::Reals
