// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/calc/antibody_index.h"

#include "csf_app/calc/number_boxes.h"

#include <string>

namespace csf {

namespace {

// The field named prefix + suffix; the prefix comes from the caller at run time.
FieldName field(std::string_view prefix, std::string_view suffix) {
    return FieldName::at(std::string(prefix) + std::string(suffix));
}

} // namespace

AiClass classifyAi(double v) {
    AiClass c;
    c.n = v >= 0.01 && v < 1.4;
    c.p = v > 1.6;
    c.b = v >= 1.4 && v <= 1.6;
    return c;
}

void aiChange(Record& record, std::string_view key, double boxValue, bool editing) {
    if (!editing)
        return;
    const AiClass c = classifyAi(boxValue);
    record.setDouble(field(key, "_AI"), boxValue);
    record.setBoolean(field(key, "_n"), c.n);
    record.setBoolean(field(key, "_p"), c.p);
    record.setBoolean(field(key, "_b"), c.b);
}

void Recalc_AI(Record& record, std::string_view ss, std::string_view IG) {
    const double qSpec = record.asDouble(field(ss, "_QSpec"));
    const double limit = record.asDouble(field(IG, "_Lim"));
    const double classQ = record.asDouble(field(IG, "_Q"));
    const double denominator = limit < classQ ? limit : classQ;
    if (qSpec > 0.0001 && denominator > 0.0001) {
        aiChange(record, ss, kAiBox.hold(qSpec / denominator), true);
        return;
    }
    // An index that cannot be computed is no index: an old one would be read as current.
    for (const std::string_view suffix : {"_AI", "_n", "_b", "_p"})
        record.clear(field(ss, suffix));
}

void qSpecExit(Record& record, const Antibody& antibody, double boxValue, bool editing) {
    if (!editing)
        return;
    record.setDouble(field(antibody.key, "_QSpec"), kQSpecBox.hold(boxValue));
    Recalc_AI(record, antibody.key, antibody.igClass);
}

void recalc_QSpec(Record& record, bool editing) {
    if (!editing)
        return;
    for (const Antibody& antibody : antibodies())
        Recalc_AI(record, antibody.key, antibody.igClass);
}

} // namespace csf
