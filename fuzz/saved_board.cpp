// The saved board with the stored numbers around it, as a new run of the game finds them.
//
// Input: one tag byte, then little-endian 32-bit stored numbers, then the "BoxData" text.
//   'I': LLKMaxNum, BoxMaxTime, BoxCurTime, StarNum, BgID (the form of the shared repro files)
//   'J': the same five, then MyDataCoinNum, Bom_Num, Tip_Num; the run also spends and earns
//   'K': as 'J', and after "BoxData" a zero byte and the stored texts of the tile themes
//        ("LvStatus", then a zero byte, "LvClose")
// Any other tag is read as 'I'. The level is shown (resuming the board when it is usable),
// played for a few links, won, and the next level started.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "economy/MyData.h"
#include "flow/ImgMgr.h"
#include "foundation/PlayerPrefsMgr.h"
#include "platform/engine/Random.h"
#include "support/GameWorld.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool themes = size > 0 && data[0] == 'K';
    const bool wallet = themes || (size > 0 && data[0] == 'J');
    const std::size_t numbers = wallet ? 8 : 5;
    auto number = [&](std::size_t i) { return fuzzsupport::Int32At(data, size, 1 + 4 * i); };
    const std::size_t textAt = 1 + 4 * numbers;
    std::string box =
        size > textAt ? fuzzsupport::Text(data + textAt, size - textAt) : std::string();
    // With 'K' the texts after the board: box, then each zero byte starts the next text.
    std::string texts[2];
    if (themes) {
        std::string rest = box;
        const std::size_t first = rest.find('\0');
        box = rest.substr(0, first);
        if (first != std::string::npos) {
            rest = rest.substr(first + 1);
            const std::size_t second = rest.find('\0');
            texts[0] = rest.substr(0, second);
            texts[1] = second == std::string::npos ? std::string() : rest.substr(second + 1);
        }
    }

    engine::Random::InitState(1);
    GameWorld world;
    PlayerPrefsMgr::SetInt("IsGuide", 1);
    PlayerPrefsMgr::SetInt("LLKMaxNum", number(0));
    PlayerPrefsMgr::SetInt("BoxMaxTime", number(1));
    PlayerPrefsMgr::SetInt("BoxCurTime", number(2));
    PlayerPrefsMgr::SetInt("StarNum", number(3));
    PlayerPrefsMgr::SetInt("BgID", number(4));
    PlayerPrefsMgr::SetString("BoxData", box);
    if (wallet) {
        PlayerPrefsMgr::SetInt("MyDataCoinNum", number(5));
        PlayerPrefsMgr::SetInt("Bom_Num", number(6));
        PlayerPrefsMgr::SetInt("Tip_Num", number(7));
        MyData::Load();
    }
    if (themes) {
        PlayerPrefsMgr::SetString("LvStatus", texts[0]);
        PlayerPrefsMgr::SetString("LvClose", texts[1]);
        ImgMgr::ResetDefaults();
        ImgMgr::Open();
    }

    world.StartController().Show();
    for (int i = 0; i < 3; ++i) {
        world.screen.LinkAnyPair();
        world.Run(160);
    }
    if (wallet) {
        // The tools, a task reward and every theme's price, as the windows use them.
        MyData::OnTip();
        MyData::Bom();
        MyData::Refash();
        MyData::AddTaskReward(50);
        for (int i = 0; i < ImgMgr::_MaxNum(); ++i) {
            MyData::Unlock(ImgMgr::GetOpenCoin(i));
        }
    }
    world.screen.ClearBoard();
    world.Run(6500);
    world.ctrl->NextLv();
    world.Run(160);
    return 0;
}
