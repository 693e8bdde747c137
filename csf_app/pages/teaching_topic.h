// SPDX-License-Identifier: GPL-3.0-or-later
// The teaching topics of the "BASIC Data Interpretations" menu: each button of that menu opens
// one topic in the example view (CsfViewModel::showExample).
#pragma once

namespace csf {

enum class TeachingTopic {
    NormalCsf,
    BarrierDysfunction,
    ImmunoglobulinPattern,
    IntrathecalIgG,
    BacterialProcess,
    AcuteAntibodyResponse,
    PolyspecificResponse,
    BloodContamination,
    DifferentialCellCount,
    InterpretationTraps,
};

} // namespace csf
