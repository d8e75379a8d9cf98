#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Http.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Texture2D.h"

// The download service: text, file, bundle and image requests, each a routine on this component,
// so the caller never waits. Each frame the component moves the transfers on and resumes the
// routines; every callback runs on the game thread during that step, never inside the call that
// asked. Failures reach the caller only as the empty string (no image for DownImg), with one error
// in the log; nothing is retried. The routines, and the transfers they hold, stop with the
// component.
class DownloadJson : public engine::Component {
  public:
    using TextCallback = std::function<void(const std::string&)>;
    using ImageCallback = std::function<void(std::shared_ptr<const engine::Texture2D>)>;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // An empty `name`: a text request; `fun` gets the body (UTF-8 text). Otherwise the body is
    // saved as the file `name` in the data folder and `fun` gets "11". A name is a plain file
    // name: one with a folder part, "." or "..", or an absolute path is refused.
    static void DownJson(const std::string& url, TextCallback fun, const std::string& name);
    // A bundle (docs/asset-bundles.md); `fun` gets the text of its first text asset. `name` is
    // not used.
    static void LoadABJson(const std::string& url, TextCallback fun, const std::string& name);
    // A PNG or JPEG picture; `fun` gets it decoded, or none.
    static void DownImg(const std::string& url, ImageCallback fun);
    // The text request of the error-log upload: exactly DownJson with an empty name, except that
    // nothing about it is ever logged, so a failed upload cannot cause another one.
    static void DownJsonQuiet(const std::string& url, TextCallback fun);

    // The service, set when it wakes.
    static inline DownloadJson* inst = nullptr;

    // Limits of every transfer; tests shorten them.
    engine::HttpOptions options;
    std::size_t pending() const { return routines_.count(); }
    engine::HttpClient& http() { return http_; }

    // Whether `name` is a plain file name of the data folder.
    static bool IsPlainFileName(const std::string& name);

  private:
    // Starts a request's routine; libcurl starts here, where the request is asked for, rather
    // than in the first frame that moves it.
    void Begin(engine::Routine routine);
    engine::Routine TextRoutine(std::string url, TextCallback fun, bool quiet);
    engine::Routine FileRoutine(std::string url, TextCallback fun, std::string name);
    engine::Routine BundleRoutine(std::string url, TextCallback fun);
    engine::Routine ImageRoutine(std::string url, ImageCallback fun);

    engine::HttpClient http_;
    engine::Routines routines_;
    // Names the temporary files of downloads running at once.
    unsigned partSerial_ = 0;
};
