/*
 * Builds triangle meshes on the CPU, measures their boxes and copies them into GL buffers. The
 * shape builders append vertices with normals first and indices after; except in triangles(),
 * fix_winding() then orients the faces by those normals, so the builders need not get the index
 * order right. upload() stamps the buffers with the context generation, and release_gpu() checks
 * that stamp against the live one before it deletes anything.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <GLES3/gl3.h>

#include "engine/render/gl_context.h"

namespace eld::engine {

namespace {

constexpr float PI = 3.14159265358979f;

using V = Mesh::Vertex;

// Turns every triangle so its winding agrees with its vertex normals (counter-clockwise = front).
void fix_winding(Mesh& m) {
    // Needs final normals. A triangle without area gives a zero cross product and is left as it
    // is.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const V& a = m.vertices[m.indices[i]];
        const V& b = m.vertices[m.indices[i + 1]];
        const V& c = m.vertices[m.indices[i + 2]];
        Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

// Takes the corners in order around the edge, split along a-c. Each quad gets four vertices of its
// own, so neighbouring faces keep flat normals and full 0 to 1 texture coordinates.
void add_quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A surface of revolution around y from a profile of (radius, y, normal radial part, normal y).
MeshPtr lathe(const std::vector<Vec4>& profile, int sides, bool smooth = true) {
    auto m = std::make_shared<Mesh>();
    sides = std::max(sides, 3);
    (void)smooth;
    for (size_t p = 0; p < profile.size(); ++p) {
        // One column more than `sides`: the last repeats the first position with u = 1 instead of
        // 0, or the texture would run backwards across the seam.
        for (int s = 0; s <= sides; ++s) {
            float a = 2.0f * PI * float(s) / float(sides);
            Vec3 radial(std::cos(a), 0.0f, std::sin(a));
            Vec3 pos = radial * profile[p].x + Vec3(0.0f, profile[p].y, 0.0f);
            Vec3 n = radial * profile[p].z + Vec3(0.0f, profile[p].w, 0.0f);
            // Normalizing a zero vector would give NaN.
            if (glm::dot(n, n) > 0.0f) n = glm::normalize(n);
            // The profile needs at least two points, as v divides by its size minus one.
            m->vertices.push_back({pos, n, {float(s) / float(sides), float(p) / float(profile.size() - 1)}});
        }
    }
    uint32_t row = static_cast<uint32_t>(sides + 1);
    for (uint32_t p = 0; p + 1 < profile.size(); ++p) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(sides); ++s) {
            // With 4 sides a row holds 5 vertices, so p = 1, s = 2 gives corners 7, 8, 12 and 13
            // and the triangles (7, 12, 8) and (8, 12, 13).
            uint32_t i0 = p * row + s, i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
            m->indices.insert(m->indices.end(), {i0, i2, i1, i1, i2, i3});
        }
    }
    return m;
}

// A flat disc at height y facing up (+1) or down (-1).
void add_cap(Mesh& m, float radius, float y, float facing, int sides) {
    uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    Vec3 n(0.0f, facing, 0.0f);
    m.vertices.push_back({{0.0f, y, 0.0f}, n, {0.5f, 0.5f}});
    // The rim repeats its first point at the end, so the fan below needs no wrap-around: 16 sides
    // make 1 + 17 vertices, and the last triangle uses centre + 16 and centre + 17.
    for (int s = 0; s <= sides; ++s) {
        float a = 2.0f * PI * float(s) / float(sides);
        m.vertices.push_back({{std::cos(a) * radius, y, std::sin(a) * radius}, n,
                              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (int s = 0; s < sides; ++s) {
        // Same order for both facings; the caller's fix_winding() turns the cap that comes out
        // wrong.
        m.indices.insert(m.indices.end(), {centre, centre + 1 + uint32_t(s), centre + 2 + uint32_t(s)});
    }
}

}  // namespace

Aabb Mesh::bounds() const {
    Aabb b;
    for (const V& v : vertices) b.add(v.position);
    return b;
}

// The box is measured only while no valid one is kept, so vertices edited without mark_dirty()
// still report the old box. The reference points at the member and shows later measurements too.
const Aabb& Mesh::cached_bounds() {
    if (!_bounds_valid) {
        _bounds = bounds();
        _bounds_valid = true;
    }
    return _bounds;
}

Aabb Aabb::transformed(const glm::mat4& m) const {
    // The huge inverted limits of an empty box would otherwise come out as an enormous real box.
    if (empty()) return *this;
    // Each output axis takes, per input axis, the smaller and larger of the two scaled ends.
    Aabb out;
    // Starts at the translation; the loops add each input axis's share. An x range of -1 to 3,
    // scaled by -2 and moved by 10, has the ends 2 and -6 and gives 4 to 12.
    out.min = out.max = Vec3(m[3]);
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            const float a = m[col][row] * min[col];
            const float b = m[col][row] * max[col];
            out.min[row] += std::min(a, b);
            out.max[row] += std::max(a, b);
        }
    }
    return out;
}

Mesh::~Mesh() { release_gpu(); }

// Every path ends with all names at 0, so calling it twice is harmless and a later upload()
// generates new ones.
void Mesh::release_gpu() {
    // Only delete names made in the live context; after a lost context they are gone already.
    if (_generation == 0 || _generation != gl_generation()) {
        _vao = _vbo = _ibo = 0;
        _generation = 0;
        return;
    }
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ibo) glDeleteBuffers(1, &_ibo);
    _vao = _vbo = _ibo = 0;
    _generation = 0;
}

bool Mesh::upload(uint32_t context_generation) {
    if (context_generation == 0) return false;
    // Already uploaded in this context, which makes calling this before every draw cheap.
    if (_generation == context_generation && _vao) return true;
    if (_generation != 0 && _generation != context_generation) {
        // Names of a lost context: drop them without deleting.
        _vao = _vbo = _ibo = 0;
    }
    // Names that are still set are reused: after mark_dirty() the same buffers are simply filled
    // again.
    if (!_vao) glGenVertexArrays(1, &_vao);
    if (!_vbo) glGenBuffers(1, &_vbo);
    if (!_ibo) glGenBuffers(1, &_ibo);
    // Bound before the index buffer and the attributes, because the vertex array object records
    // both.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(V)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    // Locations 0, 1 and 2 are position, normal and uv; vertex shaders must declare their inputs
    // to match. The last pointer argument is a byte offset into the bound vertex buffer.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, uv)));
    // Unbound so that later index buffer bindings elsewhere do not alter this vertex array.
    glBindVertexArray(0);
    _generation = context_generation;
    return true;
}

namespace shapes {

MeshPtr box(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    Vec3 h = size * 0.5f;
    add_quad(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
    add_quad(*m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
    add_quad(*m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
    add_quad(*m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
    add_quad(*m, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
    add_quad(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
    fix_winding(*m);
    return m;
}

MeshPtr cylinder(float radius, float height, int sides) {
    // Equal radii give a slope of 0, so the side normals point straight outward.
    return cone(radius, height, sides, radius);
}

MeshPtr cone(float bottom_radius, float height, int sides, float top_radius) {
    // Clamped here as well as in lathe(), since the caps use the same count and their rims must
    // meet the mantle.
    sides = std::max(sides, 3);
    float h = height * 0.5f;
    // Side normals lean up by the slope of the mantle.
    float slope = height > 0.0f ? (bottom_radius - top_radius) / height : 0.0f;
    // Bottom radius 1, top radius 0 and height 2 give a slope of 0.5 and a normal of about (0.89,
    // 0.45).
    Vec2 n = glm::normalize(Vec2(1.0f, slope));
    auto m = lathe({{bottom_radius, -h, n.x, n.y}, {top_radius, h, n.x, n.y}}, sides);
    add_cap(*m, bottom_radius, -h, -1.0f, sides);
    // A pointed tip has no area to close.
    if (top_radius > 0.0f) add_cap(*m, top_radius, h, 1.0f, sides);
    fix_winding(*m);
    return m;
}

MeshPtr sphere(float radius, int rings, int segments) {
    rings = std::max(rings, 3);
    std::vector<Vec4> profile;
    for (int r = 0; r <= rings; ++r) {
        // Latitude from the south to the north pole; 12 rings step by 15 degrees and need 13
        // profile points. The cosine and sine serve as the normal directly.
        float a = -PI * 0.5f + PI * float(r) / float(rings);
        profile.push_back({std::cos(a) * radius, std::sin(a) * radius, std::cos(a), std::sin(a)});
    }
    auto m = lathe(profile, segments);
    fix_winding(*m);
    return m;
}

MeshPtr torus(float ring_radius, float tube_radius, int ring_segments, int tube_segments) {
    tube_segments = std::max(tube_segments, 3);
    std::vector<Vec4> profile;
    // The tube's first profile point is repeated at the end, which closes the tube and lets v
    // reach 1.
    for (int t = 0; t <= tube_segments; ++t) {
        float a = 2.0f * PI * float(t) / float(tube_segments);
        profile.push_back({ring_radius + std::cos(a) * tube_radius, std::sin(a) * tube_radius, std::cos(a),
                           std::sin(a)});
    }
    auto m = lathe(profile, ring_segments);
    fix_winding(*m);
    return m;
}

MeshPtr plane(Vec2 size, int subdivisions) {
    auto m = std::make_shared<Mesh>();
    int n = std::max(subdivisions, 1);
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            float u = float(i) / float(n), v = float(j) / float(n);
            m->vertices.push_back({{(u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v}});
        }
    }
    // Vertices per row, one more than the cells: 2 subdivisions make 9 vertices and 8 triangles.
    uint32_t row = uint32_t(n + 1);
    for (uint32_t j = 0; j < uint32_t(n); ++j) {
        for (uint32_t i = 0; i < uint32_t(n); ++i) {
            uint32_t a = j * row + i;
            m->indices.insert(m->indices.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
        }
    }
    fix_winding(*m);
    return m;
}

MeshPtr quad(Vec2 size) {
    auto m = std::make_shared<Mesh>();
    Vec2 h = size * 0.5f;
    add_quad(*m, {-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}, {0, 0, 1});
    fix_winding(*m);
    return m;
}

MeshPtr prism(const std::vector<Vec2>& outline, float height) {
    auto m = std::make_shared<Mesh>();
    size_t n = outline.size();
    // Fewer than three points enclose nothing; the result is an empty mesh, not null.
    if (n < 3) return m;
    // Walls, one flat quad per edge.
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % n];
        Vec2 e = b - a;
        // A repeated point makes an edge without length, whose normal could not be normalized.
        if (glm::dot(e, e) < 1e-12f) continue;
        // Counter-clockwise seen from above (+y) in x-z: outward normal of edge (ex, ez) is (ez, -ex)
        // when z grows towards the viewer; fix_winding sorts out the faces either way.
        Vec3 nrm = glm::normalize(Vec3(-e.y, 0.0f, e.x));
        add_quad(*m, {a.x, 0, a.y}, {b.x, 0, b.y}, {b.x, height, b.y}, {a.x, height, a.y}, nrm);
    }
    // Outward means away from the centroid; flip the wall normals when they point inside.
    Vec2 c(0.0f);
    for (Vec2 p : outline) c += p;
    c /= float(n);
    // Steps by whole quads, so this must run while the mesh holds nothing but walls, before the
    // caps are added.
    for (size_t v = 0; v + 3 < m->vertices.size(); v += 4) {
        Vec3 mid = (m->vertices[v].position + m->vertices[v + 1].position) * 0.5f;
        Vec3 out = mid - Vec3(c.x, 0.0f, c.y);
        if (glm::dot(out, m->vertices[v].normal) < 0.0f) {
            for (int k = 0; k < 4; ++k) m->vertices[v + k].normal = -m->vertices[v + k].normal;
        }
    }
    // Caps by ear clipping, so concave outlines work.
    std::vector<uint32_t> idx(n);
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        idx[i] = uint32_t(i);
        Vec2 a = outline[i], b = outline[(i + 1) % n];
        // Shoelace sum, twice the signed area. Just its sign is used, so the clipping below
        // accepts outlines in either direction: the unit square sums to 2, or to -2 when reversed.
        area += a.x * b.y - b.x * a.y;
    }
    float orient = area >= 0.0f ? 1.0f : -1.0f;
    std::vector<std::array<uint32_t, 3>> tris;
    auto cross2 = [](Vec2 a, Vec2 b, Vec2 c2) { return (b.x - a.x) * (c2.y - a.y) - (b.y - a.y) * (c2.x - a.x); };
    size_t guard = 0;
    // Each pass cuts one corner or stops; the guard is a second bound on the loop.
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            uint32_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            Vec2 a = outline[ia], b = outline[ib], cc = outline[ic];
            // Skips reflex corners and corners on a straight line, which cannot be ears.
            if (cross2(a, b, cc) * orient <= 0.0f) continue;
            bool inside = false;
            for (uint32_t k : idx) {
                if (k == ia || k == ib || k == ic) continue;
                Vec2 p = outline[k];
                // Strict comparisons: a corner lying exactly on an edge of the ear does not block
                // it.
                if (cross2(a, b, p) * orient > 0 && cross2(b, cc, p) * orient > 0 && cross2(cc, a, p) * orient > 0) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            tris.push_back({ia, ib, ic});
            // Cutting a corner changes its neighbours, so the scan starts again from the first
            // one.
            idx.erase(idx.begin() + long(i));
            clipped = true;
            break;
        }
        // No ear was found, for example because the corners left lie on one line; the triangles
        // cut so far are kept.
        if (!clipped) break;
    }
    if (idx.size() == 3) tris.push_back({idx[0], idx[1], idx[2]});
    // Both caps use the same triangles but separate vertices, as their normals are opposite;
    // fix_winding() reverses one of them.
    for (float y : {0.0f, height}) {
        Vec3 nrm(0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f);
        uint32_t base = uint32_t(m->vertices.size());
        for (Vec2 p : outline) m->vertices.push_back({{p.x, y, p.y}, nrm, {p.x, p.y}});
        for (auto& t : tris) m->indices.insert(m->indices.end(), {base + t[0], base + t[1], base + t[2]});
    }
    fix_winding(*m);
    return m;
}

MeshPtr triangles(const std::vector<Vec3>& points) {
    auto m = std::make_shared<Mesh>();
    // Leftover points are ignored: 7 points make two triangles.
    for (size_t i = 0; i + 2 < points.size(); i += 3) {
        Vec3 n = glm::cross(points[i + 1] - points[i], points[i + 2] - points[i]);
        // A triangle without area gets an upward normal instead of NaN.
        n = glm::dot(n, n) > 0.0f ? glm::normalize(n) : Vec3(0, 1, 0);
        uint32_t base = uint32_t(m->vertices.size());
        m->vertices.push_back({points[i], n, {0, 0}});
        m->vertices.push_back({points[i + 1], n, {1, 0}});
        m->vertices.push_back({points[i + 2], n, {0, 1}});
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2});
    }
    // No fix_winding() here: the normals come from the point order, so the caller's order alone
    // decides which side is the front.
    return m;
}

}  // namespace shapes

}  // namespace eld::engine
