/*
 * Sorts the living monsters into a grid held in flat arrays: one pass filters them and finds their
 * bounding box, then a counting sort groups them by bucket. The range queries combine the origin,
 * grid size, bucket starts and entries, so all of these must come from the same rebuild.
 */
#include "src/towers/target_index.h"

#include "src/enemies/enemy_logic.h"

namespace eld {

void TargetIndex::rebuild(std::span<EnemyLogic* const> enemies) {
    _list = enemies;
    _scratch.clear();
    Vec2 lo(0.0f), hi(0.0f);
    for (size_t i = 0; i < enemies.size(); ++i) {
        EnemyLogic* e = enemies[i];
        if (!e || !e->is_alive()) continue;
        Vec2 p = e->position();
        // A NaN or infinite position would spoil the box and the bucket numbers.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (_scratch.empty()) {
            lo = hi = p;
        } else {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        _scratch.push_back({e, p, static_cast<int>(i)});
    }
    _origin = lo;
    Vec2 extent = hi - lo;
    // An extent of 5 with buckets of 2 gives 3 columns; beyond the cap, far monsters share the
    // last one.
    _cols = std::clamp(static_cast<int>(extent.x / _bucket) + 1, 1, MAX_BUCKETS_PER_AXIS);
    _rows = std::clamp(static_cast<int>(extent.y / _bucket) + 1, 1, MAX_BUCKETS_PER_AXIS);
    size_t buckets = static_cast<size_t>(_cols * _rows);

    // Counting sort by bucket.
    _starts.assign(buckets + 1, 0);
    _bucket_of.resize(_scratch.size());
    for (size_t i = 0; i < _scratch.size(); ++i) {
        int b = _row(_scratch[i].pos.y) * _cols + _col(_scratch[i].pos.x);
        _bucket_of[i] = b;
        ++_starts[static_cast<size_t>(b) + 1];
    }
    for (size_t b = 0; b < buckets; ++b) _starts[b + 1] += _starts[b];
    _entries.resize(_scratch.size());
    // _starts[b] is used as the write cursor of bucket b, then restored from the end of bucket b - 1.
    for (size_t i = 0; i < _scratch.size(); ++i)
        _entries[static_cast<size_t>(_starts[static_cast<size_t>(_bucket_of[i])]++)] = _scratch[i];
    for (size_t b = buckets; b > 0; --b) _starts[b] = _starts[b - 1];
    _starts[0] = 0;
}

}  // namespace eld
