// GLSL ES 3.00 sources of the renderer. Index: surface (lit, shadow), sky, particles, post.
#include "engine/render/shader_sources.h"

namespace eld::engine::shader_sources {

namespace {

// Must open the assembled source, because GLSL accepts #version only at the very start. Locations
// 0 to 2 are per-vertex data, 3 to 6 the columns of the instance matrix, 7 and 8 the instance's
// color and param; the code that sets up the attributes has to use the same numbers. The inputs
// are declared here so that a custom snippet pasted after this head can read them, and VERTEX lets
// the snippet tell which stage it is in.
const char* const SURFACE_VERTEX_HEAD = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_i0;
layout(location = 4) in vec4 a_i1;
layout(location = 5) in vec4 a_i2;
layout(location = 6) in vec4 a_i3;
layout(location = 7) in vec4 a_icolor;
layout(location = 8) in vec4 a_iparam;
uniform mat4 u_model;
uniform mat4 u_view_proj;
uniform mat4 u_light_vp;
uniform vec3 u_cam_right;
uniform vec3 u_cam_up;
uniform int u_billboard;
uniform float u_time;
out vec3 v_world_pos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_param;
out vec4 v_shadow_pos;
#define VERTEX
)";

// The instance matrix applies first, then u_model. A custom vertex() edits position and normal in
// local space, before either. Billboards keep the model's origin and its x and y scale but replace
// its rotation with the camera axes, and lp.z is dropped: with an x scale of 2, lp.x = 0.5 lands
// one unit along u_cam_right. Other normals use the inverse transpose, which keeps them
// perpendicular under uneven scale. The shadow pass projects with the light's matrix instead of
// the camera's.
const char* const SURFACE_VERTEX_MAIN = R"(
void main() {
    mat4 model = u_model * mat4(a_i0, a_i1, a_i2, a_i3);
    vec3 lp = a_position;
    vec3 ln = a_normal;
#ifdef CUSTOM_VERTEX
    vertex(lp, ln);
#endif
    vec3 wp;
    vec3 wn;
    if (u_billboard == 1) {
        vec3 origin = (model * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
        float sx = length(model[0].xyz);
        float sy = length(model[1].xyz);
        wp = origin + u_cam_right * lp.x * sx + u_cam_up * lp.y * sy;
        wn = normalize(cross(u_cam_right, u_cam_up));
    } else {
        wp = (model * vec4(lp, 1.0)).xyz;
        wn = normalize(transpose(inverse(mat3(model))) * ln);
    }
    v_world_pos = wp;
    v_normal = wn;
    v_uv = a_uv;
    v_color = a_icolor;
    v_param = a_iparam;
#ifdef SHADOW_PASS
    gl_Position = u_light_vp * vec4(wp, 1.0);
#else
    v_shadow_pos = u_light_vp * vec4(wp, 1.0);
    gl_Position = u_view_proj * vec4(wp, 1.0);
#endif
}
)";

// GLSL ES gives sampler2DShadow no default precision, so it is declared here. Surface is what a
// custom material() receives, already filled by main(). Both point light arrays hold 8 entries,
// the same bound as the loop in SURFACE_FRAGMENT_MAIN, and u_point_pos.w is the range. The sun and
// point light colors are used without to_linear(), so they must arrive linear, while albedo and
// sky colors are converted in the shader. to_linear() clamps first because pow() is undefined for
// a negative base.
const char* const SURFACE_FRAGMENT_HEAD = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 v_world_pos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_param;
in vec4 v_shadow_pos;
uniform vec4 u_albedo;
uniform float u_roughness;
uniform vec3 u_emission;
uniform float u_alpha_cut;
uniform int u_unshaded;
uniform int u_receive_shadows;
uniform int u_has_texture;
uniform sampler2D u_texture;
uniform int u_has_sun;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform int u_sun_shadow;
uniform sampler2DShadow u_shadow_map;
uniform float u_shadow_texel;
uniform int u_point_count;
uniform vec4 u_point_pos[8];
uniform vec3 u_point_color[8];
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_sky_ground;
uniform float u_ambient;
uniform vec3 u_cam_pos;
uniform float u_time;
struct Surface {
    vec3 albedo;
    float alpha;
    vec3 emission;
    float roughness;
    vec3 normal;
};
vec3 to_linear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
#define FRAGMENT
)";

