// Auto-text macros: the step that puts a macro into a notes field at its
// cursor, the text a macro card shows, the four target notes fields, and the
// builder's controller that saves a new macro on the backend.
//
//   const next = ClinicalMacros.insertMacroAtCursor(area.text, start, end, macroText)   // QML
//   area.text = next.text; area.cursorPosition = next.cursor
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <QCoro/QCoroTask>

#include "clinical_workspace_state.h"
#include "data/choice_option.h"
#include "data/sheet_write_controller.h"

class AppScope;

struct MacroInsertion {
    QString text;
    int cursor = 0;
    bool operator==(const MacroInsertion &) const = default;
};

// The text with `macro` in place of the characters from the selection's
// start to its end (a negative start or end counts as the text's end), led
// by one blank unless it starts the text or follows a blank or a line break,
// and followed by one blank; the cursor stands collapsed after that blank.
MacroInsertion insertMacroAtCursor(const QString &text, int selectionStart, int selectionEnd, const QString &macro);

// A picker card's text: in Arabic the non-empty `text_ar`; otherwise
// `text_en`, or the empty text.
QString macroPickerText(const ClinicalMacro &macro, bool isArabic);
// A builder card's text: `text_ar`, else `text_en`, else the empty text
// (an empty text counts as missing).
QString macroListText(const ClinicalMacro &macro);

class ClinicalMacros : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The four target notes fields, in order; the value is the field's key.
    Q_PROPERTY(QList<ChoiceOption> targetFields READ targetFields CONSTANT)
public:
    explicit ClinicalMacros(AppScope &) {}
    static ClinicalMacros *create(QQmlEngine *engine, QJSEngine *js);

    static QList<ChoiceOption> targetFields();
    // { text, cursor }
    Q_INVOKABLE QVariantMap insertMacroAtCursor(const QString &text, int selectionStart, int selectionEnd,
                                                const QString &macro) const;
    Q_INVOKABLE QString pickerText(const ClinicalMacro &macro, bool isArabic) const;
    Q_INVOKABLE QString listText(const ClinicalMacro &macro) const;
};

// The macros builder's save: one request at a time. A saved macro clears
// both snippets (`saved`), reloads the builder's workspace without waiting
// and shows the green confirmation; a failed request a red "Error: " text;
// a reply without `status` "success" nothing. A reply that arrives after the
// sheet closed shows nothing.
class MacroBuilderController : public SheetWriteController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int workspaceId MEMBER m_workspaceId NOTIFY workspaceIdChanged)
    Q_PROPERTY(bool isArabic MEMBER m_isArabic NOTIFY isArabicChanged)
public:
    static constexpr const char *path = "api/doctor/macros/";
    using SheetWriteController::SheetWriteController;

    // Sends nothing when both snippets are blank; true when saved.
    QCoro::Task<bool> saveMacroTask(QString fieldKey, QString textAr, QString textEn);
    Q_INVOKABLE void saveMacro(const QString &fieldKey, const QString &textAr, const QString &textEn);

signals:
    void workspaceIdChanged();
    void isArabicChanged();
    // The snippets are to be cleared (the chosen field stays).
    void saved();

private:
    int m_workspaceId = 1;
    bool m_isArabic = true;
};
