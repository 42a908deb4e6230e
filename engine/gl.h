// The one place that pulls in the GL headers. The extension entry points are
// globals named like the entry points themselves (see glow.h), so the
// prototypes of glext.h must stay switched off everywhere.
#pragma once
#ifdef GL_GLEXT_PROTOTYPES
#error "GL_GLEXT_PROTOTYPES must not be defined: the glow keeps its own entry-point pointers"
#endif
#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
