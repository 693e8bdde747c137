// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/calc/reference_curves.h"

#include "csf_app/calc/number_boxes.h"
#include "vexa_reference/vexa_reference_table.h"

#include <charconv>
#include <cmath>

namespace csf {

namespace {

// The limit curves take the reference table's constants in extended precision.
double limitCurve(vexa::VexaRow row, vexa::IGX_Typ typ, double q) {
    return static_cast<double>(vexa::curveValue(vexa::i_arr[row][typ], q));
}

// The table curves of Get_ALBQ and Calc_IF take the same constants rounded to double; the
// analytes without curves (none, albumin, CEA) have all three constants zero.
const vexa::CurveEntry& tableEntry(IGX_art art, IGX_Typ typ) {
    static constexpr vexa::CurveEntry kNoCurve{0, 0, 0};
    const int kind = static_cast<int>(typ);
    switch (art) {
    case IGX_art::I_IgG:
        return vexa::i_arr[vexa::RowIgG][kind];
    case IGX_art::I_IgA:
        return vexa::i_arr[vexa::RowIgA][kind];
    case IGX_art::i_IgM:
        return vexa::i_arr[vexa::RowIgM][kind];
    case IGX_art::I_None:
    case IGX_art::I_Alb:
    case IGX_art::I_CEA:
        break;
    }
    return kNoCurve;
}

long double tableCurve(IGX_art art, IGX_Typ typ, long double q) {
    const vexa::CurveEntry& k = tableEntry(art, typ);
    const long double a = static_cast<double>(k.a), b = static_cast<double>(k.b),
                      c = static_cast<double>(k.c);
    return a * std::sqrt(q * q + b) - c;
}

double lsyn(IGX_art art, double albQ, double igxq, double wertSerum, double wertLiquor) {
    double scratch = 0;
    return Calc_IF(art, IGX_Typ::I_Lim, albQ, igxq, wertLiquor, wertSerum, scratch);
}

} // namespace

double FIgGu(double q) {
    return limitCurve(vexa::RowIgG, vexa::I_Lim, q);
}
double FIgGl(double q) {
    return limitCurve(vexa::RowIgG, vexa::I_Low, q);
}
double FIgAu(double q) {
    return limitCurve(vexa::RowIgA, vexa::I_Lim, q);
}
double FIgAl(double q) {
    return limitCurve(vexa::RowIgA, vexa::I_Low, q);
}
double FIgMu(double q) {
    return limitCurve(vexa::RowIgM, vexa::I_Lim, q);
}
double FIgMl(double q) {
    return limitCurve(vexa::RowIgM, vexa::I_Low, q);
}
double FCEAu(double q) {
    return FIgAu(q);
}

long double Get_ALBQ(IGX_art art, IGX_Typ typ, long double albQ) {
    if (!(albQ > 0))
        return 0;
    return tableCurve(art, typ, albQ);
}

AgeLimitForm albuminAgeLimitForm(double age) {
    struct Band {
        double below;
        double limit;
    };
    static constexpr Band kBands[] = {{0.05, 28}, {0.32, 15}, {0.5, 10}, {0.6, 5}, {5, 4}};
    if (!(age > 0))
        return {8, false};
    for (const Band& band : kBands)
        if (age < band.below)
            return {band.limit, false};
    return {0, true};
}

double altersfaktor(double PAge, double /*Faktor*/) {
    const AgeLimitForm form = albuminAgeLimitForm(PAge);
    return form.linear ? PAge / 15 + 4 : form.bandLimit;
}

double heldAge(double age) {
    return kAgeBox.hold(age);
}

int ageFromText(std::string_view ageText) {
    while (!ageText.empty() && static_cast<unsigned char>(ageText.front()) < 33)
        ageText.remove_prefix(1);
    while (!ageText.empty() && static_cast<unsigned char>(ageText.back()) < 33)
        ageText.remove_suffix(1);
    if (!ageText.empty() && ageText.front() == '+')
        ageText.remove_prefix(1);
    int age = 0;
    auto res = std::from_chars(ageText.data(), ageText.data() + ageText.size(), age);
    if (ageText.empty() || res.ec != std::errc() || res.ptr != ageText.data() + ageText.size())
        return 0;
    return static_cast<int>(heldAge(age));
}

AgeReading set_age(std::string_view ageText) {
    AgeReading r;
    r.PAge = ageFromText(ageText);
    r.age_qalb = r.PAge < 8 ? 8 : r.PAge;
    return r;
}

double Calc_IF(IGX_art art, IGX_Typ typ, double albQ, double wert, double wert_liquor, double wert_serum,
               double& IGIF) {
    IGIF = 2147483647;
    const double ref = static_cast<double>(tableCurve(art, typ, albQ));
    if (wert > 0.001)
        IGIF = (wert - ref) * wert_serum;
    if (wert_liquor > 0.001)
        return IGIF / wert_liquor * 100;
    return 0;
}

double LSynIgG(double albQ, double igxq, double wertSerum, double wertLiquor) {
    return lsyn(IGX_art::I_IgG, albQ, igxq, wertSerum, wertLiquor);
}
double LSynIgA(double albQ, double igxq, double wertSerum, double wertLiquor) {
    return lsyn(IGX_art::I_IgA, albQ, igxq, wertSerum, wertLiquor);
}
double LSynIgM(double albQ, double igxq, double wertSerum, double wertLiquor) {
    return lsyn(IGX_art::i_IgM, albQ, igxq, wertSerum, wertLiquor);
}
double LSynCEA(double albQ, double igxq, double wertSerum, double wertLiquor) {
    return LSynIgA(albQ, igxq, wertSerum, wertLiquor) / 1000;
}

} // namespace csf
