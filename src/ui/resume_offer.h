#pragma once
// ResumeOffer — asks at the start of a round whether to play on the saved round of this stage.
#include <string>

#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/signal.h"

namespace eld {

// A layer of its own, pushed on construction and removed on destruction; it stops every touch while
// it is shown. Answering hides it; the owner acts on the answer.
class ResumeOffer {
public:
    ResumeOffer();
    ~ResumeOffer();
    ResumeOffer(const ResumeOffer&) = delete;
    ResumeOffer& operator=(const ResumeOffer&) = delete;

    engine::Signal<> resume_pressed;
    engine::Signal<> fresh_pressed;

    // The saved round's wave and difficulty (already translated).
    void show(int wave, const std::string& difficulty_name);
    void hide() { _layer->visible = false; }
    bool is_shown() const { return _layer->visible; }
    const std::string& text() const { return _text->text(); }

private:
    engine::Control* _layer = nullptr;
    engine::Label* _text = nullptr;
};

}  // namespace eld
