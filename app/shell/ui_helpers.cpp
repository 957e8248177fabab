/*
 * Text of spaces alone fails; " a " passes and stays untrimmed.
 */
#include "ui_helpers.h"

std::optional<QString> requiredFieldValidator(const QString &text, bool isArabic)
{
    if (!text.trimmed().isEmpty())
        return std::nullopt;
    return isArabic ? QStringLiteral("مطلوب") : QStringLiteral("Required");
}
