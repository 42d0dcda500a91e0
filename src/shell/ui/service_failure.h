#pragma once

#include <QString>

#include "doctor/service_cause.h"

namespace kiro::ui {

// What a box after a failed exchange with the service says under its text: the host and the
// reason, as the command-line tool prints them, and the command that looks further.
inline QString ServiceFailureDetails(const CServiceCause& cause, int language)
{
    const std::string line = cause.Describe(language, true);
    const QString hint = QString::fromStdString(ServiceDoctorHint(language));
    return line.empty() ? hint : QString::fromStdString(line) + QLatin1Char('\n') + hint;
}

}  // namespace kiro::ui
