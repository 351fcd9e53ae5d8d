#pragma once

namespace eld {

// The device side of the player's settings; the engine implements it, tests record the calls.
class SettingsTarget {
public:
    virtual ~SettingsTarget() = default;
    virtual void set_frame_rate_cap(int fps) = 0;
    // Scale of the 3D render target of the main window (1 = full resolution).
    virtual void set_render_scale(double scale) = 0;
    virtual void vibrate(int milliseconds) = 0;
};

}  // namespace eld
