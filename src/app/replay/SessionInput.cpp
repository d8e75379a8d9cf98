/*
 * Passes one recorded input on to the interface root, the frame loop or a random generator, chosen
 * by the record's type; that type also decides which of the record's fields are read.
 */
#include "app/replay/SessionInput.h"

#include "app/AppShell.h"
#include "platform/engine/Random.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/NavKey.h"

namespace replay {

bool ApplyInput(AppShell& shell, const Record& input) {
    ui::GRoot& root = shell.root();
    engine::FrameLoop& loop = shell.loop();
    const int id = static_cast<int>(input.id);
    switch (input.type) {
        case RecordType::Touch:
            switch (input.phase) {
                case TouchPhase::Begin:
                    // The loop hears of a finger before the root handles the press, and of its
                    // lifting only after the root has handled the release.
                    loop.TouchDown();
                    root.TouchBegin(id, {input.x, input.y});
                    break;
                case TouchPhase::Move:
                    root.TouchMove(id, {input.x, input.y});
                    break;
                case TouchPhase::End:
                    root.TouchEnd(id, {input.x, input.y});
                    loop.TouchUp();
                    break;
            }
            break;
        case RecordType::Nav:
            // The one branch whose result depends on the game: false means that nothing took the
            // key.
            return root.Nav(static_cast<ui::NavKey>(input.key));
        case RecordType::Seed:
            (input.kind == 1 ? engine::Random::Cosmetic() : engine::Random::Shared())
                .Seed(static_cast<std::uint32_t>(input.value));
            break;
        case RecordType::Focus:
            if (!input.on) {
                // Open touches are dropped and the loop's count cleared before the loop learns of
                // the lost focus, so no press stays held if its release never comes.
                root.CancelTouches();
                loop.touchCount(0);
            }
            loop.SetFocus(input.on);
            break;
        case RecordType::Pause:
            loop.SetPaused(input.on);
            break;
        case RecordType::Quit:
            loop.Quit();
            break;
        default:
            break;
    }
    return true;
}

}  // namespace replay
