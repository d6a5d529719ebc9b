#version 440
// The last pass of a square frosted surface: the blurred picture through the colour matrix
// (as color_matrix.frag does it), then `tint` laid over it the way a Rectangle of that colour
// would be blended on top. One pass instead of a saturated copy, a mask and a tint layer.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    mat4 colorMatrix;
    vec4 tint;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 premultiplied = texture(source, qt_TexCoord0);
    vec4 straight = premultiplied.a > 0.0 ? vec4(premultiplied.rgb / premultiplied.a, premultiplied.a) : vec4(0.0);
    vec4 shifted = clamp(colorMatrix * straight, 0.0, 1.0);
    vec4 frosted = vec4(shifted.rgb * shifted.a, shifted.a);
    // `tint` arrives premultiplied (a QML color property of a ShaderEffect is passed so).
    fragColor = (tint + frosted * (1.0 - tint.a)) * qt_Opacity;
}
