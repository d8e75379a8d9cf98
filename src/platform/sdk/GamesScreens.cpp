/*
 * Builds the leaderboard and achievement overlays from package components and fills them from
 * GamesService. Both Show methods go through Build, which closes what is open, refreshes the
 * language, puts the component under the root and wires its close controls; the caller then sets
 * the texts and gives a virtual list its renderer. A renderer runs after its Show method has
 * returned, so it holds a shared copy of the rows or definitions. Language, titles and the open
 * screens sit in one static state, which renderers read again for each item they fill.
 */
#include "platform/sdk/GamesScreens.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/sdk/GamesService.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Direction.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GList.h"
#include "platform/ui/GProgressBar.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/WindowKit.h"

namespace sdk {

namespace {

struct ScreenState {
    std::string package = "Game";
    std::string language = "English";
    std::function<std::string()> languageSource;
    std::function<void(ui::GObject&)> place;
    std::map<std::string, std::map<std::string, std::string>> titles;
    // Each open screen with its life token: the root may take it down with everything else.
    std::map<std::string, std::pair<ui::GComponent*, std::weak_ptr<void>>> open;
};

// Built on first use, so a setter may run during static initialisation without depending on the
// order of source files.
ScreenState& St() {
    static ScreenState s;
    return s;
}

// Language order: English, ChineseSimplified, ChineseTraditional, Russian, French, Spanish,
// Japanese, Arabic, Korean, Portuguese.
const std::map<std::string, std::array<const char*, 10>>& Words() {
    static const std::map<std::string, std::array<const char*, 10>> words = {
        {"title_board",
         {"RANKING", "排行榜", "排行榜", "РЕЙТИНГ", "CLASSEMENT", "RANKING", "ランキング",
          "الترتيب", "순위", "RANKING"}},
        {"title_achievements",
         {"ACHIEVEMENTS", "成就", "成就", "ДОСТИЖЕНИЯ", "SUCCÈS", "LOGROS", "実績", "الإنجازات",
          "업적", "CONQUISTAS"}},
        {"level",
         {"Highest level", "最高关卡", "最高關卡", "Лучший уровень", "Meilleur niveau",
          "Nivel máximo", "最高レベル", "أعلى مستوى", "최고 레벨", "Maior fase"}},
        {"you", {"You", "你", "你", "Вы", "Vous", "Tú", "あなた", "أنت", "나", "Você"}},
        {"unlocked",
         {"Unlocked", "已解锁", "已解鎖", "Получено", "Débloqué", "Desbloqueado", "解除済み",
          "مفتوح", "달성", "Desbloqueada"}},
        {"empty",
         {"Sign in to see the scores", "登录后查看排名", "登入後查看排名",
          "Войдите, чтобы увидеть рейтинг", "Connectez-vous pour voir les scores",
          "Inicia sesión para ver las puntuaciones", "サインインしてランキングを見る",
          "سجّل الدخول لرؤية النتائج", "로그인하면 순위를 볼 수 있어요",
          "Entre para ver a classificação"}},
    };
    return words;
}

int LanguageIndex(const std::string& language) {
    // The position found here indexes the arrays of Words(), so both orders must change together.
    // "French" is at 4 and picks "CLASSEMENT" for title_board; swapping two names here would show
    // one language's words for the other.
    static const std::array<const char*, 10> names = {
        "English", "ChineseSimplified", "ChineseTraditional", "Russian",
        "French",  "Spanish",           "Japanese",           "Arabic",
        "Korean",  "Portuguese"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (language == names[i]) {
            return static_cast<int>(i);
        }
    }
    // An unknown or empty name reads as English, which keeps the index valid for the arrays in
    // Words().
    return 0;
}

// Sets a controller's page, capped at its last one: asking for page 3 of a controller with two
// pages selects page 1. An item without that controller is left alone.
void Select(ui::GComponent* item, const char* controller, int page) {
    if (ui::Controller* c = ui::GetController(item, controller)) {
        c->selectedIndex(std::min(page, c->pageCount() - 1));
    }
}

void SetText(ui::GComponent* from, const char* name, const std::string& text) {
    if (auto* o = ui::Get<ui::GObject>(from, name)) {
        o->text(text);
    }
}

// Right-to-left languages read the screens mirrored.
void ApplyDirection(ui::GComponent* com) {
    // The flag is passed for left-to-right languages as well, so an item that was mirrored earlier
    // is told so when the language has changed.
    ui::ApplyDirection(com, St().language == "Arabic");
}

ui::GComponent* Build(const std::string& name) {
    // Closes screens of both kinds, and does so before the component is looked up: when the
    // package lacks it, the old screen is gone all the same.
    GamesScreens::CloseAll();
    if (St().languageSource) {
        // The source's answer overwrites the stored language, so with a source set a SetLanguage
        // value lasts only until the next screen is built.
        St().language = St().languageSource();
    }
    auto object = ui::UIPackage::CreateObjectAs<ui::GComponent>(St().package, name);
    if (!object) {
        engine::Log::Error("GamesService: the screen " + name + " is missing from the package");
        return nullptr;
    }
    object->name(name);
    ui::GRoot& root = ui::GRoot::inst();
    // The root takes ownership here. The raw pointer kept from now on may be used only while the
    // screen's token is alive.
    auto* screen = static_cast<ui::GComponent*>(root.AddChild(std::move(object)));
    if (St().place) {
        St().place(*screen);
    } else {
        screen->SetSize(root.width(), root.height());
    }
    // Above everything the game draws, its coin display included.
    screen->SetRenderLayerDeep(GamesScreens::kLayer);
    St().open[name] = {screen, screen->token()};
    ApplyDirection(screen);
    // Captures the name and not the screen, so a late call finds either the current entry or
    // nothing. Both close controls share it, and the second of two calls does nothing.
    auto close = [name] {
        auto it = St().open.find(name);
        if (it != St().open.end()) {
            // The pair is copied out because erasing the entry destroys it. The entry goes before
            // Dispose, so code run by the disposal already sees the screen as closed.
            auto [s, life] = it->second;
            St().open.erase(it);
            if (!life.expired()) {
                s->Dispose();
            }
        }
    };
    ui::Bind<ui::GObject>(screen, "close_btn", close);
    ui::Bind<ui::GObject>(screen, "close_panel", close);
    return screen;
}

}  // namespace

void GamesScreens::SetLanguage(std::string language) {
    St().language = std::move(language);
}

void GamesScreens::SetLanguageSource(std::function<std::string()> source) {
    St().languageSource = std::move(source);
}

const std::string& GamesScreens::language() {
    return St().language;
}

void GamesScreens::SetPlacement(std::function<void(ui::GObject&)> place) {
    St().place = std::move(place);
}

// The outer key is the achievement id and the inner one the language name. ShowAchievements looks
// titles up as it renders, so a new map also reaches rows filled later on an open screen.
void GamesScreens::SetAchievementTitles(
    std::map<std::string, std::map<std::string, std::string>> t) {
    St().titles = std::move(t);
}

std::string GamesScreens::Text(const std::string& key) {
    auto it = Words().find(key);
    if (it == Words().end()) {
        // An unknown key comes back as its own text, so a missing word shows on the screen instead
        // of failing.
        return key;
    }
    return it->second[static_cast<std::size_t>(LanguageIndex(St().language))];
}

ui::GComponent* GamesScreens::Open(const std::string& name) {
    auto it = St().open.find(name);
    // An entry can outlast its screen when the root disposed it, so the token decides whether the
    // pointer may be handed out.
    if (it == St().open.end() || it->second.second.expired()) {
        return nullptr;
    }
    return it->second.first;
}

void GamesScreens::CloseAll() {
    // The map is emptied before anything is disposed, so a close handler or an Open call made
    // during disposal finds no entry and cannot disturb this loop. The clear is needed because a
    // moved-from map has no guaranteed contents.
    auto open = std::move(St().open);
    St().open.clear();
    for (auto& [name, screen] : open) {
        // Checked just before each disposal, since disposing one screen may have ended another.
        if (!screen.second.expired()) {
            screen.first->Dispose();
        }
    }
}

ui::GComponent* GamesScreens::ShowLeaderboard(const std::string& board) {
    ui::GComponent* screen = Build(kLeaderboard);
    if (screen == nullptr) {
        return nullptr;
    }
    SetText(screen, "dipanel.title", Text("title_board"));
    SetText(screen, "levelHead", Text("level"));
    // Scores are asked for only when signed in. The result is shared with the renderer, which
    // outlives this call, and stays as loaded until the screen is shown again.
    auto rows = std::make_shared<std::vector<GamesService::ScoreRow>>(
        GamesService::Authenticated() ? GamesService::LoadScores(board, kRows)
                                      : std::vector<GamesService::ScoreRow>{});
    // Depends on the rows alone, so a signed-in player whose board gives no rows sees this text
    // too. Otherwise it is cleared.
    SetText(screen, "empty", rows->empty() ? Text("empty") : std::string());
    if (auto* list = ui::Get<ui::GList>(screen, "list")) {
        list->SetVirtual();
        list->itemRenderer([rows](int index, ui::GObject* obj) {
            auto* item = dynamic_cast<ui::GComponent*>(obj);
            // Items the list makes later join the screen's layer.
            if (obj != nullptr) {
                obj->SetRenderLayerDeep(GamesScreens::kLayer);
            }
            // The index is checked against the rows held here, so a call beyond them leaves the
            // item unfilled instead of reading past the end.
            if (item == nullptr || index < 0 || index >= static_cast<int>(rows->size())) {
                return;
            }
            ApplyDirection(item);
            const GamesService::ScoreRow& r = (*rows)[static_cast<std::size_t>(index)];
            SetText(item, "rank", std::to_string(r.rank));
            SetText(item, "name", r.isPlayer ? r.name + " · " + Text("you") : r.name);
            SetText(item, "score", std::to_string(r.score));
            Select(item, "me", r.isPlayer ? 1 : 0);
            // Pages 1 to 3 go with the ranks and page 0 is for the rest. Tied players share a rank
            // and so a page: ranks 1, 1, 3 select pages 1, 1, 3.
            Select(item, "medal", r.rank <= 3 ? r.rank : 0);
        });
        list->numItems(static_cast<int>(rows->size()));
        for (std::size_t i = 0; i < rows->size(); ++i) {
            if ((*rows)[i].isPlayer) {
                // The player's row with the rivals just behind it in view too.
                const int at = static_cast<int>(i);
                // Scrolls three rows past the player first, then back to the player. At index 10
                // of 25 that is 13, then 10; at index 23 the first target is held to the last row,
                // 24.
                list->ScrollToView(std::min(at + 3, list->numItems() - 1));
                list->ScrollToView(at);
            }
        }
    }
    return screen;
}

ui::GComponent* GamesScreens::ShowAchievements() {
    ui::GComponent* screen = Build(kAchievements);
    if (screen == nullptr) {
        return nullptr;
    }
    SetText(screen, "dipanel.title", Text("title_achievements"));
    // A copy, so defining achievements anew while the screen is open cannot change the list under
    // the renderer or its item count.
    const auto defs =
        std::make_shared<std::vector<GamesService::AchievementDef>>(GamesService::Achievements());
    int unlocked = 0;
    for (const auto& d : *defs) {
        unlocked += GamesService::Achievement(d.id).unlocked ? 1 : 0;
    }
    SetText(screen, "summary",
            Text("unlocked") + " " + std::to_string(unlocked) + "/" + std::to_string(defs->size()));
    if (auto* list = ui::Get<ui::GList>(screen, "list")) {
        list->SetVirtual();
        list->itemRenderer([defs](int index, ui::GObject* obj) {
            auto* item = dynamic_cast<ui::GComponent*>(obj);
            // Items the list makes later join the screen's layer.
            if (obj != nullptr) {
                obj->SetRenderLayerDeep(GamesScreens::kLayer);
            }
            if (item == nullptr || index < 0 || index >= static_cast<int>(defs->size())) {
                return;
            }
            ApplyDirection(item);
            const GamesService::AchievementDef& d = (*defs)[static_cast<std::size_t>(index)];
            // Read from the database at each render, so a row drawn again shows progress made
            // since the screen opened; the summary above keeps its first count.
            const GamesService::AchievementState a = GamesService::Achievement(d.id);
            std::string title = d.id;
            // The title falls back from the current language to English and then to the id.
            if (auto t = St().titles.find(d.id); t != St().titles.end()) {
                auto byLanguage = t->second.find(St().language);
                if (byLanguage == t->second.end()) {
                    byLanguage = t->second.find("English");
                }
                if (byLanguage != t->second.end()) {
                    title = byLanguage->second;
                }
            }
            SetText(item, "title", title);
            if (auto* icon = ui::Get<ui::GObject>(item, "icon")) {
                icon->icon(d.icon);
            }
            // Without steps the bar runs to 100 and shows the percentage cut to a whole number:
            // 42.7 gives "42%". With 4 of 10 steps it shows "4/10".
            const int total = d.totalSteps > 0 ? d.totalSteps : 100;
            const int done = d.totalSteps > 0 ? a.steps : static_cast<int>(a.percent);
            if (auto* bar = ui::Get<ui::GProgressBar>(item, "bar")) {
                bar->reverse(St().language == "Arabic");
                bar->max(total);
                // An unlocked achievement fills the bar whatever its steps say: ReportProgress can
                // unlock one while its stored steps are still 0.
                bar->value(a.unlocked ? total : done);
            }
            SetText(item, "count",
                    a.unlocked
                        ? Text("unlocked")
                        : (d.totalSteps > 0 ? std::to_string(done) + "/" + std::to_string(total)
                                            : std::to_string(done) + "%"));
            Select(item, "state", a.unlocked ? 1 : 0);
        });
        list->numItems(static_cast<int>(defs->size()));
    }
    return screen;
}

void GamesScreens::Reset() {
    // Must come first: replacing the state would drop the pointers and leave the screens standing
    // under the root.
    CloseAll();
    St() = ScreenState{};
}

}  // namespace sdk
