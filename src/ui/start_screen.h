#pragma once
// The app's home: title, wallet, the play button to the world map and the grid of menus.
#include <string>

#include "src/ui/menu_screen.h"

namespace eld::engine {
class Button;
class Label;
class ScreenSwitcher;
}  // namespace eld::engine

namespace eld {

class StartScreen : public MenuScreen {
public:
    static constexpr const char* NAME = "scenes/main/start_screen";
    static constexpr const char* PLAY_TEXT = "▶ Spielen";

    // The wallet line of the subtitle: stars, runes and gems.
    static std::string wallet_line();
    // The research button's caption at this moment (books finished research).
    static std::string research_caption();
    // "2 Std 5 Min", "7 Min", "40 Sek".
    static std::string duration_text(double seconds);

    void back() override;
    // Rebuilds the captions that change with progress (research, wallet, daily).
    void refresh_buttons();

protected:
    void build(engine::Control& screen) override;

private:
    void _open_settings();
    void _open_chronicle();
    engine::Label* _subtitle = nullptr;
    engine::Button* _research = nullptr;
    engine::Button* _daily = nullptr;
};

void register_start_screen(engine::ScreenSwitcher& screens);

}  // namespace eld
