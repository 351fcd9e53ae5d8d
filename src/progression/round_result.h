#pragma once
#include <string>
#include <vector>

namespace eld {

// What a finished round paid, for the end panel.
struct RoundResult {
    int runes = 0;
    int gems = 0;
    bool first_win = false;
    bool new_record = false;
    std::vector<std::string> lines;
};

}  // namespace eld
