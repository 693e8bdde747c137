// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/spinora3_batch/spinora3_batch_options.h"

#include "tools/spinora3_batch/report_keys.h"

#include <array>
#include <filesystem>
#include <string_view>
#include <utility>

namespace batch {

namespace {

// The options; one that takes a value reads it from the next argument or after "=".
struct OptionDef {
    std::string_view name;
    std::string_view alias;
    bool takesValue;
    void (*apply)(Options& options, std::string_view value);
};

constexpr std::array<OptionDef, 9> kOptions{{
    {"--help", "-h", false, [](Options& o, std::string_view) { o.help = true; }},
    {"--igx", "", true, [](Options& o, std::string_view v) { o.igx = v; }},
    {"--vexa", "", true, [](Options& o, std::string_view v) { o.vexa = v; }},
    {"--report", "", true, [](Options& o, std::string_view v) { o.report = v; }},
    {"--kappa-cutoff", "", true,
     [](Options& o, std::string_view v) { o.kappaCutoff = kappaCutoffFromText(v); }},
    {"--import", "", true, [](Options& o, std::string_view v) { o.importFile = v; }},
    {"--code-map", "", true, [](Options& o, std::string_view v) { o.codeMap = v; }},
    {"--export-hl7", "", true, [](Options& o, std::string_view v) { o.exportHl7 = v; }},
    {"--export-fhir", "", true, [](Options& o, std::string_view v) { o.exportFhir = v; }},
}};

const OptionDef* findOption(std::string_view name) {
    for (const OptionDef& option : kOptions)
        if (name == option.name || name == option.alias)
            return &option;
    return nullptr;
}

// Whether two names stand for the same file (spelled alike, or one file reached by both).
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return a == b || std::filesystem::equivalent(a, b, error);
}

// No file written may overwrite an input or another file written.
void checkOutputFiles(const Options& options) {
    const std::array<std::pair<std::string_view, const std::string*>, 3> outputs{
        {{"--report", &options.report},
         {"--export-hl7", &options.exportHl7},
         {"--export-fhir", &options.exportFhir}}};
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const auto& [name, path] = outputs[i];
        if (path->empty())
            continue;
        for (const std::string* other :
             {&options.input, &options.igx, &options.vexa, &options.importFile, &options.codeMap})
            if (!other->empty() && sameFile(*path, *other))
                throw UsageError(std::string(name) + " would overwrite \"" + *other + "\"");
        for (std::size_t j = i + 1; j < outputs.size(); ++j)
            if (!outputs[j].second->empty() && sameFile(*path, *outputs[j].second))
                throw UsageError(std::string(name) + " and " + std::string(outputs[j].first) +
                                 " name the same file \"" + *path + "\"");
    }
}

} // namespace

Options parseOptions(int argc, const char* const argv[]) {
    Options options;
    bool haveInput = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--copy-archive") {
            if (argc != 4 || i != 1)
                throw UsageError("--copy-archive takes two archives, FROM and TO, and nothing else");
            options.copyFrom = argv[2];
            options.copyTo = argv[3];
            return options;
        }
        if (arg.size() > 1 && arg.front() == '-') {
            const std::size_t eq = arg.find('=');
            const std::string_view name = arg.substr(0, eq);
            const OptionDef* option = findOption(name);
            if (!option)
                throw UsageError("unknown option \"" + std::string(name) + "\"");
            std::string_view value;
            if (eq != std::string_view::npos) {
                if (!option->takesValue)
                    throw UsageError("option \"" + std::string(name) + "\" takes no value");
                value = arg.substr(eq + 1);
            } else if (option->takesValue) {
                if (i + 1 >= argc)
                    throw UsageError("option \"" + std::string(name) + "\" needs a value");
                value = argv[++i];
            }
            option->apply(options, value);
            continue;
        }
        if (haveInput)
            throw UsageError("more than one record file given (\"" + options.input + "\" and \"" +
                             std::string(arg) + "\")");
        options.input = arg;
        haveInput = true;
    }
    if (haveInput && !options.importFile.empty())
        throw UsageError("a record file and --import are given; the record comes from one of them");
    if (!options.codeMap.empty() && options.importFile.empty())
        throw UsageError("--code-map needs --import");
    if (!options.help && !haveInput && options.importFile.empty())
        throw UsageError("no record file given (use - for standard input, or --import FILE)");
    if (!options.igx.empty() && sameFile(options.igx, options.input))
        throw UsageError("--igx would overwrite the record file \"" + options.input + "\"");
    if (!options.vexa.empty() && sameFile(options.vexa, options.input))
        throw UsageError("--vexa would overwrite the record file \"" + options.input + "\"");
    if (!options.vexa.empty() && sameFile(options.vexa, options.igx))
        throw UsageError("--igx and --vexa name the same file \"" + options.vexa + "\"");
    for (const std::string* diagram : {&options.igx, &options.vexa})
        if (!diagram->empty() && !options.importFile.empty() && sameFile(*diagram, options.importFile))
            throw UsageError("a diagram would overwrite the message file \"" + options.importFile + "\"");
    checkOutputFiles(options);
    return options;
}

