/*
 * Holds the interface's fixed texts, each as ten translations side by side, and the two steps that
 * make a finished text of one. The lookup picks a translation by the position of the language's
 * name in Language::Names(), so the order of the strings is the only link between a text and its
 * language. Format then fills the numbered placeholders of the picked pattern; it knows nothing of
 * languages, so a translation may put its placeholders wherever its grammar wants them. All lists
 * the texts under their member names.
 */
#include "foundation/LgeLib.h"

#include "foundation/Language.h"

// Column order everywhere: English, ChineseSimplified, ChineseTraditional, Russian, French,
// Spanish, Japanese, Arabic, Korean, Portuguese.

const LgeText LgeLib::ScoreContext{{
    "The next game{0}starts at {1}!",
    "下一局{0}从{1}开始！",
    "下一局{0}從{1}開始！",
    "Следующая игра{0}начнётся с {1}!",
    "La prochaine partie{0}commence à {1} !",
    "¡La próxima partida{0}empieza en {1}!",
    "次のゲーム{0}は{1}からスタート！",
    "اللعبة التالية{0}تبدأ من {1}!",
    "다음 게임{0}은 {1}부터 시작!",
    "A próxima partida{0}começa em {1}!",
}};

// {0} takes the starting score: "500" makes the English text end in "can start from 500". The line
// break is part of each translation and Format copies it like any other character, so the text
// needs at least two lines.
const LgeText LgeLib::ScoreDesc{{
    "Watch video ads \nThe next game score can start from {0}",
    "观看视频广告\n下一局分数可从{0}开始",
    "觀看影片廣告\n下一局分數可從{0}開始",
    "Посмотрите рекламу \nи начните следующую игру со счётом {0}",
    "Regardez une vidéo \nLa prochaine partie pourra commencer à {0} points",
    "Mira un vídeo \nLa próxima partida podrá empezar con {0} puntos",
    "動画広告を見ると\n次のゲームはスコア{0}からスタートできます",
    "شاهد إعلان فيديو \nلتبدأ اللعبة التالية بنتيجة {0}",
    "동영상 광고를 보면\n다음 게임을 {0}점부터 시작할 수 있어요",
    "Assista a um vídeo \nA próxima partida poderá começar com {0} pontos",
}};

// Has no placeholder, so the looked-up text is complete without Format.
const LgeText LgeLib::SoundOff{{
    "Sound Off",
    "声音关闭",
    "聲音關閉",
    "Звук выключен",
    "Son désactivé",
    "Sonido desactivado",
    "サウンドオフ",
    "الصوت مغلق",
    "사운드 꺼짐",
    "Som desligado",
}};

// The English word alone is ambiguous. The Russian text speaks of a search for an opponent, and
// that is the sense a changed translation has to keep.
const LgeText LgeLib::Matching{{
    "MATCHING",
    "匹配中",
    "配對中",
    "ПОИСК СОПЕРНИКА",
    "RECHERCHE",
    "BUSCANDO",
    "マッチング中",
    "جارٍ البحث",
    "매칭 중",
    "PROCURANDO",
}};

// Means that an opponent was found, as the French and Spanish texts say outright, not that tiles
// were matched or a game was won.
const LgeText LgeLib::MATCHING_SUCCESS{{
    "MATCHING SUCCESS",
    "匹配成功",
    "配對成功",
    "СОПЕРНИК НАЙДЕН",
    "ADVERSAIRE TROUVÉ",
    "RIVAL ENCONTRADO",
    "マッチング成功",
    "تم العثور على منافس",
    "매칭 성공",
    "ADVERSÁRIO ENCONTRADO",
}};

// Free of charge, not unoccupied; the French and Spanish words allow only the first sense.
const LgeText LgeLib::Free{{
    "Free",
    "免费",
    "免費",
    "Бесплатно",
    "Gratuit",
    "Gratis",
    "無料",
    "مجاني",
    "무료",
    "Grátis",
}};

// An invitation to choose something, while Inuse names the state after the choice. The two need
// different words in each language, or the player could not tell them apart.
const LgeText LgeLib::Use{{
    "Use",
    "使用",
    "使用",
    "Выбрать",
    "Utiliser",
    "Usar",
    "使う",
    "استخدام",
    "사용",
    "Usar",
}};

