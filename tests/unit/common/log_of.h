#pragma once
// Shared by the unit tests: captures what the log prints while f runs
// (diagnostics and the log go to standard output).
#include <gtest/gtest.h>

#include <string>

#include "OPM/log.h"

template <class F>
std::string LogOf(F f) {
  testing::internal::CaptureStdout();
  f();
  OPM::LogFlush();
  return testing::internal::GetCapturedStdout();
}
