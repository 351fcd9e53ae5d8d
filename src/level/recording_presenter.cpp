/*
 * Answers questions about the recorded calls by plain searches through the list, matching names
 * exactly and by case.
 */
#include "src/level/recording_presenter.h"

namespace eld {

int RecordingPresenter::count(std::string_view what) const {
    int n = 0;
    for (const Call& c : calls)
        if (c.what == what) ++n;
    return n;
}

// Searches from the back. The pointer leads into the list, so a further recorded call or clear()
// can invalidate it.
const RecordingPresenter::Call* RecordingPresenter::last(std::string_view what) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->what == what) return &*it;
    return nullptr;
}

bool RecordingPresenter::has(std::string_view what, std::string_view text) const {
    for (const Call& c : calls)
        if (c.what == what && c.text == text) return true;
    return false;
}

}  // namespace eld
