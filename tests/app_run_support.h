#pragma once
// Helpers for tests that open the app's window in-process (under Xvfb).
#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

namespace eld::test {

// Where tests put the screenshots a person looks at.
inline std::string screenshot_folder() { return std::string(ELD_BINARY_DIR) + "/../screenshots"; }

inline bool have_display() { return std::getenv("DISPLAY") != nullptr; }

// Keeps the GL driver loaded to the end of the process, so LeakSanitizer can name it (and the
// suppressions can skip its caches) instead of reporting frames of an unloaded module.
inline void pin_gl_driver() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::set<std::string> done;
    while (std::getline(maps, line)) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        if ((path.find("_dri.so") != std::string::npos || path.find("gallium") != std::string::npos ||
             path.find("libLLVM") != std::string::npos) &&
            done.insert(path).second) {
            dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE);
        }
    }
}

}  // namespace eld::test
