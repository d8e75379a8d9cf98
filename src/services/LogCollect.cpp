/*
 * Turns errors and exceptions from the engine's log into GET requests. Initialize subscribes
 * HandleMessage, which drops repeats, formats the text into tempLog and passes it through
 * ReportUrl to the download service. All state is static and shared by every instance, so
 * destroying a component resets collection for the whole process.
 */
#include "services/LogCollect.h"

#include "platform/engine/Application.h"
#include "platform/engine/Config.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Url.h"
#include "services/AnalyseUtils.h"
#include "services/DownloadJson.h"

namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values, &LogCollect::Reset);

}  // namespace

void LogCollect::OnDestroy() {
    Reset();
}

void LogCollect::Initialize(bool bIsShowStackTrace) {
    mIsCollcetLog = true;
    mIsShowStackTrace = bIsShowStackTrace;
    // A subscription_ of 0 means not subscribed. Calling again only updates the flags, so no
    // message is delivered twice.
    if (subscription_ == 0) {
        subscription_ = engine::Log::Subscribe(&LogCollect::HandleMessage);
    }
}

void LogCollect::SetIsOpenCollcetLog(bool bIsCollcetLog) {
    // Pauses or resumes collection without touching the subscription; messages that arrive while
    // paused are not remembered as the last one either.
    mIsCollcetLog = bIsCollcetLog;
}

// Returns the flags and the remembered message to their initial values; a plugged-in attachment
// stays.
void LogCollect::Reset() {
    if (subscription_ != 0) {
        engine::Log::Unsubscribe(subscription_);
        subscription_ = 0;
    }
    mIsCollcetLog = false;
    mIsShowStackTrace = false;
    lastLogString.clear();
    lastLogStackTrace.clear();
    lastLogType = engine::LogType::Log;
    tempLog.clear();
}

std::string LogCollect::ReportUrl(const std::string& server, const std::string& report) {
    std::string base = server;
    // "https://host/" and "https://host" name the same server.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    // The report holds spaces and line breaks and may hold "&", so it is encoded to remain one
    // query value.
    return base + "/php/public/?log=" + engine::PercentEncode(report) + "&apkName=Pelmora/" +
           engine::PercentEncode(engine::Application::version());
}

std::string LogCollect::ReportUrl(const std::string& server, const std::string& report,
                                  const std::string& replay) {
    std::string url = ReportUrl(server, report);
    // A replay over the limit is left out whole, as a cut one would be incomplete, and the report
    // still goes. At the limit, 24576 bytes become 32768 base64 characters.
    if (!replay.empty() && replay.size() <= kMaxAttachment) {
        url += "&replay=" + engine::Base64UrlEncode(replay);
    }
    return url;
}

void LogCollect::HandleMessage(const std::string& logString, const std::string& logStackTrace,
                               engine::LogType logType) {
    // Only the message directly before counts as a repeat: error A twice is sent once, but A,
    // plain line B, A is sent twice, because B is remembered below before the type is checked.
    // Stack traces are compared even when they are not shown.
    if (handling_ || !mIsCollcetLog || (logString.empty() && logStackTrace.empty()) ||
        (logString == lastLogString && logStackTrace == lastLogStackTrace &&
         logType == lastLogType)) {
        return;
    }
    lastLogString = logString;
    lastLogStackTrace = logStackTrace;
    lastLogType = logType;
    const std::string trace = mIsShowStackTrace ? logStackTrace : std::string();
    if (logType == engine::LogType::Exception) {
        const std::string device =
            "deviceName: " + engine::Application::deviceName() +
            "\ndeviceModel: " + engine::Application::deviceModel() +
            "\noperatingSystem:" + engine::Application::operatingSystem() +
            "\ngraphicsDeviceName: " + engine::Application::graphicsDeviceName() + "\n";
        tempLog = "device: " + device + "\nException: " + logString + "\nstack trace: " + trace;
    } else if (logType == engine::LogType::Error) {
        tempLog = "Error: " + logString + "\nstack trace: " + trace;
    } else {
        return;
    }
    tempLog += "\n Sign:" + AnalyseUtils::_Sign;
    // Whatever the configuration or the service log while the report goes out stays local.
    handling_ = true;
    const std::string server =
        engine::Config::Has("log.server") ? engine::Config::String("log.server") : std::string();
    if (!server.empty()) {
        // The attachment is asked for only once a server is known, so no replay is built for
        // nothing.
        const std::string replay = attachment_ ? attachment_() : std::string();
        DownloadJson::DownJsonQuiet(ReportUrl(server, tempLog, replay), [](const std::string&) {});
    }
    handling_ = false;
}
