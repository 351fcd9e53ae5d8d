#pragma once
// A test whose content is read from a fresh temporary folder, with empty record caches and no
// reported content problems before and after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/content_overlay.h"
#include "engine/core/record_reader.h"
#include "tests/test_dir.h"

namespace eld::test {

class ContentTest : public ::testing::Test {
protected:
    TempDir dir;

    void SetUp() override {
        engine::content().unmount_pack();
        engine::content().set_installed_root(dir.path());
        engine::clear_record_caches();
        engine::ContentProblems::clear();
    }
    void TearDown() override {
        engine::clear_record_caches();
        engine::ContentProblems::clear();
    }

    // Key paths of the reported problems, in report order.
    static std::vector<std::string> problem_keys() {
        std::vector<std::string> out;
        for (const auto& p : engine::ContentProblems::all()) out.push_back(p.key);
        return out;
    }
    // Whole "file: key: problem" lines, in report order.
    static std::vector<std::string> problem_texts() {
        std::vector<std::string> out;
        for (const auto& p : engine::ContentProblems::all()) out.push_back(p.to_text());
        return out;
    }
    static bool reported(const std::string& key) {
        for (const auto& p : engine::ContentProblems::all())
            if (p.key == key) return true;
        return false;
    }
};

}  // namespace eld::test
