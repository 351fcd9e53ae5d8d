/*
 * Parses a binary glTF file with tinygltf into a flat array of parts plus a list of root indices,
 * and copies that into node trees on demand. Model::load fetches the bytes and caches the result,
 * from_glb parses them, and ModelReader::read converts materials, then meshes, then nodes, since
 * each stage refers to the one before by index. instantiate and bounds walk the parts recursively
 * from the roots; this ends because read refuses a graph that reaches a node twice. Trees made
 * from one model share its meshes and materials through shared pointers. subtree_bounds does the
 * same measuring on live nodes.
 */
#include "engine/render/model.h"

#include <cstring>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include <glm/gtc/type_ptr.hpp>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NOEXCEPTION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

#include "engine/core/content_overlay.h"
#include "engine/render/gl_context.h"
#include "engine/render/image_io.h"
#include "engine/render/mesh_node.h"
#include "engine/render/texture.h"

namespace eld::engine {

namespace {

// Embedded images decode through our own image reader; external image files are not followed.
bool load_image(tinygltf::Image* image, const int, std::string* err, std::string*, int, int,
                const unsigned char* bytes, int size, void*) {
    Image img;
    if (!decode_image(std::string(reinterpret_cast<const char*>(bytes), size_t(size)), &img)) {
        if (err) *err += "image cannot be decoded; ";
        return true;  // the model still loads, the material goes without texture
    }
    image->width = img.width;
    image->height = img.height;
    // The image is described as four 8-bit channels whatever the source held, to match the rgba
    // buffer moved in below.
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image = std::move(img.rgba);
    return true;
}

// Reads element i of a float accessor with n components; false when the accessor is unusable.
bool read_floats(const tinygltf::Model& m, int accessor, size_t i, int n, float* out) {
    // Indices come straight from the file, so each link from accessor to buffer view to buffer is
    // range-checked before it is followed. On failure out is left untouched, which lets read()
    // write a default first and ignore the result for normals and uvs.
    if (accessor < 0 || size_t(accessor) >= m.accessors.size()) return false;
    const auto& acc = m.accessors[size_t(accessor)];
    if (acc.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || i >= acc.count) return false;
    if (acc.bufferView < 0 || size_t(acc.bufferView) >= m.bufferViews.size()) return false;
    const auto& view = m.bufferViews[size_t(acc.bufferView)];
    if (view.buffer < 0 || size_t(view.buffer) >= m.buffers.size()) return false;
    const auto& buf = m.buffers[size_t(view.buffer)].data;
    // Interleaved data has a stride larger than one element: position and normal stored together
    // give 24 bytes, so element 2 starts 48 bytes in. Without a positive stride the elements are
    // taken as packed, 12 bytes for three floats.
    size_t stride = acc.ByteStride(view) > 0 ? size_t(acc.ByteStride(view)) : size_t(n) * 4;
    size_t at = view.byteOffset + acc.byteOffset + i * stride;
    // The whole element has to fit, not just its first byte: three floats at offset 96 need a
    // buffer of at least 108 bytes.
    if (at + size_t(n) * 4 > buf.size()) return false;
    std::memcpy(out, buf.data() + at, size_t(n) * 4);
    return true;
}

// Reads element i of an index accessor and widens it to 32 bits. Unlike read_floats it takes the
// accessor number as already in range; read() checks that before its loop.
bool read_index(const tinygltf::Model& m, int accessor, size_t i, uint32_t* out) {
    const auto& acc = m.accessors[size_t(accessor)];
    if (acc.bufferView < 0 || size_t(acc.bufferView) >= m.bufferViews.size() || i >= acc.count) return false;
    const auto& view = m.bufferViews[size_t(acc.bufferView)];
    if (view.buffer < 0 || size_t(view.buffer) >= m.buffers.size()) return false;
    const auto& buf = m.buffers[size_t(view.buffer)].data;
    // The component type gives the element size in bytes; 0 marks a type that cannot be an index
    // and is refused below.
    int size = acc.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
               : acc.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
               : acc.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                             : 0;
    if (size == 0) return false;
    size_t stride = acc.ByteStride(view) > 0 ? size_t(acc.ByteStride(view)) : size_t(size);
    size_t at = view.byteOffset + acc.byteOffset + i * stride;
    if (at + size_t(size) > buf.size()) return false;
    uint32_t v = 0;
    if (size == 1) v = buf[at];
    // Low byte first, as glTF stores it: the bytes 0x34, 0x12 give 0x1234.
    if (size == 2) v = uint32_t(buf[at]) | uint32_t(buf[at + 1]) << 8;
    // Copied rather than cast, because the offset need not be aligned for a 32-bit read.
    if (size == 4) std::memcpy(&v, buf.data() + at, 4);
    *out = v;
    return true;
}

}  // namespace

// Turns a parsed glTF document into Model parts.
class ModelReader {
public:
    // Fills out stage by stage. When it returns false, out may already hold parts, so the caller
    // has to drop it, as from_glb does.
    static bool read(const tinygltf::Model& g, Model& out, std::string* problem) {
        std::vector<MaterialPtr> materials;
        for (const auto& gm : g.materials) {
            const auto& f = gm.pbrMetallicRoughness.baseColorFactor;
            auto mat = make_material(Color(float(f[0]), float(f[1]), float(f[2]), float(f[3])),
                                     float(gm.pbrMetallicRoughness.roughnessFactor));
            const auto& e = gm.emissiveFactor;
            // A black emissive factor leaves the emission values from make_material as they are.
            if (e.size() == 3 && (e[0] > 0 || e[1] > 0 || e[2] > 0)) {
                mat->emission = Color(float(e[0]), float(e[1]), float(e[2]), 1.0f);
                mat->emission_energy = 1.0f;
            }
            // glTF's third mode, OPAQUE, matches neither test and changes nothing.
            if (gm.alphaMode == "BLEND") mat->transparent = true;
            if (gm.alphaMode == "MASK") mat->alpha_cut = float(gm.alphaCutoff);
            mat->double_sided = gm.doubleSided;
            // A texture is reached in two hops, texture to source image. An image that load_image
            // could not decode arrives here without pixels, and the material then stays
            // untextured.
            int tex = gm.pbrMetallicRoughness.baseColorTexture.index;
            if (tex >= 0 && size_t(tex) < g.textures.size()) {
                int src = g.textures[size_t(tex)].source;
                if (src >= 0 && size_t(src) < g.images.size() && !g.images[size_t(src)].image.empty()) {
                    const auto& im = g.images[size_t(src)];
                    mat->texture = Texture::from_pixels(im.width, im.height, im.image);
                }
            }
            // One entry is pushed for each glTF material, so the index a primitive names can be
            // used on this vector directly.
            materials.push_back(mat);
        }
        // Holds one entry per glTF mesh, even an empty one when all its primitives are skipped;
        // otherwise the mesh numbers in the nodes would shift.
        std::vector<std::vector<Model::Primitive>> meshes;
        for (const auto& gmesh : g.meshes) {
            std::vector<Model::Primitive> prims;
            for (const auto& p : gmesh.primitives) {
                // glTF treats a missing mode as triangles, so the unset value -1 is accepted too.
                // Strips, fans, lines and points are skipped without failing the model.
                if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) continue;
                auto pos = p.attributes.find("POSITION");
                if (pos == p.attributes.end()) continue;
                auto mesh = std::make_shared<Mesh>();
                size_t count = g.accessors[size_t(pos->second)].count;
                auto nrm = p.attributes.find("NORMAL");
                auto uv = p.attributes.find("TEXCOORD_0");
                mesh->vertices.resize(count);
                for (size_t i = 0; i < count; ++i) {
                    Mesh::Vertex& v = mesh->vertices[i];
                    // Unreadable positions reject the whole model, whereas normals and uvs below
                    // fall back to defaults.
                    if (!read_floats(g, pos->second, i, 3, glm::value_ptr(v.position))) {
                        if (problem) *problem = "bad POSITION data";
                        return false;
                    }
                    // The default goes in before the read, because a failed read_floats leaves it
                    // standing.
                    v.normal = Vec3(0, 1, 0);
                    if (nrm != p.attributes.end()) read_floats(g, nrm->second, i, 3, glm::value_ptr(v.normal));
                    v.uv = Vec2(0.0f);
                    if (uv != p.attributes.end()) read_floats(g, uv->second, i, 2, glm::value_ptr(v.uv));
                }
                if (p.indices >= 0 && size_t(p.indices) < g.accessors.size()) {
                    size_t n = g.accessors[size_t(p.indices)].count;
                    mesh->indices.resize(n);
                    for (size_t i = 0; i < n; ++i) {
                        // Each index is checked against the vertex count here, so _flat_normals
                        // can look vertices up without checks of its own.
                        if (!read_index(g, p.indices, i, &mesh->indices[i]) || mesh->indices[i] >= count) {
                            if (problem) *problem = "bad index data";
                            return false;
                        }
                    }
                } else {
                    // A primitive without indices uses its vertices in stored order, so 0, 1, 2
                    // and so on are written out and later code deals with indexed meshes only.
                    for (uint32_t i = 0; i < uint32_t(count); ++i) mesh->indices.push_back(i);
                }
                // Integer division drops an incomplete last triangle: 8 indices become 6.
                mesh->indices.resize(mesh->indices.size() / 3 * 3);
                // Runs after the index list is complete and trimmed, since it rebuilds both
                // vertices and indices from it.
                if (nrm == p.attributes.end()) _flat_normals(*mesh);
                MaterialPtr mat = p.material >= 0 && size_t(p.material) < materials.size()
                                      ? materials[size_t(p.material)]
                                      : make_material(Color(0.8f, 0.8f, 0.8f, 1.0f));
                prims.push_back({mesh, mat});
            }
            meshes.push_back(std::move(prims));
        }
        // Parts are appended in node order, one per node, so a glTF node number is also an index
        // into _parts; children and _roots depend on this.
        for (const auto& gn : g.nodes) {
            Model::Part part;
            part.name = gn.name;
            if (gn.matrix.size() == 16) {
                glm::mat4 m = glm::make_mat4(gn.matrix.data());
                part.position = Vec3(m[3]);
                // The length of each basis column is the scale, and dividing it out leaves a pure
                // rotation. Columns (0,0,-2), (0,2,0), (2,0,0) give scale 2 on each axis and a
                // quarter turn about y.
                part.scale = Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
                glm::mat3 r(Vec3(m[0]) / part.scale.x, Vec3(m[1]) / part.scale.y, Vec3(m[2]) / part.scale.z);
                part.rotation = glm::quat_cast(r);
            } else {
                if (gn.translation.size() == 3) part.position = Vec3(gn.translation[0], gn.translation[1], gn.translation[2]);
                if (gn.rotation.size() == 4) {
                    // glTF stores a quaternion as x, y, z, w, while this constructor takes w
                    // first.
                    part.rotation = glm::quat(float(gn.rotation[3]), float(gn.rotation[0]), float(gn.rotation[1]),
                                              float(gn.rotation[2]));
                }
                if (gn.scale.size() == 3) part.scale = Vec3(gn.scale[0], gn.scale[1], gn.scale[2]);
            }
            // Copies shared pointers, not geometry, so two nodes naming the same mesh draw the
            // same Mesh object.
            if (gn.mesh >= 0 && size_t(gn.mesh) < meshes.size()) part.primitives = meshes[size_t(gn.mesh)];
            for (int c : gn.children) {
                // Child numbers out of range are dropped here, so the recursive walks can index
                // _parts without checking.
                if (c >= 0 && size_t(c) < g.nodes.size()) part.children.push_back(c);
            }
            out._parts.push_back(std::move(part));
        }
        // Without a default scene the first one is used.
        int scene = g.defaultScene >= 0 ? g.defaultScene : 0;
        if (size_t(scene) < g.scenes.size()) {
            for (int n : g.scenes[size_t(scene)].nodes) {
                if (n >= 0 && size_t(n) < out._parts.size()) out._roots.push_back(n);
            }
        }
        // When no scene names a usable node, the tree under the first node stands in for it.
        if (out._roots.empty() && !out._parts.empty()) out._roots.push_back(0);
        // A node listed as its own descendant would recurse forever; refuse such a file.
        std::vector<int> seen(out._parts.size(), 0);
        std::vector<int> stack(out._roots);
        while (!stack.empty()) {
            int n = stack.back();
            stack.pop_back();
            // The counter rises on each visit, so arriving a second time means a loop or a node
            // with two parents. With 0 -> 1 -> 0 the walk pops 0, then 1, then 0 again and
            // refuses. Nodes not reachable from the roots are not checked, and the recursive walks
            // do not reach them either.
            if (seen[size_t(n)]++) {
                if (problem) *problem = "node graph has a cycle or shared node";
                return false;
            }
            for (int c : out._parts[size_t(n)].children) stack.push_back(c);
        }
        return true;
    }

private:
    // Gives each triangle three vertices of its own, since a shared vertex can hold only one
    // normal. A quad with 4 vertices and 6 indices becomes 6 vertices and 6 indices.
    static void _flat_normals(Mesh& m) {
        std::vector<Mesh::Vertex> flat;
        std::vector<uint32_t> idx;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            Mesh::Vertex a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], c = m.vertices[m.indices[i + 2]];
            // The cross product of two edges points to the side from which the corners run
            // counter-clockwise: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
            Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            // A triangle without area has a zero cross product, which cannot be normalized; it
            // gets the up direction.
            n = glm::dot(n, n) > 0.0f ? glm::normalize(n) : Vec3(0, 1, 0);
            a.normal = b.normal = c.normal = n;
            for (const auto& v : {a, b, c}) {
                // The size is read before the push, so it is the position v is about to take.
                idx.push_back(uint32_t(flat.size()));
                flat.push_back(v);
            }
        }
        m.vertices = std::move(flat);
        m.indices = std::move(idx);
    }
};

