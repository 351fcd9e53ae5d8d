/*
 * Runs https transfers one at a time on a worker thread and hands their outcome back through
 * poll(). A Job moves from _queue to _running to _finished, and each move is made under _mutex,
 * which also guards _stop and the id counter. Cancelling only sets a flag on the job; the worker
 * and poll() drop flagged jobs when they come across them. The curl callbacks fill in the job
 * while its transfer runs, without taking the mutex.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdio>

namespace eld::engine {

struct HttpClient::Job {
    int id = 0;
    HttpRequest request;
    Done done;
    Progress progress;
    // Atomic because cancel() sets it while on_progress() reads it on the worker without the lock.
    std::atomic<bool> cancelled{false};
    std::atomic<int64_t> received{0};
    std::atomic<int64_t> total{0};
    // Main thread only: what the progress callback saw last.
    int64_t reported_received = -1;
    // Starting at -1 makes the first report differ from 0 of 0, so it is passed on.
    int64_t reported_total = -1;
    HttpResult result;
    // Worker only, during the transfer.
    FILE* file = nullptr;
    int64_t written = 0;
    bool too_big = false;
};

namespace {

// The prefix alone is 8 characters, so something must follow it; the match is case-sensitive.
bool is_https(const std::string& url) { return url.rfind("https://", 0) == 0 && url.size() > 8; }

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<HttpClient::Job*>(user);
    size_t n = size * count;
    // Checked before the chunk is stored: with a limit of 1048576 and 1048000 bytes written, a
    // chunk of 1000 is refused whole. A body of exactly max_bytes still passes.
    if (job->written + static_cast<int64_t>(n) > job->request.max_bytes) {
        // Returning 0 gives curl the same write error as a full disk would; this flag lets _run()
        // tell the two apart.
        job->too_big = true;
        return 0;
    }
    if (job->file) {
        if (std::fwrite(data, 1, n, job->file) != n) return 0;
    } else {
        job->result.body.append(data, n);
    }
    job->written += static_cast<int64_t>(n);
    return n;
}

int on_progress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* job = static_cast<HttpClient::Job*>(user);
    job->received = static_cast<int64_t>(dlnow);
    job->total = static_cast<int64_t>(dltotal);
    // A non-zero return makes curl abort, which is how cancel() and the destructor stop a transfer
    // already under way.
    return job->cancelled ? 1 : 0;
}

}  // namespace

HttpClient::HttpClient() {
    // A function-local static, so curl's global setup runs once however many clients exist, and
    // before this client's worker makes a handle.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    _worker = std::thread([this] { _work(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set under the mutex so the worker cannot miss it between testing its wait condition and
        // going to sleep.
        _stop = true;
        for (auto& job : _queue) job->cancelled = true;
        if (_running) _running->cancelled = true;
    }
    _wake.notify_all();
    _worker.join();
}

int HttpClient::request(HttpRequest request, Done done, Progress progress) {
    if (!is_https(request.url)) return -1;
    auto job = std::make_shared<Job>();
    job->request = std::move(request);
    job->done = std::move(done);
    job->progress = std::move(progress);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Ids start at 1, so they cannot be mistaken for the -1 of a refused request.
        job->id = _next_id++;
        job->result.id = job->id;
        _queue.push_back(job);
    }
    _wake.notify_all();
    return job->id;
}

void HttpClient::cancel(int id) {
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto& job : _queue)
        if (job->id == id) job->cancelled = true;
    if (_running && _running->id == id) _running->cancelled = true;
    for (auto& job : _finished)
        if (job->id == id) job->cancelled = true;
}

bool HttpClient::busy(int id) const {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_running && _running->id == id && !_running->cancelled) return true;
    for (const auto& job : _queue)
        if (job->id == id && !job->cancelled) return true;
    for (const auto& job : _finished)
        if (job->id == id && !job->cancelled) return true;
    return false;
}

void HttpClient::poll() {
    std::shared_ptr<Job> running;
    std::vector<std::shared_ptr<Job>> finished;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        running = _running;
        finished.swap(_finished);
    }
    // Calls back only when a number changed since the last report, so frames without new data stay
    // silent.
    auto report = [](Job& job) {
        int64_t got = job.received, total = job.total;
        if (!job.progress || (got == job.reported_received && total == job.reported_total)) return;
        job.reported_received = got;
        job.reported_total = total;
        job.progress(got, total);
    };
    if (running && !running->cancelled) report(*running);
    // The lock is already released, so a callback may call request(), cancel() or busy() without
    // deadlock. A finished job gets its last progress before its result.
    for (auto& job : finished) {
        if (job->cancelled) continue;
        report(*job);
        if (job->done) job->done(job->result);
    }
}

void HttpClient::_work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
            // Stopping wins over waiting jobs: whatever is still queued is not started.
            if (_stop) return;
            job = _queue.front();
            _queue.pop_front();
            if (job->cancelled) continue;
            // Set under the same lock as the pop, so busy() finds no gap between queued and
            // running.
            _running = job;
        }
        // Runs unlocked, so the main thread is not held up for the length of a transfer.
        _run(*job);
        std::lock_guard<std::mutex> lock(_mutex);
        _running.reset();
        if (!job->cancelled) _finished.push_back(job);
    }
}

void HttpClient::_run(Job& job) {
    HttpResult& r = job.result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "no transfer handle";
        return;
    }
    if (!job.request.file_path.empty()) {
        job.file = std::fopen(job.request.file_path.c_str(), "wb");
        if (!job.file) {
            curl_easy_cleanup(curl);
            r.code = CURLE_WRITE_ERROR;
            r.error = "cannot write " + job.request.file_path;
            return;
        }
    }
    char error[CURL_ERROR_SIZE] = {0};
    const long timeout_ms = static_cast<long>(job.request.timeout_s * 1000.0);
    curl_easy_setopt(curl, CURLOPT_URL, job.request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    // Redirects are held to https too; one that leads to plain http fails the transfer.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    // Keeps curl from using signals for timeouts, which is not safe with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout_ms);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
    // Never turned off: a server we cannot verify is no update server.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!job.request.ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, job.request.ca_file.c_str());
    // Rejects a body early when the server announces its size; on_body() catches those whose
    // length is not known beforehand.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.request.max_bytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &job);
    // Without this curl does not call on_progress(), and a running transfer could not be
    // cancelled.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &job);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Eldspire");

    CURLcode code = curl_easy_perform(curl);
    // Closing flushes buffered data, so a full disk may show only here. An earlier transfer error
    // keeps its own code.
    if (job.file && std::fclose(job.file) != 0 && code == CURLE_OK) code = CURLE_WRITE_ERROR;
    job.file = nullptr;
    // Must be read before the cleanup frees the handle.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(curl);
    r.code = static_cast<int>(code);
    r.bytes = job.written;
    r.ok = code == CURLE_OK;
    if (job.too_big || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "body larger than " + std::to_string(job.request.max_bytes) + " bytes";
    } else if (!r.ok) {
        // curl may leave the buffer empty, in which case the general text for the code is used.
        r.error = error[0] ? error : curl_easy_strerror(code);
    }
}

}  // namespace eld::engine
