// The one snack-bar service: reports the outcome of an action at the bottom
// of the window, green for success and red for failure, 4 s unless a caller
// asks otherwise; one with an action stays until the action is tapped or it
// is swiped away. Messages are shown one after another in the order asked.
//
//   AppScope::instance().get<SnackBar>().showError(mapErrorToMessage(error));
//   SnackBar.showSuccess(AppLocale.isArabic ? "تم الحفظ" : "Saved")      // QML
//   SnackBar.show(text, SnackBar.errorColour, 6000)
//   SnackBar.showWithAction(text, SnackBar.successColour, "فتح", () => ...)
//
// SnackBarHost (in RootApp) draws the current message.
#pragma once

#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqml.h>
#include <deque>
#include <functional>
#include <optional>

class AppScope;

// How a snack-bar message stands out beyond its colour: a leading icon (a
// Material icon name such as "check_circle"), bold text, and the action's
// colour (white when none is given).
struct SnackBarEmphasis {
    QString icon;
    bool bold = false;
    QColor actionColour;
};

class SnackBar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    Q_PROPERTY(QString text READ text NOTIFY currentChanged)
    Q_PROPERTY(QColor colour READ colour NOTIFY currentChanged)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY currentChanged)
    Q_PROPERTY(int durationMs READ durationMs NOTIFY currentChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY currentChanged)
    Q_PROPERTY(bool bold READ bold NOTIFY currentChanged)
    Q_PROPERTY(QColor actionColour READ actionColour NOTIFY currentChanged)
    Q_PROPERTY(QColor successColour READ successColour CONSTANT)
    Q_PROPERTY(QColor errorColour READ errorColour CONSTANT)
    // The height of the strip at the window's foot that the shown message
    // covers (0 while none shows), reported by SnackBarHost: dialogs and
    // sheets keep clear of it and the pages' floating buttons rise by it, so a
    // message that stays never hides a button.
    Q_PROPERTY(qreal coveredHeight READ coveredHeight WRITE setCoveredHeight NOTIFY coveredHeightChanged)
public:
    static constexpr int defaultDurationMs = 4000;

    using Emphasis = SnackBarEmphasis;
    static QColor amberColour() { return QColor(0xFF, 0xC1, 0x07); }

    // Qt 6.4 builds a default-constructible QML singleton itself instead of
    // calling create(): taking the scope keeps QML on the scope's instance.
    explicit SnackBar(AppScope &);
    static SnackBar *create(QQmlEngine *engine, QJSEngine *js);

    static QColor successColour() { return QColor(0x10, 0xB9, 0x81); }
    static QColor errorColour() { return QColor(0xEF, 0x44, 0x44); }

    Q_INVOKABLE void showSuccess(const QString &text);
    Q_INVOKABLE void showError(const QString &text);
    Q_INVOKABLE void show(const QString &text, const QColor &colour, int durationMs = defaultDurationMs);
    // Stays until the action is tapped (which runs `onAction`) or it is
    // swiped away (which does not), or for `durationMs` when that is given.
    Q_INVOKABLE void showWithAction(const QString &text, const QColor &colour, const QString &actionLabel,
                                    const QJSValue &onAction);
    void showWithAction(const QString &text, const QColor &colour, const QString &actionLabel,
                        std::function<void()> onAction, int durationMs = 0, Emphasis emphasis = {});
    void show(const QString &text, const QColor &colour, int durationMs, Emphasis emphasis);

    Q_INVOKABLE void triggerAction();
    // Swiped away, or hidden when its time is up.
    Q_INVOKABLE void dismiss();

    bool showing() const { return m_current.has_value(); }
    QString text() const { return m_current ? m_current->text : QString(); }
    QColor colour() const { return m_current ? m_current->colour : QColor(); }
    QString actionLabel() const { return m_current ? m_current->actionLabel : QString(); }
    // 0 for a message that stays until it is dismissed.
    int durationMs() const { return m_current ? m_current->durationMs : 0; }
    QString icon() const { return m_current ? m_current->emphasis.icon : QString(); }
    bool bold() const { return m_current && m_current->emphasis.bold; }
    QColor actionColour() const
    {
        return m_current && m_current->emphasis.actionColour.isValid() ? m_current->emphasis.actionColour
                                                                       : QColor(Qt::white);
    }

    qreal coveredHeight() const { return m_coveredHeight; }
    void setCoveredHeight(qreal height);

signals:
    void currentChanged();
    void coveredHeightChanged();

private:
    struct Message {
        QString text;
        QColor colour;
        int durationMs;
        QString actionLabel;
        std::function<void()> onAction;
        Emphasis emphasis;
    };
    void enqueue(Message message);
    void showNext();

    std::deque<Message> m_waiting;
    std::optional<Message> m_current;
    QTimer m_timer;
    qreal m_coveredHeight = 0;
};
