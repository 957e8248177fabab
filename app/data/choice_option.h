// One entry of a drop-down or a chip row: the value the program keeps (a code
// text or a number id) and the label shown for it. Every option list handed to
// QML is a QList<ChoiceOption>, so a delegate names `modelData.value` and
// `modelData.label` on a known type.
//
//   Q_PROPERTY(QList<ChoiceOption> channels READ channels CONSTANT)
//   AppComboBox { model: controller.channels; value: controller.paymentChannel }
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>
#include <initializer_list>
#include <utility>

struct ChoiceOption {
    Q_GADGET
    QML_VALUE_TYPE(choiceOption)
    // A code text or a whole number; an empty text for "none chosen" entries.
    Q_PROPERTY(QVariant value MEMBER value)
    Q_PROPERTY(QString label MEMBER label)
public:
    QVariant value;
    QString label;

    bool operator==(const ChoiceOption &) const = default;
};

// The options of a fixed table of Latin-1 codes and UTF-8 labels, in order.
QList<ChoiceOption> choiceOptions(std::initializer_list<std::pair<const char *, const char *>> entries);
