#include "app/ShowcaseScene.h"

#include <memory>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/render/Effects.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/WindowKit.h"

const char* const ShowcaseScene::kLanguages[10][2] = {
    {"English", "Link the pairs!"},           {"ChineseSimplified", "连接相同的图片"},
    {"ChineseTraditional", "連接相同的圖片"}, {"Russian", "Соедините пары!"},
    {"French", "Reliez les paires !"},        {"Spanish", "¡Une las parejas!"},
    {"Japanese", "同じ絵をつなごう"},         {"Arabic", "صل بين الأزواج المتطابقة"},
    {"Korean", "같은 그림을 연결하세요"},     {"Portuguese", "Ligue os pares!"},
};

const char* const ShowcaseScene::kTasks[kTaskCount] = {
    "Link 10 pairs", "Clear a board",  "Use a hint",      "Shuffle once",
    "Play 3 levels", "Beat the clock", "Collect 5 stars", "Win 100 coins",
    "Try the bomb",  "Reach level 10", "Clear 3 boards",  "Link 50 pairs",
};

namespace {

// The task list is a virtual list, as the game's long lists are: it has no items until code
// says how many there are and what each shows. Tapping a task ticks it off and shows the toast.
void FillTasks(ui::GComponent* main) {
    auto* list = ui::Get<ui::GList>(main, "list");
    if (list == nullptr) {
        return;
    }
    auto done = std::make_shared<std::vector<bool>>(ShowcaseScene::kTaskCount, false);
    (*done)[0] = (*done)[2] = true;
    list->itemRenderer([done](int index, ui::GObject* item) {
        ui::GComponent* com = item->asCom();
        if (com == nullptr || index < 0 || index >= ShowcaseScene::kTaskCount) {
            return;
        }
        com->text(ShowcaseScene::kTasks[index]);
        com->icon("ui://Showcase/0_" + std::to_string(index % 5));
        if (ui::Controller* c = ui::GetController(com, "done")) {
            c->selectedIndex((*done)[static_cast<size_t>(index)] ? 1 : 0);
        }
    });
    list->numItems(ShowcaseScene::kTaskCount);
    ui::Transition* toast = ui::GetTransition(main, "toast");
    list->onClickItem().Add([list, done, toast](ui::EventContext& e) {
        const int index = e.itemIndex();
        if (index < 0 || index >= ShowcaseScene::kTaskCount) {
            return;
        }
        const auto i = static_cast<size_t>(index);
        (*done)[i] = !(*done)[i];
        list->RefreshVirtualList();
        if ((*done)[i] && toast != nullptr) {
            toast->Play();
        }
    });
}

}  // namespace

ui::GComponent* ShowcaseScene::Build(ui::GRoot& root, const std::string& assets) {
    if (ui::UIPackage::AddPackage(assets + "/ui/Showcase") == nullptr) {
        engine::Log::Error("Showcase: package not found under " + assets + "/ui/Showcase");
        return nullptr;
    }
    auto object = ui::UIPackage::CreateObject("Showcase", "Main");
    if (!object) {
        return nullptr;
    }
    auto* main = root.AddChild(std::move(object))->asCom();
    if (main == nullptr) {
        return nullptr;
    }
    // The languages strip fills the free band above the title, two columns of five.
    auto strip = std::make_unique<ui::GComponent>();
    strip->name("languages");
    strip->SetSize(620, 112);
    strip->SetXY(10, 4);
    strip->touchable(false);
    auto bg = std::make_unique<ui::GGraph>();
    bg->name("bg");
    bg->SetSize(620, 112);
    bg->DrawRoundRect(16, 0, ui::Color::Black(), ui::Color{20, 28, 60, 150});
    strip->AddChild(std::move(bg));
    for (int i = 0; i < 10; ++i) {
        auto t = std::make_unique<ui::GTextField>();
        t->name(kLanguages[i][0]);
        t->SetSize(300, 21);
        t->SetXY(i < 5 ? 8.f : 312.f, 3.f + static_cast<float>(i % 5) * 21.5f);
        ui::TextFormat f = t->format();
        f.style.size = 17;
        f.color = ui::Color{255, 255, 255, 255};
        f.verticalAlign = ui::VertAlignType::Middle;
        f.align = ui::AlignType::Center;
        t->format(f);
        t->singleLine(true);
        t->text(kLanguages[i][1]);
        strip->AddChild(std::move(t));
    }
    main->AddChild(std::move(strip));
    FillTasks(main);
    // A star trail on the play button and a burst over the panel, so that effects show. The
    // button pulses and its star sparkles for a few beats after the start and after each play,
    // then they settle: a screen left alone is still and costs no drawing.
    ui::Transition* show = ui::GetTransition(main, "show");
    ui::Transition* toast = ui::GetTransition(main, "toast");
    auto* play = ui::Get<ui::GButton>(main, "playBtn");
    render::EffectHandle star;
    if (play != nullptr) {
        if (auto fx = render::Effects::Instantiate("Effect/flareStar", play)) {
            fx->SetScale(4);
            fx->SetPosition(play->width() * 0.5f, play->height() * 0.5f);
            play->data(fx);
            star = fx;
        }
    }
    if (auto fx = render::Effects::Instantiate("Effect/firework", main)) {
        fx->SetScale(100);
        fx->SetPosition(320, 520);
        fx->Play();
        main->data(fx);
    }
    if (play == nullptr) {
        return main;
    }
    std::weak_ptr<render::EffectInstance> weakStar = star;
    auto liven = [main, play, weakStar] {
        constexpr int kBeats = 3;
        ui::Transition* pulse = main->FindTransition("pulse");
        if (pulse != nullptr) {
            pulse->Play(kBeats, 0);
        }
        if (auto fx = weakStar.lock()) {
            fx->Play();
            play->CancelTimers();
            const float seconds = pulse != nullptr ? pulse->totalDuration() * kBeats : 3.6f;
            play->DelayedCall(seconds, [weakStar] {
                if (auto lit = weakStar.lock()) {
                    lit->Stop();
                }
            });
        }
    };
    liven();
    // Play runs the opening animation again and ends it with the toast.
    ui::OnClick(play, [show, toast, liven] {
        if (show != nullptr) {
            show->Play([toast] {
                if (toast != nullptr) {
                    toast->Play();
                }
            });
        }
        liven();
    });
    return main;
}
