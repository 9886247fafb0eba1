// The OpenGL and GLU calls the program draws with, declared with plain types so that the
// program's folders never include a GL header. The library is Mesa's (through glvnd);
// these are its C entry points under their own names.
#pragma once

#include "platform/gl/AGL.h"

// Gives callers the scalar types, C prototypes and constants for drawing with fixed-function GL
// and GLU. The calls act on the context current on the calling thread, so aglSetCurrentContext
// comes first. State set by one call, such as a matrix, a bound texture or an unpack setting,
// stays in force for later ones. Failures are mostly silent and wait for glGetError. A source that
// has already included Mesa's own header cannot include this one, because that header's macros
// would replace the enumerator names below with numbers.
typedef float GLfloat;
typedef double GLdouble;
typedef unsigned char GLubyte;
typedef void GLvoid;
// Repeats the typedef in AGL.h, which C++ allows as long as both name the same type.
typedef int GLsizei;
typedef unsigned int GLbitfield;
typedef float GLclampf;
typedef double GLclampd;
typedef short GLshort;

extern "C" {
// Until glEnd, only calls that supply vertices and their attributes are legal; even glGetError is
// an error there.
void glBegin(GLenum mode);
void glEnd();
void glVertex2f(GLfloat x, GLfloat y);
void glVertex3f(GLfloat x, GLfloat y, GLfloat z);
void glVertex3fv(const GLfloat* v);
void glTexCoord2f(GLfloat s, GLfloat t);
void glColor3f(GLfloat r, GLfloat g, GLfloat b);
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
// Bytes map 0..255 onto 0..1, so 128 becomes about 0.502; alpha is set to 1.
void glColor3ub(GLubyte r, GLubyte g, GLubyte b);
void glNormal3f(GLfloat x, GLfloat y, GLfloat z);
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a);
void glClear(GLbitfield mask);
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
// Chooses the stack that the matrix calls below change, and stays chosen until the next call.
void glMatrixMode(GLenum mode);
void glLoadIdentity();
void glPushMatrix();
void glPopMatrix();
// Multiplies the current matrix instead of replacing it, so without glLoadIdentity first, repeated
// calls accumulate.
void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f);
void glScalef(GLfloat x, GLfloat y, GLfloat z);
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void glTranslatef(GLfloat x, GLfloat y, GLfloat z);
// Sixteen floats, column by column: a translation sits in elements 12, 13 and 14.
void glMultMatrixf(const GLfloat* m);
void glLoadMatrixf(const GLfloat* m);
void glEnable(GLenum cap);
void glDisable(GLenum cap);
GLboolean glIsEnabled(GLenum cap);
void glPolygonMode(GLenum face, GLenum mode);
void glBlendFunc(GLenum sfactor, GLenum dfactor);
void glGenTextures(GLsizei n, GLuint* textures);
void glDeleteTextures(GLsizei n, const GLuint* textures);
GLboolean glIsTexture(GLuint texture);
void glBindTexture(GLenum target, GLuint texture);
void glTexParameteri(GLenum target, GLenum pname, GLint param);
void glTexEnvi(GLenum target, GLenum pname, GLint param);
// Null pixels allocate the image with undefined contents. Otherwise the rows are read according to
// the unpack settings of glPixelStorei.
void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
    GLenum format, GLenum type, const void* pixels);
void glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
    GLenum type, const void* pixels);
