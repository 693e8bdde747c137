// SPDX-License-Identifier: GPL-3.0-or-later
// The laboratory's header read from the settings file as plain strings: a hand-written line is
// taken as it stands (commas, quotes, umlauts, "="), and what the program's settings writer
// wrote reads back unchanged.
#include "csf_app/report/settings_text.h"
#include "tests/support/temp_folder.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace report {
namespace {

struct FileCase {
    const char* name;
    const char* file;
    const char* key;
    std::optional<std::string> value;
};

const FileCase kFileCases[] = {
    {"unquoted comma", "[report]\nlabName=Institut für Laboratoriumsmedizin, Klinikum Musterstadt\n",
     "labName", "Institut für Laboratoriumsmedizin, Klinikum Musterstadt"},
    {"quotes inside", "[report]\nlabName=Klinik \"Nord\"\n", "labName", "Klinik \"Nord\""},
    {"equals sign and semicolon", "[report]\nlabName=Labor A=B; Haus 2\n", "labName", "Labor A=B; Haus 2"},
    {"blanks around", "[report]\nlabName =  Labor Süd  \r\n", "labName", "Labor Süd"},
    {"quoted whole", "[report]\nlabName=\"Klinik \\\"Nord\\\", Labor\"\n", "labName",
     "Klinik \"Nord\", Labor"},
    {"two quoted parts stay", "[report]\nlabName=\"A\", \"B\"\n", "labName", "\"A\", \"B\""},
    {"line break escape", "[report]\nlabAddress=Hauptstraße 5\\n12345 Musterstadt\n", "labAddress",
     "Hauptstraße 5\n12345 Musterstadt"},
    {"continued line", "[report]\nlabAddress=Hauptstraße 5, \\\n  12345 Musterstadt\n", "labAddress",
     "Hauptstraße 5, 12345 Musterstadt"},
    {"other backslash kept", "[report]\nlogoFile=/srv/logo\\s.svg\n", "logoFile", "/srv/logo\\s.svg"},
    {"doubled at sign", "[report]\nlabName=@@Labor\n", "labName", "@Labor"},
    {"key without regard to case", "[Report]\nLABNAME=Labor\n", "labName", "Labor"},
    {"last line counts", "[report]\nlabName=Alt\nlabName=Neu\n", "labName", "Neu"},
    {"other section", "[archive]\nlabName=Falsch\n[report]\nlogoFile=x.png\n", "labName", std::nullopt},
    {"comment line", "[report]\n;labName=Kommentar\n", "labName", std::nullopt},
    {"empty value", "[report]\nlabName=\n", "labName", ""},
};

TEST(SettingsText, ReadsAHandWrittenLineAsThePlainStringItStandsFor) {
    for (const FileCase& c : kFileCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(settingsValue(c.file, "report", c.key), c.value);
    }
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(SettingsText, WhatTheSettingsWriterWroteReadsBackUnchanged) {
    const char* values[] = {
        "Institut für Laboratoriumsmedizin, Klinikum Musterstadt",
        "Klinik \"Nord\" a=b; c",
        "Main Street 5\n00000 City",
        "@home\\x",
        "  leading blanks",
        "tab\there é ü ß €",
        "C:\\logos\\lab.png",
    };
    test_support::TempFolder folder;
    const std::string path = (folder.path() / "Spinora3.conf").string();
    {
        QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
        for (std::size_t i = 0; i < std::size(values); ++i)
            settings.setValue(QStringLiteral("report/value%1").arg(i), QString::fromUtf8(values[i]));
    }
    const std::string text = fileText(path);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(values[i]);
        EXPECT_EQ(settingsValue(text, "report", "value" + std::to_string(i)), values[i]) << text;
    }
}

} // namespace
} // namespace report
