// Every content record kind through the record loader. The first byte picks the kind (its data
// folder), the rest is the record file; references resolve against a copy of the shipped content.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/content_overlay.h"
#include "engine/core/content_problems.h"
#include "engine/core/record_reader.h"
#include "src/level/record_types.h"

using namespace eld::engine;

namespace {

// The folders of the record kinds, in a fixed order the seed corpus is written in.
const char* const FOLDERS[] = {"data/towers",  "data/enemies",    "data/waves",   "data/levels",
                               "data/citadel", "data/difficulty", "data/research"};
constexpr size_t KINDS = sizeof(FOLDERS) / sizeof(FOLDERS[0]);

const std::string& content_copy() {
    static const std::string root = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "eldspire-fuzz-records-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        static std::string made;
        made = tmpl;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        std::filesystem::copy(std::string(ELD_SOURCE_DIR) + "/data", tmpl + "/data",
                              std::filesystem::copy_options::recursive);
        content().set_installed_root(tmpl);
        eld::register_record_types();
        return tmpl;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string& root = content_copy();
    const std::string folder = FOLDERS[data[0] % KINDS];
    const std::string path = folder + "/fuzz_input";
    {
        std::ofstream out(root + "/" + path + ".json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    }
    clear_record_caches();
    ContentProblems::clear();
    std::string type;
    const RecordRegistry::LoadFn* load = RecordRegistry::find(path, &type);
    if (!load) std::abort();
    (*load)(path);
    clear_record_caches();
    ContentProblems::clear();
    return 0;
}