void glGetTexLevelParameteriv(GLenum target, GLint level, GLenum pname, GLint* params);
void glPixelStorei(GLenum pname, GLint param);
// Rows arrive bottom first, and the call waits until earlier drawing is done.
void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels);
void glReadBuffer(GLenum mode);
void glFlush();
void glFinish();
// Returns one recorded error and clears it; GL_NO_ERROR means none was waiting.
GLenum glGetError();
void glGetIntegerv(GLenum pname, GLint* params);
void glGetFloatv(GLenum pname, GLfloat* params);
const GLubyte* glGetString(GLenum name);
// Returns the first of `range` consecutive names, or 0 when it cannot reserve them.
GLuint glGenLists(GLsizei range);
void glDeleteLists(GLuint list, GLsizei range);
void glNewList(GLuint list, GLenum mode);
void glEndList();
void glCallList(GLuint list);
void glCallLists(GLsizei n, GLenum type, const void* lists);
// Added to every value glCallLists reads. If aglUseFont made lists with first 32 and base 1000,
// 'A' (65) is list 1033, so a list base of 968 lets the text's own bytes select the lists.
void glListBase(GLuint base);
GLboolean glIsList(GLuint list);
void glBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,
    const GLubyte* bitmap);
// The point goes through the current matrices. If it falls outside the view volume, glBitmap draws
// nothing until a valid position is set.
void glRasterPos2f(GLfloat x, GLfloat y);
void glRasterPos2i(GLint x, GLint y);
// Must be called before glRenderMode enters GL_FEEDBACK. The glRenderMode call that leaves
// feedback returns the number of floats written, or a negative number if the buffer was too small.
void glFeedbackBuffer(GLsizei size, GLenum type, GLfloat* buffer);
GLint glRenderMode(GLenum mode);
void glPassThrough(GLfloat token);
void glMap1f(GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order, const GLfloat* points);
// Strides count floats, not bytes, and an order is the degree plus one. A bicubic patch of packed
// x, y, z points has ustride 3, uorder 4, vstride 12 and vorder 4: 48 floats.
void glMap2f(GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder, GLfloat v1, GLfloat v2,
    GLint vstride, GLint vorder, const GLfloat* points);
void glMapGrid1f(GLint un, GLfloat u1, GLfloat u2);
void glMapGrid2f(GLint un, GLfloat u1, GLfloat u2, GLint vn, GLfloat v1, GLfloat v2);
void glEvalMesh2(GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2);
void glVertex2fv(const GLfloat* v);
void glVertexAttrib1f(GLuint index, GLfloat x);
void glVertexAttrib3fv(GLuint index, const GLfloat* v);
void glCopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width, GLsizei height,
    GLint border);
void glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width,
    GLsizei height);
void glEvalMesh1(GLenum mode, GLint i1, GLint i2);
void glEvalCoord1f(GLfloat u);
void glLineWidth(GLfloat width);
void glPointSize(GLfloat size);
void glShadeModel(GLenum mode);
void glFrontFace(GLenum mode);
void glHint(GLenum target, GLenum mode);
void glDepthFunc(GLenum func);
void glPolygonOffset(GLfloat factor, GLfloat units);
void glCullFace(GLenum mode);
void glFrontFace(GLenum mode);
// Enables the client arrays its format names and sets their pointers. With GL_T2F_N3F_V3F a vertex
// is 8 floats, 32 bytes; stride 0 means packed. The memory must remain valid until glDrawElements
// has read it.
void glInterleavedArrays(GLenum format, GLsizei stride, const void* pointer);
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
void glDisableClientState(GLenum array);
void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params);
void glMaterialf(GLenum face, GLenum pname, GLfloat param);
// A GL_POSITION is transformed by the modelview matrix of the moment, so it must be set after the
// viewing transform.
void glLightfv(GLenum light, GLenum pname, const GLfloat* params);
void glLightModelfv(GLenum pname, const GLfloat* params);
void glColor3fv(const GLfloat* v);
void glNormal3fv(const GLfloat* v);
void glTexCoord2fv(const GLfloat* v);
// Each push needs a matching glPopAttrib. Client state, such as pixel storage and vertex arrays,
// is not saved.
void glPushAttrib(GLbitfield mask);
// Also governs glClear: with writes off, the depth buffer is not cleared.
void glDepthMask(GLboolean flag);
void glTexImage3D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLsizei depth,
    GLint border, GLenum format, GLenum type, const void* pixels);
