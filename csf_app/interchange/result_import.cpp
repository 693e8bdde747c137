// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/interchange/result_import.h"

#include "csf_app/calc/sampling_age.h"
#include "csf_app/interchange/decimal_text.h"
#include "csf_app/interchange/interchange_error.h"
#include "csf_app/interchange/ucum_units.h"

#include <charconv>
#include <cmath>
#include <map>

namespace interchange {

namespace {

std::string givenText(const LabObservation& o) {
    std::string text = o.code.empty() ? "(no code)" : o.code;
    if (!o.name.empty())
        text += " " + o.name;
    text += ": \"" + o.value + "\"";
    if (!o.unit.empty())
        text += " " + o.unit;
    return text;
}

// The value as a plain decimal number, or the reason it is none.
std::variant<double, std::string> numberOf(const LabObservation& o) {
    // Blanks around the number and a leading plus sign, which HL7's NM admits, are passed over.
    std::string_view v = o.value;
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ')
        v.remove_suffix(1);
    if (v.size() > 1 && v.front() == '+' && v[1] != '-')
        v.remove_prefix(1);
    if (v.empty())
        return std::string("no value");
    if (v.front() == '<' || v.front() == '>')
        return "\"" + o.value + "\" is a bound, not a measured value";
    double number = 0;
    const char* end = v.data() + v.size();
    const auto [ptr, ec] = std::from_chars(v.data(), end, number);
    if (ec != std::errc() || ptr != end || !std::isfinite(number))
        return "\"" + o.value + "\" is not a number";
    if (number < 0)
        return "\"" + o.value + "\" is negative";
    return number;
}

std::string patientName(const LabMessage& m) {
    if (!m.patientId.empty())
        return m.patientId;
    if (m.givenName.empty())
        return m.familyName;
    return m.familyName.empty() ? m.givenName : m.familyName + ", " + m.givenName;
}

std::string trimmed(std::string text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void setIdentity(ImportPlan& plan) {
    csf::Record& r = plan.record;
    r.setString("NAME", patientName(plan.message));
    if (plan.message.birthDate)
        r.setValue("Geburtsdatum", *plan.message.birthDate);
    if (plan.message.samplingDate)
        r.setValue("SAMPLE_DATE", *plan.message.samplingDate);
    if (const auto refused = csf::recordDateRefusal(r, csf::localToday()))
        throw InterchangeError(
            "The message's " +
            std::string(refused->field == csf::FieldName("SAMPLE_DATE") ? "sampling date" : "birth date") +
            " cannot be right: " + refused->reason);
}

} // namespace

ImportPlan planImport(LabMessage message, const CodeMap& localCodes) {
    ImportPlan plan;
    plan.message = std::move(message);
    setIdentity(plan);
    // Results for the same field are counted first: two values for one field are both refused,
    // as neither can be told to be the right one.
    std::map<int, int> perField;
    for (const LabObservation& o : plan.message.observations)
        if (const CodeMatch match = matchCode(o, localCodes); match.field)
            ++perField[match.field->field.index()];

    for (const LabObservation& o : plan.message.observations) {
        const CodeMatch match = matchCode(o, localCodes);
        const auto refuse = [&](std::string reason) {
            plan.refused.push_back({o.where, givenText(o), std::move(reason)});
        };
        if (!match.field) {
            refuse(match.derived ? "a value the program derives itself; not taken"
                                 : "no field of the record has this code (" +
                                       (o.system.empty() ? std::string("no coding system") : o.system) + ")");
            continue;
        }
        const TypedField& field = *match.field;
        if (o.withdrawn) {
            refuse("the message withdraws this result");
            continue;
        }
        if (const int count = perField[field.field.index()]; count > 1) {
            refuse(std::string(field.text) + " is given " + std::to_string(count) + " times; none is taken");
            continue;
        }
        const auto number = numberOf(o);
        if (const auto* why = std::get_if<std::string>(&number)) {
            refuse(*why);
            continue;
        }
        const auto converted = toFieldUnit(std::get<double>(number), o.unit, field);
        if (const auto* why = std::get_if<std::string>(&converted)) {
            refuse(*why);
            continue;
        }
        const double value = std::get<double>(converted);
        if (value > field.maximum) {
            refuse(decimalText(value) + " " + std::string(field.unit) + " is above the " +
                   decimalText(field.maximum) + " that " + std::string(field.text) + " can hold");
            continue;
        }
        // A whole-number field (cells, total protein, age) keeps the value rounded half to even,
        // which counts as a conversion as much as a change of unit does.
        plan.record.setDouble(field.field, value);
        const double stored = plan.record.asDouble(field.field);
        plan.taken.push_back({field.field, std::string(field.text),
                              o.value + (o.unit.empty() ? "" : " " + o.unit), stored, std::string(field.unit),
                              stored != std::get<double>(number) || o.unit != field.unit, match.how});
    }
    if (plan.taken.empty())
        throw InterchangeError("The message holds no result that can be taken (" +
                               std::to_string(plan.message.observations.size()) + " results, " +
                               std::to_string(plan.refused.size()) + " refused)");
    return plan;
}

ShownComparison compareWithShown(const ImportPlan& plan, const csf::Record& shown) {
    ShownComparison result;
    const std::string name = trimmed(plan.record.asString("NAME"));
    if (name.empty() || name != trimmed(shown.asString("NAME")))
        return result;
    const csf::Value& shownBirth = shown.value("Geburtsdatum");
    const csf::Value& newBirth = plan.record.value("Geburtsdatum");
    if (std::holds_alternative<csf::Date>(shownBirth) && std::holds_alternative<csf::Date>(newBirth) &&
        shownBirth != newBirth)
        throw InterchangeError("The message's patient \"" + name + "\" is born " +
                               csf::formatDate(std::get<csf::Date>(newBirth)) + ", the shown record's " +
                               csf::formatDate(std::get<csf::Date>(shownBirth)) +
                               ": one of them is wrong, nothing is taken");
    const csf::Value& shownSample = shown.value("SAMPLE_DATE");
    if (!std::holds_alternative<csf::Date>(shownSample) || shownSample != plan.record.value("SAMPLE_DATE"))
        return result;
    result.match = ShownMatch::SameSample;
    for (const TakenValue& t : plan.taken)
        result.changes.push_back({t.field, shown.value(t.field), plan.record.value(t.field)});
    return result;
}

csf::Record mergeIntoShown(const ImportPlan& plan, const csf::Record& shown) {
    csf::Record merged = shown;
    for (const TakenValue& t : plan.taken)
        merged.setValue(t.field, plan.record.value(t.field));
    if (merged.isEmpty("Geburtsdatum") && !plan.record.isEmpty("Geburtsdatum"))
        merged.setValue("Geburtsdatum", plan.record.value("Geburtsdatum"));
    return merged;
}

} // namespace interchange
