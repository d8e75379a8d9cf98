#pragma once

#include "app/ProcessState.h"

// Gives each test a fresh process: an empty preference store in memory and nothing remembered.
inline void ResetTestStore() {
    ResetProcessState();
}
