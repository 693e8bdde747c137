// SPDX-License-Identifier: GPL-3.0-or-later
// The patient record: schema, case-free lookup, empty values and conversions.
#include "csf_app/calc/record.h"

#include <gtest/gtest.h>

namespace csf {
namespace {

TEST(Record, SchemaOrderAndTypes) {
    const auto fields = tblItemFields();
    ASSERT_EQ(fields.size(), 131u);
    const struct {
        int number; // 1-based position
        const char* name;
        FieldType type;
    } cases[] = {
        {1, "CSF_ITEM_ID", FieldType::Integer},
        {2, "NAME", FieldType::String},
        {6, "Geburtsdatum", FieldType::Date},
        {14, "Lactat", FieldType::Double},
        {15, "ALB_C", FieldType::Double},
        {25, "IGG_LIM", FieldType::Double},
        {50, "CEA_LOC", FieldType::Double},
        {57, "VEXA_LOC", FieldType::Double},
        {58, "ID", FieldType::AutoInc},
        {59, "Satzart", FieldType::Integer},
        {60, "MEASLES_QSpec", FieldType::Double},
        {62, "MEASLES_n", FieldType::Boolean},
        {109, "TP_IgM_p", FieldType::Boolean},
        {125, "Zusatz_IgM_QSpec", FieldType::Double},
        {129, "Zusatz_IgM_p", FieldType::Boolean},
        {130, "SAMPLE_DATE", FieldType::Date},
        {131, "ERY_C", FieldType::Integer},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fields[c.number - 1].name, c.name) << c.number;
        EXPECT_EQ(fields[c.number - 1].type, c.type) << c.name;
    }
    EXPECT_EQ(fields[1].size, 50);
    EXPECT_EQ(fields[0].size, 0);
}

// A literal field name is looked up while compiling: FieldName's constructor is consteval and
// throws for a name that is no field, so a misspelt literal such as r.asDouble("IGG_QQ") does
// not compile. The static_asserts below pin the indices that lookup gives.
static_assert(FieldName("SATZART").index() == 58);
static_assert(FieldName("satzart").index() == 58);
static_assert(FieldName("Bem_1").index() == 2);
static_assert(FieldName("zusatz_igm_P").index() == 128);
static_assert(FieldName("SAMPLE_DATE").index() == 129);
static_assert(FieldName("ery_c").index() == 130);
static_assert(AntibodyFields::of(13).p == FieldName("Zusatz_IgM_p"));

TEST(Record, NamesFoundWithoutRegardToCase) {
    const auto fields = tblItemFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(FieldName::at(fields[i].name).index(), static_cast<int>(i)) << fields[i].name;
    for (std::size_t i = 0; i < kAntibodies.size(); ++i)
        EXPECT_EQ(AntibodyFields::of(i).qSpec, FieldName::at(std::string(kAntibodies[i].key) + "_QSpec"))
            << i;
    EXPECT_EQ(FieldName::find("measles_ai"), FieldName("MEASLES_AI"));
    for (const char* name : {"NO_SUCH", "MEASLES", "MEASLES_", "SAMPLE_DATE_", ""})
        EXPECT_FALSE(FieldName::find(name)) << name;
    try {
        FieldName::at("IGG_QQ");
        FAIL();
    } catch (const FieldError& e) {
        EXPECT_STREQ(e.what(), "Unknown field \"IGG_QQ\" in the patient record");
    }
}

TEST(Record, EmptyIsDistinctFromZero) {
    Record r;
    EXPECT_TRUE(r.isEmpty("IGG_Q"));
    EXPECT_EQ(r.asDouble("IGG_Q"), 0);
    EXPECT_EQ(r.asString("IGG_Q"), "");
    EXPECT_FALSE(r.asBoolean("MEASLES_n"));
    r.setDouble("IgG_Q", 0);
    EXPECT_FALSE(r.isEmpty("IGG_Q"));
    EXPECT_NE(r, Record());
    r.clear("igg_q");
    EXPECT_TRUE(r.isEmpty("IGG_Q"));
    EXPECT_EQ(r, Record());
}

TEST(Record, WritingsConvertToFieldType) {
    Record r;
    r.setDouble("Cell_Count", 1500.5); // half to even
    EXPECT_EQ(std::get<std::int32_t>(r.value("Cell_Count")), 1500);
    r.setDouble("AGE", 40.6);
    EXPECT_EQ(r.asInteger("AGE"), 41);
    r.setInteger("ALB_Q", 7);
    EXPECT_EQ(std::get<double>(r.value("ALB_Q")), 7.0);
    r.setString("Lactat", " 2.5 ");
    EXPECT_EQ(r.asDouble("Lactat"), 2.5);
    r.setString("Lactat", "");
    EXPECT_TRUE(r.isEmpty("Lactat"));
    r.setString("MEASLES_p", "True");
    EXPECT_TRUE(r.asBoolean("MEASLES_p"));
    r.setDouble("MEASLES_b", 0);
    EXPECT_EQ(std::get<bool>(r.value("MEASLES_b")), false);
    r.setString("Geburtsdatum", "1966-03-31");
    EXPECT_EQ(r.asString("Geburtsdatum"), "1966-03-31");
    r.setDouble("NAME", 0.1);
    EXPECT_EQ(r.asString("NAME"), "0.1");
    r.setInteger("TP", 380);
    EXPECT_EQ(r.asString("TP"), "380");
    EXPECT_EQ(r.asDouble("TP"), 380);
}

TEST(Record, StringFieldCutAtFiftyCharacters) {
    Record r;
    r.setString("NAME", std::string(60, 'x'));
    EXPECT_EQ(r.asString("NAME"), std::string(50, 'x'));
    std::string umlauts;
    for (int i = 0; i < 55; ++i)
        umlauts += "\xC3\xA4"; // ä
    r.setString("BEM_2", umlauts);
    EXPECT_EQ(r.asString("BEM_2"), umlauts.substr(0, 100));
}

TEST(Record, ImpossibleValuesAreRejected) {
    Record r;
    const struct {
        FieldName field;
        Value v;
    } cases[] = {
        {"ALB_C", std::string("abc")},
        {"ALB_C", std::string("1,5")},
        {"AGE", std::string("12 years")},
        {"AGE", 1e12},
        {"MEASLES_n", std::string("maybe")},
        {"Geburtsdatum", 3.0},
        {"Geburtsdatum", std::string("31.03.1966")},
        {"Geburtsdatum", std::string("2023-02-30")},
        {"ALB_C", Date{std::chrono::year{2020}, std::chrono::month{1}, std::chrono::day{1}}},
    };
    for (const auto& c : cases)
        EXPECT_THROW(r.setValue(c.field, c.v), FieldError) << c.field.index();
    EXPECT_EQ(r, Record());
    r.setString("NAME", "Anna");
    EXPECT_THROW(r.asDouble("NAME"), FieldError);
}

} // namespace
} // namespace csf
