#pragma once
// Internal to OPS: number literals. ch is the scanner's current character, a
// digit on entry and the character after the number on return (7FX when the
// number stopped at "..").

namespace OPS {

void Number(char& ch);

}  // namespace OPS
