#pragma once
#include <string>
#include <vector>

namespace eld::engine {

// One content mistake: the file, the key path inside it ("groups[2].enemy") and what is wrong.
struct ContentProblem {
    std::string file;
    std::string key;
    std::string message;
    std::string to_text() const { return file + ": " + (key.empty() ? "(file)" : key) + ": " + message; }
};

// The process-wide list of content mistakes found while loading. The game goes on with defaults;
// tools/content_check prints the list.
class ContentProblems {
public:
    static void report(std::string file, std::string key, std::string message);
    static const std::vector<ContentProblem>& all();
    static void clear();
};

}  // namespace eld::engine
