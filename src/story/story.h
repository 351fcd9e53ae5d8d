#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "src/story/story_scene.h"

namespace eld {

struct StoryList;

// The story as the rest of the game sees it: the scenes, the speakers with their names, icons and
// colours, which scenes were seen, and whether the round shows them.
class Story {
public:
    static constexpr const char* LIST_PATH = "data/story/story";
    static constexpr const char* PORTRAIT_FOLDER = "assets/portraits/";
    static constexpr const char* UNKNOWN_ICON = "❔";

    // Every scene, loaded on first use and kept for the run (empty without the file).
    static const std::vector<std::shared_ptr<StoryScene>>& scenes();
    // The first scene with the id, or none.
    static std::shared_ptr<const StoryScene> scene(std::string_view id);
    // Forgets the loaded list (tests, a content pack mounted at run time).
    static void reload();

    static bool is_seen(std::string_view id);
    static void mark_seen(std::string_view id);
    // Clears the seen flag of every scene of the list.
    static void mark_all_unseen();
    // Whether the round shows its scenes ("settings"/"story").
    static bool enabled();
    static void set_enabled(bool on);
    // Dialogs on, the scene exists and was not seen yet.
    static bool should_play(std::string_view id);

    // Whether the id is one of the game's speakers.
    static bool is_known_speaker(std::string_view id);
    // The translated name, or the id itself for an unknown speaker.
    static std::string speaker_name(std::string_view id);
    static std::string speaker_icon(std::string_view id);
    // Grey for an unknown speaker.
    static Color speaker_color(std::string_view id);
    // Orlan and Jorin stand on the left of the dialog box, everyone else on the right.
    static bool is_friend(std::string_view id);
    // The content path of the speaker's portrait for the mood (else the plain one), PNG before WebP
    // before JPEG; empty when none exists.
    static std::string portrait(std::string_view id, std::string_view mood);
};

}  // namespace eld
