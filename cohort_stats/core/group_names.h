// SPDX-License-Identifier: GPL-3.0-or-later
// Group labels ("GROUP") as the statistics compare them: two spellings name one group when they are
// equal after trimming every kind of blank around them and Unicode case folding ("LÄHMUNG",
// "Lähmung", "lähmung\u00A0"). Also the test whether a text shows anything at all.
#pragma once

#include <string>
#include <string_view>

namespace cohort {

// `text` without the characters around it that show nothing: Unicode white space (the no-break and
// ideographic spaces too) and default-ignorable characters (zero-width space, byte order mark).
std::string trimUnicodeBlanks(std::string_view text);

// The key under which a group label is compared: trimmed (trimUnicodeBlanks), in the composed
// normal form and case-folded. Invalid UTF-8 is compared with U+FFFD in its place.
std::string groupKey(std::string_view text);

// Whether `text` holds a character that shows something: not white space, not a control or format
// character, not a surrogate or an unassigned code point. An identification needs one.
bool hasVisibleCharacter(std::string_view text);

} // namespace cohort
