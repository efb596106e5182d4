#pragma once
// Appending JSON values to a line of output. Every line parses: strings are escaped and kept
// UTF-8, numbers that are not finite print as null. Fixed decimals, so equal runs print equal
// bytes.
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace dl::app::json {

void str(std::string& out, std::string_view s);
// Four decimals; no "-0.0000".
void num(std::string& out, double v);
void vec(std::string& out, const Vec3& v);
void vec(std::string& out, const Vec4& v);
// As many digits as tell the float apart, always with a '.' ("1.0", "2.5e+20"), so a reader
// sees a float.
void floatValue(std::string& out, float v);

}  // namespace dl::app::json
