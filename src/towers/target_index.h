#pragma once
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace eld {

class EnemyLogic;

// A uniform grid over the living monsters of one frame, rebuilt once before the towers fire, so
// that each range query visits only the buckets its circle touches. Positions are those at the
// rebuild; liveness and targetability are checked live by the callers. Rebuilding reuses its
// buffers, so a round allocates only while the monster count grows.
class TargetIndex {
public:
    // One monster: its position at the rebuild and its place in the round's list (for ties).
    struct Entry {
        EnemyLogic* enemy = nullptr;
        Vec2 pos{0.0f};
        int order = 0;
    };
    // Grid bucket edge in map units; about a tower's range keeps buckets per query low.
    static constexpr float DEFAULT_BUCKET = 2.0f;
    static constexpr int MAX_BUCKETS_PER_AXIS = 256;

    explicit TargetIndex(float bucket_size = DEFAULT_BUCKET) : _bucket(std::max(bucket_size, 0.25f)) {}

    // Takes every living monster of the list (null entries are skipped).
    void rebuild(std::span<EnemyLogic* const> enemies);
    size_t size() const { return _entries.size(); }
    // The round's list as given to the last rebuild.
    std::span<EnemyLogic* const> enemies() const { return _list; }

    // Calls fn(const Entry&) for every entry within radius of centre (inclusive), bucket by bucket;
    // within one bucket in list order.
    template <class Fn>
    void for_each_within(Vec2 centre, float radius, Fn&& fn) const {
        if (_entries.empty() || !(radius >= 0.0f)) return;
        int c0 = _col(centre.x - radius), c1 = _col(centre.x + radius);
        int r0 = _row(centre.y - radius), r1 = _row(centre.y + radius);
        float r2 = radius * radius;
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                size_t b = static_cast<size_t>(r * _cols + c);
                for (int i = _starts[b]; i < _starts[b + 1]; ++i) {
                    const Entry& e = _entries[static_cast<size_t>(i)];
                    Vec2 d = e.pos - centre;
                    if (d.x * d.x + d.y * d.y <= r2) fn(e);
                }
            }
        }
    }

private:
    float _bucket;
    Vec2 _origin{0.0f};
    int _cols = 1, _rows = 1;
    std::span<EnemyLogic* const> _list;
    // Entries sorted by bucket (stable, so list order holds inside a bucket).
    std::vector<Entry> _entries;
    // First entry of each bucket; one extra at the end.
    std::vector<int> _starts;
    std::vector<Entry> _scratch;
    std::vector<int> _bucket_of;

    int _col(float x) const {
        return std::clamp(static_cast<int>(std::floor((x - _origin.x) / _bucket)), 0, _cols - 1);
    }
    int _row(float y) const {
        return std::clamp(static_cast<int>(std::floor((y - _origin.y) / _bucket)), 0, _rows - 1);
    }
};

}  // namespace eld