// material() runs before the alpha cut, and the cut runs in both passes, so cut-out holes also
// appear in the shadow. shadow_factor() treats points outside the map as lit and averages nine
// taps; its bias grows from 1.5 texels facing the light to 4.5 at grazing angles, against
// self-shadowing. Roughness 1 gives a specular exponent of 2 and strength 0.04, roughness 0 gives
// 2048 and 0.54. Point light falloff is squared: at half the range 0.5 becomes 0.25, and it
// reaches zero exactly at the range. Emission is added to unshaded surfaces as well.
const char* const SURFACE_FRAGMENT_MAIN = R"(
#ifndef SHADOW_PASS
out vec4 o_color;
float shadow_factor(vec3 n, vec3 l) {
    if (u_sun_shadow == 0 || u_receive_shadows == 0) return 1.0;
    vec3 p = v_shadow_pos.xyz / v_shadow_pos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = u_shadow_texel * (1.5 + 3.0 * (1.0 - max(dot(n, l), 0.0)));
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            sum += texture(u_shadow_map, vec3(p.xy + vec2(x, y) * u_shadow_texel, p.z - bias));
        }
    }
    return sum / 9.0;
}
#endif

void main() {
    Surface s;
    s.albedo = to_linear(u_albedo.rgb * v_color.rgb);
    s.alpha = u_albedo.a * v_color.a;
    if (u_has_texture == 1) {
        vec4 t = texture(u_texture, v_uv);
        s.albedo *= to_linear(t.rgb);
        s.alpha *= t.a;
    }
    s.emission = u_emission;
    s.roughness = u_roughness;
    s.normal = normalize(gl_FrontFacing ? v_normal : -v_normal);
#ifdef CUSTOM_FRAGMENT
    material(s);
#endif
    if (u_alpha_cut > 0.0 && s.alpha < u_alpha_cut) discard;
#ifndef SHADOW_PASS
    vec3 col;
    if (u_unshaded == 1) {
        col = s.albedo;
    } else {
        vec3 n = normalize(s.normal);
        vec3 v = normalize(u_cam_pos - v_world_pos);
        float hemi = n.y * 0.5 + 0.5;
        vec3 sky = mix(to_linear(u_sky_horizon), to_linear(u_sky_top), 0.5);
        col = s.albedo * mix(to_linear(u_sky_ground), sky, hemi) * u_ambient;
        float shininess = exp2(10.0 * (1.0 - s.roughness) + 1.0);
        float spec_k = 0.04 + 0.5 * (1.0 - s.roughness) * (1.0 - s.roughness);
        if (u_has_sun == 1) {
            vec3 l = -u_sun_dir;
            float ndl = max(dot(n, l), 0.0);
            float sh = shadow_factor(n, l);
            vec3 h = normalize(l + v);
            float specular = pow(max(dot(n, h), 0.0), shininess) * spec_k * ndl;
            col += (s.albedo * ndl + vec3(specular)) * u_sun_color * sh;
        }
        for (int i = 0; i < 8; ++i) {
            if (i >= u_point_count) break;
            vec3 d = u_point_pos[i].xyz - v_world_pos;
            float dist = length(d);
            float att = clamp(1.0 - dist / u_point_pos[i].w, 0.0, 1.0);
            att *= att;
            vec3 l = d / max(dist, 1e-4);
            float ndl = max(dot(n, l), 0.0);
            vec3 h = normalize(l + v);
            float specular = pow(max(dot(n, h), 0.0), shininess) * spec_k * ndl;
            col += (s.albedo * ndl + vec3(specular)) * u_point_color[i] * att;
        }
    }
    col += s.emission;
    o_color = vec4(col, s.alpha);
#endif
}
)";

}  // namespace

// The defines go in before the snippet, so it can test SHADOW_PASS itself. With custom_vertex set,
// the snippet must define a vertex() that main() can call with position and normal; without it the
// snippet is left out of this stage, even when it is not empty.
std::string surface_vertex(const std::string& custom, bool custom_vertex, bool shadow) {
    std::string s = SURFACE_VERTEX_HEAD;
    if (shadow) s += "#define SHADOW_PASS\n";
    if (custom_vertex) {
        s += "#define CUSTOM_VERTEX\n";
        s += custom;
        s += "\n";
    }
    s += SURFACE_VERTEX_MAIN;
    return s;
}