const LgeText LgeLib::Inuse{{
    "Inuse",
    "使用中",
    "使用中",
    "Выбрано",
    "Utilisé",
    "En uso",
    "使用中",
    "قيد الاستخدام",
    "사용 중",
    "Em uso",
}};

// A prefix without a placeholder: the number has to be joined on behind it, as Format would find
// no place for it. Russian and Arabic end in a space where the others have a hyphen, so trimming
// the text would glue the number to the word.
const LgeText LgeLib::Lv{{
    "Lv-",
    "关卡-",
    "關卡-",
    "Ур. ",
    "Niveau-",
    "Nivel-",
    "レベル-",
    "مستوى ",
    "레벨-",
    "Nível-",
}};

// The colon belongs to the text and differs by language: full width in Chinese and Japanese, with
// a space before it in French. A colon added in code would show twice.
const LgeText LgeLib::LEVEL{{
    "LEVEL:",
    "关卡：",
    "關卡：",
    "УРОВЕНЬ:",
    "NIVEAU :",
    "NIVEL:",
    "レベル：",
    "المستوى:",
    "레벨:",
    "NÍVEL:",
}};

// Worded as a question in each language, with agreement meaning that the game ends. A translation
// turned into a statement would leave the player unsure what is being confirmed.
const LgeText LgeLib::HomeName{{
    "Want to end the game back to the main interface?",
    "要结束游戏，返回主界面吗？",
    "要結束遊戲，返回主畫面嗎？",
    "Завершить игру и вернуться в главное меню?",
    "Quitter la partie et revenir au menu principal ?",
    "¿Quieres terminar la partida y volver al menú principal?",
    "ゲームを終了してメイン画面に戻りますか？",
    "هل تريد إنهاء اللعبة والعودة إلى القائمة الرئيسية؟",
    "게임을 끝내고 메인 화면으로 돌아갈까요?",
    "Deseja encerrar a partida e voltar ao menu principal?",
}};

// Also a question, but here agreement starts the game over instead of leaving it.
const LgeText LgeLib::Replay{{
    "Want to start the game again?",
    "要重新开始游戏吗？",
    "要重新開始遊戲嗎？",
    "Начать игру заново?",
    "Recommencer la partie ?",
    "¿Quieres empezar la partida de nuevo?",
    "ゲームを最初からやり直しますか？",
    "هل تريد بدء اللعبة من جديد؟",
    "게임을 처음부터 다시 시작할까요?",
    "Deseja começar a partida de novo?",
}};

// Neither the lookup nor Format changes letter case, so the English word appears in lower case
// just as it stands here.
const LgeText LgeLib::feedback{{
    "feedback",
    "意见反馈",
    "意見回饋",
    "Обратная связь",
    "Vos remarques",
    "Comentarios",
    "ご意見・ご要望",
    "ملاحظات",
    "피드백",
    "Comentários",
}};

// Speaks of what lies below a horizontal line, so it makes sense only directly above one, with the
// content to be kept underneath.
const LgeText LgeLib::email{{
    "Do not modify the content below the horizontal line, thank you",
    "请勿修改横线以下的内容，谢谢",
    "請勿修改橫線以下的內容，謝謝",
    "Пожалуйста, не изменяйте текст под чертой, спасибо",
    "Merci de ne pas modifier le texte sous la ligne",
    "Por favor, no modifiques el texto debajo de la línea, gracias",
    "横線より下の内容は変更しないでください。ご協力ありがとうございます",
    "يُرجى عدم تعديل المحتوى أسفل الخط الأفقي، شكرًا لك",
    "가로줄 아래의 내용은 수정하지 말아 주세요. 감사합니다",
    "Por favor, não altere o texto abaixo da linha, obrigado",
}};

// Both Chinese entries hold the same characters, yet both must stay: dropping one would move each
// later language up a place, and Russian would get the French word.
const LgeText LgeLib::Share{{
    "Share",
    "分享",
    "分享",
    "Поделиться",
    "Partager",
    "Compartir",
    "シェア",
    "مشاركة",
    "공유",
    "Compartilhar",
}};

// {0} closes the text in most languages but opens it in Japanese and Korean. The whole pattern
// therefore has to go through Format; joining a fixed phrase and a name in code would fit only
// some of them.
const LgeText LgeLib::beyond{{
    "Beyond {0}",
    "超越了{0}",
    "超越了{0}",
    "Вы обошли {0}",
    "Devant {0}",
    "Por delante de {0}",
    "{0}を超えました",
    "تفوقت على {0}",
    "{0} 추월",
    "À frente de {0}",
}};

