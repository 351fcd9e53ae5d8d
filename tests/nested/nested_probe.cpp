// Links game_logic from a parent project and makes one call into it.
#include <cstdio>

#include "src/map/path_line.h"

int main() {
    const eld::PathLine line({{0.0f, 0.0f}, {3.0f, 4.0f}});
    std::printf("length %.1f\n", line.length());
    return line.length() == 5.0f ? 0 : 1;
}
