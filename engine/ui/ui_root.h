#pragma once
// The layers of the UI (screen at the bottom, overlays and dialogs above), the UI scale, and the
// routing of pointer events to controls: top layer first, capture per finger, hover.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/ui/control.h"

namespace eld::engine {

// Root of the control trees. Layout size is in UI pixels: the screen scaled by
// min(width / 1920, height / 1080), so the UI area is at least 1920 × 1080.
class UiRoot {
public:
    static constexpr float BASE_WIDTH = 1920.0f;
    static constexpr float BASE_HEIGHT = 1080.0f;
    static constexpr int MAX_FINGERS = 16;
    // UI pixels a finger may travel before a press turns into a drag.
    static constexpr float DRAG_THRESHOLD = 14.0f;

    UiRoot();
    ~UiRoot();

    // Framebuffer size in pixels; sets the scale and the UI size.
    void set_screen_size(int pixel_w, int pixel_h);
    static float scale_for(int pixel_w, int pixel_h);
    float scale() const { return _scale; }
    Vec2 size() const { return _size; }

    // The screen's own layer, always at the bottom. Screens put their controls here.
    Control& screen() { return *_layers.front().root; }
    // A layer above everything so far. A modal layer takes every pointer event that reaches it and
    // every key (dialogs); on_key sees keys first when set.
    Control* push_layer(std::unique_ptr<Control> root, bool modal = false,
                        std::function<bool(const InputEvent&)> on_key = nullptr);
    // Removes a layer (deferred to the end of the current event); the screen layer stays.
    void remove_layer(Control* root);
    int layer_count() const { return int(_layers.size()); }
    // The root of a layer, 0 being the screen's (tests read what every layer shows).
    const Control& layer(int i) const { return *_layers[size_t(i)].root; }
    // Empties the screen layer and drops every other layer (screen switch).
    void reset();

    // The input stage of the UI: true when a control used the event.
    bool handle(const InputEvent& event);
    void update(float dt);
    // Measures and places every layer; runs twice when wrapped text changed height.
    void layout();
    void draw(DrawList& list);

    // A visible control by name, top layer first; its centre for scripted input.
    Control* find(std::string_view name);
    std::optional<Vec2> center_of(std::string_view name);
    // The top-most control at a point that takes pointer events (not IGNORE), or nullptr.
    Control* hit(Vec2 point);
    // The control holding a finger, if any.
    Control* captured(int finger) const;
    // Gives the finger to a control (controls call this on press); nullptr releases it.
    void capture(int finger, Control* control);
    // A control asks for one more layout pass this frame (its minimum size changed during arrange).
    void request_relayout() { _relayout = true; }

private:
    struct Layer {
        std::unique_ptr<Control> root;
        bool modal = false;
        std::function<bool(const InputEvent&)> on_key;
        bool removed = false;
    };
    Control* _hit_in(Control* c, Vec2 p);
    bool _bubble(Control* target, const InputEvent& e);
    void _collect();
    void _scan_freed(Control* c);
    void _forget(Control* gone);

    std::vector<Layer> _layers;
    Control* _captures[MAX_FINGERS] = {};
    Control* _hovered = nullptr;
    float _scale = 1.0f;
    Vec2 _size{BASE_WIDTH, BASE_HEIGHT};
    bool _relayout = false;
};

}  // namespace eld::engine
