#include "src/waves/wave_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/record_reader.h"

namespace eld {

namespace {
// More than this in one group is a typing mistake, and would flood the round in one step.
constexpr int MAX_COUNT = 1000;
}  // namespace

void WaveGroup::load(engine::RecordReader& r) {
    enemy = r.ref<EnemyData>("enemy");
    if (!enemy && !r.has("enemy")) r.problem("enemy", "a group needs a monster");
    count = r.integer("count", count);
    if (count < 0 || count > MAX_COUNT) {
        r.problem("count", "must be between 0 and " + std::to_string(MAX_COUNT));
        count = std::clamp(count, 0, MAX_COUNT);
    }
    interval = r.real("interval", interval);
    if (!(interval >= 0.0f) || std::isinf(interval)) {
        r.problem("interval", "must be 0 or more seconds");
        interval = 1.0f;
    }
    delay = r.real("delay", delay);
    if (!(delay >= 0.0f) || std::isinf(delay)) {
        r.problem("delay", "must be 0 or more seconds");
        delay = 0.0f;
    }
    portal = r.integer("portal", portal);
    if (portal < 0) {
        r.problem("portal", "must be 0 or more");
        portal = 0;
    }
}

}  // namespace eld
