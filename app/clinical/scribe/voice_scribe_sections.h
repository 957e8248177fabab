// What the voice scribe sheet reads out of the backend's proposals: the
// cards to show, and whether a status line announces work under way.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "net/json_read.h"

struct ProposalSection {
    QString kind;   // "tooth", "procedures", "prescriptions", "recall"
    QString title;  // in the language asked for
    QStringList lines;
};

// The cards in their fixed order, each only when it has content: a list source
// counts when it is a JSON list (its object elements give one line each), the
// recall when it is an object. A missing or null member reads "—".
QList<ProposalSection> buildProposalSections(const Json &proposals, bool isArabic);
// The same for QML: maps with `kind`, `title` and `lines`.
QVariantList proposalSectionsForQml(const Json &proposals, bool isArabic);

// The proposals object of an analysis or channel message: its `proposals`
// member, else its `data` member; none unless that is an object.
std::optional<Json> proposalsOf(const Json &message);

// A status line announces work under way when it holds "جاري" or "استخراج".
bool isProcessingStatus(const QString &status);
