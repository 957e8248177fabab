// The one place where a failed call becomes a text for the user: no
// internet, the service cannot be reached, a time-out, the server's own text,
// the system's secure storage refused, or a generic processing error. Arabic unless the caller asks for English.
#pragma once

#include <QString>
#include <exception>

QString mapErrorToMessage(const std::exception_ptr &failure, bool isArabic = true);
QString mapErrorToMessage(const std::exception &failure, bool isArabic = true);
