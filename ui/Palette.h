// The three brand colours, as sRGB components from 0 to 1 at full opacity.
#pragma once

struct Rgb {
    double red;
    double green;
    double blue;
};

inline constexpr Rgb gold { 0.93, 0.72, 0.32 };
inline constexpr Rgb goldLight { 1.0, 0.9, 0.6 };
inline constexpr Rgb crimson { 0.72, 0.06, 0.10 };
