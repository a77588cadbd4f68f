#pragma once
// Drives OPB the way the parser does: a module is open, a target is chosen by
// setting OPM's parameters, and every error number OPB reports is recorded.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "OPB/OPB.h"
#include "OPM/OPM.h"
#include "OPT/OPT.h"

namespace opb_test {

// Error numbers in the order reported (warnings negative), since the last Clear.
std::vector<int>& Errors();
void ClearErrors();
std::string ErrorList();

struct Target {
  const char* name;
  int intSize, lintSize, setSize, ptrSize;
};
constexpr Target kX86_64{"x86_64", 4, 8, 8, 8};
constexpr Target kArmv7{"armv7", 2, 4, 4, 4};

void UseTarget(const Target& t);

class Builder : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// ---- objects, types and nodes as the parser would make them -----------------
OPT::Object NewObject(const char* name, int mode, OPT::Struct typ, int mnolev = 0);
OPT::Node Var(OPT::Struct typ, const char* name = "v");
OPT::Node VarPar(OPT::Struct typ, const char* name = "p");
OPT::Node TypeNode(OPT::Struct typ);
OPT::Node Int(int64_t v);
OPT::Node Real(double r);
OPT::Node LReal(double r);
OPT::Node Char(int c);
OPT::Node Str(const char* s);
OPT::Node Bool(bool b);
OPT::Node SetConst(uint64_t s);

OPT::Struct Array(OPT::Struct elem, int64_t n);
OPT::Struct OpenArray(OPT::Struct elem);
OPT::Struct Record(OPT::Struct base = nullptr, const char* name = nullptr);
OPT::Struct Pointer(OPT::Struct base, const char* name = nullptr);
OPT::Struct ProcType(OPT::Struct result, std::vector<OPT::Object> params = {});
OPT::Object Param(const char* name, int mode, OPT::Struct typ);

// Short descriptions for messages.
std::string FormName(int form);

}  // namespace opb_test
