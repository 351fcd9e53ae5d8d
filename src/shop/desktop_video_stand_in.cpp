#include "src/shop/desktop_video_stand_in.h"

namespace eld {

void DesktopVideoStandIn::show(std::function<void(bool earned)> on_done) {
    if (on_done) _pending.push_back({DELAY, std::move(on_done)});
}

void DesktopVideoStandIn::update(float seconds) {
    if (_pending.empty() || !(seconds > 0.0f)) return;
    // Callbacks may ask for another video: take the due ones out first.
    std::vector<std::function<void(bool)>> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        it->left -= seconds;
        if (it->left <= 0.0f) {
            due.push_back(std::move(it->on_done));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& f : due) f(true);
}

}  // namespace eld
