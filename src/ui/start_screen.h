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

class UpdateChecker;

class StartScreen : public MenuScreen {
public:
    static constexpr const char* NAME = "scenes/main/start_screen";
    static constexpr const char* PLAY_TEXT = "▶ Spielen";
    static constexpr const char* PLAY_RESUME_TEXT = "▶ Spielen  (Runde fortsetzen auf der Weltkarte)";
    // How long after a manual check "no update" is said.
    static constexpr float CHECK_ANSWER_S = 4.0f;

    ~StartScreen() override;

    // The wallet line of the subtitle: stars, runes and gems.
    static std::string wallet_line();
    // The research button's caption at this moment (books finished research).
    static std::string research_caption();
    // The remaining time as the research screen writes it ("2 Std 5 Min", "9 Min 59 s").
    static std::string duration_text(double seconds);

    void back() override;
    // Rebuilds the captions that change with progress (research, wallet, daily).
    void refresh_buttons();

    // The update banner's states, as the checker's notifications arrive.
    void show_update_available(const std::string& version_name, bool needs_apk);
    void show_download_progress(int percent);
    void show_update_status(const std::string& text);
    void show_update_failed(const std::string& message);
    void show_update_ready(const std::string& version_name);
    void exit() override;

protected:
    void build(engine::Control& screen) override;
    void tick(float dt) override;

private:
    void _connect_checker(engine::Control& screen);
    void _disconnect_checker();
    void _download_pressed();
    void _check_pressed();
    void _open_settings();
    void _open_chronicle();
    engine::Label* _subtitle = nullptr;
    engine::Button* _research = nullptr;
    engine::Button* _daily = nullptr;
    engine::Control* _banner = nullptr;
    engine::Label* _update_label = nullptr;
    engine::Button* _download = nullptr;
    engine::Label* _info = nullptr;
    UpdateChecker* _checker = nullptr;
    int _listener = -1;
    // Counts down after a manual check; below 0 when no answer is due.
    float _check_left = -1.0f;
};

void register_start_screen(engine::ScreenSwitcher& screens);

}  // namespace eld
