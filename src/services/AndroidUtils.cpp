/*
 * Turns each request into a call of a static method on the native side, with text arguments, and
 * passes the answers back to the game. Call does the shared work and logs failures; its result
 * says only whether the call went through. The country code and the signature arrive later through
 * ResultCountryCode and SignInfo, which run the callback stored by the request.
 */
#include "services/AndroidUtils.h"

#include <charconv>

#include "economy/TaskCounter.h"
#include "platform/engine/Log.h"
#include "platform/native/DesktopNative.h"
#include "platform/native/NativeSide.h"
#include "services/AnalyseUtils.h"
#include "services/SDKUtils.h"

bool AndroidUtils::Call(const char* nativeClass, const char* method,
                        const std::vector<std::string>& args) {
    if (side_ == nullptr) {
        engine::Log::Error(std::string("native call ") + nativeClass + "." + method +
                           ": no native side in this process");
        return false;
    }
    const std::vector<native::Value> values(args.begin(), args.end());
    if (const auto error = side_->CallStatic(nativeClass, method, values)) {
        engine::Log::Error("native call failed: " + *error);
        return false;
    }
    return true;
}

bool AndroidUtils::Clipboard(const std::string& title, const std::string& context) {
    // The task and the event are recorded before the native call, so they count whatever it
    // returns.
    TaskCounter::Complete(TaskType::SHARE_GAME_EVE_DAY, 1, false);
    AnalyseUtils::Event("share", title);
    return Call(native::kAdsUtils, "copyTextToClipboard", {title, context});
}

bool AndroidUtils::JumpAppStore() {
    return Call(native::kAdsUtils, "JumpAppStore", {});
}

bool AndroidUtils::SendEmail(const std::string& email, const std::string& title,
                             const std::string& content, const std::string& error) {
    return Call(native::kAdsUtils, "SendEmail", {email, title, content, error});
}

bool AndroidUtils::Fit() {
    return Call(native::kNotchUtils, "GetHeight", {});
}

bool AndroidUtils::GetCountryCode(TextCallback action) {
    // Stored before the call, so that even an answer arriving during it finds its callback. There
    // is one place for it: a newer request replaces the earlier callback.
    GetCountryCallback = std::move(action);
    return Call(native::kCommonUtils, "GetCountryCode", {});
}

void AndroidUtils::ResultCountryCode(const std::string& code) {
    if (GetCountryCallback) {
        GetCountryCallback(code);
    }
}

bool AndroidUtils::RequestSign(TextCallback action) {
    _GetSignCb = std::move(action);
    return Call(native::kAdsUtils, "GetDeviceSign", {});
}

void AndroidUtils::SignInfo(const std::string& str) {
    if (_GetSignCb) {
        _GetSignCb(str);
    }
}

bool AndroidUtils::GetOSVersion() {
    return Call(native::kCommonUtils, "GetAndroidVersion", {});
}

void AndroidUtils::ResultOsVersion(const std::string& version) {
    int v = 0;
    const auto [end, ec] = std::from_chars(version.data(), version.data() + version.size(), v);
    // The whole text must be a number: "13" gives 13, while "8.1" stops at the dot with v already
    // 8, which is why v is set back to 0. Empty text fails through ec.
    if (ec != std::errc() || end != version.data() + version.size()) {
        engine::Log::Error("OS version \"" + version + "\" is not a number; 0 is used");
        v = 0;
    }
    _VersionNum = v;
}

void AndroidUtils::OnDestroy() {
    SDKUtils::Forget(this);
}
