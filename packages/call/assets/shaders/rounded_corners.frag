#version 440
// Cuts an item's layer to a rectangle with round corners (antialiased by a pixel): a video in a
// card would otherwise draw over the card's corners.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float width;
    float height;
    float radius;
};
layout(binding = 1) uniform sampler2D source;

void main() {
    vec2 size = vec2(width, height);
    vec2 halfSize = size * 0.5;
    vec2 corner = abs(qt_TexCoord0 * size - halfSize) - (halfSize - vec2(radius));
    float outside = length(max(corner, 0.0)) - radius;
    float coverage = clamp(0.5 - outside, 0.0, 1.0);
    fragColor = texture(source, qt_TexCoord0) * coverage * qt_Opacity;
}
