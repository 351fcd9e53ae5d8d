#pragma once
// Plays the round's story scenes one after another: each waits for the one before it to close,
// and a scene plays only when dialogs are on and it was not seen yet.
#include <deque>
#include <memory>
#include <string>

namespace eld::engine {
class UiRoot;
}

namespace eld {

class DialogBox;

class StoryPlayer {
public:
    explicit StoryPlayer(engine::UiRoot& root) : _root(root) {}
    ~StoryPlayer();
    StoryPlayer(const StoryPlayer&) = delete;
    StoryPlayer& operator=(const StoryPlayer&) = delete;

    // Asks for the scene; it opens now, or after the scenes already waiting.
    void offer(const std::string& id);
    // A dialog box is open (the round holds still meanwhile).
    bool is_playing() const { return _box != nullptr; }
    DialogBox* box() const { return _box; }

private:
    void _play_next();
    engine::UiRoot& _root;
    std::deque<std::string> _waiting;
    DialogBox* _box = nullptr;
    // Cleared when the player goes, so a box closing later calls back into nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace eld
