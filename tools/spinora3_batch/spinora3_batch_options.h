// SPDX-License-Identifier: GPL-3.0-or-later
// Command line of spinora3-batch: the options, their parsing and the usage text.
#pragma once

#include "csf_app/calc/report_indices.h"

#include <stdexcept>
#include <string>

namespace batch {

// A command line that cannot be used; the message says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Options {
    bool help = false;
    std::string input;      // record file, "-" for standard input
    std::string igx;        // file for the Ig(X) Sorelgram (.svg, or .png rendered), none when empty
    std::string vexa;       // file for the VEXA Sorelgram page (.svg, or .png rendered), none when empty
    std::string report;     // file for the PDF report, none when empty
    std::string importFile; // laboratory message read instead of a record file, none when empty
    std::string codeMap;    // settings file whose [import] section maps local codes, none when empty
    std::string exportHl7;  // file for the finding as HL7 v2 ORU^R01, none when empty
    std::string exportFhir; // file for the finding as a FHIR R4 Bundle, none when empty
    double kappaCutoff = csf::kDefaultKappaCutoff; // above it the kappa index counts as raised
    // --copy-archive FROM TO: the archives to copy between (a file or a PostgreSQL connection);
    // empty unless given, and then nothing else is.
    std::string copyFrom, copyTo;
};

Options parseOptions(int argc, const char* const argv[]);
std::string usageText();

} // namespace batch
