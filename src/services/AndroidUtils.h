#pragma once

#include "services/ISDKUtils.h"

namespace native {
class NativeSide;
}

// The bridge to the app's native side: each operation calls a static method of a native class;
// answers come back as messages to "main".
class AndroidUtils : public ISDKUtils {
  public:
    // Without a native side every call fails with a logged error (a bare process, tests of the
    // language choice).
    explicit AndroidUtils(native::NativeSide* side) : side_(side) {}

    bool Clipboard(const std::string& title, const std::string& context) override;
    bool JumpAppStore() override;
    bool SendEmail(const std::string& email, const std::string& title, const std::string& content,
                   const std::string& error) override;
    bool Fit() override;
    void Init() override {}
    bool GetCountryCode(TextCallback action) override;
    void ResultCountryCode(const std::string& code) override;
    bool RequestSign(TextCallback action) override;
    void SignInfo(const std::string& str) override;
    void AnalyticsSignInfo(const std::string& str) override { SignInfo(str); }
    bool GetOSVersion() override;
    void ResultOsVersion(const std::string& version) override;
    void OnDestroy() override;

    TextCallback GetCountryCallback;
    TextCallback _GetSignCb;

  private:
    bool Call(const char* nativeClass, const char* method, const std::vector<std::string>& args);

    native::NativeSide* side_;
};
