/*
 * Runs downloads as coroutines that wait for their transfer, check the result and then call back
 * once. The static entry points find the service through inst and pass a routine to Begin; Update
 * then drives it until it ends. In each routine an empty `why` means success so far, and the first
 * failure fills it, skips the remaining work and is logged before the callback. The transfer is
 * released before the callback runs.
 */
#include "services/DownloadJson.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Log.h"
#include "platform/engine/Utf8.h"
#include "platform/render/ImageDecode.h"

namespace {

void Complain(bool quiet, const std::string& url, const std::string& why) {
    if (!quiet) {
        engine::Log::Error("DownloadJson: " + url + ": " + why);
    }
}

// Why a finished transfer failed; empty when it did not.
std::string FailureOf(const engine::HttpRequest& request) {
    const engine::HttpResponse& r = request.response();
    return r.ok() ? std::string() : r.message;
}

// True means the request must be dropped: the reason is already logged, unless quiet, and the
// caller must not touch inst, which is null.
bool NoService(bool quiet, const std::string& url) {
    if (DownloadJson::inst != nullptr) {
        return false;
    }
    Complain(quiet, url, "the download service is not running");
    return true;
}

}  // namespace

void DownloadJson::Awake() {
    inst = this;
}

void DownloadJson::Update() {
    // Transfers move first, so a routine waiting on done() can see in this same frame that its
    // transfer has finished.
    http_.Pump();
    routines_.Resume();
}

void DownloadJson::Begin(engine::Routine routine) {
    http_.Start();
    routines_.Start(std::move(routine));
}

void DownloadJson::OnDestroy() {
    routines_.StopAll();
    // Cleared only if it still points here, so another component that has since taken over stays
    // registered.
    if (inst == this) {
        inst = nullptr;
    }
}

bool DownloadJson::IsPlainFileName(const std::string& name) {
    // The limit of 255 counts bytes, so a name in a non-Latin script reaches it with fewer
    // characters.
    if (name.empty() || name.size() > 255) {
        return false;
    }
    // Only dots (".", "..", "....") or only blanks name nothing a player could find; a control
    // character (a newline, an escape) makes a name that breaks listings and logs.
    if (name.find_first_not_of(". ") == std::string::npos) {
        return false;
    }
    for (const char c : name) {
        // Where char is signed, the bytes of non-ASCII UTF-8 letters are negative and would pass
        // for control characters below 0x20; the cast keeps such names allowed.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':') {
            return false;
        }
    }
    return true;
}

void DownloadJson::DownJson(const std::string& url, TextCallback fun, const std::string& name) {
    if (NoService(false, url)) {
        if (fun) {
            fun("");
        }
        return;
    }
    if (name.empty()) {
        inst->Begin(inst->TextRoutine(url, std::move(fun), false));
    } else {
        inst->Begin(inst->FileRoutine(url, std::move(fun), name));
    }
}

void DownloadJson::DownJsonQuiet(const std::string& url, TextCallback fun) {
    if (NoService(true, url)) {
        return;
    }
    inst->Begin(inst->TextRoutine(url, std::move(fun), true));
}

void DownloadJson::LoadABJson(const std::string& url, TextCallback fun,
                              const std::string& /*name*/) {
    if (NoService(false, url)) {
        if (fun) {
            fun("");
        }
        return;
    }
    inst->Begin(inst->BundleRoutine(url, std::move(fun)));
}

void DownloadJson::DownImg(const std::string& url, ImageCallback fun) {
    if (NoService(false, url)) {
        if (fun) {
            fun(nullptr);
        }
        return;
    }
    inst->Begin(inst->ImageRoutine(url, std::move(fun)));
}

// The parameters are taken by value because the routine outlives the call that started it;
// references to the caller's strings would dangle after the first wait.
engine::Routine DownloadJson::TextRoutine(std::string url, TextCallback fun, bool quiet) {
    engine::HttpRequest request = http_.Get(url, options);
    // The lambda may hold a reference to request, since the local lives in the coroutine's frame
    // for as long as the routine is suspended.
    co_await engine::WaitUntil{[&request] { return request.done(); }};
    std::string why = FailureOf(request);
    std::string body = why.empty() ? request.TakeBody() : std::string();
    // Text that fails the check is emptied, so fun gets either valid UTF-8 or the empty string.
    if (why.empty() && !engine::IsValidUtf8(body)) {
        why = "the answer is not UTF-8 text";
        body.clear();
    }
    // The transfer goes before the callback, which may start others.
    request = engine::HttpRequest();
    if (!why.empty()) {
        Complain(quiet, url, why);
    }
    if (fun) {
        fun(body);
    }
}

