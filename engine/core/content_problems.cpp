/*
 * Keeps reported mistakes in one list that is created on first use and grows with each report
 * until it is cleared.
 */
#include "engine/core/content_problems.h"

namespace eld::engine {
namespace {
std::vector<ContentProblem>& storage() {
    static std::vector<ContentProblem> problems;
    return problems;
}
}  // namespace

void ContentProblems::report(std::string file, std::string key, std::string message) {
    storage().push_back({std::move(file), std::move(key), std::move(message)});
}

// The reference is to the live list, so later reports and clear() show through it.
const std::vector<ContentProblem>& ContentProblems::all() { return storage(); }

void ContentProblems::clear() { storage().clear(); }

}  // namespace eld::engine