void glGetTexImage(GLenum target, GLint level, GLenum format, GLenum type, void* pixels);
void glPopAttrib();

const GLubyte* gluErrorString(GLenum error);
GLboolean gluCheckExtension(const GLubyte* extName, const GLubyte* extString);
// Returns 0 on success, otherwise a code that gluErrorString can describe.
GLint gluBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
    GLenum type, const void* data);
void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top);
// The angle is in degrees, and zNear must be above zero.
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);
}

// The constants of those calls, with the GL's values.
enum : GLenum {
    GL_NO_ERROR = 0,
    GL_INVALID_ENUM = 0x0500,
    GL_INVALID_VALUE = 0x0501,
    GL_INVALID_OPERATION = 0x0502,
    GL_STACK_OVERFLOW = 0x0503,
    GL_STACK_UNDERFLOW = 0x0504,
    GL_OUT_OF_MEMORY = 0x0505,

    GL_POINTS = 0x0000,
    GL_LINES = 0x0001,
    GL_LINE_STRIP = 0x0003,
    GL_TRIANGLES = 0x0004,
    GL_LINE_LOOP = 0x0002,
    GL_TRIANGLE_STRIP = 0x0005,
    GL_QUADS = 0x0007,
    GL_QUAD_STRIP = 0x0008,
    GL_POLYGON = 0x0009,

    GL_FRONT_AND_BACK = 0x0408,
    GL_BACK = 0x0405,
    GL_POINT = 0x1B00,
    GL_LINE = 0x1B01,
    GL_FILL = 0x1B02,

    GL_COLOR_BUFFER_BIT = 0x00004000,
    GL_DEPTH_BUFFER_BIT = 0x00000100,

    GL_MODELVIEW = 0x1700,
    GL_PROJECTION = 0x1701,
    GL_TEXTURE = 0x1702,

    GL_TEXTURE_2D = 0x0DE1,
    // Coordinates on this target run in texels, 0..width and 0..height, not 0..1; mipmaps and
    // repeat wrapping are not available.
    GL_TEXTURE_RECTANGLE_EXT = 0x84F5,
    GL_TEXTURE_MAG_FILTER = 0x2800,
    GL_TEXTURE_MIN_FILTER = 0x2801,
    GL_TEXTURE_WRAP_S = 0x2802,
    GL_TEXTURE_WRAP_T = 0x2803,
    GL_NEAREST = 0x2600,
    GL_LINEAR = 0x2601,
    GL_LINEAR_MIPMAP_LINEAR = 0x2703,
    GL_REPEAT = 0x2901,
    GL_CLAMP_TO_EDGE = 0x812F,
    GL_MIRRORED_REPEAT = 0x8370,
    GL_TEXTURE_WIDTH = 0x1000,
    GL_TEXTURE_HEIGHT = 0x1001,
    GL_TEXTURE_ENV = 0x2300,
    GL_TEXTURE_ENV_MODE = 0x2200,
    GL_REPLACE = 0x1E01,
    GL_MODULATE = 0x2100,

    GL_RGB = 0x1907,
    GL_RGBA = 0x1908,
    GL_BGRA = 0x80E1,
    GL_RGBA8 = 0x8058,
    GL_UNSIGNED_BYTE = 0x1401,
    // Paired with GL_BGRA, this makes each pixel a native 0xAARRGGBB word on either byte order:
    // 0xFF336699 is alpha FF, red 33, green 66, blue 99.
    GL_UNSIGNED_INT_8_8_8_8_REV = 0x8367,
    GL_UNPACK_ROW_LENGTH = 0x0CF2,
    GL_UNPACK_ALIGNMENT = 0x0CF5,
    GL_UNPACK_SKIP_ROWS = 0x0CF3,
    GL_UNPACK_SKIP_PIXELS = 0x0CF4,
    GL_PACK_ALIGNMENT = 0x0D05,

