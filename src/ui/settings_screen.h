#pragma once
// Every setting on one overlay: graphics, frame rate, three volumes, vibration, story dialogs,
// left-handed layout and language; each change is stored and applied at once.
#include <string>
#include <vector>

#include "engine/ui/control.h"
#include "engine/ui/signal.h"

namespace eld::engine {
class Button;
class Label;
class Slider;
class ToggleButton;
class UiRoot;
}  // namespace eld::engine

namespace eld {

class SettingsScreen : public engine::Control {
public:
    static constexpr const char* TITLE = "⚙ Einstellungen";
    static constexpr const char* QUALITY_INFO =
        "Grafik: gilt ab der nächsten Karte vollständig (Schatten, Leuchten, Partikel).";
    static constexpr const char* FPS_INFO = "120 FPS sieht flüssiger aus, braucht aber mehr Akku.";
    static constexpr const char* LEFT_INFO = "Die Zauberleiste wechselt die Seite ab der nächsten Karte.";
    static constexpr const char* LANG_ROUND_INFO = "Die Sprache wechselt ganz, sobald du zur Startseite zurückkehrst.";

    // below: the path of the screen the overlay lies on (a round keeps running under it).
    explicit SettingsScreen(std::string below);
    // Pushes a settings overlay above everything and returns it (owned by the UI root).
    static SettingsScreen* open(engine::UiRoot& root, const std::string& below);
    // The button of a choice row's stored value: 30/60/120, the first when the rate is none of them.
    static int fps_choice(int fps);
    static std::string percent(double value);
    static std::string privacy_text();

    // Sent when "◀ Zurück" (or the back key) closes the overlay, just before it goes.
    engine::Signal<> closed;
    // Sent after a language change that needs the screen below built anew.
    engine::Signal<> language_changed;
    void close();
    const std::string& info() const;

private:
    // A caption with a group of buttons of which one is shown picked.
    std::vector<engine::Button*> _choice(engine::Control* list, const std::string& caption, const std::string& name,
                                         const std::vector<std::string>& options, int picked,
                                         std::function<void(int)> on_pick);
    engine::Slider* _slider(engine::Control* list, const std::string& caption, const std::string& name, double value,
                            std::function<void(double)> on_change);
    engine::ToggleButton* _switch(engine::Control* list, const std::string& caption, const std::string& name, bool on,
                                  std::function<void(bool)> on_change);
    void _set_info(const std::string& text);
    std::string _below;
    engine::Label* _info = nullptr;
    engine::UiRoot* _root = nullptr;
};

}  // namespace eld
