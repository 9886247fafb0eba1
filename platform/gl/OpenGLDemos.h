// The OpenGL and GLU calls of the developer's demonstrations alone (stencil shadows,
// texture generation, quadrics, image scaling), kept apart from platform/gl/OpenGL.h so
// that the program's drawing code does not see them.
#pragma once

#include "platform/gl/OpenGL.h"

extern "C" {
// Stencil, colour mask, texture generation and the rest of the demonstrations' calls.
void glStencilFunc(GLenum func, GLint ref, GLuint mask);
void glStencilOp(GLenum fail, GLenum zfail, GLenum zpass);
void glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
void glTexGeni(GLenum coord, GLenum pname, GLint param);
void glNormal3d(GLdouble x, GLdouble y, GLdouble z);
void glVertex3d(GLdouble x, GLdouble y, GLdouble z);
void glColorMaterial(GLenum face, GLenum mode);
void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY, GLdouble centerZ,
               GLdouble upX, GLdouble upY, GLdouble upZ);
GLint gluScaleImage(GLenum format, GLsizei wIn, GLsizei hIn, GLenum typeIn, const void* dataIn, GLsizei wOut,
                    GLsizei hOut, GLenum typeOut, GLvoid* dataOut);
struct GLUquadric;
GLUquadric* gluNewQuadric();
void gluDeleteQuadric(GLUquadric* quad);
void gluSphere(GLUquadric* quad, GLdouble radius, GLint slices, GLint stacks);
void gluCylinder(GLUquadric* quad, GLdouble base, GLdouble top, GLdouble height, GLint slices, GLint stacks);
void gluDisk(GLUquadric* quad, GLdouble inner, GLdouble outer, GLint slices, GLint loops);
}

enum : GLenum {
    GL_FALSE = 0,
    GL_TRUE = 1,
    GL_ZERO = 0,
    GL_STENCIL_BUFFER_BIT = 0x00000400,
    GL_STENCIL_TEST = 0x0B90,
    GL_NEVER = 0x0200,
    GL_EQUAL = 0x0202,
    GL_ALWAYS = 0x0207,
    GL_KEEP = 0x1E00,
    GL_AMBIENT_AND_DIFFUSE = 0x1602,
    GL_S = 0x2000,
    GL_T = 0x2001,
    GL_TEXTURE_GEN_MODE = 0x2500,
    GL_SPHERE_MAP = 0x2402,
    GL_TEXTURE_GEN_S = 0x0C60,
    GL_TEXTURE_GEN_T = 0x0C61,
    GL_DECAL = 0x2101,
    GL_CLAMP = 0x2900,
    GL_PACK_ROW_LENGTH = 0x0D02,
    GL_PACK_SKIP_ROWS = 0x0D03,
    GL_PACK_SKIP_PIXELS = 0x0D04,
    GL_NEAREST_MIPMAP_LINEAR = 0x2702,
};
