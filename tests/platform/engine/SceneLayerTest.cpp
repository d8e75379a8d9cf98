/*
 * Tests three services around the scene: messages sent to objects by name, the static facts and
 * handlers of Application, and the loading of files through Resources. Messages go from a name to
 * an object and on to the handler that one of its components registered. Resources are looked up
 * in a list of root folders and kept after the first load. Application and Resources hold state
 * for the whole process, so their tests put it back when they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ProcessState.h"
#include "platform/engine/Application.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Resources.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Registers its handlers on construction. The log is a plain pointer, so the vector has to outlive
// the loop that owns this component.
class Bridge : public Component, public MessageReceiver {
  public:
    explicit Bridge(std::vector<std::string>* log) : log_(log) {
        RegisterMessage("OnNotch", [this](const std::string& a) { log_->push_back("notch " + a); });
        RegisterMessage("Once", [this](const std::string&) {
            log_->push_back("once");
            // The handler removes itself while it is being delivered, so a second message of this
            // name finds nobody to take it.
            UnregisterMessage("Once");
        });
    }

  private:
    std::vector<std::string>* log_;
};

TEST(Messages, DeliveredToHandlersByMethodName) {
    ManualClock clock;
    FrameLoop loop(clock);
    std::vector<std::string> log;
    loop.CreateObject("main").AddComponent<Bridge>(&log);
    LogCapture capture;
    EXPECT_TRUE(SendMessage(loop, "main", "OnNotch", "42"));
    EXPECT_TRUE(SendMessage(loop, "main", "Once", ""));
    EXPECT_EQ(log, (std::vector<std::string>{"notch 42", "once"}));
    EXPECT_EQ(capture.Count(LogType::Error), 0);

    struct Case {
        const char* object;
        const char* method;
        const char* message;
    };
    // Three ways to fail: no such object, a handler that is gone, and a method that was never
    // registered.
    const Case cases[] = {
        {"nobody", "OnNotch", "no scene object \"nobody\""},
        {"main", "Once", "no component of \"main\" handles \"Once\""},  // unregistered itself
        {"main", "Unknown", "handles \"Unknown\""},
    };
    for (const auto& c : cases) {
        // Clearing first makes the single error belong to the current case.
        capture.Clear();
        EXPECT_FALSE(SendMessage(loop, c.object, c.method, "x")) << c.method;
        EXPECT_EQ(capture.Count(LogType::Error), 1) << c.method;
        EXPECT_TRUE(capture.Contains(c.message)) << c.message;
    }
}

TEST(Messages, QueuedMessagesArriveOnALaterFrame) {
    ManualClock clock;
    FrameLoop loop(clock);
    std::vector<std::string> log;
    loop.CreateObject("main").AddComponent<Bridge>(&log);
    MessageQueue queue;
    queue.Post("main", "OnNotch", "1");
    EXPECT_TRUE(log.empty()) << "posting delivers nothing yet";
    // The result is the number of messages handed over, and the queue is empty afterwards.
    EXPECT_EQ(queue.DeliverPending(loop), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"notch 1"}));
    EXPECT_EQ(queue.pending(), 0);
}

TEST(Application, LanguageFromLocale) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // The encoding after the dot and the modifier after the at sign play no part, and a hyphen
    // separates as well as an underscore. The region decides between the two Chinese scripts: TW
    // and HK give the traditional one, while CN or no region gives the simplified one.
    const Case cases[] = {
        {"en_US.UTF-8", "English"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh", "ChineseSimplified"},
        {"pt_BR.UTF-8", "Portuguese"},
        {"ar_EG", "Arabic"},
        {"ja_JP.eucJP", "Japanese"},
        {"ko_KR", "Korean"},
        {"ru_RU@euro", "Russian"},
        {"fr_CA", "French"},
        {"es-ES", "Spanish"},
        {"xx_YY", "Unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Application::LanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST(Application, InfoAndHandlers) {
    // Another test in the same process may have changed these values, so the test begins from the
    // defaults.
    Application::Reset();
    EXPECT_EQ(Application::productName(), "Pelmora");
    EXPECT_EQ(Application::version(), PELMORA_VERSION);
    EXPECT_FALSE(Application::deviceName().empty());
    Application::SetDeviceInfo("Phone X", "my phone");
    EXPECT_EQ(Application::deviceModel(), "Phone X");
    EXPECT_EQ(Application::deviceName(), "my phone");
    Application::persistentDataPath("/tmp/pelmora-data");
    EXPECT_EQ(Application::persistentDataPath(), "/tmp/pelmora-data");
    Application::SetReachabilityProbe([] { return NetworkReachability::NotReachable; });
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    std::vector<std::string> opened;
    // The handler receives the address, so the test can see it without a browser.
    Application::SetUrlHandler([&](const std::string& url) { opened.push_back(url); });
    Application::OpenURL("https://example.org/privacy");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/privacy"}));
    int quits = 0;
    Application::SetQuitHandler([&] { ++quits; });
    Application::Quit();
    // Asking twice must reach the handler once only.
    Application::Quit();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Application::quitRequested());
    Application::systemLanguageOverride("Korean");
    EXPECT_EQ(Application::systemLanguage(), "Korean");
    Application::Reset();
}

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir_ / "a" / "Effect");
        fs::create_directories(dir_ / "b" / "Sound");
        // The same table is put in both roots with different text, so the result tells which root
        // was used.
        Write("a/tables/Language.txt", "key\tvalue\n");
        Write("b/tables/Language.txt", "shadowed\n");
        Write("a/Effect/BoxBom.json", R"({"systems":[{"rate":30}]})");
        Write("a/Effect/Broken.json", "{ nope");
        Write("a/pic.png", "PNGDATA");
        Write("b/Sound/pop.wav", "RIFF");
        Resources::SetRoots({(dir_ / "a").string(), (dir_ / "b").string()});
    }
    // The roots are static and would otherwise still point to this test's folder, which is about
    // to be removed.
    void TearDown() override { ResetProcessState(); }
    void Write(const std::string& rel, const std::string& text) {
        // Creates the folder as needed, since SetUp makes none for the tables.
        fs::create_directories((dir_ / rel).parent_path());
        std::ofstream(dir_ / rel, std::ios::binary) << text;
    }
    // Has to stay ahead of dir_, which is initialised from it.
    testsupport::TempDir folder_{"res"};
    fs::path dir_{folder_.path()};
};

TEST_F(ResourcesTest, LoadsOnceByPathWithOrWithoutExtension) {
    auto text = Resources::LoadText("tables/Language");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, "key\tvalue\n") << "the first root wins";
    // Compares the pointers, not the text: both calls must give the same loaded object.
    EXPECT_EQ(Resources::LoadText("tables/Language.txt"),
              Resources::LoadText("tables/Language.txt"));
    // With the file gone, a new search would find the copy in the second root, so getting the old
    // text proves that it was kept in memory.
    fs::remove(dir_ / "a/tables/Language.txt");
    EXPECT_EQ(*Resources::LoadText("tables/Language"), "key\tvalue\n") << "cached";
    auto effect = Resources::LoadEffect("Effect/BoxBom");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ((*effect)["systems"][0]["rate"], 30);
    auto clip = Resources::LoadAudioClip("Sound/pop");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(Resources::LoadAudioClip("Sound/pop"), clip);
}

TEST_F(ResourcesTest, ImagesKeepBytesAndUseTheRegisteredDecoder) {
    int decoded = 0;
    // Returns the number of bytes in place of a picture. The file is no real image, so the 7
    // checked below can only come from this decoder.
    Resources::SetImageDecoder([&](const std::string&, const std::vector<std::uint8_t>& bytes) {
        ++decoded;
        return std::make_shared<std::size_t>(bytes.size());
    });
    auto image = Resources::LoadImage("pic");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->bytes.size(), 7u);
    ASSERT_NE(image->decoded, nullptr);
    EXPECT_EQ(*static_cast<std::size_t*>(image->decoded.get()), 7u);
    // Loads the same path again to show that the decoded result is reused.
    Resources::LoadImage("pic");
    EXPECT_EQ(decoded, 1);
}

TEST_F(ResourcesTest, MissingBrokenAndUnsafePathsLogAndYieldNone) {
    struct Case {
        const char* what;
        std::function<bool()> load;
        const char* message;
    };
    // The inner parent path goes down one folder and up two, so it ends outside the root although
    // it starts inside. Paths like this are refused, which is a different error from a file that
    // is not found.
    const Case cases[] = {
        {"missing text", [] { return !Resources::LoadText("tables/Nope"); },
         "no text \"tables/Nope\""},
        {"missing effect", [] { return !Resources::LoadEffect("Effect/Nope"); }, "no effect"},
        {"broken effect", [] { return !Resources::LoadEffect("Effect/Broken"); }, "not valid JSON"},
        {"missing image", [] { return !Resources::LoadImage("nope"); }, "no image"},
        {"missing clip", [] { return !Resources::LoadAudioClip("Sound/none"); }, "no audio clip"},
        {"parent path", [] { return !Resources::LoadText("../../etc/passwd"); }, "refused"},
        {"inner parent", [] { return !Resources::LoadText("tables/../../x"); }, "refused"},
        {"absolute", [] { return !Resources::LoadText("/etc/passwd"); }, "refused"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the error counts apart.
        LogCapture log;
        EXPECT_TRUE(c.load()) << c.what;
        EXPECT_EQ(log.Count(LogType::Error), 1) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
    }
}

}  // namespace
}  // namespace engine
