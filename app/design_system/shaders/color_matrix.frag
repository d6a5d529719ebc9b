#version 440
// Passes a picture through a colour matrix (the feColorMatrix form without offsets): the
// straight colour (red, green, blue, alpha) is multiplied by `colorMatrix`, kept within 0..1
// and premultiplied again.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    mat4 colorMatrix;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 premultiplied = texture(source, qt_TexCoord0);
    vec4 straight = premultiplied.a > 0.0 ? vec4(premultiplied.rgb / premultiplied.a, premultiplied.a) : vec4(0.0);
    vec4 shifted = clamp(colorMatrix * straight, 0.0, 1.0);
    fragColor = vec4(shifted.rgb * shifted.a, shifted.a) * qt_Opacity;
}
