/*
 * Queues scene ids and shows them through one dialog box at a time; the box's finished signal
 * starts the next.
 */
#include "src/ui/story_player.h"

#include "src/story/story.h"
#include "src/ui/dialog_box.h"

namespace eld {

StoryPlayer::~StoryPlayer() { *_alive = false; }

void StoryPlayer::offer(const std::string& id) {
    if (!Story::should_play(id)) return;
    for (const std::string& w : _waiting)
        if (w == id) return;
    _waiting.push_back(id);
    if (!_box) _play_next();
}

void StoryPlayer::_play_next() {
    while (!_waiting.empty() && !_box) {
        const std::string id = _waiting.front();
        _waiting.pop_front();
        // Seen meanwhile (the same scene offered twice) or switched off: skip it.
        if (!Story::should_play(id)) continue;
        DialogBox* box = DialogBox::play(_root, id);
        // A null or already closed box is passed over, since waiting for its finished signal could
        // hold up the rest of the queue.
        if (!box || box->is_closed()) continue;
        _box = box;
        box->finished.connect([this, alive = _alive] {
            if (!*alive) return;
            _box = nullptr;
            _play_next();
        });
    }
}

}  // namespace eld
