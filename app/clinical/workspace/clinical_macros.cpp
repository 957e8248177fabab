/*
 * Splices macro text into a notes field, chooses which language of a macro is shown, and saves new
 * macros. The free functions hold the text rules and the QML singleton wraps them. The builder's
 * save goes through the base class's `postOnce`, and its outcome decides whether anything is shown
 * and whether the watched workspace is loaded again.
 */
#include "clinical_macros.h"

#include <algorithm>

#include "clinical_workspace_provider.h"
#include "core/app_scope.h"
#include "net/error_messages.h"
#include "ui/snack_bar.h"

MacroInsertion insertMacroAtCursor(const QString &text, int selectionStart, int selectionEnd, const QString &macro)
{
    const int length = int(text.size());
    const auto position = [length](int offset) { return offset < 0 ? length : std::min(offset, length); };
    // Ordered only after mapping, since a negative offset becomes the largest one: in a text of 10
    // characters, -1 and 4 become 10 and 4, and the range is 4 to 10.
    const int start = std::min(position(selectionStart), position(selectionEnd));
    const int end = std::max(position(selectionStart), position(selectionEnd));
    // The test for 0 comes first so that `start - 1` never reads before the text.
    const bool startsFresh = start == 0 || text[start - 1] == u' ' || text[start - 1] == u'\n';
    const QString leadIn = startsFresh ? QString() : QStringLiteral(" ");
    QString next = text;
    next.replace(start, end - start, leadIn + macro + u' ');
    // Lead-in, macro and the closing blank are counted from `start`: "Pain" with the cursor at 4
    // and the macro "mild" becomes "Pain mild " with the cursor at 4 + 1 + 4 + 1 = 10.
    return {next, start + int(leadIn.size()) + int(macro.size()) + 1};
}

QString macroPickerText(const ClinicalMacro &macro, bool isArabic)
{
    // An Arabic value that is not a string falls through to the English text here, while
    // macroListText accepts whatever converts to non-empty text.
    if (isArabic && macro.textAr.typeId() == QMetaType::QString && !macro.textAr.toString().isEmpty())
        return macro.textAr.toString();
    return macro.textEn.isNull() ? QString() : macro.textEn.toString();
}

QString macroListText(const ClinicalMacro &macro)
{
    for (const QVariant *value : {&macro.textAr, &macro.textEn}) {
        if (!value->isNull() && !value->toString().isEmpty())
            return value->toString();
    }
    return {};
}

ClinicalMacros *ClinicalMacros::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<ClinicalMacros>(engine, js);
}

QList<ChoiceOption> ClinicalMacros::targetFields()
{
    return choiceOptions({{"history_of_present_illness", "History of Present Illness (HPI)"},
                          {"general_examination", "General Physical Exam"},
                          {"treatment_notes", "Treatment Plan & Interventions"},
                          {"educational_notes", "Patient Post-Op & Warnings"}});
}

QVariantMap ClinicalMacros::insertMacroAtCursor(const QString &text, int selectionStart, int selectionEnd,
                                                const QString &macro) const
{
    // The leading `::` picks the free function; the bare name would find this member.
    const MacroInsertion inserted = ::insertMacroAtCursor(text, selectionStart, selectionEnd, macro);
    return {{QStringLiteral("text"), inserted.text}, {QStringLiteral("cursor"), inserted.cursor}};
}

QString ClinicalMacros::pickerText(const ClinicalMacro &macro, bool isArabic) const
{
    return macroPickerText(macro, isArabic);
}

QString ClinicalMacros::listText(const ClinicalMacro &macro) const
{
    return macroListText(macro);
}

QCoro::Task<bool> MacroBuilderController::saveMacroTask(QString fieldKey, QString textAr, QString textEn)
{
    const QString english = textEn.trimmed();
    const QString arabic = textAr.trimmed();
    // One language is enough; the other is then sent as an empty string.
    if (english.isEmpty() && arabic.isEmpty())
        co_return false;
    Json body = Json::object();
    body["field_name"] = fieldKey.trimmed().toStdString();
    body["text_en"] = english.toStdString();
    body["text_ar"] = arabic.toStdString();
    const auto outcome = co_await postOnce(QString::fromLatin1(path), std::move(body));
    // Members and the snack bar are used only past this point. A save whose result is not to be
    // shown still reports to the caller whether it was accepted.
    if (!outcome || !outcome->shown)
        co_return outcome && outcome->accepted();
    SnackBar &snackBar = AppScope::instance().get<SnackBar>();
    if (outcome->failure) {
        snackBar.showError(QStringLiteral("Error: ") + mapErrorToMessage(outcome->failure));
    } else if (outcome->accepted()) {
        emit saved();
        if (auto workspace = AppScope::instance().get<ClinicalWorkspaceProvider>().watched(m_workspaceId))
            workspace->reload();
        snackBar.showSuccess(m_isArabic ? QStringLiteral("تم حفظ وتثبيت القالب بنجاح!")
                                        : QStringLiteral("Clinical Macro saved!"));
    }
    co_return outcome->accepted();
}

void MacroBuilderController::saveMacro(const QString &fieldKey, const QString &textAr, const QString &textEn)
{
    // The task is dropped because the snack bar and `saved` carry the result to QML.
    saveMacroTask(fieldKey, textAr, textEn);
}
