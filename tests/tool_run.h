#pragma once
// Runs one of the built command-line tools and collects its exit code and output.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace eld::test {

struct ToolRun {
    int exit_code = -1;
    std::string output;
};

// `args` goes to the shell as it stands (quote paths); stderr is folded into the output unless
// `with_errors` is false. Content is read from this source tree.
inline ToolRun run_tool(const std::string& tool, const std::string& args, bool with_errors = true) {
    std::string cmd = "cd '" + std::string(ELD_SOURCE_DIR) + "' && ELD_CONTENT_DIR='" + ELD_SOURCE_DIR + "' '" +
                      ELD_BINARY_DIR + "/tools/" + tool + "' " + args + (with_errors ? " 2>&1" : " 2>/dev/null");
    ToolRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    const int status = pclose(p);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace eld::test
