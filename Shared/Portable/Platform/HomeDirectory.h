// The home directory of the account the process runs under: $HOME when it is
// an absolute path, else the account's entry in the user database; empty when
// neither names one.
#pragma once

#include <string>

std::string CurrentUserHomeDirectory();