std::shared_ptr<Model> Model::from_glb(const std::string& bytes, const std::string& name, std::string* problem) {
    tinygltf::TinyGLTF loader;
    // Has to be set before parsing, because tinygltf decodes embedded images during the load and
    // its built-in decoder is compiled out above.
    loader.SetImageLoader(&load_image, nullptr);
    tinygltf::Model g;
    std::string err, warn;
    bool ok = loader.LoadBinaryFromMemory(&g, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                          unsigned(bytes.size()), "");
    if (!ok) {
        if (problem) *problem = err.empty() ? "not a glTF binary file" : err;
        return nullptr;
    }
    auto model = std::make_shared<Model>();
    model->_name = name;
    // A half-filled model is released here and does not reach the caller.
    if (!ModelReader::read(g, *model, problem)) return nullptr;
    return model;
}

// Only successes are cached: a missing or broken file is read and reported again on each call. The
// cache owns a reference, so a loaded model outlives the nodes made from it.
std::shared_ptr<Model> Model::load(const std::string& path) {
    static std::map<std::string, std::shared_ptr<Model>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto bytes = content().read(path);
    if (!bytes) {
        render_problem(path, "model file missing");
        return nullptr;
    }
    std::string problem;
    auto model = from_glb(*bytes, path, &problem);
    if (!model) {
        render_problem(path, "model cannot be read: " + problem);
        return nullptr;
    }
    cache[path] = model;
    return model;
}

