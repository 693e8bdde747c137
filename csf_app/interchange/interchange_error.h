// SPDX-License-Identifier: GPL-3.0-or-later
// The failure of reading or writing a laboratory message: the text says for a person what is
// wrong and where (segment, field, entry).
#pragma once

#include <stdexcept>

namespace interchange {

class InterchangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace interchange
