#version 110
// Keeps the bright parts of the scene: what lies below the threshold goes
// dark, what lies above it keeps its colour.
uniform sampler2D tex;

void main()
{
    vec4 colour = texture2D(tex, gl_TexCoord[0].st);
    float brightness = max(colour.r, max(colour.g, colour.b));
    float keep = smoothstep(0.6, 1.0, brightness);
    gl_FragColor = vec4(colour.rgb * keep, 1.0);
}
