#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eld::engine {

// One transfer to ask for. Only https addresses are fetched; the server certificate is always checked.
struct HttpRequest {
    std::string url;
    // The whole transfer must end within this time, else it fails as timed out.
    double timeout_s = 10.0;
    // When set, the body goes straight into this file (truncated first) instead of into memory.
    std::string file_path;
    // A body longer than this ends the transfer as failed, so no server can fill the memory or the disk.
    int64_t max_bytes = 1 << 20;
    // CA bundle to trust instead of the system's (the bundle an Android build ships; a test's own CA).
    std::string ca_file;
};

struct HttpResult {
    int id = -1;
    // The transfer itself went through (whatever the status); false on network, TLS, size or time faults.
    bool ok = false;
    // libcurl's result code (0 = fine), shown in failure messages.
    int code = 0;
    long status = 0;
    std::string body;  // empty when the body went into a file
    int64_t bytes = 0;
    std::string error;
};

// HTTP client: transfers run one after another in a worker thread; their progress and results are
// queued and handed out on the main thread by poll(), which the frame calls. Nothing of the caller is
// touched from the worker.
class HttpClient {
public:
    using Done = std::function<void(const HttpResult&)>;
    using Progress = std::function<void(int64_t received, int64_t total)>;

    HttpClient();
    // Cancels what is running and waits for the worker; no callback runs afterwards.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues a transfer; its id, or -1 when the request cannot be sent (not an https address).
    int request(HttpRequest request, Done done, Progress progress = {});
    // Drops a queued or running transfer; its callbacks never run.
    void cancel(int id);
    bool busy(int id) const;
    // Main thread: reports progress of the running transfer and delivers finished ones.
    void poll();

    // One queued transfer (shared between the worker and poll()).
    struct Job;

private:
    void _work();
    void _run(Job& job);

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<Job>> _queue;
    std::shared_ptr<Job> _running;
    std::vector<std::shared_ptr<Job>> _finished;
    bool _stop = false;
    int _next_id = 1;
    std::thread _worker;
};

}  // namespace eld::engine
