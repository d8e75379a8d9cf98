// The engine's HTTP client in the browser, against the browser test's own server: each case one
// GET with its limits, pumped once an animation frame as the game pumps it. It prints one JSON
// line per case (the outcome and the frames at which it was asked and was done), then "done".
//   Module.arguments = [ORIGIN]   the server, e.g. http://127.0.0.1:PORT
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/Http.h"

namespace {

struct Case {
    std::string name;
    std::string path;
    engine::HttpOptions options;
    engine::HttpRequest request;
    long askedAt = 0;
    long doneAt = -1;
};

const char* ErrorName(engine::HttpError e) {
    switch (e) {
        case engine::HttpError::None:
            return "none";
        case engine::HttpError::BadUrl:
            return "bad_url";
        case engine::HttpError::Network:
            return "network";
        case engine::HttpError::Timeout:
            return "timeout";
        case engine::HttpError::TooLarge:
            return "too_large";
        case engine::HttpError::Status:
            return "status";
        case engine::HttpError::Cancelled:
            return "cancelled";
    }
    return "?";
}

struct Probe {
    engine::HttpClient client;
    std::vector<Case> cases;
    long frame = 0;
};

Probe* probe = nullptr;

void Frame() {
    Probe& p = *probe;
    ++p.frame;
    p.client.Pump();
    bool all = true;
    for (Case& c : p.cases) {
        if (c.doneAt < 0 && c.request.done()) {
            c.doneAt = p.frame;
            const engine::HttpResponse& r = c.request.response();
            std::printf(
                R"({"case":"%s","error":"%s","status":%ld,"bytes":%zu,"asked":%ld,"done":%ld})"
                "\n",
                c.name.c_str(), ErrorName(r.error), r.status, r.body.size(), c.askedAt, c.doneAt);
        }
        all = all && c.doneAt >= 0;
    }
    if (all) {
        std::printf("done\n");
        emscripten_cancel_main_loop();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string origin = argc > 1 ? argv[1] : "http://127.0.0.1";
    probe = new Probe();
    auto add = [](const std::string& name, const std::string& path, engine::HttpOptions o) {
        probe->cases.push_back({name, path, o, {}, 0, -1});
    };
    engine::HttpOptions small;
    small.maxBodyBytes = 1000;
    engine::HttpOptions quick;
    quick.timeoutMs = 400;
    add("ok", "/probe/ok", {});
    add("over the size limit", "/probe/big", small);
    add("over the time limit", "/probe/slow", quick);
    add("an error status", "/probe/missing", {});
    add("not an http address", "ftp://127.0.0.1/x", {});
    for (Case& c : probe->cases) {
        c.request = probe->client.Get(c.path[0] == '/' ? origin + c.path : c.path, c.options);
        // Asked before the first frame: an answer may come no earlier than the frame after.
        c.askedAt = 0;
    }
    emscripten_set_main_loop(&Frame, 0, false);
    return 0;
}
