#pragma once

#include <cstdint>
#include <cstring>

/// Four floats worked on at once (the compiler's vector type): each lane
/// gets the operations, and so the rounding, the scalar code would do on it.
typedef float Float4 __attribute__((vector_size(4 * sizeof(float))));
/// What comparisons of Float4 give: all bits of a lane set where true.
typedef std::int32_t Mask4 __attribute__((vector_size(4 * sizeof(std::int32_t))));

/// The four floats at values, which need no alignment.
inline Float4 load4(const float* values)
{
    Float4 lanes;
    std::memcpy(&lanes, values, sizeof lanes);
    return lanes;
}

/// Each lane holding value.
inline Float4 splat4(float value)
{
    return Float4{value, value, value, value};
}
