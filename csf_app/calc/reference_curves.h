// SPDX-License-Identifier: GPL-3.0-or-later
// Reference curves of the quotient diagrams: a·√(q² + b) − c over the albumin quotient q
// (all quotients are CSF/serum × 1000), the age limit of the albumin quotient, the reading
// of the age entry and the intrathecal fraction.
#pragma once

#include <string_view>

namespace csf {

enum class IGX_art { I_None, I_Alb, I_IgG, I_IgA, i_IgM, I_CEA };
enum class IGX_Typ { I_Lim, I_Mean, I_Low };

// Upper (u) and lower (l) limit curves; computed in extended precision, rounded to double.
double FIgGu(double q);
double FIgGl(double q);
double FIgAu(double q);
double FIgAl(double q);
double FIgMu(double q);
double FIgMl(double q);
double FCEAu(double q); // the same curve as FIgAu

// The table curve at albQ in extended precision; 0 when albQ is not positive.
long double Get_ALBQ(IGX_art art, IGX_Typ typ, long double albQ);
// The same for code outside the calculation, as a double.
inline double referenceQuotient(IGX_art art, IGX_Typ typ, double albQ) {
    return static_cast<double>(Get_ALBQ(art, typ, albQ));
}

// How the albumin quotient's age limit is formed at an age in years: a fixed value for the
// first five years (and 8 without an age), age / 15 + 4 from five years on.
struct AgeLimitForm {
    double bandLimit = 0; // the fixed value when not linear
    bool linear = false;
};
AgeLimitForm albuminAgeLimitForm(double age);
// Upper reference limit of the albumin quotient for an age in years; Faktor is not used.
double altersfaktor(double PAge, double Faktor);
// The same for code outside the calculation: the albumin quotient's age limit at `age` years.
inline double albuminAgeLimit(double age) {
    return altersfaktor(age, 1);
}

// An age as the age box holds it, within 0 to 120 years. The colour check and the age line of
// the Ig(X) Sorelgram both read the age through it, so they never judge by different ages.
double heldAge(double age);

// The age entry as read by set_age: PAge is the held age text as an integer (0 when it is none),
// age_qalb the same raised to at least 8.
struct AgeReading {
    double PAge = 0;
    double age_qalb = 8;
};
AgeReading set_age(std::string_view ageText);
// The age text trimmed of characters below code 33 and read as an integer, held as heldAge
// holds it; 0 if it is none.
int ageFromText(std::string_view ageText);

// Intrathecal fraction in percent; IGIF receives the locally synthesised amount
// (2147483647 when the quotient is 0.001 or less).
double Calc_IF(IGX_art art, IGX_Typ typ, double albQ, double wert, double wert_liquor, double wert_serum,
               double& IGIF);
double LSynIgG(double albQ, double igxq, double wertSerum, double wertLiquor);
double LSynIgA(double albQ, double igxq, double wertSerum, double wertLiquor);
double LSynIgM(double albQ, double igxq, double wertSerum, double wertLiquor);
double LSynCEA(double albQ, double igxq, double wertSerum, double wertLiquor); // LSynIgA / 1000

} // namespace csf
