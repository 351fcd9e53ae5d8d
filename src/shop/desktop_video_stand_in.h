#pragma once
#include <functional>
#include <vector>

#include "src/shop/store.h"

namespace eld {

// Stands in for the phone's advert service on the desktop: no video is shown, the reward is granted
// after a short pause so that the game's waiting path is used. The screen calls update every frame.
class DesktopVideoStandIn : public RewardedVideo {
public:
    static constexpr float DELAY = 1.0f;

    void show(std::function<void(bool earned)> on_done) override;
    // Grants every video whose pause has run out.
    void update(float seconds);
    bool waiting() const { return !_pending.empty(); }

private:
    struct Pending {
        float left = 0.0f;
        std::function<void(bool)> on_done;
    };
    std::vector<Pending> _pending;
};

}  // namespace eld
