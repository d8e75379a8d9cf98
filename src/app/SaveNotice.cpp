/*
 * Shows the player a panel while the store cannot write the saved game. Update polls the problem
 * and the interface language and calls Show only when the panel no longer matches them; Show drops
 * the old panel and builds a new one, or none when the problem is gone. `shown_`, `language_` and
 * `notice_` describe the present panel and change together in Show. Text composes the message
 * without touching that state.
 */
#include "app/SaveNotice.h"

#include <memory>

#include "platform/engine/PlatformStore.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTextField.h"
#include "services/AppParam.h"
#include "services/ISDKUtils.h"

namespace {

using Problem = engine::KeyValueStore::WriteProblem;

// The notice in the ten interface languages, in the order of ISDKUtils::Fonts(): the title, each
// reason, and what it means for the player.
enum Line { kTitleLine, kReadOnly, kLocked, kDiskFull, kNotAFile, kNoFolder, kFailed, kMeaning };
// Holds one row for each value of Line, in the same order, and one column for each index of
// ISDKUtils::Fonts(); Korean, index 8, is the ninth. A row that is too short compiles and is
// filled up with null pointers, from which Text must not build a string, so each row needs its ten
// entries.
constexpr const char* kLines[][10] = {
    {"Progress cannot be saved", "无法保存进度", "無法儲存進度", "Прогресс не сохраняется",
     "Impossible d'enregistrer la progression", "No se puede guardar el progreso",
     "進行状況を保存できません", "لا يمكن حفظ التقدم", "진행 상황을 저장할 수 없습니다",
     "Não é possível salvar o progresso"},
    {"The folder of the saved game is read-only.", "存档所在的文件夹是只读的。",
     "存檔所在的資料夾是唯讀的。", "Папка сохранения доступна только для чтения.",
     "Le dossier de la sauvegarde est en lecture seule.",
     "La carpeta de la partida guardada es de solo lectura.",
     "セーブデータのフォルダーは読み取り専用です。", "مجلد حفظ اللعبة للقراءة فقط.",
     "저장 폴더가 읽기 전용입니다.", "A pasta do jogo salvo é somente leitura."},
    {"Another copy of Pelmora is using the saved game.", "另一个 Pelmora 正在使用存档。",
     "另一個 Pelmora 正在使用存檔。", "Сохранение занято другой копией Pelmora.",
     "Une autre copie de Pelmora utilise la sauvegarde.",
     "Otra copia de Pelmora está usando la partida guardada.",
     "別の Pelmora がセーブデータを使用中です。", "نسخة أخرى من Pelmora تستخدم ملف الحفظ.",
     "다른 Pelmora가 저장 파일을 사용 중입니다.",
     "Outra cópia do Pelmora está usando o jogo salvo."},
    {"The disk is full.", "磁盘已满。", "磁碟已滿。", "Диск заполнен.", "Le disque est plein.",
     "El disco está lleno.", "ディスクがいっぱいです。", "القرص ممتلئ.", "디스크가 가득 찼습니다.",
     "O disco está cheio."},
    {"A folder stands where the saved game belongs.", "存档的位置被一个文件夹占用了。",
     "存檔的位置被一個資料夾佔用了。", "На месте файла сохранения находится папка.",
     "Un dossier occupe la place de la sauvegarde.",
     "Hay una carpeta donde debería estar la partida guardada.",
     "セーブデータの場所にフォルダーがあります。", "يوجد مجلد في مكان ملف الحفظ.",
     "저장 파일 자리에 폴더가 있습니다.", "Há uma pasta no lugar do jogo salvo."},
    {"The folder for the saved game cannot be made.", "无法创建存档文件夹。",
     "無法建立存檔資料夾。", "Не удаётся создать папку для сохранения.",
     "Impossible de créer le dossier de sauvegarde.",
     "No se puede crear la carpeta de la partida guardada.",
     "セーブデータのフォルダーを作成できません。", "تعذر إنشاء مجلد الحفظ.",
     "저장 폴더를 만들 수 없습니다.", "Não é possível criar a pasta do jogo salvo."},
    {"The saved game cannot be written.", "无法写入存档。", "無法寫入存檔。",
     "Не удаётся записать сохранение.", "La sauvegarde ne peut pas être écrite.",
     "No se puede escribir la partida guardada.", "セーブデータを書き込めません。",
     "تعذرت كتابة ملف الحفظ.", "저장 파일을 쓸 수 없습니다.",
     "Não é possível gravar o jogo salvo."},
    {"What you play now is lost when the game closes; the game keeps trying to save.",
     "现在的进度会在关闭游戏时丢失；游戏会继续尝试保存。",
     "現在的進度會在關閉遊戲時遺失；遊戲會繼續嘗試儲存。",
     // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one text, split to fit the line
     "Всё, что вы сыграете сейчас, пропадёт при закрытии игры; игра продолжает пытаться "
     "сохранить.",
     "Ce que vous jouez maintenant sera perdu à la fermeture du jeu ; le jeu continue "
     "d'essayer d'enregistrer.",
     "Lo que juegues ahora se perderá al cerrar el juego; el juego sigue intentando guardar.",
     "今のプレイはゲームを閉じると失われます。保存は引き続き試みます。",
     "ما تلعبه الآن سيضيع عند إغلاق اللعبة؛ تواصل اللعبة محاولة الحفظ.",
     "지금 플레이한 내용은 게임을 닫으면 사라집니다. 게임은 계속 저장을 시도합니다.",
     "O que você jogar agora se perde ao fechar o jogo; o jogo continua tentando salvar."},
};

// There is no default case, so a compiler that warns about switches can point out a new problem
// value; until it has its own line it gets the general kFailed text.
Line ReasonLine(Problem problem) {
    switch (problem) {
        case Problem::ReadOnly:
            return kReadOnly;
        case Problem::Locked:
            return kLocked;
        case Problem::DiskFull:
            return kDiskFull;
        case Problem::NotAFile:
            return kNotAFile;
        case Problem::NoFolder:
            return kNoFolder;
        case Problem::Failed:
        case Problem::None:
            break;
    }
    return kFailed;
}

}  // namespace