// A snippet that is not empty must define material(), since main() then calls it in the shadow
// variant too, where its alpha can still decide the discard.
std::string surface_fragment(const std::string& custom, bool shadow) {
    std::string s = SURFACE_FRAGMENT_HEAD;
    if (shadow) s += "#define SHADOW_PASS\n";
    if (!custom.empty()) {
        s += "#define CUSTOM_FRAGMENT\n";
        s += custom;
        s += "\n";
    }
    s += SURFACE_FRAGMENT_MAIN;
    return s;
}

// Needs no vertex buffer: vertex IDs 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), one
// triangle that covers the screen. The view ray is the far point minus the near point, each
// divided by its own w, which holds for perspective and orthographic cameras alike. Depth comes
// out as exactly 1.0, so over a depth buffer cleared to 1.0 the depth test must accept equal
// values.
const char* const SKY_VERTEX = R"(#version 300 es
precision highp float;
uniform mat4 u_inv_view_proj;
out vec3 v_dir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far_p = u_inv_view_proj * vec4(p, 1.0, 1.0);
    vec4 near_p = u_inv_view_proj * vec4(p, -1.0, 1.0);
    v_dir = far_p.xyz / far_p.w - near_p.xyz / near_p.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Above the horizon u_curve bends the blend: at 0.5, d.y = 0.25 is already halfway to the top
// color. Below it the ground color is complete once -d.y reaches about 0.44, where sqrt(0.44) *
// 1.5 passes 1. u_sun_dir points the way the light travels, hence the minus, and must have unit
// length for the high powers to hold. Looking straight at the sun adds 4.12 times its color, and a
// black u_sun_color removes disc and halo.
const char* const SKY_FRAGMENT = R"(#version 300 es
precision highp float;
in vec3 v_dir;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_sky_ground;
uniform float u_curve;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
out vec4 o_color;
vec3 to_linear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
void main() {
    vec3 d = normalize(v_dir);
    vec3 col;
    if (d.y >= 0.0) {
        col = mix(to_linear(u_sky_horizon), to_linear(u_sky_top), pow(d.y, u_curve));
    } else {
        col = mix(to_linear(u_sky_horizon), to_linear(u_sky_ground), clamp(pow(-d.y, 0.5) * 1.5, 0.0, 1.0));
    }
    // A soft sun disc in the light's direction.
    float sun = max(dot(d, -u_sun_dir), 0.0);
    col += u_sun_color * (pow(sun, 600.0) * 4.0 + pow(sun, 12.0) * 0.12);
    o_color = vec4(col, 1.0);
}
)";

// Nothing is simulated or stored: each particle is recomputed from u_age, its instance ID and the
// seed. Births are spread over one lifetime: with 100 particles and a lifetime of 2, number 50
// starts at 1.0, so at u_age 3.5 it is in cycle 1 with age 0.5 and k 0.25. The cycle enters the
// hash, so every rebirth rolls new values. rnd() calls are order dependent; inserting one changes
// all later draws. Unborn or finished particles collapse to one point outside the clip volume.
// Gravity stays in world axes, and u_dir must not be zero.
const char* const PARTICLE_VERTEX = R"(#version 300 es
precision highp float;
precision highp int;
layout(location = 0) in vec2 a_corner;
uniform mat4 u_model;
uniform mat4 u_view_proj;
uniform vec3 u_cam_right;
uniform vec3 u_cam_up;
uniform float u_age;
uniform float u_lifetime;
uniform int u_amount;
uniform int u_one_shot;
uniform float u_radius;
uniform vec3 u_dir;
uniform float u_spread;
uniform vec2 u_speed;
uniform vec3 u_gravity;
uniform vec2 u_size;
uniform vec4 u_c0;
uniform vec4 u_c1;
uniform uint u_seed;
uniform vec3 u_box;
// x: one colour per particle, y: fade in and out, z: turbulence strength, w: its noise scale.
uniform vec4 u_look;
out vec4 v_color;
out vec2 v_uv;
uint hash(uint x) {
    x ^= x >> 16; x *= 0x7feb352du;
    x ^= x >> 15; x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}
