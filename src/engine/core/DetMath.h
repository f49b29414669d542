#pragma once

/// exp, sin, cos and atan2 made of + - * / and sqrt alone, which IEEE rounds the
/// same on every platform: the same bits on the desktop and in the browser, where
/// the C libraries' own differ in their last bits. For whatever can move the play.
namespace engine::DetMath {

/// e to the x, within an ulp or so of the exact value; 0 below -104, infinity above 89.
float exp(float x);
/// Sine and cosine of x radians, within an ulp or so for |x| up to a million; NaN for infinities.
float sin(float x);
float cos(float x);
/// The angle of (x, y) in -pi..pi, within an ulp or so, with the usual signs of zero.
float atan2(float y, float x);

}  // namespace engine::DetMath
