// Power bar on a camera-facing quad: the charge of the tower's super shot fills it from the left in
// light cyan; when full it turns gold and pulses. The fill (0 to 1) arrives per instance in v_param.x.
#ifdef FRAGMENT
void material(inout Surface s) {
    float fill = clamp(v_param.x, 0.0, 1.0);
    vec2 uv = v_uv;
    float fx = 0.025;
    float fy = 0.2;
    bool frame = uv.x < fx || uv.x > 1.0 - fx || uv.y < fy || uv.y > 1.0 - fy;
    float x = (uv.x - fx) / (1.0 - 2.0 * fx);
    vec3 col = vec3(0.45, 0.9, 1.0);
    if (fill >= 0.999) col = vec3(1.0, 0.85, 0.3) * (0.85 + 0.25 * sin(u_time * 8.0));
    vec3 c = frame ? vec3(0.04, 0.04, 0.08) : (x <= fill ? col : vec3(0.06, 0.1, 0.16));
    s.albedo = to_linear(c);
    s.alpha = 1.0;
    if (!frame && x <= fill) s.emission = to_linear(col) * 0.4;
}
#endif
