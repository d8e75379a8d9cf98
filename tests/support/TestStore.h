#pragma once

#include "foundation/PlayerPrefsMgr.h"
#include "platform/engine/PlatformStore.h"

// Gives each test an empty preference store in memory.
inline void ResetTestStore() {
    engine::PlatformStore::OpenInMemory();
    PlayerPrefsMgr::ResetStatics();
}
