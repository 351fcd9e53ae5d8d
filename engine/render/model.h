#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/node.h"

namespace eld::engine {

// A glTF 2.0 model (single-file .glb) loaded once: meshes and materials shared by every copy made
// from it. Node names are kept ("Head", "Muzzle"), so views can find parts with Node::find.
class Model {
public:
    // From a content file. A missing or broken file gives nullptr and a logged problem; the caller
    // then builds its shape figure. Loaded models are cached by path for the run.
    static std::shared_ptr<Model> load(const std::string& path);
    // From the bytes of a .glb file; nullptr with the reason in *problem when they cannot be read.
    static std::shared_ptr<Model> from_glb(const std::string& bytes, const std::string& name, std::string* problem);

    // A new node tree of MeshNodes showing the model; the model's root transforms sit under it.
    std::unique_ptr<Node> instantiate() const;
    // Bounds of every mesh in model space (all node transforms applied).
    Aabb bounds() const;
    const std::string& name() const { return _name; }

private:
    struct Primitive {
        MeshPtr mesh;
        MaterialPtr material;
    };
    struct Part {
        std::string name;
        Vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
        std::vector<Primitive> primitives;
        std::vector<int> children;
    };
    void _build(const Part& part, Node& into) const;
    void _bounds(int index, const glm::mat4& parent, Aabb& box) const;

    std::string _name;
    std::vector<Part> _parts;
    std::vector<int> _roots;
    friend class ModelReader;
};

using ModelPtr = std::shared_ptr<Model>;

// Bounds of every mesh below root (root included), in root's own space through the full chain of
// transforms; empty when there is no mesh.
Aabb subtree_bounds(const Node& root);

}  // namespace eld::engine