// The 130 is written into each of the ten texts, not passed in, so changing it means editing them
// all.
const LgeText LgeLib::shareContent{{
    "It is said that IQ 130 talents can pass this level!",
    "据说智商130的天才才能通过这一关！",
    "據說智商130的天才才能通過這一關！",
    "Говорят, этот уровень по силам только гениям с IQ 130!",
    "Il paraît que seuls les génies au QI de 130 passent ce niveau !",
    "¡Dicen que solo los genios con un CI de 130 superan este nivel!",
    "IQ130の天才だけがこのレベルをクリアできるらしい！",
    "يُقال إن العباقرة أصحاب معدل الذكاء 130 فقط يجتازون هذا المستوى!",
    "IQ 130의 천재만 이 레벨을 깰 수 있대요!",
    "Dizem que só gênios com QI 130 passam desta fase!",
}};

// "Previous" is meant by rank, not by time: the Russian and Korean texts speak of the next one
// higher.
const LgeText LgeLib::UpScore{{
    "Previous one on the leaderboard",
    "排行榜上一名",
    "排行榜上一名",
    "Следующий выше в рейтинге",
    "Juste devant au classement",
    "El anterior en la clasificación",
    "ランキングのひとつ上",
    "اللاعب الأعلى منك في لوحة الصدارة",
    "순위표 바로 위",
    "O anterior no ranking",
}};

// The square brackets are plain text. Format gives a meaning to curly braces only, so they would
// pass through it unchanged.
const LgeText LgeLib::PHB{{
    "[View Leaderboard]",
    "[查看排行榜]",
    "[查看排行榜]",
    "[Открыть рейтинг]",
    "[Voir le classement]",
    "[Ver clasificación]",
    "[ランキングを見る]",
    "[عرض لوحة الصدارة]",
    "[순위표 보기]",
    "[Ver ranking]",
}};

// A label ending in its own colon, with no placeholder; the rank itself has to be shown behind or
// beside it.
const LgeText LgeLib::Rank{{
    "Current global ranking:",
    "当前全球排名：",
    "目前全球排名：",
    "Текущее место в мире:",
    "Classement mondial actuel :",
    "Clasificación mundial actual:",
    "現在の世界ランキング：",
    "الترتيب العالمي الحالي:",
    "현재 세계 순위:",
    "Ranking mundial atual:",
}};

const LgeText LgeLib::Player{{
    "Player",
    "玩家",
    "玩家",
    "Игрок",
    "Joueur",
    "Jugador",
    "プレイヤー",
    "لاعب",
    "플레이어",
    "Jogador",
}};

// The lowest place in the ranking, not the newest entry, as the Spanish and Portuguese texts make
// plain.
const LgeText LgeLib::Entry{{
    "Last Entry",
    "最后一名",
    "最後一名",
    "Последнее место",
    "Dernière place",
    "Último puesto",
    "最下位",
    "المركز الأخير",
    "마지막 순위",
    "Última posição",
}};

// The +5 is fixed text in each translation. If the score for a brick changes, these ten strings
// have to change with it, since nothing ties them to the game's value.
const LgeText LgeLib::LevelUp{{
    "Watch the video into the game, crushing the brick score +5 each time",
    "观看视频进入游戏，每消除一个砖块得分+5",
    "觀看影片進入遊戲，每消除一個磚塊得分+5",
    "Посмотрите видео и начните игру: каждый разбитый блок даст +5 очков",
    "Regardez la vidéo pour jouer : chaque brique cassée rapporte +5 points",
    "Mira el vídeo para jugar: cada ladrillo roto suma +5 puntos",
    "動画を見てゲームを始めると、ブロックを壊すたびにスコア+5",
    "شاهد الفيديو لتبدأ اللعب، وكل طوبة تحطمها تمنحك +5 نقاط",
    "동영상을 보고 시작하면 블록을 깰 때마다 점수 +5",
    "Assista ao vídeo para jogar: cada bloco quebrado vale +5 pontos",
}};

// Punctuation belongs to each translation: Spanish brings its pair of exclamation marks and the
// others have none, so code should add none of its own.
const LgeText LgeLib::SUCCESS{{
    "SUCCESS",
    "成功",
    "成功",
    "УСПЕХ",
    "RÉUSSI",
    "¡ÉXITO!",
    "成功",
    "نجاح",
    "성공",
    "SUCESSO",
}};

