#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"

// Sends every new error and exception of the engine's log to the log server: one GET per report,
// through the download service, the answer ignored. Nothing is sent while the configuration's
// "log.server" is empty (the default), and nothing is stored. The upload never logs its own
// failure, and whatever is logged while a message is being handled is not sent, so no report can
// cause another.
class LogCollect : public engine::Component {
  public:
    void Start() override { Initialize(true); }
    void OnDestroy() override;

    static void Initialize(bool bIsShowStackTrace);
    static void SetIsOpenCollcetLog(bool bIsCollcetLog);

    // The address a report is sent to, from the server's base address (scheme and host).
    static std::string ReportUrl(const std::string& server, const std::string& report);
    // The same with the session's replay (base64url, in "replay") when there is one.
    static std::string ReportUrl(const std::string& server, const std::string& report,
                                 const std::string& replay);

    static inline bool mIsCollcetLog = false;
    static inline bool mIsShowStackTrace = false;
    static inline std::string lastLogString;
    static inline std::string lastLogStackTrace;
    static inline engine::LogType lastLogType = engine::LogType::Log;
    static inline std::string tempLog;

    // What a report carries besides its text: the bytes of the session so far (its replay), or
    // nothing when that is longer than kMaxAttachment. The application plugs it in.
    using Attachment = std::function<std::string()>;
    static void SetAttachment(Attachment attachment) { attachment_ = std::move(attachment); }
    static constexpr std::size_t kMaxAttachment = 24u << 10;

    // Forgets the last message and unsubscribes (tests, a restart).
    static void Reset();

  private:
    static void HandleMessage(const std::string& logString, const std::string& logStackTrace,
                              engine::LogType logType);
    static inline int subscription_ = 0;
    static inline bool handling_ = false;
    static inline Attachment attachment_;
};
