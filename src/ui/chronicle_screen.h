#pragma once
// The list of every story scene: seen ones replay, unseen ones stay hidden; the story dialogs can
// be switched off here and every scene marked unseen again.
#include "engine/ui/control.h"
#include "engine/ui/signal.h"

namespace eld::engine {
class UiRoot;
}

namespace eld {

class DialogBox;

class ChronicleScreen : public engine::Control {
public:
    static constexpr const char* TITLE = "📜 Chronik – die Geschichte von Jorin und dem Eldspire";

    ChronicleScreen();
    static ChronicleScreen* open(engine::UiRoot& root);

    engine::Signal<> closed;
    void close();
    // Builds the list of scene buttons anew.
    void rebuild();
    void set_show_all(bool on);
    // Plays the scene over the chronicle; none when it is hidden or unknown.
    DialogBox* replay(const std::string& id);

private:
    engine::UiRoot* _root = nullptr;
    engine::Control* _list = nullptr;
    bool _show_all = false;
};

}  // namespace eld