engine::Routine DownloadJson::FileRoutine(std::string url, TextCallback fun, std::string name) {
    if (!IsPlainFileName(name)) {
        // Quoted as JSON, so a control character in the name shows as an escape in the log.
        Complain(
            false, url,
            nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                " is not a plain file name of the data folder; nothing is saved");
        // A refused name is answered a frame later, so fun runs from Update, as it does after a
        // real transfer.
        co_await engine::NextFrame{};
        if (fun) {
            fun("");
        }
        co_return;
    }
    engine::HttpRequest request = http_.Get(url, options);
    co_await engine::WaitUntil{[&request] { return request.done(); }};
    std::string why = FailureOf(request);
    const std::string body = why.empty() ? request.TakeBody() : std::string();
    request = engine::HttpRequest();
    const std::string& folder = engine::Application::persistentDataPath();
    if (why.empty() && folder.empty()) {
        why = "there is no data folder to save \"" + name + "\" in";
    }
    if (why.empty()) {
        // Written beside the file and moved over it at the end, so a failed write never leaves
        // half a file where a good one was.
        const std::filesystem::path target = std::filesystem::path(folder) / name;
        // The serial makes each temporary name different: the first download of "a.json" writes
        // ".a.json.1.part", the next one ".a.json.2.part". Staying in the same folder keeps the
        // rename within one file system, where it can replace the target in one step.
        const std::filesystem::path temp =
            std::filesystem::path(folder) /
            ("." + name + "." + std::to_string(++partSerial_) + ".part");
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
        out.close();
        std::error_code ec;
        // Tested after close, because buffered bytes may reach the disk only then; a failed open,
        // write or flush all show up here.
        if (!out) {
            why = "cannot write " + temp.string();
        } else {
            std::filesystem::rename(temp, target, ec);
            if (ec) {
                why = "cannot replace " + target.string() + ": " + ec.message();
            }
        }
        if (!why.empty()) {
            // Removes what a failed write or rename left behind. An error of the removal itself
            // goes to ec and is ignored, so `why` keeps the first reason.
            std::filesystem::remove(temp, ec);
        }
    }
    if (!why.empty()) {
        Complain(false, url, why);
    }
    if (fun) {
        fun(why.empty() ? "11" : "");
    }
}

engine::Routine DownloadJson::BundleRoutine(std::string url, TextCallback fun) {
    engine::HttpRequest request = http_.Get(url, options);
    co_await engine::WaitUntil{[&request] { return request.done(); }};
    std::string why = FailureOf(request);
    std::string text;
    if (why.empty()) {
        std::string error;
        const auto bundle = engine::AssetBundle::Read(request.response().body, &error);
        if (!bundle) {
            why = error;
        } else if (bundle->Texts().empty()) {
            why = "the bundle holds no text asset";
        } else {
            // The text is copied out, so it outlasts both the bundle, which ends with this block,
            // and the transfer released below.
            text = bundle->Texts().front()->bytes;
        }
    }
    request = engine::HttpRequest();
    if (!why.empty()) {
        Complain(false, url, why);
    }
    if (fun) {
        fun(text);
    }
}

engine::Routine DownloadJson::ImageRoutine(std::string url, ImageCallback fun) {
    engine::HttpRequest request = http_.Get(url, options);
    co_await engine::WaitUntil{[&request] { return request.done(); }};
    std::string why = FailureOf(request);
    std::shared_ptr<engine::Texture2D> image;
    if (why.empty()) {
        // The decoder puts its own reason into `why`. After a failed transfer this step is
        // skipped, image stays null and `why` still holds the transfer's message, so the null test
        // below covers both cases.
        image = render::DecodeImage(request.response().body, &why);
    }
    request = engine::HttpRequest();
    if (image == nullptr) {
        Complain(false, url, why);
    }
    if (fun) {
        fun(image);
    }
}