// Copies the part's transform onto into and hangs its primitives below as MeshNodes with identity
// transforms, so they are placed by the part alone. Child parts get a plain node each and recurse.
void Model::_build(const Part& part, Node& into) const {
    into.name = part.name;
    into.position = part.position;
    into.rotation = part.rotation;
    into.scale = part.scale;
    for (const Primitive& p : part.primitives) into.add<MeshNode>(p.mesh, p.material);
    for (int c : part.children) _build(_parts[size_t(c)], *into.add<Node>());
}

// The extra root keeps an identity transform, so a caller can place the copy without overwriting
// the transforms of the model's own roots.
std::unique_ptr<Node> Model::instantiate() const {
    auto root = std::make_unique<Node>();
    root->name = _name;
    for (int r : _roots) _build(_parts[size_t(r)], *root->add<Node>());
    return root;
}

void Model::_bounds(int index, const glm::mat4& parent, Aabb& box) const {
    const Part& p = _parts[size_t(index)];
    // Uses the same translate, rotate, scale order as Node::local_transform, so these bounds agree
    // with an instantiated tree.
    glm::mat4 m = parent * glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(p.rotation) *
                  glm::scale(glm::mat4(1.0f), p.scale);
    for (const Primitive& prim : p.primitives) {
        // Transforms each vertex rather than the corners of a mesh box, which keeps the result
        // tight under rotation at a cost that grows with the vertex count.
        for (const auto& v : prim.mesh->vertices) box.add(Vec3(m * Vec4(v.position, 1.0f)));
    }
    for (int c : p.children) _bounds(c, m, box);
}

Aabb Model::bounds() const {
    Aabb box;
    for (int r : _roots) _bounds(r, glm::mat4(1.0f), box);
    return box;
}

namespace {
// to_root already includes n's own transform; each step down multiplies the child's local
// transform on the right. Visibility is not consulted, so hidden meshes count as well.
void subtree(const Node& n, const glm::mat4& to_root, Aabb& box) {
    if (const auto* mn = dynamic_cast<const MeshNode*>(&n); mn && mn->mesh) {
        for (const auto& v : mn->mesh->vertices) box.add(Vec3(to_root * Vec4(v.position, 1.0f)));
    }
    for (const auto& c : n.children()) subtree(*c, to_root * c->local_transform(), box);
}
}  // namespace

Aabb subtree_bounds(const Node& root) {
    Aabb box;
    // Starting from identity leaves root's own position, rotation and scale out of the result.
    subtree(root, glm::mat4(1.0f), box);
    return box;
}

}  // namespace eld::engine
