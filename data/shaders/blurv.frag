#version 110
// Nine-tap gaussian blur along one axis; pixsize is one texel of the target.
uniform sampler2D blurred;
uniform float pixsize;

void main()
{
    vec2 centre = gl_TexCoord[0].st;
    vec2 offset = vec2(0.0, 1.0) * pixsize;
    vec4 sum = texture2D(blurred, centre) * 0.2270270270;
    sum += (texture2D(blurred, centre + offset) + texture2D(blurred, centre - offset)) * 0.1945945946;
    sum += (texture2D(blurred, centre + 2.0 * offset) + texture2D(blurred, centre - 2.0 * offset)) * 0.1216216216;
    sum += (texture2D(blurred, centre + 3.0 * offset) + texture2D(blurred, centre - 3.0 * offset)) * 0.0540540541;
    sum += (texture2D(blurred, centre + 4.0 * offset) + texture2D(blurred, centre - 4.0 * offset)) * 0.0162162162;
    gl_FragColor = vec4(sum.rgb, 1.0);
}
