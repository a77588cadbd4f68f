#pragma once
// OPM: the compiler's host services. One header per job; this one gathers them.
//
// Conventions shared by every unit of the compiler:
//  - a specified name U_X is U::X in namespace U;
//  - LONGINT values, constants, sizes, offsets and lengths are int64_t,
//    SET values uint64_t (bit i is element i), INTEGER counts int;
//  - fixed-length Oberon strings stay NUL-terminated char arrays where the
//    format depends on their length limit (names of 32, strings of 256).
#include "OPM/options.h"
#include "OPM/target.h"
#include "OPM/log.h"
#include "OPM/diag.h"
#include "OPM/source.h"
#include "OPM/output.h"
#include "OPM/symchannel.h"
#include "OPM/fprint.h"
#include "OPM/files.h"
#include "OPM/host.h"
