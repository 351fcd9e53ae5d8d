#pragma once
#include <string>
#include <vector>

namespace eld::engine {
class RecordReader;
class TextFields;
}  // namespace eld::engine

namespace eld {

// One spoken line of a scene, split from "speaker|mood|text".
struct StoryLine {
    std::string speaker;
    // Picks the portrait; a free word ("happy", "angry").
    std::string mood;
    std::string text;
};

// One dialog scene: who says what, in order.
struct StoryScene {
    std::string id;
    // Shown in the chronicle.
    std::string title;
    // When the scene comes ("Karte 1, vor dem Boss"); shown in the chronicle only.
    std::string when;
    // Each "speaker|mood|text"; only the first two bars split, so the text may hold more.
    std::vector<std::string> lines;
    // A video meant to play before the lines; nothing plays it yet.
    std::string video;

    int line_count() const { return static_cast<int>(lines.size()); }
    // The line split into its parts; a line short of parts leaves the missing ones empty, and a
    // line without any bar is all text. Out of range: an empty line.
    StoryLine line(int i) const;

    void load(engine::RecordReader& r);
    // Shows the translated texts to the language's visitor.
    void visit_texts(engine::TextFields& fields);
};

}  // namespace eld
