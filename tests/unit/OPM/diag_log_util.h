#pragma once
// Captures what the log prints while f runs.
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
