// Tileable gradient noise for the visualizer's procedural shaders: Perlin's 1D, 2D and 3D
// gradient noise over permutation and gradient tables of a power-of-two period, fractal
// sums, and the 64 × 64 × 64 RGBA texture of four octaves (one a channel) that the shaders
// sample, uploaded into the texture bound on GL_TEXTURE_3D. The tables come from a seeded
// generator of our own, so the texture is the same on every run and every machine.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kNoiseTextureSize = 64;

// The period B of the noise in every axis: a power of two from 2 to 256 (others are
// refused and leave the period as it was). The tables are rebuilt on the next evaluation.
void SetNoiseFrequency(int frequency);
int NoiseFrequency();
void InitNoiseTables();
double Noise1(double x);
double Noise2(const double point[2]);
double Noise3(const double point[3]);
// Sums over i < octaves of noise(point × beta^i) / alpha^i; 0 for fewer than one octave.
double FractalNoise1(double x, double alpha, double beta, int octaves);
double FractalNoise2(const double point[2], double alpha, double beta, int octaves);
double FractalNoise3(const double point[3], double alpha, double beta, int octaves);
void Normalize2(double v[2]);
void Normalize3(double v[3]);

// The texels of the noise texture: size³ × 4 bytes, x fastest, then y, then z; channel k
// holds octave k (frequencies 4, 8, 16, 32). Leaves the noise at frequency 32.
std::vector<std::uint8_t> MakeNoise3DTexels(int size = kNoiseTextureSize);
// Fills the texture bound on GL_TEXTURE_3D of the current context; false without memory.
bool BuildNoise3DTexture();
void UploadNoiseTexture3D(int size, const std::vector<std::uint8_t>& texels);

// The small 4 × 4 matrix routines of the same unit (GL column order).
void SetIdentityMatrix4(float m[16]);
void AddTranslation4(const float v[3], float m[16]);
void MakeRotationMatrix4(float m[16], const float axis[3], float radians);
