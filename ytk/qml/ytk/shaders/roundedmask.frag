#version 440
// The source clipped to a rectangle with rounded corners, its edge smoothed
// over one pixel.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;
    float radius;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    float r = min(radius, 0.5 * min(size.x, size.y));
    vec2 q = abs((qt_TexCoord0 - 0.5) * size) - (0.5 * size - r);
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    fragColor = texture(source, qt_TexCoord0) * (qt_Opacity * clamp(0.5 - dist, 0.0, 1.0));
}
