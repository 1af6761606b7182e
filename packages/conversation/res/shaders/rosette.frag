#version 440
// Cuts an item's layer to a rosette: a 22-point star whose notches reach in a tenth of the
// radius, its points and notches slightly rounded, antialiased over a pixel. An agent's picture
// in the conversation list is drawn in it.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float pixelSize;
};
layout(binding = 1) uniform sampler2D source;

const float kPoints = 22.0;
const float kDepth = 0.1;
const float kPi = 3.14159265358979;

void main() {
    vec2 p = (qt_TexCoord0 - vec2(0.5)) * pixelSize;
    float radius = pixelSize * 0.5;
    float turn = fract(atan(p.y, p.x) / (2.0 * kPi) * kPoints);
    // 0 at a point, 1 at a notch: a straight zigzag, rounded at both ends by the cosine's share.
    float zigzag = 1.0 - abs(turn * 2.0 - 1.0);
    float wave = 0.5 - 0.5 * cos(turn * 2.0 * kPi);
    float inward = mix(zigzag, wave, 0.35);
    float edge = radius * (1.0 - kDepth * inward) - 0.5;
    float coverage = clamp(edge - length(p) + 0.5, 0.0, 1.0);
    fragColor = texture(source, qt_TexCoord0) * coverage * qt_Opacity;
}
