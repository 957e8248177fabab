// What the voice scribe sheet reads out of the backend's proposals: the
// cards to show, and whether a status line announces work under way.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "net/json_read.h"

struct ProposalSection {
    Q_GADGET
    QML_VALUE_TYPE(proposalSection)
    // "tooth", "procedures", "prescriptions" or "recall".
    Q_PROPERTY(QString kind MEMBER kind)
    // In the language asked for.
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QStringList lines MEMBER lines)
public:
    QString kind;
    QString title;
    QStringList lines;

    bool operator==(const ProposalSection &) const = default;
};

// The cards in their fixed order, each only when it has content: a list source
// counts when it is a JSON list (its object elements give one line each), the
// recall when it is an object. A missing or null member reads "—".
QList<ProposalSection> buildProposalSections(const Json &proposals, bool isArabic);

// The proposals object of an analysis or channel message: its `proposals`
// member, else its `data` member; none unless that is an object.
std::optional<Json> proposalsOf(const Json &message);

// A status line announces work under way when it holds "جاري" or "استخراج".
bool isProcessingStatus(const QString &status);