float rnd(inout uint s) {
    s = hash(s);
    return float(s >> 8) / 16777216.0;
}
void main() {
    float offset = float(gl_InstanceID) / float(u_amount) * u_lifetime;
    float t = u_age - offset;
    float cycle = floor(t / u_lifetime);
    if (t < 0.0 || (u_one_shot == 1 && cycle > 0.0)) {
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        v_color = vec4(0.0);
        v_uv = vec2(0.0);
        return;
    }
    float age = t - cycle * u_lifetime;
    float k = age / u_lifetime;
    uint s = hash(uint(gl_InstanceID) * 747796405u + hash(uint(cycle) ^ u_seed));
    // Spawn point in a sphere.
    vec3 sp = vec3(rnd(s), rnd(s), rnd(s)) * 2.0 - 1.0;
    if (max(u_box.x, max(u_box.y, u_box.z)) > 0.0)
        sp *= u_box;
    else
        sp = normalize(sp + vec3(1e-4)) * u_radius * pow(rnd(s), 0.333);
    // Direction in a cone around u_dir.
    vec3 axis = normalize(u_dir);
    vec3 side = abs(axis.y) < 0.99 ? normalize(cross(axis, vec3(0.0, 1.0, 0.0))) : vec3(1.0, 0.0, 0.0);
    vec3 up2 = cross(side, axis);
    float phi = rnd(s) * 6.2831853;
    float theta = u_spread * sqrt(rnd(s));
    vec3 dir = axis * cos(theta) + (side * cos(phi) + up2 * sin(phi)) * sin(theta);
    float speed = mix(u_speed.x, u_speed.y, rnd(s));
    float pick = rnd(s);
    vec3 world = (u_model * vec4(sp, 1.0)).xyz + mat3(u_model) * dir * speed * age + 0.5 * u_gravity * age * age;
    if (u_look.z > 0.0) {
        // Drift along a field of slow waves that depends on where the particle is.
        vec3 q = world / max(u_look.w, 0.01);
        float ph = pick * 6.2831853;
        world += u_look.z * 0.25 * vec3(sin(q.z * 1.7 + age * 0.9 + ph) + sin(q.y * 2.3 + age * 0.5),
                                        0.5 * sin(q.x * 1.3 + age * 1.1 + ph),
                                        cos(q.x * 1.9 + age * 0.7 + ph) + sin(q.y * 1.1 + age * 0.6));
    }
    float size = mix(u_size.x, u_size.y, k);
    vec3 wp = world + (u_cam_right * a_corner.x + u_cam_up * a_corner.y) * size;
    v_color = mix(u_c0, u_c1, u_look.x > 0.5 ? pick : k);
    if (u_look.y > 0.5) v_color.a *= clamp(min(k / 0.15, (1.0 - k) / 0.15), 0.0, 1.0);
    v_uv = a_corner + 0.5;
    gl_Position = u_view_proj * vec4(wp, 1.0);
}
)";

// Shapes the quad into a soft disc: d is 0 at the center and 1 at the middle of an edge, alpha is
// full up to 0.3, and the corners vanish. Energy multiplies after the conversion to linear, so it
// scales light and may push the color above 1.
const char* const PARTICLE_FRAGMENT = R"(#version 300 es
precision highp float;
in vec4 v_color;
in vec2 v_uv;
uniform float u_energy;
out vec4 o_color;
void main() {
    float d = length(v_uv - 0.5) * 2.0;
    float a = v_color.a * (1.0 - smoothstep(0.3, 1.0, d));
    if (a <= 0.002) discard;
    vec3 c = pow(max(v_color.rgb, vec3(0.0)), vec3(2.2)) * u_energy;
    // Premultiplied: blended with (1, 1 - src alpha), or (1, 1) when additive.
    o_color = vec4(c * a, a);
}
)";

