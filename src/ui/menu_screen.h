#pragma once
// What every full menu screen shares: the UI installed on entry, a short fade in from black, the
// back key (Escape, Android back) and the way to the next screen.
#include <string>
#include <vector>

#include "engine/platform/scene.h"

namespace eld::engine {
class Control;
struct InputEvent;
}  // namespace eld::engine

namespace eld {

class MenuScreen : public engine::Scene {
public:
    static constexpr float FADE_SECONDS = 0.18f;
    // The keys that mean "one step back": Escape on a desktop, the back key on Android.
    static bool is_back_key(const engine::InputEvent& e);

    void enter(engine::Engine& engine) override;
    void update(double real_dt) override;
    void exit() override;

    // Opens a screen by path; false when no such screen is registered.
    bool go(const std::string& path);
    // The back key reached the screen (no overlay took it).
    virtual void back() {}
    engine::Engine* engine() const { return _engine; }

protected:
    // Builds the controls into the screen layer (the UI is installed and empty).
    virtual void build(engine::Control& screen) = 0;
    virtual void tick(float dt) { (void)dt; }

private:
    engine::Engine* _engine = nullptr;
    engine::Control* _fade = nullptr;
    float _fade_left = 0.0f;
    std::vector<int> _router_ids;
};

}  // namespace eld