std::string usageText() {
    return R"(Usage: spinora3-batch [--help] [--version] [--igx FILE.svg|.png] [--vexa FILE.svg|.png]
                      [--report FILE.pdf] [--kappa-cutoff N]
                      [--export-hl7 FILE.hl7] [--export-fhir FILE.json]
                      RECORD.json|- | --import MESSAGE [--code-map SETTINGS]
       spinora3-batch --copy-archive FROM TO

Reads one patient record as a JSON object (from the file, or from standard input
when the name is -), runs the recalculation chain that the CSF app runs before it
stores a record, and prints the recalculated record as a JSON object.

Input: keys are field names of the archive table, matched without regard to case
(for example "ALB_C", "alb_s", "IgG_C", "AGE", "MEASLES_QSpec"). Values are numbers
for number fields, true/false for the index class fields, text for NAME and the
remarks, "YYYY-MM-DD" for Geburtsdatum and SAMPLE_DATE, or null for an empty field.
Fields that are not given stay empty. With both dates, the age at sampling in years
with fractions sets the albumin age limit and the diagram's age line; otherwise AGE.
An AGE outside 0 to 120 is held at the end of that range, as the age box holds it;
a note on standard error says so.

Output: every field of the archive table in stored order (null when empty), with the
derived values filled in: the quotients ALB_Q, IGG_Q, IGA_Q, IGM_Q, VEXA_Q, the
limits IGG_LIM and IGM_LIM, and each antibody's _AI, _n, _b, _p (all four empty
when the index cannot be computed: no QSpec, or no class quotient or limit); then
"ALB_Q_above_age_limit": true when the albumin quotient lies above the age limit;
then the findings of the report: KAPPA_INDEX (VEXA_Q / ALB_Q) with KAPPA_INDEX_raised
and KAPPA_CUTOFF (6.1 unless --kappa-cutoff N), IGG_INDEX (IGG_Q / ALB_Q) with
IGG_INDEX_raised (above 0.7; null above the albumin age limit, where the limit
curve decides), INTRATHECAL with IGG, IGA, IGM and KAPPA each giving
LIM (upper limit at the albumin quotient), IF (intrathecal fraction, %) and LOC
(locally made amount, mg/l; null when only the quotients were given) and BLOOD
(% of the quotient the blood of ERY_C erythrocytes/µl brings; null without ERY_C), BARRIER
("normal"; "mild" up to 1.5, "moderate" up to 3 times the age limit, "severe" above;
or "not assessed"), MRZ_REACTION (true when at least two of the measles, rubella and
VZV indices are raised, false when the raised and the untested cannot reach two,
"not conclusive" otherwise, null when none was computed), BLOOD_SUSPECTED (blood
can produce the pattern of quotients) and INTERPRETATION (the text). Indices equal
to their cut-off are not raised; limits and cut-offs are compared in decimal.

Diagrams: --igx FILE writes the Ig(X) Sorelgram (IgG, IgA, IgM against the albumin
quotient) of the recalculated record as the CSF app draws it from the entry page
(a value beyond an axis on the panel's edge with a white arrow pointing off the scale);
--vexa FILE writes its VEXA Sorelgram page with the patient's symbol (size 500).
A name ending in .png gets the picture rendered (Ig(X) 500 x 1400 pixels, VEXA
600 x 1100), any other name gets the SVG text. --report FILE writes the printable
report (one A4 page, two with antibody results) as PDF. The input file is never
overwritten.

Laboratory messages: --import MESSAGE reads the record from a laboratory's result
message instead of a record file: an HL7 v2 ORU^R01 message, or a FHIR R4 Bundle or
Observation (JSON, recognised by its leading "{"). Results are matched to fields by
LOINC, by the program's own codes (coding system 99SP3, urn:spinora3:csf-values: the
field names) and by the local codes of the [import] section of the --code-map file
(lines CODE=FIELD); units are converted from UCUM into the field's unit. The output
then has an "IMPORT" key listing each value taken and each value refused with the
reason. A message that cannot be used (not ORU^R01, segments out of order, truncated,
a field over 4 MiB, a character set other than ASCII, UTF-8 or 8859/1, no result
that can be taken) fails with exit status 2.
--export-hl7 FILE writes the finding as an HL7 v2.5 ORU^R01 message, --export-fhir
FILE as a FHIR R4 Bundle (Patient, DiagnosticReport, Observations): one result per
measured and derived value, the PDF report embedded; status preliminary, as records
are not validated.

Archives: --copy-archive FROM TO copies every record of the archive FROM into TO and
reads each back to compare. An archive is an ITEM.DB file, or a PostgreSQL database
named by a libpq connection URI or string ("postgresql://host/db", "service=lab",
"host=... dbname=..."; the password, if any, from ~/.pgpass or a service file, never
on the command line; use sslmode=verify-full for a server across a network). Records
are matched by ID: one that TO holds already, equal, is not copied again, so a second
run copies nothing; one that TO holds with other values is left alone and named, and
the exit status is then 1. A file archive in use by a running Spinora3 is refused.

Exit status: 0 on success; 1 when the record cannot be recalculated or a diagram
file cannot be written (the message says why); 2 for a bad command line or bad input
(unreadable file, malformed JSON, arrays or objects nested in a value, unknown field,
value of the wrong kind, a birth or sampling date before 1900 or after today, a
sampling date before the birth date). On failure nothing is printed on standard
output and the message goes to standard error.
)";
}

} // namespace batch
