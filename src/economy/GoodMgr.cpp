/*
 * Counts level changes in memory and decides which of them prompt for a rating, while the stored
 * jumpOk value, read on the first call, silences the prompt for good.
 */
#include "economy/GoodMgr.h"

#include "foundation/PlayerPrefsMgr.h"
#include "foundation/StoredKeys.h"
#include "platform/engine/StaticReset.h"

namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values,
                                        &GoodMgr::ResetForTests);

}  // namespace

bool GoodMgr::JumpGoodWnd() {
    if (!init) {
        GoodOk = PlayerPrefsMgr::GetInt(Keys::jumpOk);
        init = true;
    }
    ++lvAdd;
    if (GoodOk != 0) {
        return false;
    }
    // Count 4 prompts, 5 and 6 leave remainders 1 and 2, and 7 prompts again.
    return lvAdd == kFirstPrompt ||
           (lvAdd > kFirstPrompt && (lvAdd - kFirstPrompt) % kPromptEvery == 0);
}

bool GoodMgr::JumGoodOk() {
    GoodOk = 1;
    PlayerPrefsMgr::SetInt(Keys::jumpOk, 1);
    return true;
}

void GoodMgr::ResetForTests() {
    GoodOk = 0;
    lvAdd = 0;
    init = false;
}
