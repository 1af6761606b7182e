#version 440
// The assistant orb: a soft glowing sphere whose rim ripples with the voice level.
// Modes: 0 idle, 1 listening, 2 speaking.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float width;
    float height;
    float time;
    float level;
    float mode;
    float pixelSize;
};

void main() {
    vec2 p = qt_TexCoord0 * 2.0 - 1.0;
    float r = length(p);
    float a = atan(p.y, p.x);
    float speed = mode > 1.5 ? 2.4 : (mode > 0.5 ? 1.6 : 0.6);
    float wobble = (0.012 + 0.04 * level) * sin(a * 5.0 + time * speed * 3.0)
                 + (0.010 + 0.03 * level) * sin(a * 3.0 - time * speed * 2.0);
    float radius = 0.62 + 0.12 * level + wobble;
    float aa = 2.0 / max(pixelSize, 1.0);
    float body = 1.0 - smoothstep(radius - aa, radius + aa, r);
    // The glow dies out before the square's edge, so that the square never shows on the page.
    float glow = exp(-6.0 * max(r - radius, 0.0)) * (0.35 + 0.5 * level) * (1.0 - smoothstep(0.8, 1.0, r));
    vec3 teal = vec3(0.06, 0.46, 0.43);
    vec3 mint = vec3(0.06, 0.69, 0.42);
    vec3 light = vec3(0.90, 0.96, 0.95);
    // Shaded by position, not by angle, so that the centre has no pinch point.
    float shade = clamp(0.5 + 0.35 * sin(p.x * 2.5 + time * speed) + 0.25 * cos(p.y * 2.0 - time * speed * 0.7), 0.0, 1.0);
    vec3 core = mix(teal, mint, shade);
    core = mix(core, light, smoothstep(0.55, 0.0, length(p - vec2(-0.2, -0.25))) * 0.6);
    // Premultiplied: the body over its glow, each colour weighted once by its own coverage.
    float glowAlpha = glow * (1.0 - body);
    vec3 color = core * body + mint * glowAlpha;
    float alpha = body + glowAlpha;
    fragColor = vec4(color, alpha) * qt_Opacity;
}