// The minimum of 3 is spelled out in each language and has to agree with the limit that is
// enforced when the pictures are chosen.
const LgeText LgeLib::TIPS{{
    "Choose at least 3 pictures~",
    "请至少选择3组图案~",
    "請至少選擇3組圖案~",
    "Выберите хотя бы 3 набора картинок~",
    "Choisissez au moins 3 thèmes d'images~",
    "Elige al menos 3 temas de imágenes~",
    "絵柄を3つ以上選んでね~",
    "اختر 3 مجموعات صور على الأقل~",
    "그림 세트를 3개 이상 선택하세요~",
    "Escolha pelo menos 3 temas de imagens~",
}};

// One letter apart from PlayNow below but a separate text: this one is the call to start playing,
// in capitals where the script has them.
const LgeText LgeLib::PlaysNow{{
    "PLAY NOW",
    "立即开始",
    "立即開始",
    "ИГРАТЬ",
    "JOUER",
    "JUGAR",
    "今すぐプレイ",
    "العب الآن",
    "지금 플레이",
    "JOGAR AGORA",
}};

// The English text is "Challenge", not what the member name suggests, so it cannot stand in for
// PlaysNow.
const LgeText LgeLib::PlayNow{{
    "Challenge",
    "去挑战",
    "去挑戰",
    "Вперёд",
    "Défi",
    "Desafiar",
    "挑戦する",
    "تحدَّ",
    "도전",
    "Desafiar",
}};

// To collect something earned, not to assert something; the other languages use their word for
// receiving or picking up.
const LgeText LgeLib::Claim{{
    "Claim",
    "领取",
    "領取",
    "Забрать",
    "Récupérer",
    "Reclamar",
    "受け取る",
    "استلام",
    "받기",
    "Resgatar",
}};

// The gap before {0} is settled by each translation: none in Chinese and Japanese, a space in the
// others. The argument should come without a leading space, or some languages would show two.
const LgeText LgeLib::Limit{{
    "Limit discounts {0}",
    "限时折扣{0}",
    "限時折扣{0}",
    "Ограниченная скидка {0}",
    "Promo limitée {0}",
    "Oferta limitada {0}",
    "期間限定セール{0}",
    "خصم لفترة محدودة {0}",
    "기간 한정 할인 {0}",
    "Oferta limitada {0}",
}};

const LgeText LgeLib::Task{{
    "TASKS",
    "任务",
    "任務",
    "ЗАДАНИЯ",
    "MISSIONS",
    "MISIONES",
    "ミッション",
    "المهام",
    "미션",
    "MISSÕES",
}};

// Unlike the other texts, these are not translations of one phrase: each entry is a language's
// name as its own speakers write it. Looking up a language here gives the label for that language,
// whatever the interface is set to.
const LgeText LgeLib::Lge{{
    "English",
    "简体中文",
    "繁體中文",
    "Русский",
    "Français",
    "Español",
    "日本語",
    "العربية",
    "한국어",
    "Português",
}};

// Spanish and Portuguese share a word here, so a shown text does not tell which language it came
// from. Keep the language's name, not the text, wherever the choice is needed again.
const LgeText LgeLib::Novice{{
    "Novice",
    "新手",
    "新手",
    "Новичок",
    "Novice",
    "Novato",
    "初心者",
    "مبتدئ",
    "초보",
    "Novato",
}};

const LgeText LgeLib::Simple{{
    "Simple",
    "简单",
    "簡單",
    "Легко",
    "Facile",
    "Fácil",
    "かんたん",
    "سهل",
    "쉬움",
    "Fácil",
}};

// English, French, Spanish and Portuguese all read "Normal". The repeats are real entries and must
// not be merged, because the position counts.
const LgeText LgeLib::Normal{{
    "Normal",
    "普通",
    "普通",
    "Обычно",
    "Normal",
    "Normal",
    "ふつう",
    "عادي",
    "보통",
    "Normal",
}};

// A grade of its own beside Normal, so each language needs two different words for the two.
const LgeText LgeLib::Medium{{
    "Medium",
    "中等",
    "中等",
    "Средне",
    "Moyen",
    "Medio",
    "中級",
    "متوسط",
    "중급",
    "Médio",
}};

const LgeText LgeLib::Advanced{{
    "Advanced",
    "进阶",
    "進階",
    "Сложно",
    "Avancé",
    "Avanzado",
    "上級",
    "متقدم",
    "고급",
    "Avançado",
}};

