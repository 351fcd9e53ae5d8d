/*
 * Records bought and equipped skins in the progress store and hands requests for rewarded videos
 * to an installed service. Ids are looked up in the fixed SKINS table, so an unknown id counts as
 * not owned whatever is stored.
 */
#include "src/shop/store.h"

#include "src/progression/progress.h"

namespace eld {

namespace {

RewardedVideo*& service() {
    static RewardedVideo* s = nullptr;
    return s;
}

}  // namespace

std::string SkinData::area() const {
    std::string_view s(id);
    return std::string(s.substr(0, s.find('_')));
}

SkinData Store::skin(std::string_view id) {
    for (const SkinData& s : SKINS)
        if (id == s.id) return s;
    // The empty record is the sign for "not found" that the other methods test with empty().
    return {};
}

bool Store::owns(std::string_view id) { return !skin(id).empty() && Progress::get_bool("shop", id, false); }

bool Store::buy_skin(std::string_view id) {
    const SkinData s = skin(id);
    // All refusals come before the first write. Gems equal to the price are enough.
    if (s.empty() || owns(id) || Progress::gems() < s.gems) return false;
    // Never the gems spent without the skin.
    Progress::Batch batch;
    Progress::add_gems(-s.gems);
    Progress::set_value("shop", id, true);
    return true;
}

std::string Store::equipped(std::string_view area) {
    std::string id = Progress::get_text("skins", area, "");
    // A stored id that is no longer owned (or not of this area) shows the standard look.
    if (!id.empty() && (!owns(id) || skin(id).area() != area)) return "";
    return id;
}

bool Store::equip(std::string_view area, std::string_view id) {
    // Checked even for an empty id, so that restoring the standard look cannot write a key for an
    // unknown area.
    if (area != "citadel" && area != "towers" && area != "jorin") return false;
    if (!id.empty() && (!owns(id) || skin(id).area() != area)) return false;
    return Progress::set_value("skins", area, std::string(id));
}

void Store::rewarded_video(std::function<void(bool earned)> on_done) {
    if (!on_done) return;
    // With a service on_done may run later; without one it runs before this call returns, so
    // callers need their state ready beforehand.
    if (RewardedVideo* s = service()) {
        s->show(std::move(on_done));
        return;
    }
    on_done(true);
}

void Store::set_video_service(RewardedVideo* s) { service() = s; }

}  // namespace eld
