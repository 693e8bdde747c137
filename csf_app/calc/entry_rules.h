// SPDX-License-Identifier: GPL-3.0-or-later
// Entry rules of the entry page: what the three boxes of an analyte and its record fields
// receive when the user leaves one of the boxes.
#pragma once

#include "csf_app/calc/quotients.h"
#include "csf_app/calc/record.h"

#include <optional>
#include <string>

namespace csf {

struct EntryBoxes {
    double c = 0, s = 0, q = 0;
};

struct EntryContext {
    bool calcEnabled = true;    // false until the example cases are written at start
    bool editing = true;        // the archive table is in edit or insert state
    bool quotientTyped = false; // the user leaves the Q box having typed a quotient
};

// What a rule did to the boxes.
enum class EntryEffect {
    None,                  // the boxes stay as they are
    Derived,               // Q derived from C and S
    ConcentrationsCleared, // C and S set to 0 beside a typed Q
};

struct EntryResult {
    bool ran = false; // false: the rule did nothing, nothing is to be written
    EntryBoxes boxes; // the three boxes afterwards
    double limit = 0; // what the limit field receives (IgG, IgA, IgM)
    EntryEffect effect = EntryEffect::None;
    bool quotientHeld = false;   // the derived quotient lay above its box's range
    std::string error;           // set when the quotient could not be formed
    std::optional<bool> albQRed; // Alb_Entry: colour check result (true: red); none after an error
};

// The rule of one analyte: with C and S present the quotient is derived (held in its box's
// range) and, for IgG, IgA and IgM, the limit at albQ. Only when the user leaves the Q box
// having typed a quotient while just one of C and S is present are C and S set to 0; leaving
// a C or S box never erases a concentration. When the quotient cannot be formed, Q is 0.
EntryResult runEntry(Analyte analyte, EntryBoxes boxes, double albQ, EntryContext ctx);

// Alb_Entry also runs the colour check of the albumin quotient afterwards, even when
// CalcEnabled is false, but not after an error; with an age at sampling it judges by that age.
EntryResult Alb_Entry(EntryBoxes boxes, EntryContext ctx, std::string_view ageText,
                      std::optional<double> samplingAge = std::nullopt);
EntryResult IgG_Entry(EntryBoxes boxes, double albQ, EntryContext ctx);
EntryResult IgA_Entry(EntryBoxes boxes, double albQ, EntryContext ctx);
EntryResult IgM_Entry(EntryBoxes boxes, double albQ, EntryContext ctx);
EntryResult VEXA_Entry(EntryBoxes boxes, EntryContext ctx);

// Writes a rule's result into the record in the order Q, C, S, limit. After an error the Q
// field is emptied: an old quotient must not stand beside values it was not formed from.
// Does nothing when the rule did not run.
void storeEntry(Record& record, Analyte analyte, const EntryResult& result);

} // namespace csf