    GL_BLEND = 0x0BE2,
    GL_DEPTH_TEST = 0x0B71,
    GL_LESS = 0x0201,
    GL_LEQUAL = 0x0203,
    GL_POLYGON_OFFSET_FILL = 0x8037,
    GL_CULL_FACE = 0x0B44,
    GL_CW = 0x0900,
    GL_CCW = 0x0901,
    GL_LIGHTING = 0x0B50,
    GL_SRC_ALPHA = 0x0302,
    GL_ONE_MINUS_SRC_ALPHA = 0x0303,
    GL_SMOOTH = 0x1D01,
    GL_FLAT = 0x1D00,

    GL_VENDOR = 0x1F00,
    GL_RENDERER = 0x1F01,
    GL_VERSION = 0x1F02,
    GL_EXTENSIONS = 0x1F03,
    GL_MAX_TEXTURE_SIZE = 0x0D33,
    GL_MAX_TEXTURE_UNITS = 0x84E2,
    GL_MAX_3D_TEXTURE_SIZE = 0x8073,
    GL_MAX_CUBE_MAP_TEXTURE_SIZE = 0x851C,
    GL_MAX_RECTANGLE_TEXTURE_SIZE_EXT = 0x84F8,
    GL_MAX_SAMPLES = 0x8D57,
    GL_TEXTURE_BINDING_2D = 0x8069,

    GL_COMPILE = 0x1300,
    GL_COMPILE_AND_EXECUTE = 0x1301,

    GL_RENDER = 0x1C00,
    GL_FEEDBACK = 0x1C01,
    GL_2D = 0x0600,
    GL_3D = 0x0601,
    // Feedback tokens arrive in the buffer as floats, so GL_POINT_TOKEN reads as 1793.0.
    GL_PASS_THROUGH_TOKEN = 0x0700,
    GL_POINT_TOKEN = 0x0701,
    GL_LINE_TOKEN = 0x0702,
    GL_POLYGON_TOKEN = 0x0703,
    GL_BITMAP_TOKEN = 0x0704,
    GL_LINE_RESET_TOKEN = 0x0707,

    GL_MAP1_VERTEX_3 = 0x0D97,
    GL_MAP2_VERTEX_3 = 0x0DB7,
    GL_MAP2_TEXTURE_COORD_2 = 0x0DB4,
    GL_AUTO_NORMAL = 0x0D80,
    // The _BIT values here are masks for glPushAttrib and can be combined with |.
    GL_ENABLE_BIT = 0x00002000,
    GL_EVAL_BIT = 0x00010000,
    GL_POLYGON_BIT = 0x00000008,
    GL_TRANSFORM_BIT = 0x00001000,
    GL_VIEWPORT = 0x0BA2,
    GL_TEXTURE_MATRIX = 0x0BA8,

    GL_FRONT = 0x0404,
    GL_T2F_N3F_V3F = 0x2A2B,
    GL_UNSIGNED_INT = 0x1405,
    GL_VERTEX_ARRAY = 0x8074,
    GL_NORMAL_ARRAY = 0x8075,
    GL_TEXTURE_COORD_ARRAY = 0x8078,
    GL_AMBIENT = 0x1200,
    GL_DIFFUSE = 0x1201,
    GL_SPECULAR = 0x1202,
    GL_POSITION = 0x1203,
    GL_SHININESS = 0x1601,
    GL_LIGHT_MODEL_AMBIENT = 0x0B53,
    GL_LIGHT0 = 0x4000,
    GL_NORMALIZE = 0x0BA1,
    GL_COLOR_MATERIAL = 0x0B57,
    GL_POINT_SMOOTH = 0x0B10,
    GL_MODELVIEW_MATRIX = 0x0BA6,
    GL_POLYGON_MODE = 0x0B40,
    GL_FRONT_FACE = 0x0B46,
    GL_ALL_ATTRIB_BITS = 0x000FFFFF,
    GL_TEXTURE_3D = 0x806F,
    GL_TEXTURE_WRAP_R = 0x8072,
};
