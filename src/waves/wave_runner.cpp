#include "src/waves/wave_runner.h"

#include "engine/core/state_hasher.h"

namespace eld {

WaveRunner::WaveRunner(std::shared_ptr<WaveSet> set) : waves(set ? std::move(set) : std::make_shared<WaveSet>()) {}

int WaveRunner::total() const { return static_cast<int>(waves->waves.size()); }

const WaveData* WaveRunner::next_wave() const {
    if (current < 0 || current >= total()) return nullptr;
    return &waves->waves[current];
}

const WaveData* WaveRunner::current_wave() const {
    if (current < 1 || current > total()) return nullptr;
    return &waves->waves[current - 1];
}

float WaveRunner::hp_factor(int wave_number) const { return 1.0f + waves->hp_per_wave * (wave_number - 1); }

bool WaveRunner::start_next() {
    // A start that is refused must leave the set as it was: check before the generator grows it.
    if (!can_start_next() || current < 0) return false;
    if (endless_map > 0 && make_endless_wave) {
        // Keep one wave beyond the one about to start, so the preview always has a next wave.
        while (current + 1 >= total()) waves->waves.push_back(make_endless_wave(endless_map, total() + 1));
    }
    if (current >= total()) return false;
    current += 1;
    state = SPAWNING;
    _wave_time = 0.0f;
    _released.assign(waves->waves[current - 1].groups.size(), 0);
    if (wave_started) wave_started(current);
    return true;
}

const std::vector<std::shared_ptr<EnemyData>>& WaveRunner::update(float delta) {
    last_portals.clear();
    _result.clear();
    if (!(delta >= 0.0f)) return _result;
    if (state == SPAWNING) {
        const WaveData* wave = current_wave();
        _wave_time += delta;
        bool done = true;
        if (wave) {
            // The saved state of a restored round may not match the set: size the counts to the wave.
            if (_released.size() != wave->groups.size()) _released.assign(wave->groups.size(), 0);
            for (size_t i = 0; i < wave->groups.size(); ++i) {
                const WaveGroup& g = wave->groups[i];
                // A group without a monster releases nothing and is done at once.
                const int count = g.enemy ? g.count : 0;
                int& released = _released[i];
                while (released < count && _wave_time >= g.delay + released * g.interval) {
                    _result.push_back(g.enemy);
                    last_portals.push_back(g.portal);
                    ++released;
                }
                if (released < count) done = false;
            }
        }
        if (done) {
            if (current >= total() && !(endless_map > 0 && make_endless_wave)) {
                state = FINISHED;
            } else {
                state = COUNTDOWN;
                countdown = waves->break_seconds;
            }
        }
    } else if (state == COUNTDOWN) {
        countdown -= delta;
        if (countdown <= 0.0f) start_next();
    }
    return _result;
}

int WaveRunner::stars(float hp_ratio, bool flawless) {
    if (flawless || hp_ratio > 0.8f) return 3;
    if (hp_ratio > 0.4f) return 2;
    return 1;
}

void WaveRunner::hash_state(engine::StateHasher& h) const {
    h.add(static_cast<int>(state));
    h.add(current);
    h.add(countdown);
    h.add(_wave_time);
    h.add(endless_map);
    h.add(total());
    h.add(_released.size());
    for (int n : _released) h.add(n);
    h.add(last_portals.size());
    for (int p : last_portals) h.add(p);
}

}  // namespace eld
