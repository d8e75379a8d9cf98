/*
 * Sends real requests to local servers and checks what the caller hears, what lands on disk and
 * what is logged. A request starts a transfer, frames on a manual clock move it forward, and the
 * callback runs in one of those frames. Failures have one shape throughout: an empty answer, or a
 * null image, together with a single error in the log. The static request functions reach the
 * service through a shared instance, so a test needs the fixture's component alive until its
 * answers have come.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "services/DownloadJson.h"
#include "support/LocalHttpServer.h"
#include "support/LocalTlsServer.h"
#include "support/NetworkFrames.h"
#include "support/TempDir.h"

namespace {

using testsupport::LocalHttpServer;

// Binary mode keeps the bytes as they are, which matters for the PNG below. A file that cannot be
// opened gives an empty string, so a caller who needs the content has to check for that.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The download service on its own scene object, on a manual clock, with a local server.
class DownloadJsonTest : public ::testing::Test {
  protected:
    DownloadJsonTest() : loop(clock) {
        // The data path is global to the process. It is pointed at the temporary directory before
        // the service exists, and the destructor clears it so that later tests do not write there.
        engine::Application::persistentDataPath(dir.path());
        service = loop.CreateObject("downloads").AddComponent<DownloadJson>();
        // Small limits keep the failing cases quick: a stalled answer ends after 300 ms, and a
        // body of 5000 bytes is already too large.
        service->options.timeoutMs = 300;
        service->options.maxBodyBytes = 4096;
    }
    ~DownloadJsonTest() override { engine::Application::persistentDataPath(""); }

    bool RunUntilIdle() {
        return testsupport::RunFramesUntil(loop, clock, [this] { return service->pending() == 0; });
    }

    // Asks for text and runs frames until the answer came; none when no answer came.
    std::optional<std::string> Text(const std::string& url, const std::string& name = {}) {
        // An optional, because an empty string is a real answer here, the one for a failure. No
        // value means that the callback did not run.
        std::optional<std::string> answer;
        int calls = 0;
        DownloadJson::DownJson(
            url,
            [&](const std::string& s) {
                answer = s;
                ++calls;
            },
            name);
        EXPECT_FALSE(answer) << "the callback runs in a later frame, never inside the call";
        EXPECT_TRUE(RunUntilIdle());
        EXPECT_LE(calls, 1);
        return answer;
    }

    // Members are destroyed in reverse order, so the loop and its service go first, while the
    // clock, the server and the directory they use still exist. The clock must also stand before
    // the loop, which is built from it.
    testsupport::TempDir dir{"downloads"};
    LocalHttpServer server;
    engine::ManualClock clock;
    engine::FrameLoop loop;
    DownloadJson* service = nullptr;
};

TEST_F(DownloadJsonTest, TextRequestsPassTheBodyOrTheEmptyString) {
    server.Set("/text", LocalHttpServer::Text("{\"level\":3} 你好"));
    server.Set("/500", LocalHttpServer::Text("oops", 500));
    server.Set("/moved", LocalHttpServer::Redirect("/text"));
    server.Set("/stall", LocalHttpServer::Stall());
    server.Set("/big", LocalHttpServer::Text(std::string(5000, 'b')));
    server.Set("/garbage", LocalHttpServer::Raw("NOT HTTP\r\n\r\n"));
    // In UTF-8 the byte E9 opens a sequence of three bytes. Here the text ends after it, so the
    // body is not valid UTF-8 and counts as a failure although the status is 200.
    server.Set("/latin1", LocalHttpServer::Text("caf\xe9"));
    // Nothing listens on this port, so the connection itself fails and no HTTP answer exists. The
    // 404 and 500 cases, by contrast, get a complete answer and fail on its status.
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort()) + "/";
    struct Case {
        std::string url;
        std::string answer;
    };
    const Case cases[] = {
        {server.Url("/text"), "{\"level\":3} 你好"},
        {server.Url("/moved"), "{\"level\":3} 你好"},
        {server.Url("/missing"), ""},
        {server.Url("/500"), ""},
        {refused, ""},
        {server.Url("/stall"), ""},
        {server.Url("/big"), ""},
        {server.Url("/garbage"), ""},
        {server.Url("/latin1"), ""},
        {"http://exa mple.com/\x01", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        engine::LogCapture log;
        EXPECT_EQ(Text(c.url), c.answer);
        // A failure is one error in the log; a success is none.
        EXPECT_EQ(log.Count(engine::LogType::Error), c.answer.empty() ? 1 : 0);
        EXPECT_EQ(log.Entries().size(), c.answer.empty() ? 1u : 0u);
    }
    // Failed transfers have to be given back as well; one left behind by any of the cases above
    // would still be counted here.
    EXPECT_EQ(service->http().active(), 0);
}

// A server whose certificate nobody signed is refused in the handshake: the caller hears the
// empty string, the log has one error that names the certificate, and nothing is written.
TEST_F(DownloadJsonTest, AServerWithAnUnsignedCertificateIsRefused) {
    const testsupport::LocalTlsServer tls;
    service->options.timeoutMs = 5000;  // the handshake takes real time
    // Room for the server's status page, which a client that skipped the check would get.
    service->options.maxBodyBytes = 1u << 20;
    // Runs the text form and the file form of the request, since both must stop at the handshake
    // and only the second could leave a file.
    for (const std::string name : {"", "levels.json"}) {
        SCOPED_TRACE(name);
        engine::LogCapture log;
        EXPECT_EQ(Text(tls.Url("/"), name), "");
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Count(engine::LogType::Error), 1);
        EXPECT_NE(log.Entries()[0].text.find("certificate"), std::string::npos)
            << log.Entries()[0].text;
    }
    EXPECT_TRUE(dir.Names().empty());
    EXPECT_EQ(service->http().active(), 0);
}

TEST_F(DownloadJsonTest, AFileReplacesTheOlderOneCompletely) {
    const std::string file = dir.File("levels.json");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the download replaces it. The old content is longer than the new, so writing over it
    // in place would leave its tail after "short".
    std::ofstream(file) << "an older and much longer content than the new one";
    server.Set("/file", LocalHttpServer::Text("short"));
    // With a file name the callback hears "11" on success and not the body, which goes to the
    // file.
    EXPECT_EQ(Text(server.Url("/file"), "levels.json"), "11");
    EXPECT_EQ(ReadFile(file), "short");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"levels.json"})) << "no temporary file left";

    // A failed download leaves the good file as it was.
    engine::LogCapture log;
    EXPECT_EQ(Text(server.Url("/missing"), "levels.json"), "");
    EXPECT_EQ(ReadFile(file), "short");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"levels.json"}));
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST_F(DownloadJsonTest, ANameThatIsNotAPlainFileNameIsRefused) {
    server.Set("/file", LocalHttpServer::Text("payload"));
    // The NUL case gives its length, 5, because a plain literal would end at the NUL and become
    // "nul", an acceptable name. The names made of dots and spaces contain no separator, so
    // looking for slashes alone would let them through.
    const std::vector<std::string> names = {"../escape.txt",
                                            "sub/file.txt",
                                            "/tmp/abs.txt",
                                            "..",
                                            ".",
                                            "back\\slash",
                                            std::string("nul\0x", 5),
                                            "line\nbreak",
                                            "esc\x1b[2J",
                                            "del\x7f",
                                            "....",
                                            " ",
                                            "   ",
                                            ". .."};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        engine::LogCapture log;
        EXPECT_EQ(Text(server.Url("/file"), name), "");
        EXPECT_EQ(log.Count(engine::LogType::Error), 1);
        ASSERT_EQ(log.Entries().size(), 1u);
        // Some of these names contain line breaks or escape codes. The message may quote the name,
        // but it must not let it start a second line in the log.
        EXPECT_EQ(log.Entries()[0].text.find('\n'), std::string::npos) << "one line in the log";
    }
    EXPECT_TRUE(dir.Names().empty());
    // This is where "../escape.txt" would end up, outside the directory that the check above
    // lists.
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(dir.path()).parent_path() / "escape.txt"));
    EXPECT_EQ(server.RequestCount(), 0u) << "refused before anything is asked";
}

TEST_F(DownloadJsonTest, BundlesGiveTheirFirstText) {
    using engine::BundleAsset;
    // The data asset comes first on purpose: the answer must be the first asset of kind Text, not
    // the first asset of the bundle.
    const std::string good =
        engine::AssetBundle::Pack({{BundleAsset::Kind::Data, "blob", "\x01\x02"},
                                   {BundleAsset::Kind::Text, "first.json", "{\"tasks\":[1,2]}"},
                                   {BundleAsset::Kind::Text, "second.json", "{}"}});
    std::string damaged = good;
    // Flips a single bit near the end. The length stays the same, so the damage can be noticed
    // only from the content.
    damaged[damaged.size() - 5] ^= 0x40;
    server.Set("/good", LocalHttpServer::Text(good, 200, "application/octet-stream"));
    server.Set("/damaged", LocalHttpServer::Text(damaged, 200, "application/octet-stream"));
    server.Set("/page", LocalHttpServer::Text("<html>not a bundle</html>"));
    struct Case {
        const char* path;
        std::string answer;
    };
    for (const Case& c : {Case{"/good", "{\"tasks\":[1,2]}"}, Case{"/damaged", ""},
                          Case{"/page", ""}, Case{"/missing", ""}}) {
        SCOPED_TRACE(c.path);
        engine::LogCapture log;
        std::optional<std::string> answer;
        DownloadJson::LoadABJson(
            server.Url(c.path), [&](const std::string& s) { answer = s; }, "ignored");
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(log.Count(engine::LogType::Error), c.answer.empty() ? 1 : 0);
    }
}

TEST_F(DownloadJsonTest, ImagesAreDecodedAndAnythingElseIsNone) {
    const std::string png =
        ReadFile(std::string(PELMORA_SOURCE_ASSETS) + "/ui/Showcase/images/glow.png");
    // ReadFile gives an empty string for a missing file, and serving that would look like a
    // decoding failure further down.
    ASSERT_FALSE(png.empty());
    service->options.maxBodyBytes = 1 << 20;
    server.Set("/glow.png", LocalHttpServer::Text(png, 200, "image/png"));
    // The header claims a PNG while the body is a page, so the result has to depend on decoding
    // the bytes and not on the content type.
    server.Set("/fake.png", LocalHttpServer::Text("<html>404</html>", 200, "image/png"));
    struct Case {
        const char* url;
        bool image;
    };
    for (const Case& c : {Case{"/glow.png", true}, Case{"/fake.png", false},
                          Case{"/missing.png", false}, Case{"::not a url::", false}}) {
        SCOPED_TRACE(c.url);
        engine::LogCapture log;
        int calls = 0;
        std::shared_ptr<const engine::Texture2D> got;
        // A path is completed with the server's address; the malformed URL goes in unchanged, to
        // be refused without any server.
        const std::string url = c.url[0] == '/' ? server.Url(c.url) : std::string(c.url);
        DownloadJson::DownImg(url, [&](std::shared_ptr<const engine::Texture2D> t) {
            got = std::move(t);
            ++calls;
        });
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(got != nullptr, c.image);
        if (got) {
            EXPECT_GT(got->width, 0);
            // One entry per pixel, not per byte: an image of 4 x 3 would have 12.
            EXPECT_EQ(got->pixels.size(),
                      static_cast<std::size_t>(got->width) * static_cast<std::size_t>(got->height));
        }
        EXPECT_EQ(log.Count(engine::LogType::Error), c.image ? 0 : 1);
    }
}

TEST_F(DownloadJsonTest, RoutinesStopWithTheServiceAndReleaseTheirTransfers) {
    server.Set("/stall", LocalHttpServer::Stall());
    // Far longer than the test runs, so the connection can close only because the service was
    // destroyed, not through a timeout.
    service->options.timeoutMs = 60'000;
    bool called = false;
    DownloadJson::DownJson(
        server.Url("/stall"), [&](const std::string&) { called = true; }, "");
    // Waits until the server has the request. Destroying the service earlier might stop the
    // routine before a transfer existed, and there would be nothing to release.
    ASSERT_TRUE(
        testsupport::RunFramesUntil(loop, clock, [this] { return server.RequestCount() == 1; }));
    loop.Destroy(*service);
    loop.RunForMs(clock, 16, 16);
    EXPECT_EQ(DownloadJson::inst, nullptr);
    EXPECT_TRUE(
        testsupport::RunFramesUntil(loop, clock, [this] { return server.ClosedByClient() == 1; }));
    EXPECT_FALSE(called);
    // Without the service a request fails at once, as the caller is told.
    engine::LogCapture log;
    std::optional<std::string> answer;
    // No frame runs between this call and the check, so the answer has to come inside the call.
    // That differs from the normal case, where Text() insists on a later frame.
    DownloadJson::DownJson(
        server.Url("/x"), [&](const std::string& s) { answer = s; }, "");
    EXPECT_EQ(answer, "");
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

}  // namespace
