#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace eld {

// One skin of the shop: an alternative look that changes nothing in the game.
struct SkinData {
    const char* id = "";
    const char* name = "";
    int gems = 0;

    bool empty() const { return *id == '\0'; }
    // The part of the id before the first "_": "citadel", "towers" or "jorin".
    std::string area() const;
};

// Where a rewarded video comes from. On the phone an advert service; elsewhere a stand-in.
class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    // Shows a video and then calls on_done once: true when the player earned the reward.
    virtual void show(std::function<void(bool earned)> on_done) = 0;
};

// The skins the player buys with gems (owned: "shop"/id; equipped: "skins"/area), and the one way
// the game asks for a rewarded video.
class Store {
public:
    static constexpr std::array<SkinData, 8> SKINS = {{
        {"citadel_winter", "❄ Winter-Zitadelle", 120},
        {"citadel_gold", "👑 Gold-Zitadelle", 200},
        {"citadel_crystal", "💠 Kristall-Zitadelle", 250},
        {"towers_winter", "❄ Winter-Türme", 150},
        {"towers_gold", "👑 Gold-Türme", 250},
        {"jorin_winter", "🧣 Jorin: Wintergewand", 100},
        {"jorin_dragon", "🐉 Jorin: Drachengewand", 180},
        {"jorin_crystal", "💠 Jorin: Kristallgewand", 220},
    }};

    static bool owns(std::string_view id);
    // The skin's record; an empty one for an id not in the shop.
    static SkinData skin(std::string_view id);
    // Takes the price from the gems and marks the skin owned, both in one write. False (nothing
    // changes) for an unknown or owned skin or too few gems.
    static bool buy_skin(std::string_view id);
    // The equipped skin of the area; empty for the standard look.
    static std::string equipped(std::string_view area);
    // The empty id restores the standard look; any other must be an owned skin of that area.
    static bool equip(std::string_view area, std::string_view id);

    // Asks for a rewarded video; callers grant the reward only when on_done reports true. Without a
    // service set, every video counts as watched at once.
    static void rewarded_video(std::function<void(bool earned)> on_done);
    // The service behind the hook (null: none); it must outlive its use.
    static void set_video_service(RewardedVideo* service);
};

}  // namespace eld