const LgeText LgeLib::Expert{{
    "Expert",
    "专家",
    "專家",
    "Эксперт",
    "Expert",
    "Experto",
    "エキスパート",
    "خبير",
    "전문가",
    "Especialista",
}};

const LgeText LgeLib::Master{{
    "Master",
    "大师",
    "大師",
    "Мастер",
    "Maître",
    "Maestro",
    "マスター",
    "محترف",
    "마스터",
    "Mestre",
}};

const LgeText LgeLib::Crazy{{
    "Crazy",
    "疯狂",
    "瘋狂",
    "Безумие",
    "Démentiel",
    "Locura",
    "クレイジー",
    "جنوني",
    "광기",
    "Insano",
}};

const LgeText LgeLib::Invincible{{
    "Invincible",
    "无敌",
    "無敵",
    "Непобедимый",
    "Invincible",
    "Invencible",
    "無敵",
    "لا يُقهر",
    "무적",
    "Invencível",
}};

// Written in lower case in the languages that have it, unlike the grades above, and shown that
// way.
const LgeText LgeLib::special{{
    "special",
    "特殊",
    "特殊",
    "особый",
    "spécial",
    "especial",
    "スペシャル",
    "خاص",
    "스페셜",
    "especial",
}};

const LgeText LgeLib::NotOpen{{
    "NOT OPEN",
    "未开放",
    "未開放",
    "НЕДОСТУПНО",
    "INDISPONIBLE",
    "NO DISPONIBLE",
    "未開放",
    "غير متاح",
    "미개방",
    "INDISPONÍVEL",
}};

const LgeText LgeLib::CLASSICS{{
    "CLASSICS",
    "经典",
    "經典",
    "КЛАССИКА",
    "CLASSIQUE",
    "CLÁSICO",
    "クラシック",
    "كلاسيكي",
    "클래식",
    "CLÁSSICO",
}};

// The text reads "Puzzle" while the member and its name in All are JIGSAW. Looking for it by the
// English wording would miss it.
const LgeText LgeLib::JIGSAW{{
    "Puzzle",
    "拼图",
    "拼圖",
    "Пазл",
    "Puzzle",
    "Puzle",
    "パズル",
    "أحجية",
    "퍼즐",
    "Quebra-cabeça",
}};

// Here too the text, "Arcade", differs from the name under which All lists it.
const LgeText LgeLib::ToolsModel{{
    "Arcade",
    "街机",
    "街機",
    "Аркада",
    "Arcade",
    "Arcade",
    "アーケード",
    "أركيد",
    "아케이드",
    "Arcade",
}};

// Carries no colon, unlike LEVEL, so a number put straight behind it would touch the word.
const LgeText LgeLib::Score{{
    "SCORE",
    "分数",
    "分數",
    "СЧЁТ",
    "SCORE",
    "PUNTOS",
    "スコア",
    "النقاط",
    "점수",
    "PONTOS",
}};

// Several languages use their word for a record, so this is the highest score so far and not a
// general praise.
const LgeText LgeLib::Best{{
    "BEST",
    "最佳",
    "最佳",
    "РЕКОРД",
    "RECORD",
    "RÉCORD",
    "ベスト",
    "الأفضل",
    "최고",
    "RECORDE",
}};

// Each translation breaks its line once, after the comma, so the text is laid out as two lines; a
// changed wording should keep both halves of similar length.
const LgeText LgeLib::Please{{
    "Move the square to the board,\nPursue higher scores!",
    "把方块移到棋盘上，\n冲击更高分数！",
    "把方塊移到棋盤上，\n衝擊更高分數！",
    "Перемещайте блоки на поле,\nнабирайте больше очков!",
    "Placez les blocs sur le plateau,\nvisez un meilleur score !",
    "Mueve los bloques al tablero,\n¡y consigue más puntos!",
    "ブロックを盤面に動かして、\nハイスコアを目指そう！",
    "حرّك المربعات إلى اللوحة،\nواسعَ إلى نتيجة أعلى!",
    "블록을 보드로 옮기고,\n더 높은 점수에 도전하세요!",
    "Mova os blocos para o tabuleiro,\ne busque pontuações maiores!",
}};

