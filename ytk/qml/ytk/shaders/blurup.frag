#version 440
// Enlarges the two smallest levels with a tent of eight taps each and mixes
// them: bilinear enlargement alone would show the low resolution as a grid.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 fineTexel;
    vec2 coarseTexel;
    float coarseWeight;
};
layout(binding = 1) uniform sampler2D fine;
layout(binding = 2) uniform sampler2D coarse;

vec4 tent(sampler2D s, vec2 uv, vec2 t)
{
    vec4 sum = texture(s, uv + vec2(-t.x, 0.0)) + texture(s, uv + vec2(t.x, 0.0))
            + texture(s, uv + vec2(0.0, -t.y)) + texture(s, uv + vec2(0.0, t.y));
    vec2 h = 0.5 * t;
    sum += 2.0 * (texture(s, uv + vec2(-h.x, -h.y)) + texture(s, uv + vec2(h.x, -h.y))
            + texture(s, uv + vec2(-h.x, h.y)) + texture(s, uv + vec2(h.x, h.y)));
    return sum / 12.0;
}

void main()
{
    vec2 uv = qt_TexCoord0;
    fragColor = mix(tent(fine, uv, fineTexel), tent(coarse, uv, coarseTexel), coarseWeight)
            * qt_Opacity;
}
