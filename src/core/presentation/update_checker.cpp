/*
 * Fetches a version record, announces a newer release to listeners and, on apply_update, opens the
 * APK address or downloads a content pack. Control runs from check_now through _on_version,
 * apply_update and _start_download to _on_download; update polls the HTTP client and must be
 * called regularly. The flags in _status decide which step may run, and _record carries the
 * release between steps. A pack is put in place after its hash, signature and version have passed,
 * and then waits for a restart.
 */
#include "src/core/presentation/update_checker.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/core/pack_trust.h"
#include "engine/core/translation.h"
#include "engine/core/user_files.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/device.h"

namespace eld {
namespace {

using engine::PackTrust;
using engine::UserFiles;

const char* const UPDATE_FOLDER = "update";
const char* const NEXT = "update/next";
const char* const PACK = "update/content";
const char* const RECORD = "update/content.json";

// The first checker registers here; another that exists beside it does not move up when the first
// is destroyed.
UpdateChecker* g_instance = nullptr;

// The address with a fresh query, so no cache in between answers with an old copy.
std::string uncached(const std::string& url) {
    return url + (url.find('?') == std::string::npos ? "?t=" : "&t=") + std::to_string(engine::wall_time());
}

// A status text: the template is translated before the numbers go in.
std::string format(const char* pattern, int a, int b) {
    // Translations must keep the two integer placeholders in order; text beyond 159 bytes is cut.
    char buf[160];
    std::snprintf(buf, sizeof buf, engine::Translation::t(pattern).c_str(), a, b);
    return buf;
}

void log_problem(const std::string& why) { std::fprintf(stderr, "eldspire: update: %s\n", why.c_str()); }

}  // namespace

UpdateChecker::Settings UpdateChecker::from_build() {
    using engine::BuildSettings;
    Settings s;
    s.version_url = BuildSettings::get_text("eldspire/version_url");
    // A mounted pack is the running content, and its version is what a newer release must beat.
    s.version_code = std::max(BuildSettings::get("eldspire/version_code"), BuildSettings::get("eldspire/pack_version"));
    // Kept apart from version_code: a release can replace the content live only if its native code
    // equals this one.
    s.native_code = BuildSettings::get("eldspire/native_code");
    s.public_key = BuildSettings::get_text("eldspire/pack_public_key");
    s.ca_file = BuildSettings::get_text("eldspire/ca_file");
    s.site_host = BuildSettings::get_text("eldspire/site_host");
    return s;
}

UpdateChecker::UpdateChecker(Settings settings) : _settings(std::move(settings)) {
    if (!_settings.open_url) _settings.open_url = [](const std::string& url) { return engine::Device::open_url(url); };
    // A zero, negative or too large limit becomes the pack maximum, so a setting can lower the
    // limit but not raise it.
    if (_settings.max_pack_bytes <= 0 || _settings.max_pack_bytes > PackTrust::MAX_PACK_BYTES)
        _settings.max_pack_bytes = PackTrust::MAX_PACK_BYTES;
    if (!g_instance) g_instance = this;
}

UpdateChecker::~UpdateChecker() {
    if (g_instance == this) g_instance = nullptr;
}

UpdateChecker* UpdateChecker::instance() { return g_instance; }

int UpdateChecker::add_listener(Listener listener) {
    _listeners.emplace_back(_next_listener, std::move(listener));
    return _next_listener++;
}

void UpdateChecker::remove_listener(int id) {
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

template <class F>
void UpdateChecker::_notify(F&& call) {
    // A copy: a listener may remove itself (its screen closes) while it is told.
    auto listeners = _listeners;
    // The loop walks the copy, so a listener removed by an earlier one in the same round is still
    // called once more.
    for (auto& entry : listeners) call(entry.second);
}

void UpdateChecker::start() {
    _started = true;
    _since_check = 0.0;
    check_now();
}

void UpdateChecker::update(double real_dt) {
    _http.poll();
    if (!_started) return;
    _since_check += real_dt;
    if (_since_check >= _settings.check_interval_s) {
        // Reset to 0 rather than reduced by the interval, so one very long step causes a single
        // check.
        _since_check = 0.0;
        check_now();
    }
}

std::optional<VersionRecord> UpdateChecker::parse_version_json(std::string_view text) {
    // The last argument turns exceptions off: broken text gives a discarded value, which is not an
    // object and ends as nullopt.
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    auto integer = [&](const char* key, int& out) {
        auto it = j.find(key);
        // An absent or wrongly typed value leaves out untouched, so optional fields keep the
        // record's defaults. A 12.0 is not an integer here and is refused too.
        if (it == j.end() || !it->is_number_integer()) return false;
        out = it->get<int>();
        return true;
    };
    auto string = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    VersionRecord r;
    if (!integer("version_code", r.version_code) || !string("version_name", r.version_name) ||
        !string("apk_url", r.apk_url))
        return std::nullopt;
    // The live-update keys are optional; one of the wrong type counts as absent.
    string("pck_url", r.pck_url);
    string("pck_sha256", r.pck_sha256);
    string("pck_sig", r.pck_sig);
    integer("native_code", r.native_code);
    return r;
}

// A release built for another native part needs the APK: 4 against a local 3 fails, 3 against 3
// passes. The signature is not looked at here; apply_update does that.
bool UpdateChecker::can_live_update(const VersionRecord& record, int local_native) {
    return !record.pck_url.empty() && !record.pck_sha256.empty() && record.native_code >= 0 &&
           record.native_code == local_native;
}

void UpdateChecker::check_now() {
    if (_status.downloading || _status.ready_to_restart || _settings.version_url.empty()) return;
    if (_version_request >= 0 && _http.busy(_version_request)) return;
    engine::HttpRequest req;
    req.url = uncached(_settings.version_url);
    req.timeout_s = _settings.version_timeout_s;
    req.max_bytes = MAX_VERSION_BYTES;
    req.ca_file = _settings.ca_file;
    _version_request = _http.request(req, [this](const engine::HttpResult& r) { _on_version(r); });
}

void UpdateChecker::_on_version(const engine::HttpResult& result) {
    _version_request = -1;
    // A failed check is quiet: it fills last_problem and the log but calls no listener.
    if (!result.ok || result.status != 200) {
        _status.last_problem =
            result.ok ? "version.json: HTTP status " + std::to_string(result.status) : "version.json: " + result.error;
        log_problem(_status.last_problem);
        return;
    }
    auto record = parse_version_json(result.body);
    if (!record) {
        _status.last_problem = "version.json is not an object with version_code, version_name and apk_url";
        log_problem(_status.last_problem);
        return;
    }
    if (!is_newer(record->version_code, _settings.version_code) || _status.ready_to_restart) return;
    _record = record;
    _status.has_update = true;
    _status.needs_apk = !can_live_update(*record, _settings.native_code);
    _status.latest_version_name = record->version_name;
    _status.latest_apk_url = record->apk_url;
    // A release that is not yet installed is announced again by each check that finds it, so
    // listeners must cope with repeats.
    _notify([&](Listener& l) {
        if (l.update_available) l.update_available(_status.latest_version_name, _status.needs_apk);
    });
}

void UpdateChecker::apply_update() {
    if (!_status.has_update || !_record || _status.downloading) return;
    if (_status.needs_apk) {
        _settings.open_url(_status.latest_apk_url);
        return;
    }
    // A release that is not signed by our key or steps back behind an accepted pack is not even
    // downloaded; the pack itself is checked again once it is here.
    engine::PackManifest manifest{_record->version_code, _record->native_code, _record->version_name,
                                  _record->pck_sha256};
    // The manifest puts version, native code, name and hash under one signature. Without a public
    // key no live update is accepted.
    if (_settings.public_key.empty() || !PackTrust::verify(manifest, _record->pck_sig, _settings.public_key)) {
        _refuse("version.json is not signed by this app's key");
        return;
    }
    // Equal counts as old: with 15 accepted, 15 is refused and 16 goes on.
    if (_record->version_code <= PackTrust::highest_accepted()) {
        _refuse("version " + std::to_string(_record->version_code) + " is not newer than the accepted pack " +
                std::to_string(PackTrust::highest_accepted()));
        return;
    }
    // Reset here and not in _start_download, which retries call too; each apply_update gets the
    // full MAX_TRIES.
    _status.tries = 0;
    _start_download();
}

void UpdateChecker::_start_download() {
    ++_status.tries;
    if (_download_request >= 0) _http.cancel(_download_request);
    _download_request = -1;
    const bool folder = UserFiles::make_folder(UPDATE_FOLDER);
    UserFiles::remove(NEXT);
    _status.downloading = true;
    _status.percent = 0;
    _notify([](Listener& l) {
        if (l.download_progress) l.download_progress(0);
    });
    engine::HttpRequest req;
    req.url = uncached(_record->pck_url);
    req.timeout_s = _settings.download_timeout_s;
    req.file_path = UserFiles::full_path(NEXT);
    req.max_bytes = _settings.max_pack_bytes;
    req.ca_file = _settings.ca_file;
    // Without the folder there is nowhere to write. The request id then stays -1 and the branch
    // below reports the failure, with no retry.
    if (folder) {
        _download_request = _http.request(
            req, [this](const engine::HttpResult& r) { _on_download(r); },
            [this](int64_t got, int64_t total) {
                // An unknown total gives no progress. Otherwise the percentage is rounded down and
                // told once per change: 1 of 3 bytes is 33.
                if (total <= 0 || !_status.downloading) return;
                int percent = static_cast<int>(100 * got / total);
                if (percent == _status.percent) return;
                _status.percent = percent;
                _notify([percent](Listener& l) {
                    if (l.download_progress) l.download_progress(percent);
                });
            });
    }
    if (_download_request < 0) {
        _status.downloading = false;
        _status.percent = -1;
        _fail(engine::Translation::t("Download konnte nicht starten."), false);
    }
}

void UpdateChecker::_on_download(const engine::HttpResult& result) {
    // Cleared first, because a retry below calls _start_download, which cancels any request still
    // noted here.
    _download_request = -1;
    _status.downloading = false;
    if (!result.ok || result.status != 200) {
        _status.last_problem =
            "pack download: " + (result.ok ? "HTTP status " + std::to_string(result.status) : result.error);
        log_problem(_status.last_problem);
        _retry_or_fail(format("Download fehlgeschlagen (%d/%d).", result.code, static_cast<int>(result.status)));
        return;
    }
    _status_text(engine::Translation::t("Geladen – wird geprüft …"));
    const std::string next = UserFiles::full_path(NEXT);
    // A mismatch is treated as a damaged transfer, which a new download may cure, so it takes the
    // retry path.
    if (engine::fs_util::sha256_file(next) != _record->pck_sha256) {
        _status.last_problem = "pack does not match the SHA-256 of version.json";
        log_problem(_status.last_problem);
        _retry_or_fail(engine::Translation::t("Download war beschädigt."));
        return;
    }
    // The hash proves the transfer; only the signature proves the origin. A pack that fails here
    // would fail again on every try, so there is no retry.
    engine::PackManifest manifest{_record->version_code, _record->native_code, _record->version_name,
                                  _record->pck_sha256};
    std::string why;
    // The pack must beat both the accepted and the running version: accepted 14 and running 15
    // give a floor of 16.
    int floor = std::max(PackTrust::highest_accepted() + 1, _settings.version_code + 1);
    if (!PackTrust::check_pack(next, manifest, _record->pck_sig, _settings.public_key, floor, &why)) {
        UserFiles::remove(NEXT);
        _refuse(why);
        return;
    }
    // Holds the manifest's fields and the signature, which a later check of the stored pack needs
    // besides the public key.
    nlohmann::json record = {{"version_code", _record->version_code},
                             {"native_code", _record->native_code},
                             {"version_name", _record->version_name},
                             {"pck_sha256", _record->pck_sha256},
                             {"pck_sig", _record->pck_sig}};
    // The record goes first: a pack without its record is removed at boot, never half-trusted.
    UserFiles::remove(RECORD);
    // The write is skipped if the rename fails. After either failure both names are cleared, so
    // neither file is kept without the other.
    if (!UserFiles::rename(NEXT, PACK) || !UserFiles::write(RECORD, record.dump(2))) {
        UserFiles::remove(PACK);
        UserFiles::remove(RECORD);
        _refuse("the pack cannot be stored");
        return;
    }
    // Noted once both files are in place: any earlier, a failed store would make apply_update
    // refuse this same version on the next attempt.
    PackTrust::note_accepted(_record->version_code);
    _status.has_update = false;
    _status.ready_to_restart = true;
    _status.percent = 100;
    _notify([&](Listener& l) {
        if (l.update_ready) l.update_ready(_status.latest_version_name);
    });
}

// The exact reason goes to last_problem and the log, while listeners get one general message. A
// refusal is not retried.
void UpdateChecker::_refuse(const std::string& why) {
    _status.last_problem = "pack refused: " + why;
    log_problem(_status.last_problem);
    _fail(engine::Translation::t("Das Update-Paket wurde abgelehnt."), true);
}

void UpdateChecker::_retry_or_fail(const std::string& message) {
    UserFiles::remove(NEXT);
    // _start_download has already counted the try: after the first one tries is 1 and the text
    // names try 2. The next download begins at once, and the message passed in is shown only when
    // the tries are used up.
    if (_status.tries < MAX_TRIES) {
        _status_text(format("Neuer Versuch (%d/%d) …", _status.tries + 1, MAX_TRIES));
        _start_download();
        return;
    }
    _fail(message, true);
}

// has_update is left as it is, so apply_update can be called again after a failure. Callers clear
// the downloading flag before they come here.
void UpdateChecker::_fail(const std::string& message, bool name_site) {
    _status.percent = -1;
    // The message comes translated; the pointer to the site is one template around it.
    const std::string text =
        name_site && !_settings.site_host.empty()
            ? engine::Translation::fill("%s Alternativ: App neu laden auf %s", {message, _settings.site_host})
            : message;
    _status.message = text;
    _notify([&](Listener& l) {
        if (l.update_failed) l.update_failed(text);
    });
}

void UpdateChecker::_status_text(const std::string& text) {
    _status.message = text;
    _notify([&](Listener& l) {
        if (l.update_status) l.update_status(text);
    });
}

}  // namespace eld
