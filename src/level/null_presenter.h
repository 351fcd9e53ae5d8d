#pragma once
#include "src/level/level_presenter.h"

namespace eld {

// Shows and plays nothing (every call keeps its empty default): the headless simulator and the
// benchmarks.
class NullPresenter : public LevelPresenter {};

}  // namespace eld
