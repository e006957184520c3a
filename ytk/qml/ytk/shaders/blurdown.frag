#version 440
// Halves the source: a 2x2 box at the output pixel and four more around it,
// the middle weighted four times.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 texel;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec2 uv = qt_TexCoord0;
    vec4 sum = texture(source, uv) * 4.0;
    sum += texture(source, uv - texel);
    sum += texture(source, uv + texel);
    sum += texture(source, uv + vec2(texel.x, -texel.y));
    sum += texture(source, uv - vec2(texel.x, -texel.y));
    fragColor = sum * (qt_Opacity / 8.0);
}