// The same three-vertex triangle as the sky, drawn without attributes. v_uv runs from 0 to 2 over
// the triangle, which puts 0 to 1 on the visible part.
const char* const POST_VERTEX = R"(#version 300 es
precision highp float;
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Averages four taps around the pixel, then subtracts the threshold from the brightest channel and
// scales all three alike, so the hue stays: brightness 3 with threshold 1 gives k = 2/3 and leaves
// 2. The 1e-4 floor avoids dividing by zero on black, and the cap of 50 keeps a single extreme
// pixel from flooding the blur.
const char* const BRIGHT_FRAGMENT = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D u_src;
uniform vec2 u_texel;
uniform float u_threshold;
out vec4 o_color;
void main() {
    vec3 c = vec3(0.0);
    c += texture(u_src, v_uv + u_texel * vec2(-0.5, -0.5)).rgb;
    c += texture(u_src, v_uv + u_texel * vec2(0.5, -0.5)).rgb;
    c += texture(u_src, v_uv + u_texel * vec2(-0.5, 0.5)).rgb;
    c += texture(u_src, v_uv + u_texel * vec2(0.5, 0.5)).rgb;
    c *= 0.25;
    float bright = max(max(c.r, c.g), c.b);
    float k = max(bright - u_threshold, 0.0) / max(bright, 1e-4);
    o_color = vec4(min(c * k, vec3(50.0)), 1.0);
}
)";

// The center weighs 4 and the four diagonal taps 1 each. The sum of 8 matches the divisor, so an
// even area keeps its brightness through any number of passes; change a weight and the divisor
// must follow.
const char* const DOWNSAMPLE_FRAGMENT = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D u_src;
uniform vec2 u_texel;
out vec4 o_color;
void main() {
    vec3 c = texture(u_src, v_uv).rgb * 4.0;
    c += texture(u_src, v_uv + u_texel * vec2(-1.0, -1.0)).rgb;
    c += texture(u_src, v_uv + u_texel * vec2(1.0, -1.0)).rgb;
    c += texture(u_src, v_uv + u_texel * vec2(-1.0, 1.0)).rgb;
    c += texture(u_src, v_uv + u_texel * vec2(1.0, 1.0)).rgb;
    o_color = vec4(c / 8.0, 1.0);
}
)";

// A 3x3 tent with weights 4 for the center, 2 for the sides and 1 for the corners, 16 in total, so
// brightness is preserved while blocky steps are smoothed out.
const char* const UPSAMPLE_FRAGMENT = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D u_src;
uniform vec2 u_texel;
out vec4 o_color;
void main() {
    vec3 c = texture(u_src, v_uv).rgb * 4.0;
    c += texture(u_src, v_uv + u_texel * vec2(-1.0, 0.0)).rgb * 2.0;
    c += texture(u_src, v_uv + u_texel * vec2(1.0, 0.0)).rgb * 2.0;
    c += texture(u_src, v_uv + u_texel * vec2(0.0, -1.0)).rgb * 2.0;
    c += texture(u_src, v_uv + u_texel * vec2(0.0, 1.0)).rgb * 2.0;
    c += texture(u_src, v_uv + u_texel * vec2(-1.0, -1.0)).rgb;
    c += texture(u_src, v_uv + u_texel * vec2(1.0, -1.0)).rgb;
    c += texture(u_src, v_uv + u_texel * vec2(-1.0, 1.0)).rgb;
    c += texture(u_src, v_uv + u_texel * vec2(1.0, 1.0)).rgb;
    o_color = vec4(c / 16.0, 1.0);
}
)";

const char* const COMPOSITE_FRAGMENT = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D u_scene;
uniform sampler2D u_glow;
uniform float u_glow_intensity;
uniform float u_exposure;
out vec4 o_color;
vec3 aces(vec3 x) {
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
    vec3 c = texture(u_scene, v_uv).rgb;
    c += texture(u_glow, v_uv).rgb * u_glow_intensity;
    c *= u_exposure;
    // Per channel, a bright glow runs every channel into 1 and turns white; past full brightness
    // the curve is taken on the brightest channel instead, which keeps the glow's hue.
    float m = max(max(c.r, c.g), max(c.b, 1e-4));
    vec3 kept = c * (aces(vec3(m)).r / m);
    c = mix(aces(c), kept, clamp(m - 1.0, 0.0, 1.0));
    o_color = vec4(pow(c, vec3(1.0 / 2.2)), 1.0);
}
)";

}  // namespace eld::engine::shader_sources
