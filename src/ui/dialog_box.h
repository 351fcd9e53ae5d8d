#pragma once
// One story scene played as a speech panel at the bottom of the screen: portrait, name and the
// text typed letter by letter; a tap completes the line or goes on, "Überspringen ⏭" ends it all.
#include <memory>
#include <string>

#include "engine/ui/control.h"
#include "engine/ui/signal.h"
#include "src/story/story_scene.h"

namespace eld::engine {
class Button;
class Canvas;
class Label;
class Texture;
class TextureRect;
class UiRoot;
}  // namespace eld::engine

namespace eld {

class DialogBox : public engine::Control {
public:
    static constexpr float CHARS_PER_SECOND = 45.0f;
    static constexpr const char* SKIP_TEXT = "Überspringen ⏭";
    static constexpr const char* HINT_MORE = "Antippen ▶";
    static constexpr const char* HINT_LAST = "Antippen ✔";

    explicit DialogBox(std::shared_ptr<const StoryScene> scene);
    ~DialogBox() override;
    // Opens the scene with the id in a box above everything, marks it seen and pauses the game until
    // it closes; none (and nothing happens) without such a scene.
    static DialogBox* play(engine::UiRoot& root, const std::string& id);

    // Sent once when the box closes.
    engine::Signal<> finished;

    // A tap: completes a line still typing, else goes on to the next line.
    void tap();
    // Ends the whole scene.
    void skip();
    bool is_closed() const { return _closed; }
    int line_index() const { return _index; }
    // The part of the line shown so far.
    const std::string& shown_text() const;
    bool is_typing() const;
    const std::string& speaker_shown() const;
    // Where the portrait stands: left of the text for the friends.
    bool portrait_left() const { return _left; }
    const std::string& portrait_icon() const;

    void update(float dt) override;
    bool on_input(const engine::InputEvent& event, engine::UiRoot& root) override;
    void arrange_children() override;

private:
    void _next_line();
    void _close();
    void _show_letters();
    std::shared_ptr<const StoryScene> _scene;
    engine::UiRoot* _root = nullptr;
    int _index = -1;
    // Letters shown so far, growing with time.
    float _shown = 0.0f;
    std::string _full;
    // Byte offsets where each letter starts, so a letter is never cut in half.
    std::vector<size_t> _letters;
    bool _was_paused = false;
    bool _closed = false;
    bool _left = true;
    Color _frame_fill{0.2f, 0.2f, 0.2f, 1.0f};
    Color _frame_border{0.6f, 0.6f, 0.6f, 1.0f};
    engine::Control* _panel = nullptr;
    engine::Canvas* _frame = nullptr;
    engine::Label* _icon = nullptr;
    engine::TextureRect* _picture = nullptr;
    std::shared_ptr<engine::Texture> _texture;
    engine::Label* _name = nullptr;
    engine::Label* _text = nullptr;
    engine::Label* _hint = nullptr;
    engine::Button* _skip = nullptr;
};

}  // namespace eld
