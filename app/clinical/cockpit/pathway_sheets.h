// The nine procedure pathway sheets, described by one table: each sheet's
// category (the last segment of its workflow path), title, accent, icon, its
// controls in display order (some in side-by-side pairs) with their defaults
// and lists, and the payload keys in the order they are sent. The one
// generic sheet (PathwaySheet.qml) draws a definition and hands back the
// working values; the payload is built here from them.
//
//   PathwaySheets.definition("rct", 36)              // QML: title, accent, icon, rows
//   buildPathwayPayload(*pathwaySheet("rct"), 36, values)   // C++
#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>
#include <vector>

#include "net/json_read.h"

class AppScope;

struct PathwayOption {
    Json value;  // what the payload carries
    QString label;
};

struct PathwayControl {
    enum class Kind { text, number, list };
    QString key;  // also the payload key it fills
    QString label;
    Kind kind = Kind::text;
    QString defaultText;   // text and number controls
    int defaultIndex = 0;  // list controls
    std::vector<PathwayOption> options;
    bool paired = false;  // stands beside its neighbour that is paired too
};

// One key of the payload: a control's value, the tooth (as an integer or as
// a text) or a fixed value.
struct PathwayField {
    enum class Source { control, toothInteger, toothText, fixed };
    QString key;
    Source source = Source::control;
    Json fixed;
};

struct PathwaySheetDefinition {
    QString category;
    QString title;  // the tooth is appended when toothBound
    bool toothBound = true;
    QString accent;
    QString icon;  // a Material icon name
    std::vector<PathwayControl> controls;
    std::vector<PathwayField> payload;
};

const std::vector<PathwaySheetDefinition> &pathwaySheets();
// None for an unknown category.
const PathwaySheetDefinition *pathwaySheet(const QString &category);

// The payload of a save, or the field errors that stop it. `values` holds,
// per control key, the typed text of a text or number control and the
// chosen index of a list. Typed numbers go out as the same text in Western
// digits with "." as the decimal mark; an empty one goes out empty; one that
// is not a number is a field error and nothing is sent.
struct PathwayPayload {
    Json body;
    QVariantMap fieldErrors;  // control key -> text
    bool ok() const { return fieldErrors.isEmpty(); }
};
PathwayPayload buildPathwayPayload(const PathwaySheetDefinition &sheet, int tooth, const QVariantMap &values);

class PathwaySheets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit PathwaySheets(AppScope &) {}
    static PathwaySheets *create(QQmlEngine *engine, QJSEngine *js);

    // { category, title, accent, icon, rows: [[control, ...], ...] } with each
    // control { key, label, kind ("text", "number", "list"), defaultText,
    // defaultIndex, options: [label, ...] }; empty for an unknown category.
    Q_INVOKABLE QVariantMap definition(const QString &category, int tooth) const;
};
