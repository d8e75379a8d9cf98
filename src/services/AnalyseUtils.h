#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"

// The game's one way to the analytics SDK: level starts, finishes and failures and named events.
// When it starts it asks the native side for "sign|app key|channel": the signature is kept for the
// error reports, and the SDK is started with the key and channel.
class AnalyseUtils : public engine::Component {
  public:
    using TextCallback = std::function<void(const std::string&)>;
    // How the signature is asked for (the native bridge's RequestSign).
    using SignRequest = std::function<void(TextCallback)>;

    explicit AnalyseUtils(SignRequest requestSign) : requestSign_(std::move(requestSign)) {}
    void Start() override;

    // The answer to the signature request.
    static void OnSignInfo(const std::string& str);

    static void StartLevel(int lv);
    static void FinishLevel(int lv);
    static void FailLevel(int lv);
    static void Event(const std::string& eve, const std::string& desc);
    static void Event(const std::string& eve, const std::string& desc, const std::string& desc2);
    static void StartModel(const std::string& _Model);
    static void CloseWndEvent(const std::string& eve, const std::string& desc2,
                              const std::string& desc3, const std::string& desc4,
                              const std::string& desc5);
    static void Use(const std::string& item, int amount, double price);

    // The build signature from the native side; empty until it has answered.
    static inline std::string _Sign;

  private:
    SignRequest requestSign_;
};
