#pragma once

#include <cstddef>

/// Lets the system take back the whole pages within [memory, memory + bytes)
/// whenever it needs memory, without unmapping them: until it does, the pages
/// stay ours and writing to them again costs no page fault. Their contents
/// are undefined afterwards. A hint only: where the system has no such
/// advice, nothing changes.
void lendToSystem(void* memory, std::size_t bytes);
