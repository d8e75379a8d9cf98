/*
 * Runs the resets registered with engine::StaticReset, in the order kept there.
 */
#include "app/ProcessState.h"

#include "platform/engine/StaticReset.h"

void ResetProcessState() {
    engine::StaticReset::RunAll();
}