// Joins title, line break, reason and meaning; DiskFull in English starts with "Progress cannot be
// saved" and goes on below with "The disk is full. What you play now is lost". Show splits at the
// first line break, so a title must not contain one.
std::string SaveNotice::Text(Problem problem, const std::string& language) {
    if (problem == Problem::None) {
        return {};
    }
    const int* index = ISDKUtils::Fonts().find(language);
    // An unknown language gives a null pointer and falls back to column 0, English. English itself
    // gives a pointer to 0, hence the test of the pointer and not of the number.
    const int l = index == nullptr ? 0 : *index;
    return std::string(kLines[kTitleLine][l]) + "\n" + kLines[ReasonLine(problem)][l] + " " +
           kLines[kMeaning][l];
}

void SaveNotice::Update() {
    const Problem problem = engine::PlatformStore::SaveProblem();
    // The language counts only while there is a problem. Without one `language_` is empty, so
    // comparing it would call Show again at each update.
    if (problem != shown_ || (problem != Problem::None && AppParam::Lge() != language_)) {
        Show(problem);
    }
}

void SaveNotice::Show(Problem problem) {
    shown_ = problem;
    language_ = problem == Problem::None ? std::string() : AppParam::Lge();
    // The old panel goes before the early return, so a solved problem also clears the screen.
    if (notice_ != nullptr) {
        notice_->Dispose();
        notice_ = nullptr;
    }
    if (problem == Problem::None) {
        return;
    }
    constexpr float kMargin = 16;
    constexpr float kPadding = 18;
    const float width = ui::GRoot::kDesignWidth - 2 * kMargin;
    auto panel = std::make_unique<ui::GComponent>();
    panel->name(kName);
    // The panel takes no touches, so it does not block the game under it.
    panel->touchable(false);

    auto text = std::make_unique<ui::GTextField>();
    text->name("text");
    ui::TextFormat format;
    format.style.size = 23;
    format.style.bold = true;
    format.color = ui::Color::White();
    format.align = ui::AlignType::Center;
    format.verticalAlign = ui::VertAlignType::Middle;
    text->format(format);
    // The width is fixed and the height follows the wrapped text, so the height can be read only
    // after the text is set. The width is the design width less 2 * 16 and 2 * 18, so 68 less.
    text->SetSize(width - 2 * kPadding, 0);
    text->autoSize(ui::AutoSizeType::Height);
    text->markup(true);
    const std::string plain = Text(problem, language_);
    // Colours the title only; the second part starts at the line break itself and so keeps it.
    text->text("[color=#FFE08A]" + plain.substr(0, plain.find('\n')) + "[/color]" +
               plain.substr(plain.find('\n')));
    const float height = text->height() + 2 * kPadding;
    text->SetXY(kPadding, kPadding);

    auto back = std::make_unique<ui::GGraph>();
    back->name("back");
    back->SetSize(width, height);
    back->DrawRoundRect(18, 2, ui::Color{255, 214, 140, 255}, ui::Color{168, 52, 38, 252});
    back->shadow({ui::Color{0, 0, 0, 110}, 12, {0, 6}});

    panel->SetSize(width, height);
    panel->SetXY(kMargin, kMargin);
    // Children are drawn in the order they are added, so the background must go in before the
    // text.
    panel->AddChild(std::move(back));
    panel->AddChild(std::move(text));
    notice_ = root_.Add(std::move(panel));
    notice_->SetRenderLayerDeep(kRenderLayer);
}
