// The per-thread nesting depth of log lines: every line a thread logs is
// indented by two blanks per level. TimingScope keeps the levels balanced;
// whoever calls these directly must pair them too (decrementing 0 wraps).
#pragma once

#include <cstdint>

void IncrementLogNesting();
void DecrementLogNesting();

// The calling thread's depth; 0 when it never changed it.
std::uint32_t CurrentLogNesting();
