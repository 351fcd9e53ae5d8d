/*
 * Checks which addresses the HTTP client accepts and when it hands over results. A request returns
 * an id at once and runs in the background; its callback runs only inside poll(), on the calling
 * thread. Requests go to a closed loopback port, so each transfer ends in a connection error.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using eld::engine::HttpClient;
using eld::engine::HttpRequest;
using eld::engine::HttpResult;

namespace {

// A loopback port nobody listens on: the transfer fails at once, without any network.
HttpRequest closed_port() {
    HttpRequest r;
    r.url = "https://127.0.0.1:1/version.json";
    r.timeout_s = 2.0;
    return r;
}

void wait_until_idle(const HttpClient& client, int id) {
    // Waits at most about 400 × 5 ms = 2 s and then returns even if the request is still busy.
    for (int i = 0; i < 400 && client.busy(id); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace

TEST(HttpClient, OnlyHttpsAddressesAreFetched) {
    HttpClient client;
    for (const char* url : {"http://127.0.0.1/x", "file:///etc/passwd", "ftp://127.0.0.1/x", "https://", ""}) {
        HttpRequest r;
        r.url = url;
        EXPECT_EQ(client.request(r, [](const HttpResult&) { ADD_FAILURE(); }), -1) << url;
    }
}

TEST(HttpClient, ResultsArriveOnlyThroughPollAndNeverAfterCancel) {
    HttpClient client;
    HttpResult got;
    int delivered = 0;
    const int id = client.request(closed_port(), [&](const HttpResult& r) {
        got = r;
        ++delivered;
    });
    ASSERT_GT(id, 0);
    const int dropped = client.request(closed_port(), [&](const HttpResult&) { ADD_FAILURE() << "cancelled"; });
    client.cancel(dropped);
    EXPECT_FALSE(client.busy(dropped));
    // Finished in the worker, but held until the main thread asks.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(delivered, 0);
    for (int i = 0; i < 400 && delivered == 0; ++i) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(delivered, 1);
    EXPECT_EQ(got.id, id);
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.code, 7);  // could not connect
    EXPECT_FALSE(got.error.empty());
    wait_until_idle(client, id);
    // A result is handed over once; a further poll must not repeat it.
    client.poll();
    EXPECT_EQ(delivered, 1);
}
