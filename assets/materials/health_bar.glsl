// Health bar on a camera-facing quad: a dark frame, the filled part from the left in a colour that
// runs from red (almost dead) through yellow to green, and the empty part dim. The fill (0 to 1)
// arrives per instance in v_param.x, so every bar of the round draws in one call.
#ifdef FRAGMENT
void material(inout Surface s) {
    float fill = clamp(v_param.x, 0.0, 1.0);
    vec2 uv = v_uv;
    // Frame thickness in uv units: the quad is about seven times wider than high.
    float fx = 0.025;
    float fy = 0.18;
    bool frame = uv.x < fx || uv.x > 1.0 - fx || uv.y < fy || uv.y > 1.0 - fy;
    float x = (uv.x - fx) / (1.0 - 2.0 * fx);
    vec3 full = mix(vec3(1.0, 0.82, 0.15), vec3(0.3, 0.9, 0.25), smoothstep(0.45, 0.7, fill));
    vec3 col = mix(vec3(0.95, 0.2, 0.12), full, smoothstep(0.2, 0.35, fill));
    // A lighter upper half gives the bar some depth.
    col *= 0.8 + 0.35 * step(0.55, uv.y);
    vec3 empty = vec3(0.18, 0.06, 0.08);
    vec3 c = frame ? vec3(0.05, 0.03, 0.06) : (x <= fill ? col : empty);
    s.albedo = to_linear(c);
    s.alpha = 1.0;
}
#endif
