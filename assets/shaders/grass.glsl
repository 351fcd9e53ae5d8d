// Grass clumps: blades run from the base colour at the foot to the tip colour at the top (the
// height level arrives in uv.y), the tips sway in the wind, and blades lie flat on cells whose mask
// pixel is black (towers, ruins) and everywhere while "flatten_all" is 1 (grid overlay shown).
// The mask is the material texture, one texel per cell; "map_size" is the map's width and depth.
uniform vec4 base_color;
uniform vec4 tip_color;
uniform vec4 map_size;
uniform vec4 flatten_all;
#ifdef VERTEX
uniform sampler2D u_texture;
void vertex(inout vec3 p, inout vec3 n) {
    vec3 origin = (u_model * mat4(a_i0, a_i1, a_i2, a_i3))[3].xyz;
    ivec2 size = textureSize(u_texture, 0);
    vec2 at = origin.xz / max(map_size.xy, vec2(0.001));
    ivec2 cell = clamp(ivec2(floor(at * vec2(size))), ivec2(0), size - ivec2(1));
    float open = texelFetch(u_texture, cell, 0).r;
    float keep = mix(0.06, 1.0, step(0.5, open)) * (1.0 - 0.94 * clamp(flatten_all.x, 0.0, 1.0));
    float h = clamp(a_uv.y, 0.0, 1.0);
    float phase = u_time * 1.6 + origin.x * 0.7 + origin.z * 0.45;
    float sway = (sin(phase) * 0.10 + sin(phase * 2.3 + origin.z) * 0.035) * h * h * keep;
    p.x += sway;
    p.z += sway * 0.5;
    p.y *= keep;
}
#endif
#ifdef FRAGMENT
void material(inout Surface s) {
    float h = clamp(v_uv.y, 0.0, 1.0);
    vec3 c = mix(base_color.rgb, tip_color.rgb, h * h * (3.0 - 2.0 * h)) * v_color.rgb;
    s.albedo = to_linear(c);
    s.alpha = 1.0;
    s.roughness = 0.8;
}
#endif