// Refers to a position marked on the board, so it helps only while such a mark is visible.
const LgeText LgeLib::MoveBlock{{
    "Move the block to the prompt position!",
    "把方块移到提示的位置！",
    "把方塊移到提示的位置！",
    "Переместите блок в указанное место!",
    "Déplacez le bloc à l'endroit indiqué !",
    "¡Mueve el bloque a la posición indicada!",
    "ブロックを表示された位置に動かそう！",
    "حرّك المربع إلى الموضع المشار إليه!",
    "블록을 표시된 위치로 옮기세요!",
    "Mova o bloco para a posição indicada!",
}};

const LgeText LgeLib::ClickBom{{
    "Click on the bomb props!",
    "点击炸弹道具！",
    "點擊炸彈道具！",
    "Нажмите на бомбу!",
    "Touchez le bonus bombe !",
    "¡Toca el objeto bomba!",
    "爆弾アイテムをタップ！",
    "اضغط على أداة القنبلة!",
    "폭탄 아이템을 터치하세요!",
    "Toque no item bomba!",
}};

// A full sentence for the case that no mail app can be opened; it takes no argument, so the same
// words serve whatever the cause was.
const LgeText LgeLib::EmailError{{
    "There is no mail app available on your phone",
    "你的手机上没有可用的邮件应用",
    "你的手機上沒有可用的郵件應用程式",
    "На вашем телефоне нет почтового приложения",
    "Aucune application de messagerie n'est disponible sur votre téléphone",
    "No hay ninguna aplicación de correo disponible en tu teléfono",
    "お使いの端末に利用できるメールアプリがありません",
    "لا يوجد تطبيق بريد متاح على هاتفك",
    "휴대폰에 사용할 수 있는 메일 앱이 없어요",
    "Não há nenhum aplicativo de e-mail disponível no seu celular",
}};

const LgeText LgeLib::UnlockTips{{
    "UNLOCK",
    "解锁",
    "解鎖",
    "ОТКРЫТЬ",
    "DÉBLOQUER",
    "DESBLOQUEAR",
    "ロック解除",
    "فتح",
    "잠금 해제",
    "DESBLOQUEAR",
}};

// {0} takes the price as text. Format accepts strings only, so a number has to be converted first:
// "200" gives "Are you sure to consume 200 coins to unlock?".
const LgeText LgeLib::UnlockDesc{{
    "Are you sure to consume {0} coins to unlock?",
    "您确认消耗{0}个金币解锁？",
    "您確認消耗{0}個金幣解鎖？",
    "Вы уверены, что потратите {0} монет для разблокировки?",
    "Êtes-vous sûr de consommer {0} pièces pour déverrouiller?",
    "¿Estás segura de consumir {0} monedas para desbloquear?",
    "ロックを解除するために{0}コインを消費してもよろしいですか？",
    "هل أنت متأكد من أنك ستستهلك {0} عملات معدنية لفتحها؟",
    "잠금 해제하기 위해 {0} 코인을 사용 하시겠습니까?",
    "Tem certeza de que consumirá {0} moedas para desbloquear?",
}};

// {0} is the first number of bends that is forbidden, not the highest allowed. Where two bends are
// still fine the argument is "3", giving "Connection of 3 and above inflection points is not
// allowed".
const LgeText LgeLib::YinDaoTip3{{
    "Connection of {0} and above inflection points is not allowed",
    "连线不能有{0}个及以上的拐点",
    "連線不能有{0}個及以上的拐點",
    "Линия не может иметь {0} и более изгибов",
    "Une liaison ne peut pas faire {0} virages ou plus",
    "No se permiten líneas con {0} o más giros",
    "{0}回以上曲がる線ではつなげません",
    "لا يُسمح بخط فيه {0} انعطافات أو أكثر",
    "{0}번 이상 꺾이는 연결은 할 수 없어요",
    "Não é permitido ligar com {0} ou mais curvas",
}};

// Complete as it stands, in contrast to YinDaoTip3, which needs its number filled in before it is
// shown.
const LgeText LgeLib::YinDaoTip{{
    "Click to match the same tiles",
    "点击连接相同的图块",
    "點擊連接相同的圖塊",
    "Нажимайте на одинаковые плитки, чтобы соединить их",
    "Touchez deux tuiles identiques pour les relier",
    "Toca dos fichas iguales para unirlas",
    "同じ絵柄のタイルをタップしてつなげよう",
    "اضغط على البلاطات المتطابقة لتوصيلها",
    "같은 타일을 터치해서 연결하세요",
    "Toque em peças iguais para ligá-las",
}};

