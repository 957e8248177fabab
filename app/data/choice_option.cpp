/*
 * Builds an option list from a fixed table, keeping its order and storing each code as text.
 */
#include "choice_option.h"

QList<ChoiceOption> choiceOptions(std::initializer_list<std::pair<const char *, const char *>> entries)
{
    QList<ChoiceOption> options;
    options.reserve(qsizetype(entries.size()));
    for (const auto &[code, label] : entries)
        options.append({QString::fromLatin1(code), QString::fromUtf8(label)});
    return options;
}
