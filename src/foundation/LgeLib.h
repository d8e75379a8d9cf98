#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One coded text in the ten interface languages, in the order of Language::Names().
class LgeText {
  public:
    explicit LgeText(std::array<std::string, 10> texts) : texts_(std::move(texts)) {}

    // The text in that language; a name that is not one of the ten gives the English text.
    const std::string& operator[](std::string_view language) const;
    const std::array<std::string, 10>& Texts() const { return texts_; }

  private:
    std::array<std::string, 10> texts_;
};

// The texts the code sets on windows, by language (the current one is AppParam::Lge()).
class LgeLib {
  public:
    static const LgeText ScoreContext;
    static const LgeText ScoreDesc;
    static const LgeText SoundOff;
    static const LgeText Matching;
    static const LgeText MATCHING_SUCCESS;
    static const LgeText Free;
    static const LgeText Use;
    static const LgeText Inuse;
    static const LgeText Lv;
    static const LgeText LEVEL;
    static const LgeText HomeName;
    static const LgeText Replay;
    static const LgeText feedback;
    static const LgeText email;
    static const LgeText Share;
    static const LgeText beyond;
    static const LgeText shareContent;
    static const LgeText UpScore;
    static const LgeText PHB;
    static const LgeText Rank;
    static const LgeText Player;
    static const LgeText Entry;
    static const LgeText LevelUp;
    static const LgeText SUCCESS;
    static const LgeText TIPS;
    static const LgeText PlaysNow;
    static const LgeText PlayNow;
    static const LgeText Claim;
    static const LgeText Limit;
    static const LgeText Task;
    static const LgeText Lge;
    static const LgeText Novice;
    static const LgeText Simple;
    static const LgeText Normal;
    static const LgeText Medium;
    static const LgeText Advanced;
    static const LgeText Expert;
    static const LgeText Master;
    static const LgeText Crazy;
    static const LgeText Invincible;
    static const LgeText special;
    static const LgeText NotOpen;
    static const LgeText CLASSICS;
    static const LgeText JIGSAW;
    static const LgeText ToolsModel;
    static const LgeText Score;
    static const LgeText Best;
    static const LgeText Please;
    static const LgeText MoveBlock;
    static const LgeText ClickBom;
    static const LgeText EmailError;
    static const LgeText UnlockTips;
    static const LgeText UnlockDesc;
    static const LgeText YinDaoTip3;
    static const LgeText YinDaoTip;
    static const LgeText YOUWIN;
    static const LgeText YOU_CLOSE;
    static const LgeText NextCoin;
    static const LgeText AddTime;
    static const LgeText AddBomTime;

    // Every key with its texts, in declaration order.
    static const std::vector<std::pair<std::string, const LgeText*>>& All();

    // Fills "{0}", "{1}", … with the given values; "{{" and "}}" stand for single braces, and a
    // placeholder without a value is left as it is.
    static std::string Format(std::string_view pattern, std::initializer_list<std::string> args);
};
