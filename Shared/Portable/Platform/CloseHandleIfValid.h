// Closes a descriptor on paths where a failure to close can change nothing
// any more (clean-up after an error, a child's copy of a pipe end).
#pragma once

// Closes the descriptor unless it is negative (no descriptor); a failure of
// the close is ignored.
void CloseHandleIfValid(int descriptor) noexcept;
