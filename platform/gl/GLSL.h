// The GLSL program calls the visualizer's exhibits build their shaders with (OpenGL 2.0,
// which every context of ours offers: Mesa's compatibility profile), declared with plain
// types so that program folders never include a GL header.
#pragma once

#include "platform/gl/OpenGL.h"

typedef char GLchar;

extern "C" {
GLuint glCreateShader(GLenum type);
void glShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths);
void glCompileShader(GLuint shader);
void glGetShaderiv(GLuint shader, GLenum name, GLint* value);
void glGetShaderInfoLog(GLuint shader, GLsizei size, GLsizei* length, GLchar* log);
void glDeleteShader(GLuint shader);
GLuint glCreateProgram();
void glAttachShader(GLuint program, GLuint shader);
void glLinkProgram(GLuint program);
void glGetProgramiv(GLuint program, GLenum name, GLint* value);
void glGetProgramInfoLog(GLuint program, GLsizei size, GLsizei* length, GLchar* log);
void glUseProgram(GLuint program);
void glDeleteProgram(GLuint program);
GLint glGetUniformLocation(GLuint program, const GLchar* name);
void glUniform1i(GLint location, GLint v);
void glUniform1f(GLint location, GLfloat v);
void glUniform3f(GLint location, GLfloat a, GLfloat b, GLfloat c);
void glUniform4f(GLint location, GLfloat a, GLfloat b, GLfloat c, GLfloat d);
void glUniform1fv(GLint location, GLsizei count, const GLfloat* values);
void glUniform4fv(GLint location, GLsizei count, const GLfloat* values);
void glActiveTexture(GLenum unit);
void glEnableClientState(GLenum array);
}

enum : GLenum {
    GL_FRAGMENT_SHADER = 0x8B30,
    GL_VERTEX_SHADER = 0x8B31,
    GL_COMPILE_STATUS = 0x8B81,
    GL_LINK_STATUS = 0x8B82,
    GL_INFO_LOG_LENGTH = 0x8B84,
    GL_TEXTURE0 = 0x84C0,
    GL_TEXTURE1 = 0x84C1,
};

// Attributes and the vector uniforms of the shader demonstrations.
extern "C" {
void glBindAttribLocation(GLuint program, GLuint index, const GLchar* name);
GLint glGetAttribLocation(GLuint program, const GLchar* name);
void glVertexAttrib3f(GLuint index, GLfloat a, GLfloat b, GLfloat c);
void glUniform2f(GLint location, GLfloat a, GLfloat b);
void glUniform3fv(GLint location, GLsizei count, const GLfloat* values);
}

enum : GLbitfield {
    GL_CURRENT_BIT = 0x00000001,
    GL_LINE_BIT = 0x00000004,
};
enum : GLenum {
    GL_LINE_SMOOTH = 0x0B20,
};

// Framebuffer objects and the state saved around drawing into one: the visualizer's
// compositions render into textures every context shares.
extern "C" {
void glGenFramebuffers(GLsizei count, GLuint* names);
void glDeleteFramebuffers(GLsizei count, const GLuint* names);
void glBindFramebuffer(GLenum target, GLuint name);
void glFramebufferTexture2D(GLenum target, GLenum attachment, GLenum textureTarget, GLuint texture, GLint level);
GLenum glCheckFramebufferStatus(GLenum target);
}

enum : GLenum {
    GL_FRAMEBUFFER = 0x8D40,
    GL_READ_FRAMEBUFFER = 0x8CA8,
    GL_DRAW_FRAMEBUFFER = 0x8CA9,
    GL_DRAW_FRAMEBUFFER_BINDING = 0x8CA6,
    GL_READ_FRAMEBUFFER_BINDING = 0x8CAA,
    GL_COLOR_ATTACHMENT0 = 0x8CE0,
    GL_FRAMEBUFFER_COMPLETE = 0x8CD5,
    GL_CURRENT_PROGRAM = 0x8B8D,
    GL_ACTIVE_TEXTURE = 0x84E0,
};
