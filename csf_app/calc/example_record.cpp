// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/calc/example_record.h"

#include <array>

namespace csf {

namespace {

struct RealField {
    double Tbeispiel_record::*member;
    FieldName field;
};

constexpr std::array<RealField, 28> kRealFields{{
    {&Tbeispiel_record::W_Alb_S, "ALB_S"},    {&Tbeispiel_record::W_Alb_C, "ALB_C"},
    {&Tbeispiel_record::W_Alb_Q, "ALB_Q"},    {&Tbeispiel_record::W_IgA_S, "IGA_S"},
    {&Tbeispiel_record::W_IgA_C, "IGA_C"},    {&Tbeispiel_record::W_IgA_Q, "IGA_Q"},
    {&Tbeispiel_record::W_IgA_IF, "IGA_IF"},  {&Tbeispiel_record::W_IgG_S, "IGG_S"},
    {&Tbeispiel_record::W_IgG_C, "IGG_C"},    {&Tbeispiel_record::W_IgG_Q, "IGG_Q"},
    {&Tbeispiel_record::W_IgG_IF, "IGG_IF"},  {&Tbeispiel_record::W_IgM_S, "IGM_S"},
    {&Tbeispiel_record::W_IgM_C, "IGM_C"},    {&Tbeispiel_record::W_IgM_Q, "IGM_Q"},
    {&Tbeispiel_record::W_IgM_IF, "IGM_IF"},  {&Tbeispiel_record::W_CEA_S, "CEA_S"},
    {&Tbeispiel_record::W_CEA_C, "CEA_C"},    {&Tbeispiel_record::W_CEA_Q, "CEA_Q"},
    {&Tbeispiel_record::W_CEA_IF, "CEA_IF"},  {&Tbeispiel_record::W_VEXA_S, "VEXA_S"},
    {&Tbeispiel_record::W_VEXA_C, "VEXA_C"},  {&Tbeispiel_record::W_VEXA_Q, "VEXA_Q"},
    {&Tbeispiel_record::Lactate, "Lactat"},   {&Tbeispiel_record::CCl, "Cell_Count"},
    {&Tbeispiel_record::MQ, "MEASLES_QSpec"}, {&Tbeispiel_record::RQ, "RUBELLA_QSpec"},
    {&Tbeispiel_record::ZQ, "VZV_QSpec"},     {&Tbeispiel_record::HQ, "HSV_QSpec"},
}};

struct IntField {
    int Tbeispiel_record::*member;
    FieldName field;
};

constexpr std::array<IntField, 5> kIntFields{{
    {&Tbeispiel_record::W_Alter, "AGE"},
    {&Tbeispiel_record::W_Punktion, "Abnahmeort"},
    {&Tbeispiel_record::Bor_IgG, "Borrelia_IgG_QSpec"},
    {&Tbeispiel_record::Bor_IgM, "Borrelia_IgM_QSpec"},
    {&Tbeispiel_record::TP, "TP"},
}};

} // namespace

void copyExample(const Tbeispiel_record& example, Record& record) {
    record.setString("NAME", example.W_Name);
    record.setString("BEM_1", example.W_Comment);
    for (const IntField& f : kIntFields)
        record.setInteger(f.field, example.*f.member);
    for (const RealField& f : kRealFields)
        record.setDouble(f.field, example.*f.member);
}

} // namespace csf
