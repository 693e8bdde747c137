// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/interchange/lab_message.h"

#include "csf_app/interchange/interchange_error.h"

namespace interchange {

void takeSamplingDate(LabMessage& message, std::optional<csf::Date> date, const std::string& where) {
    if (!date)
        return;
    if (message.samplingDate && *message.samplingDate != *date)
        throw InterchangeError(where + " gives the sampling date " + csf::formatDate(*date) +
                               ", an earlier part " + csf::formatDate(*message.samplingDate) +
                               ": one message must hold one sample");
    message.samplingDate = date;
}

} // namespace interchange
