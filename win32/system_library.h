#pragma once
// Moved to win32_system/, below sound/ and win32/; this name stays only for
// bench/picture/picture_bench_windows.cpp until it includes the new one.
#include "win32_system/system_library.h"
