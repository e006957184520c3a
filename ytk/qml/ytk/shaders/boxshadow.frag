#version 440
// A soft rectangular shadow: the coverage fades in over `ramp` pixels from the
// item's edge on each axis; `spread` hardens it towards the middle.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;
    float ramp;
    float spread;
    vec4 color;
};

void main()
{
    vec2 d = (0.5 - abs(0.5 - qt_TexCoord0)) * size;
    vec2 a = smoothstep(vec2(0.0), vec2(ramp), d);
    float s = clamp((a.x * a.y - spread) / (1.0 - 2.0 * spread), 0.0, 1.0);
    fragColor = color * (qt_Opacity * s * s);
}
