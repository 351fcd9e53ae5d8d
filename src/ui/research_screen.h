#pragma once
// The research window: a tab per area, the two slots with their running levels (undo, gems, video)
// and a scrolling list of cards with levels, bonuses, milestones, costs and the research and reset
// buttons. Every action goes through Research, which writes each one in a single batch.
#include <string>
#include <vector>

#include "engine/ui/control.h"
#include "engine/ui/signal.h"

namespace eld::engine {
class Button;
class Label;
class ScrollContainer;
class ToggleButton;
class UiRoot;
}  // namespace eld::engine

namespace eld {

struct ResearchData;

class ResearchScreen : public engine::Control {
public:
    static constexpr const char* TITLE = "🔬 Forschung";
    static constexpr float TICK_SECONDS = 0.5f;
    struct Area {
        const char* id;
        const char* tab;
    };
    static constexpr Area AREAS[6] = {{"finance", "💰 Finanzen"},  {"towers", "🏰 Türme"},  {"fusion", "🌀 Fusion"},
                                      {"citadel", "🔮 Zitadelle"}, {"spells", "⚡ Zauber"}, {"traps", "🪤 Fallen"}};

    ResearchScreen();
    static ResearchScreen* open(engine::UiRoot& root);
    // "2 Std 5 Min", "9 Min 59 s", "1 T 3 Std".
    static std::string time_text(double seconds);
    // A running level's line in its slot.
    static std::string slot_text(int slot, double now_remaining, const ResearchData& d, int level);
    // The card's text of a research at its current level.
    static std::string card_text(const ResearchData& d);

    // Sent when the screen goes (the start screen refreshes its captions).
    engine::Signal<> closed;
    void close();
    void choose_area(const std::string& area);
    const std::string& area() const { return _area; }
    // Builds wallet, slots and list anew.
    void rebuild();
    // The half-second tick: books finished levels, else refreshes the slots' remaining times.
    void tick();
    void update(float dt) override;
    engine::ScrollContainer* list_scroll() const { return _scroll; }
    // The text of slot 0 or 1 as shown.
    std::string slot_caption(int slot);

private:
    void _build_slots();
    void _build_list();
    void _card(const ResearchData& d);
    void _ask_reset(const std::string& id);
    engine::UiRoot* _root = nullptr;
    std::string _area = "finance";
    engine::Label* _wallet = nullptr;
    engine::Control* _slots = nullptr;
    engine::Control* _list = nullptr;
    engine::ScrollContainer* _scroll = nullptr;
    std::vector<engine::Button*> _tabs;
    // The labels of the busy slots, refreshed each tick without a rebuild.
    engine::Label* _slot_labels[2] = {nullptr, nullptr};
    std::string _reset_id;
    float _tick_left = TICK_SECONDS;
};

}  // namespace eld
