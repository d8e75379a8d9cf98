/*
 * Runs an HTTP client against a server on the same machine and checks answers, failures,
 * redirects, queueing and release. Get hands back a request at once, and the tests then call Pump
 * in a loop with short sleeps until something has happened. These loops have a deadline, so a
 * transfer that never ends shows up as a failed check and not as a hang. The server's own counts
 * of requests and closed connections tell what really reached it, independent of what the client
 * reports.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/engine/Http.h"
#include "support/LocalHttpServer.h"

namespace {

using engine::HttpClient;
using engine::HttpError;
using engine::HttpOptions;
using engine::HttpRequest;
using testsupport::LocalHttpServer;

// Pumps as a frame loop would, one pass per "frame", until the request is done or a generous
// real-time limit has passed.
bool PumpUntilDone(HttpClient& client, const HttpRequest& request, int limitMs = 10'000) {
    // A steady clock is used because a change of the system time must not stretch or cut the
    // limit.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!request.done() && std::chrono::steady_clock::now() < end) {
        client.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The request is asked once more, so an answer that came in during the last pass still counts
    // when the deadline has gone by.
    return request.done();
}

class HttpTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so the client goes before the server it talks to.
    LocalHttpServer server;
    HttpClient client;
};

TEST_F(HttpTest, TextAnswerArrivesOverFramesWithoutBlocking) {
    server.Set("/hello", LocalHttpServer::Text("héllo wörld"));
    HttpRequest r = client.Get(server.Url("/hello"));
    EXPECT_FALSE(r.done());
    EXPECT_EQ(client.active(), 1);
    ASSERT_TRUE(PumpUntilDone(client, r));
    EXPECT_EQ(r.response().error, HttpError::None);
    EXPECT_EQ(r.response().status, 200);
    EXPECT_EQ(r.response().body, "héllo wörld");
    EXPECT_EQ(r.response().contentType, "text/plain; charset=utf-8");
    EXPECT_EQ(client.active(), 0);
}

TEST_F(HttpTest, FailuresAreTold) {
    server.Set("/500", LocalHttpServer::Text("boom", 500));
    server.Set("/big", LocalHttpServer::Text(std::string(2000, 'x')));
    server.Set("/garbage",
               LocalHttpServer::Raw("\x01\x02 this is not HTTP at all\r\n\r\n\xff\xfe"));
    server.Set("/stall", LocalHttpServer::Stall());
    // A server that gives no length and streams past the limit is cut off while reading.
    server.Set("/endless", LocalHttpServer::Raw("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" +
                                                std::string(5000, 'y')));
    // Nothing listens on this port, so the connection itself fails and there is no status to
    // report.
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort()) + "/x";
    struct Case {
        std::string url;
        HttpOptions options;
        HttpError error;
        long status;
    };
    HttpOptions small;
    small.maxBodyBytes = 1000;
    HttpOptions quick;
    // Far below the ten seconds that PumpUntilDone allows, so it is the client's own timeout that
    // ends the stalled request.
    quick.timeoutMs = 300;
    // Status stays 0 where no valid answer came. The two oversized answers keep their 200, since
    // the status line arrives before the body of 2000 or 5000 bytes passes the limit of 1000.
    const Case cases[] = {
        {server.Url("/missing"), {}, HttpError::Status, 404},
        {server.Url("/500"), {}, HttpError::Status, 500},
        {refused, {}, HttpError::Network, 0},
        {server.Url("/stall"), quick, HttpError::Timeout, 0},
        {server.Url("/big"), small, HttpError::TooLarge, 200},
        {server.Url("/endless"), small, HttpError::TooLarge, 200},
        {server.Url("/garbage"), {}, HttpError::Network, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HttpRequest r = client.Get(c.url, c.options);
        ASSERT_TRUE(PumpUntilDone(client, r));
        EXPECT_EQ(r.response().error, c.error) << r.response().message;
        EXPECT_EQ(r.response().status, c.status);
        EXPECT_FALSE(r.response().message.empty());
        // An error status comes with a complete answer, whose body may be kept. The other failures
        // must not hand out a part of a body.
        if (c.error != HttpError::Status) {
            EXPECT_TRUE(r.response().body.empty());
        }
    }
    EXPECT_EQ(client.active(), 0);
}

TEST_F(HttpTest, AddressesThatDoNotParseFailAtOnce) {
    // The ftp and file addresses are well formed, but their schemes are refused in the same way.
    // The last one shows that a bare host is not taken for http.
    for (const char* url : {"", "not a url", "http://[::1", "ftp://127.0.0.1/file",
                            "file:///etc/passwd", "127.0.0.1/no-scheme"}) {
        SCOPED_TRACE(url);
        HttpRequest r = client.Get(url);
        // No Pump has run, so the refusal must come from Get itself.
        EXPECT_TRUE(r.done());
        EXPECT_EQ(r.response().error, HttpError::BadUrl);
    }
    EXPECT_EQ(client.active(), 0);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(HttpTest, RedirectsAreFollowedUpToTheLimit) {
    server.Set("/target", LocalHttpServer::Text("arrived"));
    server.Set("/hop", LocalHttpServer::Redirect("/target"));
    server.Set("/loop", LocalHttpServer::Redirect("/loop"));
    // Off to a scheme other than http or https is never followed.
    server.Set("/away", LocalHttpServer::Redirect("file:///etc/passwd"));

    HttpRequest hop = client.Get(server.Url("/hop"));
    ASSERT_TRUE(PumpUntilDone(client, hop));
    EXPECT_EQ(hop.response().error, HttpError::None);
    EXPECT_EQ(hop.response().body, "arrived");
    EXPECT_EQ(hop.response().finalUrl, server.Url("/target"));

    HttpOptions three;
    three.maxRedirects = 3;
    // Earlier requests of this test are already in the server's count, so only the difference is
    // compared.
    const std::size_t before = server.RequestCount();
    HttpRequest loop = client.Get(server.Url("/loop"), three);
    ASSERT_TRUE(PumpUntilDone(client, loop));
    EXPECT_EQ(loop.response().error, HttpError::Network);
    // The first request plus three redirects make four; the redirect in the fourth answer is one
    // too many.
    EXPECT_EQ(server.RequestCount() - before, 4u);

    HttpRequest away = client.Get(server.Url("/away"));
    ASSERT_TRUE(PumpUntilDone(client, away));
    EXPECT_EQ(away.response().error, HttpError::Network);
}

TEST_F(HttpTest, AbandonedRequestIsReleasedAtOnce) {
    server.Set("/stall", LocalHttpServer::Stall());
    {
        HttpRequest r = client.Get(server.Url("/stall"));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Waits until the server has seen the request, so that there is a live connection for the
        // handle to drop.
        while (server.RequestCount() == 0 && std::chrono::steady_clock::now() < end) {
            client.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(server.RequestCount(), 1u);
        EXPECT_EQ(client.active(), 1);
    }
    EXPECT_EQ(client.active(), 0);
    // The connection went with the handle: the server sees it closed.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // There is deliberately no Pump in this loop: dropping the handle alone has to close the
    // connection.
    while (server.ClosedByClient() == 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(server.ClosedByClient(), 1);
}

// A burst of requests moves a few at a time; the others wait their turn, and a place is given
// on as soon as one is abandoned.
TEST_F(HttpTest, OnlyAFewTransfersMoveAtOnce) {
    server.Set("/stall", LocalHttpServer::Stall());
    client.maxMoving(2);
    std::vector<HttpRequest> requests;
    for (int i = 0; i < 5; ++i) {
        // The handles are kept in the vector because a request whose handle goes away is
        // abandoned.
        requests.push_back(client.Get(server.Url("/stall")));
    }
    auto pumpUntil = [&](std::size_t seen) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server.RequestCount() < seen && std::chrono::steady_clock::now() < end) {
            client.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Time for a third request to arrive, were it sent.
        for (int i = 0; i < 50; ++i) {
            client.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return server.RequestCount();
    };
    EXPECT_EQ(pumpUntil(2), 2u);
    EXPECT_EQ(client.active(), 5);
    // Assigning an empty request drops the old handle, which frees one of the two moving places
    // for a request in the queue.
    requests[0] = HttpRequest();
    requests[4] = HttpRequest();  // still waiting: leaves the queue without being sent
    // The server's count never goes back, so two requests from before and one newly admitted make
    // three. Active counts the waiting ones as well: five less the two dropped leaves three.
    EXPECT_EQ(pumpUntil(3), 3u);
    EXPECT_EQ(client.active(), 3);
}

// libcurl starts with the first request, or where a caller knows requests are coming; never at
// construction, and not for an address that is refused before any transfer.
TEST(HttpClientStart, StartsOnlyWhenARequestIsAskedFor) {
    HttpClient client;
    EXPECT_FALSE(client.started());
    const HttpRequest refused = client.Get("ftp://example.invalid/file");
    EXPECT_FALSE(client.started());
    client.Start();
    EXPECT_TRUE(client.started());
    client.Start();
    EXPECT_TRUE(client.started());
    HttpClient other;
    const HttpRequest asked = other.Get("http://127.0.0.1:9/");
    // Not pumped yet: asking for a request is enough to start the client.
    EXPECT_TRUE(other.started());
}

TEST_F(HttpTest, RequestOutlivingItsClientIsCancelled) {
    server.Set("/stall", LocalHttpServer::Stall());
    HttpRequest r;
    {
        HttpClient shortLived;
        r = shortLived.Get(server.Url("/stall"));
        // Gives the transfer a chance to get under way, so that the client is destroyed with work
        // in hand.
        shortLived.Pump();
    }
    // The handle must be able to answer without its client, which no longer exists here.
    EXPECT_TRUE(r.done());
    EXPECT_EQ(r.response().error, HttpError::Cancelled);
}

}  // namespace
