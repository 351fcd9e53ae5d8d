// content_check DIR: loads every content file under DIR (a content "data" folder) and prints each
// problem as "file: key: problem". Exit code 0 when clean, 1 when there was any problem, 2 on misuse.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "src/level/record_types.h"
#include "src/progression/lang.h"
#include "src/towers/fusion_book.h"

namespace fs = std::filesystem;
using namespace eld::engine;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: content_check DIR\n");
        return 2;
    }
    std::error_code ec;
    fs::path dir = fs::weakly_canonical(argv[1], ec);
    if (ec || !fs::is_directory(dir)) {
        std::fprintf(stderr, "content_check: %s is not a folder\n", argv[1]);
        return 2;
    }
    // Record paths are relative to the content root, the folder above DIR ("data/towers/archer").
    content().set_installed_root(dir.parent_path().string());
    std::string top = dir.filename().string();
    eld::register_record_types();

    size_t files = 0;
    for (const std::string& file : content().list_files(top)) {
        if (fs::path(file).extension() != ".json") continue;
        ++files;
        std::string path = file.substr(0, file.size() - 5);
        std::string type;
        const RecordRegistry::LoadFn* load = RecordRegistry::find(path, &type);
        if (!load) {
            ContentProblems::report(file, "", "no record type is known for this folder");
            continue;
        }
        size_t before = ContentProblems::all().size();
        if (!(*load)(path) && ContentProblems::all().size() == before)
            ContentProblems::report(file, "", "record could not be loaded");
    }

    // The fusion book's own rules: recipes, tiers and prices of the fusion records.
    if (fs::is_directory(dir / "fusions")) eld::FusionBook::all();
    // The translation table beside the data: each entry it would skip is reported.
    if (content().exists(eld::Lang::TABLE_FILE)) eld::Lang::use("en");

    auto problems = ContentProblems::all();
    std::stable_sort(problems.begin(), problems.end(),
                     [](const ContentProblem& a, const ContentProblem& b) { return a.file < b.file; });
    for (const auto& p : problems) std::printf("%s\n", p.to_text().c_str());
    std::printf("content_check: %zu files, %zu problems\n", files, problems.size());
    return problems.empty() ? 0 : 1;
}
