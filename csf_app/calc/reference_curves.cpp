#include "reference_curves.h"

#include "number_boxes.h"

#include <charconv>
#include <cmath>

namespace csf {

namespace {

constexpr CurveConstants kZero{0, 0, 0};

// clang-format off
constexpr CurveTable kTable{{
    {kZero, kZero, kZero},                                               // I_None
    {kZero, kZero, kZero},                                               // I_Alb
    {{{0.93, 6, 1.7}, {0.65, 8, 1.4}, {0.33, 2, 0.3}}},                  // I_IgG
    {{{0.77, 23, 3.1}, {0.47, 27, 2.1}, {0.17, 74, 1.3}}},               // I_IgA
    {{{0.67, 120, 7.1}, {0.33, 306, 5.7}, {0.04, 442, 0.82}}},           // i_IgM
    {kZero, kZero, kZero},                                               // I_CEA
}};
// clang-format on

long double curve(long double a, long double b, long double c, long double q) {
    return a * std::sqrt(q * q + b) - c;
}

long double curve(const CurveConstants& k, long double q) {
    return curve(k.a, k.b, k.c, q);
}

double lsyn(IGX_art art, double albQ, double igxq, double wertSerum, double wertLiquor) {
    double scratch = 0;
    return Calc_IF(art, IGX_Typ::I_Lim, albQ, igxq, wertLiquor, wertSerum, scratch);
}

} // namespace

const CurveTable& i_arr() {
    return kTable;
}

const CurveConstants& i_arr(IGX_art art, IGX_Typ typ) {
    return kTable[static_cast<int>(art)][static_cast<int>(typ)];
}

double FIgGu(double q) {
    return static_cast<double>(curve(0.93L, 6, 1.7L, q));
}
double FIgGl(double q) {
    return static_cast<double>(curve(0.33L, 2, 0.3L, q));
}
double FIgAu(double q) {
    return static_cast<double>(curve(0.77L, 23, 3.1L, q));
}
double FIgAl(double q) {
    return static_cast<double>(curve(0.17L, 74, 1.3L, q));
}
double FIgMu(double q) {
    return static_cast<double>(curve(0.67L, 120, 7.1L, q));
}
double FIgMl(double q) {
    return static_cast<double>(curve(0.04L, 442, 0.82L, q));
}
double FCEAu(double q) {
    return FIgAu(q);
}

long double Get_ALBQ(IGX_art art, IGX_Typ typ, long double albQ) {
    if (!(albQ > 0))
        return 0;
    return curve(i_arr(art, typ), albQ);
}

double altersfaktor(double PAge, double /*Faktor*/) {
    struct Band {
        double below;
        double limit;
    };
    static constexpr Band kBands[] = {{0.05, 28}, {0.32, 15}, {0.5, 10}, {0.6, 5}, {5, 4}};
    if (!(PAge > 0))
        return 8;
    for (const Band& band : kBands)
        if (PAge < band.below)
            return band.limit;
    return PAge / 15 + 4;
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
    const double ref = static_cast<double>(curve(i_arr(art, typ), albQ));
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
