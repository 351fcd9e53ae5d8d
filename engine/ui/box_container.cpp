/*
 * Lays its children out in a line: content_min_size adds up their minimum sizes along the main
 * axis and takes the largest across it, and arrange_children hands each child a rectangle. Both
 * read the minimum sizes stored in the children, so the measure pass has to run before arrange.
 * Hidden children and those queued for freeing take neither room nor a gap.
 */
#include "engine/ui/box_container.h"

#include <cmath>

#include "engine/ui/theme.h"

namespace eld::engine {

BoxContainer::BoxContainer(bool vertical, float sep) : separation(sep >= 0.0f ? sep : theme().spacing), _vertical(vertical) {}

Vec2 BoxContainer::content_min_size() const {
    const int a = _vertical ? 1 : 0, b = 1 - a;
    Vec2 m(0.0f);
    int n = 0;
    for (auto& c : children()) {
        if (!c->visible || c->queued_for_free()) continue;
        m[a] += c->min_size()[a];
        m[b] = std::max(m[b], c->min_size()[b]);
        ++n;
    }
    if (n > 1) m[a] += separation * float(n - 1);
    return m;
}

void BoxContainer::arrange_children() {
    const int a = _vertical ? 1 : 0, b = 1 - a;
    float used = 0.0f, stretch = 0.0f;
    int n = 0;
    for (auto& c : children()) {
        if (!c->visible || c->queued_for_free()) continue;
        used += c->min_size()[a];
        if (c->expand) stretch += std::max(0.0f, c->stretch);
        ++n;
    }
    if (n == 0) return;
    used += separation * float(n - 1);
    const float spare = std::max(0.0f, _rect.size[a] - used);
    float pos = _rect.pos[a];
    if (stretch <= 0.0f) {
        if (align == BoxAlign::CENTER) pos += std::floor(spare * 0.5f);
        if (align == BoxAlign::END) pos += spare;
    }
    for (auto& c : children()) {
        if (!c->visible || c->queued_for_free()) continue;
        float len = c->min_size()[a];
        // Spare room is split by weight: with 90 pixels spare and stretch values 1 and 2, the two
        // children gain 30 and 60. The stretch > 0 test also keeps this from dividing by zero.
        if (stretch > 0.0f && c->expand) len += spare * std::max(0.0f, c->stretch) / stretch;
        Rect r;
        r.pos[a] = pos;
        r.size[a] = len;
        if (c->fill_cross) {
            r.pos[b] = _rect.pos[b];
            r.size[b] = std::max(_rect.size[b], c->min_size()[b]);
        } else {
            r.size[b] = c->min_size()[b];
            r.pos[b] = _rect.pos[b] + std::floor((_rect.size[b] - r.size[b]) * 0.5f);
        }
        c->arrange(r);
        pos += len + separation;
    }
}

}  // namespace eld::engine
