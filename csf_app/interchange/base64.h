// SPDX-License-Identifier: GPL-3.0-or-later
// Base64 (RFC 4648, with padding) for documents embedded in messages.
#pragma once

#include <string>
#include <string_view>

namespace interchange {

std::string base64Encode(std::string_view bytes);

} // namespace interchange
