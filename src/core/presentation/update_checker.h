#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/http_client.h"

namespace eld {

// One answer of the update server (version.json).
struct VersionRecord {
    int version_code = 0;
    std::string version_name;
    std::string apk_url;
    // Only for a live update; empty or -1 when the release needs a new app.
    std::string pck_url;
    std::string pck_sha256;
    std::string pck_sig;
    int native_code = -1;
};

// Asks the update server whether a newer release exists, downloads and checks its content pack and
// installs it for the next start (the boot entry mounts it). A process-wide service of the game
// module: it lives for the whole run, over every screen change. Everything runs on the main thread;
// only the transfers run in the HTTP client's worker.
class UpdateChecker {
public:
    static constexpr double CHECK_INTERVAL_S = 1800.0;
    static constexpr double DOWNLOAD_TIMEOUT_S = 30.0;
    static constexpr double VERSION_TIMEOUT_S = 10.0;
    static constexpr int MAX_TRIES = 3;
    // version.json is a few hundred bytes; anything far larger is not one.
    static constexpr int64_t MAX_VERSION_BYTES = 64 * 1024;

    struct Settings {
        // Empty: the checker never asks (a build without an update server).
        std::string version_url;
        // Version code of the running content and native code of the installed app.
        int version_code = 0;
        int native_code = 0;
        std::string public_key;
        std::string ca_file;
        // Website named after the last failed try.
        std::string site_host;
        double version_timeout_s = VERSION_TIMEOUT_S;
        double download_timeout_s = DOWNLOAD_TIMEOUT_S;
        double check_interval_s = CHECK_INTERVAL_S;
        int64_t max_pack_bytes = 0;  // 0: the pack limit of the trust rules
        // Opens the new app's address; the system browser unless a test sets it.
        std::function<bool(const std::string&)> open_url;
    };
    // The installed app's build settings and the running content's version.
    static Settings from_build();

    // What the start screen shows.
    struct Status {
        bool has_update = false;
        bool needs_apk = false;
        bool downloading = false;
        bool ready_to_restart = false;
        std::string latest_version_name;
        std::string latest_apk_url;
        // Share of the running download, -1 when none is known.
        int percent = -1;
        int tries = 0;
        // Last message of update_status or update_failed.
        std::string message;
        // Why the last answer or pack was refused (for the log and tests).
        std::string last_problem;
    };

    // Notifications; a listener sets the ones it wants.
    struct Listener {
        std::function<void(const std::string& version_name, bool needs_apk)> update_available;
        std::function<void(int percent)> download_progress;
        std::function<void(const std::string& text)> update_status;
        std::function<void(const std::string& message)> update_failed;
        std::function<void(const std::string& version_name)> update_ready;
    };

    explicit UpdateChecker(Settings settings);
    ~UpdateChecker();
    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

    // The one checker of the running game (the first one made), or nullptr.
    static UpdateChecker* instance();

    // Asks once now; later the timer asks every check interval.
    void start();
    // Per frame on the main thread: hands over the transfers' results and runs the timer.
    void update(double real_dt);

    void check_now();
    void apply_update();
    int native_code() const { return _settings.native_code; }
    const Status& status() const { return _status; }

    int add_listener(Listener listener);
    void remove_listener(int id);

    static std::optional<VersionRecord> parse_version_json(std::string_view text);
    static bool is_newer(int remote_code, int local_code) { return remote_code > local_code; }
    static bool can_live_update(const VersionRecord& record, int local_native);

private:
    void _on_version(const engine::HttpResult& result);
    void _start_download();
    void _on_download(const engine::HttpResult& result);
    void _retry_or_fail(const std::string& message);
    void _fail(const std::string& message, bool name_site);
    void _refuse(const std::string& why);
    void _status_text(const std::string& text);
    template <class F>
    void _notify(F&& call);

    Settings _settings;
    Status _status;
    std::optional<VersionRecord> _record;
    engine::HttpClient _http;
    int _version_request = -1;
    int _download_request = -1;
    double _since_check = 0.0;
    bool _started = false;
    std::vector<std::pair<int, Listener>> _listeners;
    int _next_listener = 1;
};

}  // namespace eld