const LgeText LgeLib::YOUWIN{{
    "YOU WIN!",
    "你赢了！",
    "你贏了！",
    "ПОБЕДА!",
    "GAGNÉ !",
    "¡GANASTE!",
    "勝利！",
    "لقد فزت!",
    "승리!",
    "VOCÊ VENCEU!",
}};

// The losing counterpart of YOUWIN; the name it has in All is YOU_CLOSE, whatever the text says.
const LgeText LgeLib::YOU_CLOSE{{
    "YOU LOSE!",
    "你输了！",
    "你輸了！",
    "ПОРАЖЕНИЕ!",
    "PERDU !",
    "¡PERDISTE!",
    "敗北！",
    "لقد خسرت!",
    "패배!",
    "VOCÊ PERDEU!",
}};

// The amount stands inside the sentence in all ten languages, so it cannot be appended: "50" gives
// "You can claim 50 coins next time!".
const LgeText LgeLib::NextCoin{{
    "You can claim {0} coins next time!",
    "下次可领取{0}金币！",
    "下次可領取{0}金幣！",
    "В следующий раз можно забрать {0} монет!",
    "La prochaine fois, récupérez {0} pièces !",
    "¡La próxima vez podrás reclamar {0} monedas!",
    "次回は{0}コインを受け取れます！",
    "يمكنك استلام {0} عملة في المرة القادمة!",
    "다음에는 {0} 코인을 받을 수 있어요!",
    "Na próxima vez, resgate {0} moedas!",
}};

// The plus sign is already in the text, so the argument is the bare number: "30" gives "Time:+ 30
// seconds", while "+30" would show two signs.
const LgeText LgeLib::AddTime{{
    "Time:+ {0} seconds",
    "时间：+{0}秒",
    "時間：+{0}秒",
    "Время: +{0} сек.",
    "Temps : +{0} secondes",
    "Tiempo: +{0} segundos",
    "時間：+{0}秒",
    "الوقت: +{0} ثانية",
    "시간: +{0}초",
    "Tempo: +{0} segundos",
}};

// Long translations are split into two literals that the compiler joins, so the missing comma
// between the halves is deliberate, as is the space that ends the first half. With a comma after
// the first English half, "resurrection!" would become the Simplified Chinese entry and each later
// text would slip by one language.
const LgeText LgeLib::AddBomTime{{
    "The bomb exploded!\nWatch the video resurrection!\nThere are no bombs in this game after the "
    "resurrection!",
    "炸弹爆炸了！\n观看视频即可复活！\n复活后本局不再出现炸弹！",
    "炸彈爆炸了！\n觀看影片即可復活！\n復活後本局不再出現炸彈！",
    "Бомба взорвалась!\nПосмотрите видео, чтобы продолжить!\nПосле этого бомб в этой игре не "
    "будет!",
    "La bombe a explosé !\nRegardez une vidéo pour revivre !\nPlus aucune bombe dans cette partie "
    "ensuite !",
    "¡La bomba explotó!\n¡Mira un vídeo para revivir!\n¡Después no habrá más bombas en esta "
    "partida!",
    "爆弾が爆発した！\n動画を見て復活しよう！\n復活後、このゲームでは爆弾が出ません！",
    "انفجرت القنبلة!\nشاهد الفيديو لتعود إلى اللعب!\nلن تظهر قنابل في هذه اللعبة بعد العودة!",
    "폭탄이 터졌어요!\n동영상을 보고 부활하세요!\n부활하면 이번 게임에는 폭탄이 나오지 않아요!",
    "A bomba explodiu!\nAssista ao vídeo para reviver!\nDepois disso, não haverá mais bombas nesta "
    "partida!",
}};

// Finds the position of the name and returns the text at the same position: the fifth name gets
// the fifth text, which for Free is "Gratuit". The comparison is exact, so a different spelling or
// case does not match. The result is a reference into this object and lives as long as it does.
const std::string& LgeText::operator[](std::string_view language) const {
    const auto& names = Language::Names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == language) {
            return texts_[i];
        }
    }
    // An unknown or empty name ends here with the English text, so a caller always gets something
    // to show and needs no check of its own.
    return texts_[0];
}

