// Field and element alignment on the target.
#include <stdexcept>

#include "OPC/OPC.h"
#include "OPM/OPM.h"

namespace OPC {

// Rounds offsets by masking, which works because the accepted bases are powers of two: 13 at base
// 8 becomes (13 + 7) & ~7 = 16. Alignments come from a switch on the type's form.
void Align(int64_t& adr, int64_t base) {
  switch (base) {
    case 2: case 4: case 8: case 16:
      adr = (adr + base - 1) & ~(base - 1);
      break;
    default:
      break;
  }
}

int64_t Base(OPT::Struct typ) {
  switch (typ->form) {
    case OPT::formByte: return 1;
    case OPT::formBool: return OPM::BoolAlign;
    case OPT::formChar: return OPM::CharAlign;
    case OPT::formShortInt: return OPM::SIntAlign;
    case OPT::formInt: return OPM::IntAlign;
    case OPT::formLongInt: return OPM::LIntAlign;
    case OPT::formReal: return OPM::RealAlign;
    case OPT::formLongReal: return OPM::LRealAlign;
    case OPT::formSet: return OPM::SetAlign;
    case OPT::formPointer: return OPM::PointerAlign;
    case OPT::formProcType: return OPM::ProcAlign;
    case OPT::formComp:
      // Only the low 16 bits of a record's align field count here; higher bits are masked off.
      if (typ->comp == OPT::compRecord) return typ->align & 0xFFFF;
      // Other composites take their element's alignment, recursing through nested arrays.
      return Base(typ->BaseTyp);
    default:
      throw std::logic_error("OPC::Base: type form without alignment");
  }
}

}  // namespace OPC
