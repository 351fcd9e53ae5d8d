/*
 * Loads one dialog scene from its record and splits its raw lines on demand. The lines stay stored
 * unsplit, so line() does the parsing at each call.
 */
#include "src/story/story_scene.h"

#include "engine/core/record_reader.h"
#include "engine/core/translation.h"

namespace eld {

StoryLine StoryScene::line(int i) const {
    if (i < 0 || i >= line_count()) return {};
    const std::string& raw = lines[size_t(i)];
    StoryLine out;
    const size_t a = raw.find('|');
    if (a == std::string::npos) {
        out.text = raw;
        return out;
    }
    out.speaker = raw.substr(0, a);
    const size_t b = raw.find('|', a + 1);
    // With one bar the middle part is taken as text, not mood: "orlan|Hallo" gives speaker
    // "orlan", text "Hallo" and an empty mood.
    if (b == std::string::npos) {
        out.text = raw.substr(a + 1);
        return out;
    }
    out.mood = raw.substr(a + 1, b - a - 1);
    out.text = raw.substr(b + 1);
    return out;
}

void StoryScene::load(engine::RecordReader& r) {
    id = r.text("id", id);
    title = r.text("title", title);
    when = r.text("when", when);
    lines = r.texts("lines");
    video = r.text("video", video);
    for (size_t i = 0; i < lines.size(); ++i) {
        // A malformed line is reported but kept. The first test must come first: without a bar,
        // npos + 1 would wrap to 0.
        if (lines[i].find('|') == std::string::npos || lines[i].find('|', lines[i].find('|') + 1) == std::string::npos)
            r.problem("lines", "line " + std::to_string(i + 1) + " is not of the form speaker|mood|text");
    }
}

void StoryScene::visit_texts(engine::TextFields& fields) {
    fields.text(title);
    fields.text(when);
    fields.lines(lines);
}

}  // namespace eld