// Pairs member names with pointers to the texts. The list is built at the first call and kept; it
// takes only addresses, so it copies no translation.
const std::vector<std::pair<std::string, const LgeText*>>& LgeLib::All() {
    // Nothing fills this list by itself: a text defined above but not entered here still works
    // through its member, yet is absent for code that walks the list. The rows follow the order of
    // the definitions, which makes a gap easy to spot.
    static const std::vector<std::pair<std::string, const LgeText*>> all = {
        {"ScoreContext", &ScoreContext},
        {"ScoreDesc", &ScoreDesc},
        {"SoundOff", &SoundOff},
        {"Matching", &Matching},
        {"MATCHING_SUCCESS", &MATCHING_SUCCESS},
        {"Free", &Free},
        {"Use", &Use},
        {"Inuse", &Inuse},
        {"Lv", &Lv},
        {"LEVEL", &LEVEL},
        {"HomeName", &HomeName},
        {"Replay", &Replay},
        {"feedback", &feedback},
        {"email", &email},
        {"Share", &Share},
        {"beyond", &beyond},
        {"shareContent", &shareContent},
        {"UpScore", &UpScore},
        {"PHB", &PHB},
        {"Rank", &Rank},
        {"Player", &Player},
        {"Entry", &Entry},
        {"LevelUp", &LevelUp},
        {"SUCCESS", &SUCCESS},
        {"TIPS", &TIPS},
        {"PlaysNow", &PlaysNow},
        {"PlayNow", &PlayNow},
        {"Claim", &Claim},
        {"Limit", &Limit},
        {"Task", &Task},
        {"Lge", &Lge},
        {"Novice", &Novice},
        {"Simple", &Simple},
        {"Normal", &Normal},
        {"Medium", &Medium},
        {"Advanced", &Advanced},
        {"Expert", &Expert},
        {"Master", &Master},
        {"Crazy", &Crazy},
        {"Invincible", &Invincible},
        {"special", &special},
        {"NotOpen", &NotOpen},
        {"CLASSICS", &CLASSICS},
        {"JIGSAW", &JIGSAW},
        {"ToolsModel", &ToolsModel},
        {"Score", &Score},
        {"Best", &Best},
        {"Please", &Please},
        {"MoveBlock", &MoveBlock},
        {"ClickBom", &ClickBom},
        {"EmailError", &EmailError},
        {"UnlockTips", &UnlockTips},
        {"UnlockDesc", &UnlockDesc},
        {"YinDaoTip3", &YinDaoTip3},
        {"YinDaoTip", &YinDaoTip},
        {"YOUWIN", &YOUWIN},
        {"YOU_CLOSE", &YOU_CLOSE},
        {"NextCoin", &NextCoin},
        {"AddTime", &AddTime},
        {"AddBomTime", &AddBomTime},
    };
    return all;
}

// Goes through the pattern once and writes to a separate string. Inserted values are not scanned
// again, so a value that itself contains "{0}" appears literally. Malformed or unmatched
// placeholders are copied rather than reported.
std::string LgeLib::Format(std::string_view pattern, std::initializer_list<std::string> args) {
    // An initializer_list cannot be indexed, hence the copy into a vector.
    const std::vector<std::string> values(args);
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A doubled brace stands for one literal brace and is tested before placeholders, so
        // "{{0}}" comes out as "{0}" and is not filled in. The bound check comes first because a
        // brace may be the last character.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out.push_back(c);
            ++i;
            continue;
        }
        if (c == '{') {
            const std::size_t close = pattern.find('}', i + 1);
            // Requires at least one and at most three characters between the braces: "{}" fails
            // the second test, and "{1000}" the third, as its closing brace is 5 away. The limit
            // also keeps the number small enough that stoul cannot overflow and throw.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 4) {
                const std::string_view digits = pattern.substr(i + 1, close - i - 1);
                // Only digits count as an index, so "{a}" or "{-1}" stays in the text as written.
                if (digits.find_first_not_of("0123456789") == std::string_view::npos) {
                    const std::size_t index = std::stoul(std::string(digits));
                    // A number without a matching argument leaves its placeholder visible: "{1}"
                    // with a single value remains "{1}". The same argument may be used several
                    // times.
                    if (index < values.size()) {
                        out += values[index];
                        // Moves to the closing brace; the loop's own increment then steps past it.
                        i = close;
                        continue;
                    }
                }
            }
        }
        // Ordinary characters and lone braces are copied byte by byte. That is sound for the UTF-8
        // translations, because the bytes of a non-ASCII character are never equal to a brace.
        out.push_back(c);
    }
    return out;
}
